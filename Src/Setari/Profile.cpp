#include "Setari/Profile.hpp"
#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::profile {

using atribute::Atribut;
using atribute::Atributele;
using atribute::CuDefinitii;
using atribute::DupaNumeAfisat;
using atribute::NumeleAtributelor;
using atribute::Schimbare;
using atribute::StergeAtribut;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::DaNu;
using raspuns::Ghilimele;
using raspuns::Refuzat;

namespace {

using raspuns::TextPanaLaZero;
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

std::string PregatesteCopia(const rapidjson::Value& operatie, const std::string& nume, bool prezent, const Utilizari& u, Op* op) {
    std::string din = TextPanaLaZero(operatie, "din");
    API_Attribute sursa{};
    if (din.empty() || !DupaNumeAfisat(API_ProfileID, din, sursa))
        return "copia cere `din` = numele unui profil existent; merg: " + NumeleAtributelor(API_ProfileID, 12);
    if (prezent) return "profilul " + Ghilimele(nume) + " există deja";
    lot::Noteaza(lot::Profile, nume);
    efect::Atribute(1);
    op->propunere = "Profil nou " + Ghilimele(nume) + ", copie a lui " + Ghilimele(din) + Descrie(u);
    return {};
}

}  // namespace

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (const Atribut& a : Atributele(API_ProfileID)) {
        const API_ProfileAttrType& p = a.rec.profile;
        w.StartObject();
        Cheie(w, "nume", Utf8(a.nume));
        Cheie(w, "perete", p.wallType);
        Cheie(w, "grinda", p.beamType);
        Cheie(w, "stalp", p.coluType);
        Cheie(w, "mana_curenta", p.handrailType);
        Cheie(w, "alte_obiecte", p.otherGDLObjectType);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string Descrie(const Utilizari& u) {
    std::string r;
    if (u.arePerete) r += std::string(", pereți: ") + DaNu(u.perete);
    if (u.areGrinda) r += std::string(", grinzi: ") + DaNu(u.grinda);
    if (u.areStalp) r += std::string(", stâlpi: ") + DaNu(u.stalp);
    if (u.areManaCurenta) r += std::string(", mâini curente: ") + DaNu(u.manaCurenta);
    return r;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = NumeleAtributului(operatie, API_ProfileID, op->actiune); !r.empty()) return r;
    std::string nume = TextPanaLaZero(operatie, "nume");
    if (nume.empty()) return "la profile dai `nume`";
    Atribut exista;
    const bool gasit = DupaNumeAfisat(API_ProfileID, nume, exista);
    const bool prezent = gasit || lot::Are(lot::Profile, nume);
    const std::string numeAici = gasit ? Utf8(exista.nume) : nume;
    Utilizari u = CitesteUtilizari(operatie);
    const std::string& actiune = op->actiune;
    if (actiune == "copiaza") return PregatesteCopia(operatie, nume, prezent, u, op);
    if (!prezent) return "nu există profilul " + Ghilimele(nume);
    if (actiune == "sterge") {
        const Sterse s = AtributSters(API_ProfileID, numeAici, gasit ? exista.rec.header.index : API_AttributeIndex{});
        op->distructiv = true;
        op->propunere = "ȘTERGE profilul " + Ghilimele(nume) + " (elementele care îl folosesc trec pe structură simplă)" +
                        FavoriteleTrec(s, "structură simplă");
        return {};
    }
    if (actiune == "modifica") {
        std::string numeNou = TextPanaLaZero(operatie, "nume_nou");
        std::string folosiri = Descrie(u);
        if (numeNou.empty() && folosiri.empty()) return "la modificare dai nume_nou, perete, grinda, stalp sau mana_curenta";
        if (!numeNou.empty()) AtributRedenumit(API_ProfileID, numeAici, numeNou);
        op->propunere = "Profilul " + Ghilimele(nume) + (numeNou.empty() ? "" : " → " + Ghilimele(numeNou)) + folosiri;
        return {};
    }
    return kActiuni;
}

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    Utilizari u = CitesteUtilizari(operatie);
    std::string actiune = TextPanaLaZero(operatie, "actiune");
    API_Attribute a{};
    if (actiune == "copiaza") {
        if (!DupaNumeAfisat(API_ProfileID, TextPanaLaZero(operatie, "din"), a)) return "profilul-sursă nu mai există";
        return CuDefinitii(API_ProfileID, a.header.index, true, TextPanaLaZero(operatie, "nume"), Folosiri(u));
    }
    if (!DupaNumeAfisat(API_ProfileID, TextPanaLaZero(operatie, "nume"), a)) return "profilul nu mai există";
    if (actiune == "sterge") return StergeAtributul(a.header);
    if (actiune != "modifica") return kActiuni;
    return CuDefinitii(API_ProfileID, a.header.index, false, TextPanaLaZero(operatie, "nume_nou"), Folosiri(u));
}

}  // namespace setari::profile
