#include "Setari/Creioane.hpp"

#include "Atribute/Atribute.hpp"
#include "Atribute/Creioane.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::creioane {

using atribute::Atribut;
using atribute::CereCreion;
using atribute::CuDefinitii;
using atribute::DupaNumeAfisat;
using atribute::NumeleAtributelor;
using atribute::SetulActiv;
using raspuns::Ghilimele;

namespace {

using raspuns::TextIntreg;
using raspuns::Utf8;

bool InFolosinta(const API_Attribute& set) { return set.penTable.inEffectForModel || set.penTable.inEffectForLayout; }

std::string Numele(const Atribut& a) { return Utf8(a.nume); }

// The set to delete, checked again at apply: named, and in use neither on the model nor on layouts.
std::string DeSters(const rapidjson::Value& operatie, Atribut& set) {
    if (std::string r = Setul(operatie, set); !r.empty()) return r;
    if (TextIntreg(operatie, "set").empty()) return "la ștergere dai `set` (numele)";
    if (InFolosinta(set.rec)) return "setul " + Ghilimele(Numele(set)) + " e folosit acum: nu se șterge";
    return {};
}

// {"set": din}, or {} when `din` is empty.
rapidjson::Document Sursa(const rapidjson::Value& operatie) {
    rapidjson::Document d;
    d.SetObject();
    std::string din = TextIntreg(operatie, "din");
    if (!din.empty())
        d.AddMember("set", rapidjson::Value(din.c_str(), static_cast<rapidjson::SizeType>(din.size()), d.GetAllocator()),
                    d.GetAllocator());
    return d;
}

}  // namespace

void Citeste(Scriitor& w) { atribute::ScrieCreioanele(w); }

std::string Setul(const rapidjson::Value& operatie, Atribut& out) {
    std::string nume = TextIntreg(operatie, "set");
    if (nume.empty()) return SetulActiv(out) ? "" : "nu găsesc setul de creioane activ pe model";
    if (DupaNumeAfisat(API_PenTableID, nume, out)) return {};
    return "nu există setul de creioane " + Ghilimele(nume) + "; merg: " + NumeleAtributelor(API_PenTableID, 12);
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = NumeleAtributului(operatie, API_PenTableID, op->actiune); !r.empty()) return r;
    const std::string& actiune = op->actiune;
    if (actiune == "modifica") {
        Atribut set;
        std::string nume;
        if (std::string r = Setul(operatie, set); r.empty()) {
            nume = Numele(set);
        } else {
            nume = TextIntreg(operatie, "set");
            if (nume.empty() || !lot::Are(lot::TabeleCreioane, nume)) return r;
        }
        std::vector<CereCreion> cereri;
        std::string text;
        if (std::string r = atribute::Creioanele(operatie, cereri, text); !r.empty()) return r;
        op->propunere = "Setul de creioane " + Ghilimele(nume) + ": " + text;
        return {};
    }
    if (actiune == "creeaza") {
        std::string nume = TextIntreg(operatie, "nume");
        if (nume.empty()) return "setul nou cere `nume`";
        API_Attribute exista{};
        if (DupaNumeAfisat(API_PenTableID, nume, exista) || lot::Are(lot::TabeleCreioane, nume))
            return "setul " + Ghilimele(nume) + " există deja";
        Atribut sursa;
        if (std::string r = Setul(Sursa(operatie), sursa); !r.empty()) return r;
        lot::Noteaza(lot::TabeleCreioane, nume);
        efect::Atribute(1);
        op->propunere = "Set de creioane nou " + Ghilimele(nume) + ", copie a lui " + Ghilimele(Numele(sursa));
        return {};
    }
    if (actiune == "sterge") {
        Atribut set;
        if (std::string r = DeSters(operatie, set); !r.empty()) return r;
        // A view that saves it would name nothing: it is changed first.
        const std::vector<std::string> vederi = navigator::VederiCareNumesc("set_creioane", Numele(set));
        if (!vederi.empty())
            return "nu se poate șterge setul de creioane " + Ghilimele(Numele(set)) + ": îl " +
                   (vederi.size() == 1 ? "numește " : "numesc ") + Insirare(vederi) +
                   "; dă-le întâi alt set (secțiunea view_map)";
        AtributSters(API_PenTableID, Numele(set), set.rec.header.index);
        op->distructiv = true;
        op->propunere = "ȘTERGE setul de creioane " + Ghilimele(Numele(set));
        return {};
    }
    return "la creioane, `actiune` e modifica, creeaza sau sterge";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    const std::string actiune = TextIntreg(operatie, "actiune");
    if (actiune == "modifica") {
        Atribut set;
        if (std::string r = Setul(operatie, set); !r.empty()) return r;
        std::vector<CereCreion> cereri;
        std::string text;
        if (std::string r = atribute::Creioanele(operatie, cereri, text); !r.empty()) return r;
        return atribute::SchimbaCreioanele(set, cereri, &op->nota);
    }
    if (actiune == "creeaza") {
        Atribut sursa;
        if (std::string r = Setul(Sursa(operatie), sursa); !r.empty()) return r;
        return CuDefinitii(API_PenTableID, sursa.rec.header.index, true, TextIntreg(operatie, "nume"),
                           [](API_Attribute& a, API_AttributeDefExt&) {
                               a.penTable.inEffectForModel = false;
                               a.penTable.inEffectForLayout = false;
                               return std::string();
                           });
    }
    if (actiune == "sterge") {
        Atribut set;
        if (std::string r = DeSters(operatie, set); !r.empty()) return r;
        return StergeAtributul(set.rec.header);
    }
    return "la creioane, `actiune` e modifica, creeaza sau sterge";
}

}  // namespace setari::creioane
