#include "Setari/Clasificari.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::clasificari {

using raspuns::Are;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;
using raspuns::Refuzat;

namespace {

using raspuns::TextPanaLaZero;
using raspuns::Uni;
using raspuns::Utf8;

// One list of classes at `nivel`; `numar` counts every class written in the whole answer.
void Arbore(Scriitor& w, const GS::Array<API_ClassificationItem>& clase, int nivel, int* numar) {
    w.StartArray();
    for (const auto& c : clase) {
        if ((*numar)++ >= kMaxClase) break;
        w.StartObject();
        Cheie(w, "id", Utf8(c.id));
        Cheie(w, "nume", Utf8(c.name));
        GS::Array<API_ClassificationItem> copii;
        if (ACAPI_Classification_GetClassificationItemChildren(c.guid, copii) == NoError && !copii.IsEmpty()) {
            // Past the cap the subclasses are only counted: an empty list would say there are none.
            if (nivel >= kNiveluriCitite || *numar >= kMaxClase) {
                Cheie(w, "subclase", static_cast<int>(copii.GetSize()));
            } else {
                w.Key("clase");
                Arbore(w, copii, nivel + 1, numar);
            }
        }
        w.EndObject();
    }
    w.EndArray();
}

bool Cauta(const GS::Array<API_ClassificationItem>& clase, const GS::UniString& id, API_ClassificationItem* out, int nivel) {
    for (const auto& c : clase) {
        if (Mici(c.id) == id) {
            *out = c;
            return true;
        }
        if (nivel >= kNiveluriCautate) continue;
        GS::Array<API_ClassificationItem> copii;
        if (ACAPI_Classification_GetClassificationItemChildren(c.guid, copii) == NoError && Cauta(copii, id, out, nivel + 1))
            return true;
    }
    return false;
}

// Present in the system, or made by an earlier operation of the request.
bool Prezenta(const API_ClassificationSystem& s, const std::string& id) {
    API_ClassificationItem c{};
    return Clasa(s, id, &c) || lot::Are(lot::Clase, CheieLot(s, id));
}

}  // namespace

bool Sistemul(const std::string& nume, API_ClassificationSystem* out) {
    GS::Array<API_ClassificationSystem> sisteme;
    if (ACAPI_Classification_GetClassificationSystems(sisteme) != NoError || sisteme.IsEmpty()) return false;
    if (sisteme.GetSize() == 1 && nume.empty()) {
        *out = sisteme[0];
        return true;
    }
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& s : sisteme)
        if (Mici(s.name) == cautat) {
            *out = s;
            return true;
        }
    return false;
}

bool Clasa(const API_ClassificationSystem& sistem, const std::string& id, API_ClassificationItem* out) {
    GS::Array<API_ClassificationItem> radacini;
    if (ACAPI_Classification_GetClassificationSystemRootItems(sistem.guid, radacini) != NoError) return false;
    return Cauta(radacini, Mici(Uni(id)), out, 1);
}

std::string CheieLot(const API_ClassificationSystem& sistem, const std::string& id) { return Utf8(sistem.name) + '\x1F' + id; }

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("sisteme");
    w.StartArray();
    int numar = 0;
    GS::Array<API_ClassificationSystem> sisteme;
    if (ACAPI_Classification_GetClassificationSystems(sisteme) == NoError)
        for (const auto& s : sisteme) {
            w.StartObject();
            Cheie(w, "nume", Utf8(s.name));
            Cheie(w, "versiune", Utf8(s.editionVersion));
            GS::Array<API_ClassificationItem> radacini;
            if (ACAPI_Classification_GetClassificationSystemRootItems(s.guid, radacini) == NoError) {
                w.Key("clase");
                Arbore(w, radacini, 1, &numar);
            }
            w.EndObject();
        }
    w.EndArray();
    if (numar > kMaxClase) Cheie(w, "trunchiat", true);
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    API_ClassificationSystem s{};
    if (!Sistemul(TextPanaLaZero(operatie, "sistem"), &s))
        return "dai `sistem` = numele exact al sistemului de clasificare (vezi secțiunea clasificari)";
    std::string id = TextPanaLaZero(operatie, "id");
    if (id.empty()) return "dai `id`-ul clasei (de pildă „A-01”)";
    std::string sistem = Ghilimele(Utf8(s.name));
    bool prezenta = Prezenta(s, id);
    if (op->actiune == "creeaza") {
        if (prezenta) return "clasa " + Ghilimele(id) + " există deja în " + sistem;
        std::string parinte = TextPanaLaZero(operatie, "parinte");
        if (!parinte.empty() && !Prezenta(s, parinte)) return "nu există clasa-părinte " + Ghilimele(parinte);
        lot::Noteaza(lot::Clase, CheieLot(s, id));
        std::string nume = TextPanaLaZero(operatie, "nume");
        op->propunere = "Clasă nouă " + Ghilimele(nume.empty() ? id : id + " " + nume) + " în " + sistem +
                        (parinte.empty() ? ", la rădăcină" : ", sub " + Ghilimele(parinte));
        return {};
    }
    if (!prezenta) return "nu există clasa " + Ghilimele(id) + " în " + sistem;
    if (op->actiune == "modifica") {
        bool cuNume = Are(operatie, "nume");
        bool cuDescriere = Are(operatie, "descriere");
        if (!cuNume && !cuDescriere) return "la modificare dai nume și/sau descriere";
        op->propunere = "Clasa " + Ghilimele(id) + ":" +
                        (cuNume ? " nume → " + Ghilimele(TextPanaLaZero(operatie, "nume")) : "") +
                        (cuDescriere ? " descriere → " + Ghilimele(TextPanaLaZero(operatie, "descriere")) : "");
        return {};
    }
    if (op->actiune == "sterge") {
        op->distructiv = true;
        op->propunere =
            "ȘTERGE clasa " + Ghilimele(id) + " din " + sistem + " și clasele de sub ea (elementele rămân neclasificate)";
        return {};
    }
    return "la clasificari, `actiune` e creeaza, modifica sau sterge";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    API_ClassificationSystem s{};
    if (!Sistemul(TextPanaLaZero(operatie, "sistem"), &s)) return "sistemul nu mai există";
    std::string id = TextPanaLaZero(operatie, "id");
    GSErrCode err = NoError;
    if (op->actiune == "creeaza") {
        API_ClassificationItem nou{};
        nou.id = Uni(id);
        nou.name = Uni(TextPanaLaZero(operatie, "nume"));
        nou.description = Uni(TextPanaLaZero(operatie, "descriere"));
        API_ClassificationItem parinte{};
        std::string idParinte = TextPanaLaZero(operatie, "parinte");
        // A parent that went away would otherwise put the class at the root, where nobody asked for it.
        if (!idParinte.empty() && !Clasa(s, idParinte, &parinte)) return "clasa-părinte nu mai există";
        err = ACAPI_Classification_CreateClassificationItem(nou, s.guid, parinte.guid, APINULLGuid);
    } else {
        API_ClassificationItem c{};
        if (!Clasa(s, id, &c)) return "clasa nu mai există";
        if (op->actiune == "sterge") {
            err = ACAPI_Classification_DeleteClassificationItem(c.guid);
        } else {
            if (Are(operatie, "nume")) c.name = Uni(TextPanaLaZero(operatie, "nume"));
            if (Are(operatie, "descriere")) c.description = Uni(TextPanaLaZero(operatie, "descriere"));
            err = ACAPI_Classification_ChangeClassificationItem(c);
        }
    }
    return err == NoError ? std::string() : Refuzat(err);
}

}  // namespace setari::clasificari
