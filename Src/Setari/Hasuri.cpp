#include "Setari/Hasuri.hpp"

#include "Atribute/Atribute.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"

namespace setari::hasuri {

using atribute::Atribut;
using atribute::Atributele;
using atribute::CuDefinitii;
using atribute::DupaNumeAfisat;
using atribute::Schimbare;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::DaNu;
using raspuns::Ghilimele;
using raspuns::Refuzat;

namespace {

using raspuns::TextIntreg;
using raspuns::Utf8;

const char kActiuni[] = "la hașuri, `actiune` e copiaza, modifica sau sterge (o hașură nouă = copia uneia existente)";

Utilizari CitesteUtilizari(const rapidjson::Value& operatie) {
    Utilizari u;
    u.areTaietura = Bool(operatie, "taietura", &u.taietura);
    u.areDesen = Bool(operatie, "desen", &u.desen);
    u.areAcoperire = Bool(operatie, "acoperire", &u.acoperire);
    return u;
}

const char* Tip(Int32 tip) {
    static const char* const kTipuri[] = {"vectoriala",      "simbol",          "plina",  "goala",
                                          "gradient_liniar", "gradient_radial", "imagine"};
    return tip >= 0 && tip < 7 ? kTipuri[tip] : "alta";
}

void PuneBit(Int16& flags, Int16 bit, bool da) { flags = static_cast<Int16>(da ? (flags | bit) : (flags & ~bit)); }

// Sets the bits the request gives, the others as they are.
Schimbare Folosiri(const Utilizari& u) {
    return [u](API_Attribute& a, API_AttributeDefExt&) {
        if (u.areTaietura) PuneBit(a.header.flags, APIFill_ForWalls, u.taietura);
        if (u.areDesen) PuneBit(a.header.flags, APIFill_ForPoly, u.desen);
        if (u.areAcoperire) PuneBit(a.header.flags, APIFill_ForCover, u.acoperire);
        return std::string();
    };
}

class Hasura : public PregatireAtribut {
public:
    Hasura()
        : PregatireAtribut(API_FilltypeID, {.sectiune = "hașuri",
                                            .numit = "hașura",
                                            .pronume = "o",
                                            .actiuni = kActiuni,
                                            .unNou = "Hașură nouă",
                                            .deModificat = "la modificare dai nume_nou, taietura, desen sau acoperire",
                                            .nou = "copiaza",
                                            .copiaDin = "unei hașuri existente"}) {}

private:
    std::string Campuri() override {
        u = CitesteUtilizari(*operatie);
        return {};
    }
    std::string Descriere() const override { return Descrie(u); }

    Utilizari u;
};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_FilltypeID, [](Scriitor& w, const Atribut& a) {
        Int16 f = a.rec.header.flags;
        Cheie(w, "tip", Tip(a.rec.filltype.subType));
        Cheie(w, "taietura", (f & APIFill_ForWalls) != 0);
        Cheie(w, "desen", (f & APIFill_ForPoly) != 0);
        Cheie(w, "acoperire", (f & APIFill_ForCover) != 0);
        Cheie(w, "cu_scara_planului", (f & APIFill_ScaleWithPlan) != 0);
        if (a.rec.filltype.percentFill == 1) Cheie(w, "procent", true);
    });
}

std::string Descrie(const Utilizari& u) {
    std::string r;
    if (u.areTaietura) r += std::string(", tăietură: ") + DaNu(u.taietura);
    if (u.areDesen) r += std::string(", desen: ") + DaNu(u.desen);
    if (u.areAcoperire) r += std::string(", acoperire: ") + DaNu(u.acoperire);
    return r;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Hasura().Pregateste(operatie, op); }

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    Utilizari u = CitesteUtilizari(operatie);
    std::string actiune = TextIntreg(operatie, "actiune");
    API_Attribute a{};
    if (actiune == "copiaza") {
        if (!DupaNumeAfisat(API_FilltypeID, TextIntreg(operatie, "din"), a)) return "hașura-sursă nu mai există";
        return CuDefinitii(API_FilltypeID, a.header.index, true, TextIntreg(operatie, "nume"), Folosiri(u));
    }
    if (!DupaNumeAfisat(API_FilltypeID, TextIntreg(operatie, "nume"), a)) return "hașura nu mai există";
    if (actiune == "sterge") return StergeAtributul(a.header);
    if (actiune != "modifica") return kActiuni;
    return CuDefinitii(API_FilltypeID, a.header.index, false, TextIntreg(operatie, "nume_nou"), Folosiri(u));
}

}  // namespace setari::hasuri
