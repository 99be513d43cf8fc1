#include "Setari/CategoriiZone.hpp"

#include <algorithm>

#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"
#include "Setari/Cadru/Sursa.hpp"

namespace setari::categorii_zone {

using atribute::Atribut;
using atribute::Atributele;
using atribute::DupaNumeAfisat;
using raspuns::Cheie;
using raspuns::CuloareDinHex;
using raspuns::CuloareHex;
using raspuns::Ghilimele;
using raspuns::Refuzat;

namespace {

using raspuns::TextPanaLaZero;
using raspuns::Uni;
using raspuns::Utf8;

constexpr std::size_t kCodMaxim = 255;

// What one item gives besides its action: every member read as text, empty when not given.
struct Cerere {
    std::string nume;
    std::string numeNou;
    std::string cod;
    std::string culoare;
};

Cerere Cererea(const rapidjson::Value& operatie) {
    return Cerere{TextPanaLaZero(operatie, "nume"), TextPanaLaZero(operatie, "nume_nou"), TextPanaLaZero(operatie, "cod"),
                  TextPanaLaZero(operatie, "culoare")};
}

// A category of the project, or one that an earlier item of the request makes, carries the name.
bool Prezenta(const std::string& nume) {
    API_Attribute a{};
    return DupaNumeAfisat(API_ZoneCatID, nume, a) || lot::Are(lot::CategoriiZone, nume);
}

// Writes the record and the stamp of `sursa` as the category: a new one when `nou`.
std::string Scrie(API_Attribute& rec, API_AttributeIndex sursa, bool nou) {
    Definitii s(API_ZoneCatID, sursa);
    if (s.cod != NoError) return "Archicad n-a dat parametrii ștampilei (cod " + std::to_string(s.cod) + ")";
    return Refuzat(nou ? ACAPI_Attribute_CreateExt(&rec, &s.d) : ACAPI_Attribute_ModifyExt(&rec, &s.d));
}

// The code and colour the item gives, over the category's record, named `nume`.
void Pune(Atribut& a, GS::UniString& nume, const Cerere& c) {
    a.rec.header.uniStringNamePtr = &nume;
    if (!c.cod.empty()) PuneCod(a.rec.zoneCat, c.cod);
    if (!c.culoare.empty()) CuloareDinHex(c.culoare, &a.rec.zoneCat.rgb);
}

class Categorie : public PregatireAtribut {
public:
    Categorie()
        : PregatireAtribut(API_ZoneCatID, {.sectiune = "categorii_zone",
                                           .numit = "categoria",
                                           .pronume = "o",
                                           .actiuni = "la categorii_zone, `actiune` e creeaza, modifica sau sterge",
                                           .unNou = "Categorie de zonă nouă",
                                           .deModificat = "la modificare dai nume_nou, cod sau culoare"}) {}

private:
    std::string Campuri() override {
        c = Cererea(*operatie);
        if (std::string r = raspuns::NumeNou(raspuns::TextIntreg(*operatie, "cod"), "`cod`"); !r.empty()) return r;
        API_RGBColor culoare{};
        if (!c.culoare.empty() && !CuloareDinHex(c.culoare, &culoare)) return "`culoare` e #RRGGBB";
        return {};
    }
    std::string Nou() override {
        // With `nume_nou` the category is made under that name: it must be free, and it is the one
        // a later item of the request finds.
        numeNotat = c.numeNou.empty() ? c.nume : c.numeNou;
        if (Prezenta(numeNotat)) return "categoria " + Ghilimele(numeNotat) + " există deja";
        if (Atributele(API_ZoneCatID).empty()) return "proiectul n-are nicio categorie de zonă de la care să ia ștampila";
        op->propunere = cuvinte.unNou + (" " + Ghilimele(numeNotat)) + (c.cod.empty() ? "" : ", cod " + c.cod) +
                        (c.culoare.empty() ? "" : ", culoare " + c.culoare);
        return {};
    }
    std::string Modificare() override {
        if (c.numeNou.empty() && c.cod.empty() && c.culoare.empty()) return cuvinte.deModificat;
        op->propunere = "Categoria " + Ghilimele(c.nume) + ":" + (c.numeNou.empty() ? "" : " nume → " + Ghilimele(c.numeNou)) +
                        (c.cod.empty() ? "" : " cod → " + c.cod) + (c.culoare.empty() ? "" : " culoare → " + c.culoare);
        return {};
    }
    // The zones of every story that use the category move to another one.
    std::string Stergere(const Sterse& s, const std::string& locul) const override {
        const int n = s.elemente;
        const std::string pe = locul.empty() ? "altă categorie" : "categoria " + Ghilimele(locul);
        return "ȘTERGE categoria de zonă " + Ghilimele(nume) +
               (n > 0 ? " (" + Bucati(n, "zonă trece", "zone trec") + " pe " + pe + ")" : " (nicio zonă nu o folosește)") +
               NumiteleTrec(s, pe);
    }
    // A new one takes the stamp of the project's first category when it is made.
    AtributPregatit::Creare Creare() const override {
        return [c = c](API_AttributeIndex, const std::string& nou, API_Attr_Head* facut) {
            Atribut a;
            // A category that an earlier item made or renamed into this name is not written over.
            if (DupaNumeAfisat(API_ZoneCatID, c.nume, a)) return "categoria " + Ghilimele(c.nume) + " există deja";
            std::vector<Atribut> toate = Atributele(API_ZoneCatID);
            if (toate.empty()) return std::string("proiectul n-are nicio categorie de la care să ia ștampila");
            a = toate.front();
            const API_AttributeIndex sursa = a.rec.header.index;
            a.rec.header.index = ACAPI_CreateAttributeIndex(0);
            a.rec.header.guid = APINULLGuid;
            GS::UniString numele = Uni(nou);
            Pune(a, numele, c);
            std::string r = Scrie(a.rec, sursa, true);
            *facut = a.rec.header;
            return r;
        };
    }
    AtributPregatit::Modificare Modificator() const override {
        return [c = c](const Atribut& acum, const std::string& altNume) {
            Atribut a = acum;
            GS::UniString numele = altNume.empty() ? acum.nume : Uni(altNume);
            Pune(a, numele, c);
            return Scrie(a.rec, acum.rec.header.index, false);
        };
    }

    Cerere c;
};

}  // namespace

void PuneCod(API_ZoneCatType& categorie, const std::string& cod) {
    GS::UniString u = Uni(cod);
    std::size_t n = std::min<std::size_t>(u.GetLength(), kCodMaxim);
    // A pair cut in two would leave a lone high surrogate at the end.
    if (n == kCodMaxim && n < u.GetLength() && u[static_cast<UInt32>(n - 1)] >= 0xD800 && u[static_cast<UInt32>(n - 1)] <= 0xDBFF)
        --n;
    std::fill(std::begin(categorie.catCode), std::end(categorie.catCode), GS::uchar_t{0});
    std::copy_n(u.ToUStr(), n, categorie.catCode);
}

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_ZoneCatID, [](Scriitor& w, const Atribut& a) {
        Cheie(w, "cod", Utf8(GS::UniString(a.rec.zoneCat.catCode)));
        Cheie(w, "culoare", CuloareHex(a.rec.zoneCat.rgb));
    });
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Categorie().Pregateste(operatie, op); }

}  // namespace setari::categorii_zone
