/*
 * Lists the composites with their uses and skins, and prepares the creation, change or deletion of
 * one by filling in the hooks of PregatireAtribut. Campuri parses the operation into a Cerere, and
 * the other hooks read that Cerere, so it has to run first. Scriere turns it into a function that
 * edits the attribute record and its definitions when the change is applied. Materials are checked
 * by name both at parsing and at applying, because an earlier item of the request may create them
 * in between.
 */
#include "Setari/Compozite.hpp"

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"
#include "Setari/Cadru/Sursa.hpp"

#include "Memo.hpp"

namespace setari::compozite {

using atribute::Atribut;
using atribute::DupaNumeAfisat;
using atribute::NumeAtributUtf8;
using atribute::Schimbare;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::DaNu;
using raspuns::Ghilimele;
using raspuns::NumarFinit;

namespace {

using memo::Intrari;
using raspuns::Membru;
using raspuns::MetriCuVirgula;
using raspuns::TextPanaLaZero;

// The refusal in Straturile spells this limit out as 1-30, so the two change together.
constexpr std::size_t kStraturiMaxim = 30;
// Limit for one skin, not for the whole composite.
constexpr double kGrosimeMaxima = 3;  // m

// A use of the composite: its key, its bit, its words, and its place in the request.
struct Folosire {
    // The member pointers let the same table drive parsing, wording and writing. `are` tells
    // whether the request gave the use, `valoare` what it gave.
    const char* cheie;
    Int16 bit;
    const char* cuvant;
    bool Cerere::*are;
    bool Cerere::*valoare;
};

const Folosire kFolosiri[] = {
    {"perete", APICWall_ForWall, "pereți", &Cerere::arePerete, &Cerere::perete},
    {"placa", APICWall_ForSlab, "plăci", &Cerere::arePlaca, &Cerere::placa},
    {"acoperis", APICWall_ForRoof, "acoperișuri", &Cerere::areAcoperis, &Cerere::acoperis},
    {"invelitoare", APICWall_ForShell, "învelitori", &Cerere::areInvelitoare, &Cerere::invelitoare},
};

std::string Cm(double metri) { return MetriCuVirgula(metri * 100, 1); }

// One skin of the request; its piece of the list is appended to `lista`. A material that an
// earlier item creates counts, its index left 0 until apply.
std::string Stratul(const rapidjson::Value& s, Strat& out, std::string& lista) {
    out.numeMaterial = TextPanaLaZero(s, "material");
    API_Attribute m{};
    // An empty name is never looked up and ends in the refusal. A name the host does not know
    // passes only if an earlier item creates it.
    if (!out.numeMaterial.empty() && DupaNumeAfisat(API_BuildingMaterialID, out.numeMaterial, m))
        out.material = m.header.index;
    else if (out.numeMaterial.empty() || !lot::Are(lot::Materiale, out.numeMaterial))
        return "materialul " + Ghilimele(out.numeMaterial) + " nu există (numele exact din secțiunea materiale)";
    // The range is above 0 and up to 3 inclusive. It also catches centimetres sent as metres: 25
    // is refused, 0.25 is accepted.
    if (!NumarFinit(s, "grosime", &out.grosime) || out.grosime <= 0 || out.grosime > kGrosimeMaxima)
        return "fiecare strat are `grosime` în metri";
    Bool(s, "miez", &out.miez);
    Bool(s, "finisaj", &out.finisaj);
    lista += (lista.empty() ? "" : " | ") + out.numeMaterial + " " + Cm(out.grosime) + " cm" + (out.miez ? " (miez)" : "");
    return {};
}

// Stops at the first bad skin. A list without a core is accepted and only remarked on in the
// description.
std::string Straturile(const rapidjson::Value& v, Cerere& c) {
    if (!v.IsArray() || v.Empty() || v.Size() > kStraturiMaxim)
        return "`straturi` e o listă (1-30) de {material, grosime, miez, finisaj}, de la față la spate";
    std::string lista;
    double total = 0;
    bool areMiez = false;
    for (const auto& s : v.GetArray()) {
        Strat strat;
        if (std::string r = Stratul(s, strat, lista); !r.empty()) return r;
        total += strat.grosime;
        areMiez = areMiez || strat.miez;
        // Request order is kept, and it is the order of the skins from face to back.
        c.straturi.push_back(strat);
    }
    // Set only once all skins have passed; it is what later decides whether the composite's skins
    // are replaced.
    c.areStraturi = true;
    c.descriere += ", " + std::to_string(c.straturi.size()) + " straturi, " + Cm(total) + " cm: " + lista +
                   (areMiez ? "" : " (niciun strat marcat miez)");
    return {};
}

// Reads the uses and the skins into `c`; "" or the refusal of the first bad field.
std::string Cererea(const rapidjson::Value& operatie, Cerere& c) {
    // Whether a use was given is kept apart from its value, so that `placa` false switches the use
    // off while a missing `placa` leaves it as it was.
    for (const Folosire& f : kFolosiri) c.*f.are = Bool(operatie, f.cheie, &(c.*f.valoare));
    if (const rapidjson::Value* s = Membru(operatie, "straturi"))
        if (std::string r = Straturile(*s, c); !r.empty()) return r;
    for (const Folosire& f : kFolosiri)
        if (c.*f.are) c.descriere += std::string(", ") + f.cuvant + ": " + DaNu(c.*f.valoare);
    return {};
}

// The requested skins in place of the composite's, each taking the pen and the host's own flags
// of its first skin, and every line a copy of its first line.
std::string PuneStraturi(API_Attribute& a, API_AttributeDefExt& d, const Cerere& c) {
    // The first skin and the first line serve as models below, so at least one of each must exist.
    if (Intrari(d.cwall_compItems) == 0 || Intrari(d.cwall_compLItems) == 0)
        return "compozitul-sursă n-are straturi de la care să pornească";
    // Both models are copied by value before their handles are freed; taken later they would be
    // read from released memory.
    API_CWallComponent model = (*d.cwall_compItems)[0];
    // Without clearing these bits, a core or finish mark on the old first skin would pass to all
    // the new ones.
    model.flagBits = static_cast<Int16>(model.flagBits & ~(APICWallComp_Core | APICWallComp_Finish));
    API_CWallLineComponent linie = (*d.cwall_compLItems)[0];
    BMKillTypedHandle(d.cwall_compItems);
    BMKillTypedHandle(d.cwall_compLItems);
    std::size_t n = c.straturi.size();
    d.cwall_compItems = BMAllocateTypedHandle<API_CWallComponent>(n);
    // One more line than skins, for the two outer faces and the joints between: 3 skins take 4
    // lines.
    d.cwall_compLItems = BMAllocateTypedHandle<API_CWallLineComponent>(n + 1);
    if (d.cwall_compItems == nullptr || d.cwall_compLItems == nullptr) return "memorie plină";
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Strat& s = c.straturi[i];
        API_CWallComponent& k = (*d.cwall_compItems)[i];
        k = model;
        k.buildingMaterial = s.material;
        k.fillThick = s.grosime;
        k.flagBits = static_cast<Int16>(k.flagBits | (s.miez ? APICWallComp_Core : 0) | (s.finisaj ? APICWallComp_Finish : 0));
        total += s.grosime;
    }
    for (std::size_t i = 0; i <= n; ++i) (*d.cwall_compLItems)[i] = linie;
    // The record must agree with the new handles: the skin count, and the thickness as the sum of
    // the skins, so 0.02 + 0.25 + 0.10 gives 0.37.
    a.compWall.nComps = static_cast<Int16>(n);
    a.compWall.totalThick = total;
    return {};
}

// The skins' materials as the host has them now: "" or the refusal of the first one gone.
std::string Materialele(Cerere& c) {
    // By reference, because Inca is handed the index to fill in; a material made by an earlier
    // item has 0 here until then.
    for (Strat& s : c.straturi)
        if (!Inca(API_BuildingMaterialID, s.numeMaterial, s.material))
            return "materialul " + Ghilimele(s.numeMaterial) + " nu există (numele exact din secțiunea materiale)";
    return {};
}

// The returned function owns a copy of the request, since the Compozit that made it is a temporary
// and may be gone when it runs. It is mutable because Materialele writes the indices into that
// copy.
Schimbare Pune(Cerere c) {
    return [c](API_Attribute& a, API_AttributeDefExt& d) mutable {
        // Comes before any edit, so a missing material is refused with the record and the
        // definitions still untouched.
        if (std::string r = Materialele(c); !r.empty()) return r;
        // Only the uses named in the request change their bit; the rest keep what the starting
        // record has.
        for (const Folosire& f : kFolosiri)
            if (c.*f.are)
                a.header.flags = static_cast<Int16>(c.*f.valoare ? (a.header.flags | f.bit) : (a.header.flags & ~f.bit));
        return c.areStraturi ? PuneStraturi(a, d, c) : std::string();
    };
}

// Writes no `straturi` key at all when the definitions cannot be read or hold no skins.
void ScrieStraturi(Scriitor& w, API_AttributeIndex index) {
    Definitii d(API_CompWallID, index);
    if (d.cod != NoError || d.d.cwall_compItems == nullptr) return;
    w.Key("straturi");
    w.StartArray();
    for (std::size_t i = 0, n = Intrari(d.d.cwall_compItems); i < n; ++i) {
        const API_CWallComponent& s = (*d.d.cwall_compItems)[i];
        w.StartObject();
        Cheie(w, "material", NumeAtributUtf8(API_BuildingMaterialID, s.buildingMaterial));
        Cheie(w, "grosime_m", s.fillThick);
        Cheie(w, "miez", (s.flagBits & APICWallComp_Core) != 0);
        Cheie(w, "finisaj", (s.flagBits & APICWallComp_Finish) != 0);
        w.EndObject();
    }
    w.EndArray();
}

// Supplies the composite's wording and hooks to the common preparation; one object serves one
// operation.
class Compozit : public PregatireAtribut {
public:
    Compozit()
        : PregatireAtribut(
              API_CompWallID,
              {.sectiune = "compozite",
               .numit = "compozitul",
               .pronume = "îl",
               .actiuni = "la compozite, `actiune` e creeaza, modifica sau sterge",
               .unNou = "Compozit nou",
               .deModificat = "la modificare dai nume_nou, straturi sau utilizările (perete, placa, acoperis, invelitoare)",
               .dePornire = true}) {}

private:
    std::string Campuri() override { return Cererea(*operatie, c); }
    std::string Descriere() const override { return c.descriere; }
    Schimbare Scriere() const override { return Pune(c); }
    std::string Nou() override {
        // A new composite needs its skins from somewhere: listed in the request, or copied from
        // the one named in `din`.
        if (!c.areStraturi && TextPanaLaZero(*operatie, "din").empty())
            return "compozitul nou cere `straturi` (sau `din` = unul existent de copiat)";
        return PregatireAtribut::Nou();
    }
    // New skins change the thickness of what is built of it.
    std::string Modificare() override {
        // The common checks go first and their refusal is passed on. Without new skins the
        // thickness stays the same, so the effect on elements is not worked out.
        if (std::string r = PregatireAtribut::Modificare(); !r.empty() || !c.areStraturi) return r;
        if (inProiect) {
            CuElementele("care folosesc " + atribute::Subiect(API_CompWallID, numeAici), CuAtributul(API_CompWallID, Index()));
            efect::Global();
        }
        // Appended, so it relies on the base call above having worded the proposal already.
        op->propunere += " (pereții și plăcile care îl folosesc își schimbă grosimea)";
        return {};
    }

    // Filled by Campuri and copied out by Scriere.
    Cerere c;
};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_CompWallID, [](Scriitor& w, const Atribut& a) {
        Cheie(w, "grosime_m", a.rec.compWall.totalThick);
        // The uses are listed under the same keys that a request takes, because both come from
        // kFolosiri.
        for (const Folosire& f : kFolosiri) Cheie(w, f.cheie, (a.rec.header.flags & f.bit) != 0);
        ScrieStraturi(w, a.rec.header.index);
    });
}

// A fresh object per call, so nothing parsed for one operation can leak into the next.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Compozit().Pregateste(operatie, op); }

}  // namespace setari::compozite
