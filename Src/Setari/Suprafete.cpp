/*
 * Reads and prepares surface changes: colour, transparency and shine. A request item is checked
 * into a `Cerere`, which then yields both the sentence shown to the user and the function that
 * writes the record. The flow shared with other attributes lives in the base class
 * `PregatireAtribut`; `Suprafata` supplies only its wording, fields and writer.
 */
#include "Setari/Suprafete.hpp"

#include "Atribute/Atribute.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"

namespace setari::suprafete {

using atribute::Atribut;
using atribute::Schimbare;
using raspuns::Are;
using raspuns::Cheie;
using raspuns::CuloareDinHex;
using raspuns::CuloareHex;
using raspuns::Intreg32;

namespace {

using raspuns::TextPanaLaZero;
using raspuns::Utf8;

// Reads the fields of the item into `c`, appending ", …" to `lista` for each; "" or the refusal
// of the first bad field.
std::string Cererea(const rapidjson::Value& operatie, Cerere& c, std::string& lista) {
    // An empty colour counts as not given, while the two numbers count as given once their key is
    // present. Each flag is raised only after its value passed the check.
    std::string culoare = TextPanaLaZero(operatie, "culoare");
    if (!culoare.empty()) {
        if (!CuloareDinHex(culoare, &c.culoare)) return "`culoare` e #RRGGBB";
        c.areCuloare = true;
        lista += ", culoare " + culoare;
    }
    if (Are(operatie, "transparenta_procent")) {
        if (!Intreg32(operatie, "transparenta_procent", &c.transparenta) || c.transparenta < 0 || c.transparenta > 100)
            return "`transparenta_procent` e de la 0 la 100";
        c.areTransparenta = true;
        lista += ", transparență " + std::to_string(c.transparenta) + "%";
    }
    if (Are(operatie, "luciu")) {
        // Both ends are allowed: 0 and 10000 pass, 10001 is refused.
        if (!Intreg32(operatie, "luciu", &c.luciu) || c.luciu < 0 || c.luciu > 10000)
            return "`luciu` e de la 0 la 10000 (ca în Archicad)";
        c.areLuciu = true;
        lista += ", luciu " + std::to_string(c.luciu);
    }
    return {};
}

// The request is captured by value, since the function may be called after the `Suprafata` that
// made it is gone. Only flagged fields are written; the rest of the record, texture included,
// stays as it came.
Schimbare Scrie(const Cerere& c) {
    return [c](API_Attribute& a, API_AttributeDefExt&) {
        if (c.areCuloare) a.material.surfaceRGB = c.culoare;
        if (c.areTransparenta) a.material.transpPc = c.transparenta;
        if (c.areLuciu) a.material.shine = c.luciu;
        return std::string();
    };
}

class Suprafata : public PregatireAtribut {
public:
    Suprafata()
        : PregatireAtribut(API_MaterialID, {.sectiune = "suprafețe",
                                            .numit = "suprafața",
                                            .pronume = "o",
                                            .actiuni = "la suprafețe, `actiune` e creeaza, modifica sau sterge",
                                            .unNou = "Suprafață nouă",
                                            .deModificat = "la modificare dai nume_nou, culoare, transparenta_procent sau luciu",
                                            .dePornire = true}) {}

private:
    // Fills `c` and `lista`, which the two methods below read, so it has to run before them.
    std::string Campuri() override { return Cererea(*operatie, c, lista); }
    std::string Descriere() const override { return lista; }
    Schimbare Scriere() const override { return Scrie(c); }

    Cerere c;
    std::string lista;
};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_MaterialID, [](Scriitor& w, const Atribut& a) {
        const API_MaterialType& m = a.rec.material;
        Cheie(w, "culoare", CuloareHex(m.surfaceRGB));
        Cheie(w, "transparenta_procent", static_cast<int>(m.transpPc));
        Cheie(w, "luciu", static_cast<int>(m.shine));
        GS::UniString textura(m.texName);
        // The key is left out when the surface has no texture.
        if (!textura.IsEmpty()) Cheie(w, "textura", Utf8(textura));
    });
}

// A fresh object for each call, so no field or text carries over from one item to the next.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Suprafata().Pregateste(operatie, op); }

}  // namespace setari::suprafete
