#include "Setari/CategoriiZone.hpp"

#include <algorithm>

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Sursa.hpp"

namespace setari::categorii_zone {

using atribute::Atribut;
using atribute::Atributele;
using atribute::DupaNumeAfisat;
using atribute::IndexCaNumar;
using atribute::StergeAtribut;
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

// The zones of every story that use the category move to another one.
std::string PregatesteStergerea(const std::string& nume, Op* op) {
    Atribut a;
    const bool gasita = DupaNumeAfisat(API_ZoneCatID, nume, a);
    const std::string numeAici = gasita ? Utf8(a.nume) : nume;
    const API_AttributeIndex index = gasita ? a.rec.header.index : API_AttributeIndex{};
    std::string locul;
    if (std::string refuz = FaraInlocuitor(API_ZoneCatID, numeAici, index, &locul); !refuz.empty()) return refuz;
    const Sterse s = AtributSters(API_ZoneCatID, numeAici, index);
    const int n = s.elemente;
    op->distructiv = true;
    const std::string pe = locul.empty() ? "altă categorie" : "categoria " + Ghilimele(locul);
    op->propunere = "ȘTERGE categoria de zonă " + Ghilimele(nume) +
                    (n > 0 ? " (" + Bucati(n, "zonă trece", "zone trec") + " pe " + pe + ")" : " (nicio zonă nu o folosește)") +
                    FavoriteleTrec(s, pe);
    return {};
}

// Writes the record and the stamp of `sursa` as the category: a new one when `nou`.
std::string Scrie(API_Attribute& rec, API_AttributeIndex sursa, bool nou) {
    Definitii s(API_ZoneCatID, sursa);
    if (s.cod != NoError) return "Archicad n-a dat parametrii ștampilei (cod " + std::to_string(s.cod) + ")";
    return Refuzat(nou ? ACAPI_Attribute_CreateExt(&rec, &s.d) : ACAPI_Attribute_ModifyExt(&rec, &s.d));
}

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

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (const Atribut& a : Atributele(API_ZoneCatID)) {
        w.StartObject();
        Cheie(w, "nume", Utf8(a.nume));
        Cheie(w, "cod", Utf8(GS::UniString(a.rec.zoneCat.catCode)));
        Cheie(w, "culoare", CuloareHex(a.rec.zoneCat.rgb));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = NumeleAtributului(operatie, API_ZoneCatID, op->actiune); !r.empty()) return r;
    Cerere c = Cererea(operatie);
    if (c.nume.empty()) return "la categorii_zone dai `nume`";
    bool exista = Prezenta(c.nume);
    API_RGBColor culoare{};
    if (!c.culoare.empty() && !CuloareDinHex(c.culoare, &culoare)) return "`culoare` e #RRGGBB";
    const std::string& actiune = op->actiune;
    if (actiune == "creeaza") {
        if (exista) return "categoria " + Ghilimele(c.nume) + " există deja";
        // With `nume_nou` the category is made under that name: it must be free, and it is the one
        // a later item of the request finds.
        const std::string& creata = c.numeNou.empty() ? c.nume : c.numeNou;
        if (Prezenta(creata)) return "categoria " + Ghilimele(creata) + " există deja";
        if (Atributele(API_ZoneCatID).empty()) return "proiectul n-are nicio categorie de zonă de la care să ia ștampila";
        lot::Noteaza(lot::CategoriiZone, creata);
        efect::Atribute(1);
        op->propunere = "Categorie de zonă nouă " + Ghilimele(creata) + (c.cod.empty() ? "" : ", cod " + c.cod) +
                        (c.culoare.empty() ? "" : ", culoare " + c.culoare);
        return {};
    }
    if (!exista) return "nu există categoria " + Ghilimele(c.nume);
    if (actiune == "modifica") {
        if (c.numeNou.empty() && c.cod.empty() && c.culoare.empty()) return "la modificare dai nume_nou, cod sau culoare";
        if (!c.numeNou.empty()) {
            Atribut a;
            AtributRedenumit(API_ZoneCatID, DupaNumeAfisat(API_ZoneCatID, c.nume, a) ? Utf8(a.nume) : c.nume, c.numeNou);
        }
        op->propunere = "Categoria " + Ghilimele(c.nume) + ":" + (c.numeNou.empty() ? "" : " nume → " + Ghilimele(c.numeNou)) +
                        (c.cod.empty() ? "" : " cod → " + c.cod) + (c.culoare.empty() ? "" : " culoare → " + c.culoare);
        return {};
    }
    if (actiune == "sterge") return PregatesteStergerea(c.nume, op);
    return "la categorii_zone, `actiune` e creeaza, modifica sau sterge";
}

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    Cerere c = Cererea(operatie);
    std::string actiune = TextPanaLaZero(operatie, "actiune");
    Atribut a;
    bool exista = DupaNumeAfisat(API_ZoneCatID, c.nume, a);
    if (actiune == "sterge") return exista ? StergeAtributul(a.rec.header) : "categoria nu mai există";
    // A category that an earlier item made or renamed into this name is not written over.
    if (actiune == "creeaza" && exista) return "categoria " + Ghilimele(c.nume) + " există deja";
    if (actiune != "creeaza" && !exista) return "categoria nu mai există";

    API_AttributeIndex sursa = a.rec.header.index;
    GS::UniString nume = a.nume;
    if (!exista) {
        std::vector<Atribut> toate = Atributele(API_ZoneCatID);
        if (toate.empty()) return "proiectul n-are nicio categorie de la care să ia ștampila";
        a = toate.front();
        sursa = a.rec.header.index;
        a.rec.header.index = ACAPI_CreateAttributeIndex(0);
        a.rec.header.guid = APINULLGuid;
        nume = Uni(c.nume);
    }
    if (!c.numeNou.empty()) nume = Uni(c.numeNou);
    a.rec.header.uniStringNamePtr = &nume;
    if (!c.cod.empty()) PuneCod(a.rec.zoneCat, c.cod);
    if (!c.culoare.empty()) CuloareDinHex(c.culoare, &a.rec.zoneCat.rgb);
    return Scrie(a.rec, sursa, !exista);
}

}  // namespace setari::categorii_zone
