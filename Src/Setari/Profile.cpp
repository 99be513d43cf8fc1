#include "Setari/Profile.hpp"

#include "Atribute/Atribute.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Atribut.hpp"

namespace setari::profile {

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

const char kActiuni[] = "la profile, `actiune` e copiaza, modifica sau sterge";

Utilizari CitesteUtilizari(const rapidjson::Value& operatie) {
    Utilizari u;
    u.arePerete = Bool(operatie, "perete", &u.perete);
    u.areGrinda = Bool(operatie, "grinda", &u.grinda);
    u.areStalp = Bool(operatie, "stalp", &u.stalp);
    u.areManaCurenta = Bool(operatie, "mana_curenta", &u.manaCurenta);
    return u;
}

// Writes the usages the request gives; the other-objects flag and the outline stay.
Schimbare Folosiri(const Utilizari& u) {
    return [u](API_Attribute& a, API_AttributeDefExt&) {
        if (u.arePerete) a.profile.wallType = u.perete;
        if (u.areGrinda) a.profile.beamType = u.grinda;
        if (u.areStalp) a.profile.coluType = u.stalp;
        if (u.areManaCurenta) a.profile.handrailType = u.manaCurenta;
        return std::string();
    };
}

class Profil : public PregatireAtribut {
public:
    Profil()
        : PregatireAtribut(API_ProfileID, {.sectiune = "profile",
                                           .numit = "profilul",
                                           .pronume = "îl",
                                           .actiuni = kActiuni,
                                           .unNou = "Profil nou",
                                           .deModificat = "la modificare dai nume_nou, perete, grinda, stalp sau mana_curenta",
                                           .nou = "copiaza",
                                           .copiaDin = "unui profil existent"}) {}

private:
    std::string Campuri() override {
        u = CitesteUtilizari(*operatie);
        return {};
    }
    std::string Descriere() const override { return Descrie(u); }
    // Its elements fall back to a basic structure: nothing of the kind takes its place.
    bool AreInlocuitor() const override { return false; }
    std::string Stergere(const Sterse& s, const std::string&) const override {
        return "ȘTERGE profilul " + Ghilimele(nume) + " (elementele care îl folosesc trec pe structură simplă)" +
               NumiteleTrec(s, "structură simplă");
    }

    Utilizari u;
};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_ProfileID, [](Scriitor& w, const Atribut& a) {
        const API_ProfileAttrType& p = a.rec.profile;
        Cheie(w, "perete", p.wallType);
        Cheie(w, "grinda", p.beamType);
        Cheie(w, "stalp", p.coluType);
        Cheie(w, "mana_curenta", p.handrailType);
        Cheie(w, "alte_obiecte", p.otherGDLObjectType);
    });
}

std::string Descrie(const Utilizari& u) {
    std::string r;
    if (u.arePerete) r += std::string(", pereți: ") + DaNu(u.perete);
    if (u.areGrinda) r += std::string(", grinzi: ") + DaNu(u.grinda);
    if (u.areStalp) r += std::string(", stâlpi: ") + DaNu(u.stalp);
    if (u.areManaCurenta) r += std::string(", mâini curente: ") + DaNu(u.manaCurenta);
    return r;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Profil().Pregateste(operatie, op); }

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    Utilizari u = CitesteUtilizari(operatie);
    std::string actiune = TextIntreg(operatie, "actiune");
    API_Attribute a{};
    if (actiune == "copiaza") {
        if (!DupaNumeAfisat(API_ProfileID, TextIntreg(operatie, "din"), a)) return "profilul-sursă nu mai există";
        return CuDefinitii(API_ProfileID, a.header.index, true, TextIntreg(operatie, "nume"), Folosiri(u));
    }
    if (!DupaNumeAfisat(API_ProfileID, TextIntreg(operatie, "nume"), a)) return "profilul nu mai există";
    if (actiune == "sterge") return StergeAtributul(a.header);
    if (actiune != "modifica") return kActiuni;
    return CuDefinitii(API_ProfileID, a.header.index, false, TextIntreg(operatie, "nume_nou"), Folosiri(u));
}

}  // namespace setari::profile
