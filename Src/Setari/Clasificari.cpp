/*
 * Lists the classification systems as nested class trees, and creates, changes or deletes one
 * class per operation. Sistemul and Clasa turn the request's names into host records by searching
 * the host each time, and note through efect what most lookups found. Pregateste checks the
 * operation and also accepts classes that earlier operations of the request will make, kept in the
 * lot under CheieLot. Aplica searches the host alone, so a class made by an earlier operation must
 * already exist there when a later one needs it.
 */
#include "Setari/Clasificari.hpp"

#include <algorithm>

#include "Efect.hpp"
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

using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// One list of classes at `nivel`; `numar` counts every class written in the whole answer.
void Arbore(Scriitor& w, const GS::Array<API_ClassificationItem>& clase, int nivel, int* numar) {
    w.StartArray();
    for (const auto& c : clase) {
        // The increment happens even for the class that is turned away, which pushes the count
        // past kMaxClase and lets Citeste tell a cut list from one that fits exactly. Breaking
        // here still closes the array below.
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
                // The same counter goes down the recursion, so the cap covers the whole answer and
                // not one branch.
                Arbore(w, copii, nivel + 1, numar);
            }
        }
        w.EndObject();
    }
    w.EndArray();
}

// Searches depth first, a class before its subclasses, and the first match wins. `id` must already
// have gone through Mici, since only the host's side is converted here.
bool Cauta(const GS::Array<API_ClassificationItem>& clase, const GS::UniString& id, API_ClassificationItem* out, int nivel) {
    for (const auto& c : clase) {
        if (Mici(c.id) == id) {
            *out = c;
            return true;
        }
        // Classes at the deepest level are still compared, but their subclasses are not fetched,
        // which bounds the recursion.
        if (nivel >= kNiveluriCautate) continue;
        GS::Array<API_ClassificationItem> copii;
        // A failed read counts as no match in that branch, and the search goes on with the next
        // sibling.
        if (ACAPI_Classification_GetClassificationItemChildren(c.guid, copii) == NoError && Cauta(copii, id, out, nivel + 1))
            return true;
    }
    return false;
}

std::string Subiect(const API_ClassificationSystem& s, const std::string& id) {
    return "clasa " + Ghilimele(id) + " din " + Ghilimele(Utf8(s.name));
}

// The class and every class below it.
void Subarbore(const API_Guid& clasa, std::vector<API_Guid>* guiduri, int nivel) {
    // Added before the depth check and the read, so the list holds the class itself even when its
    // subclasses can't be had.
    guiduri->push_back(clasa);
    GS::Array<API_ClassificationItem> copii;
    if (nivel >= kNiveluriCautate || ACAPI_Classification_GetClassificationItemChildren(clasa, copii) != NoError) return;
    for (const auto& c : copii) Subarbore(c.guid, guiduri, nivel + 1);
}

// An element classified with one of the classes.
bool Clasificat(const API_Elem_Head& cap, void* context) {
    // `context` is the vector Stearsa fills, which has to outlive the walk over the elements.
    const auto& clase = *static_cast<const std::vector<API_Guid>*>(context);
    GS::Array<GS::Pair<API_Guid, API_Guid>> perechi;
    if (ACAPI_Element_GetClassificationItems(cap.guid, perechi) != NoError) return false;
    // Each pair is a system and a class; the class is the second, and the guids in `clase` are
    // class guids.
    for (const auto& p : perechi)
        if (std::find(clase.begin(), clase.end(), p.second) != clase.end()) return true;
    return false;
}

// The class deleted with those below it: deleted in the effect, project-wide, and the elements
// left unclassified noted with their stories.
void Stearsa(const API_ClassificationSystem& s, const std::string& id) {
    API_ClassificationItem c{};
    // A class known just from the lot isn't in the host yet, so there is no guid, subtree or
    // element to note.
    if (!Clasa(s, id, &c)) return;
    const std::string subiect = Subiect(s, Utf8(c.id));
    efect::Sterge(subiect);
    efect::Global();
    // The deletion itself is noted by now; walking the subtree and the elements of all databases
    // is skipped when no effect is being gathered.
    if (!efect::Activ()) return;
    std::vector<API_Guid> clase;
    Subarbore(c.guid, &clase, 1);
    const Gasite clasificate = InToateBazele(Clasificat, &clase);
    CuElementele("clasificate cu " + subiect, clasificate);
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
    // A missing name is accepted when there is exactly one system to mean. With two or more, an
    // empty name goes on to the comparison like any other.
    if (sisteme.GetSize() == 1 && nume.empty()) {
        *out = sisteme[0];
        return true;
    }
    GS::UniString cautat = Mici(Uni(nume));
    for (const auto& s : sisteme)
        if (Mici(s.name) == cautat) {
            *out = s;
            efect::Citit("sistemul de clasificare " + Ghilimele(Utf8(s.name)), raspuns::GuidText(s.guid), false);
            return true;
        }
    efect::Citit("sistemul de clasificare " + Ghilimele(nume), "lipsă");
    return false;
}

bool Clasa(const API_ClassificationSystem& sistem, const std::string& id, API_ClassificationItem* out) {
    GS::Array<API_ClassificationItem> radacini;
    // Roots are level 1, and the id is converted once here, as Cauta expects. When found, the note
    // below uses the host's spelling of the id; when missing, the request's.
    const bool gasita = ACAPI_Classification_GetClassificationSystemRootItems(sistem.guid, radacini) == NoError &&
                        Cauta(radacini, Mici(Uni(id)), out, 1);
    if (gasita)
        efect::Citit(Subiect(sistem, Utf8(out->id)), raspuns::GuidText(out->guid), false);
    else
        efect::Citit(Subiect(sistem, id), "lipsă");
    return gasita;
}

// The separator keeps the two parts distinct: without it, system "AB" with id "C" and system "A"
// with id "BC" would both give "ABC".
std::string CheieLot(const API_ClassificationSystem& sistem, const std::string& id) { return Utf8(sistem.name) + '\x1F' + id; }

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("sisteme");
    w.StartArray();
    // Shared by all systems, so a large first system leaves less room for the next ones.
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
    if (!Sistemul(TextIntreg(operatie, "sistem"), &s))
        return "dai `sistem` = numele exact al sistemului de clasificare (vezi secțiunea clasificari)";
    std::string id = TextIntreg(operatie, "id");
    if (id.empty()) return "dai `id`-ul clasei (de pildă „A-01”)";
    // Deletion skips these checks, so a class whose existing id they would refuse can still be
    // deleted.
    if (op->actiune != "sterge")
        for (const char* cheie : {"id", "nume"})
            if (std::string r = raspuns::NumeNou(raspuns::TextIntreg(operatie, cheie), std::string("`") + cheie + "`");
                !r.empty())
                return r;
    std::string sistem = Ghilimele(Utf8(s.name));
    // One answer serves both ways: creation needs it false, changing and deleting need it true.
    bool prezenta = Prezenta(s, id);
    if (op->actiune == "creeaza") {
        if (prezenta) return "clasa " + Ghilimele(id) + " există deja în " + sistem;
        std::string parinte = TextIntreg(operatie, "parinte");
        if (!parinte.empty() && !Prezenta(s, parinte)) return "nu există clasa-părinte " + Ghilimele(parinte);
        // Noted after every refusal of this branch has been passed, so later operations see the
        // class as a possible parent or target, and a refused creation leaves no trace in the lot.
        lot::Noteaza(lot::Clase, CheieLot(s, id));
        std::string nume = TextIntreg(operatie, "nume");
        op->propunere = "Clasă nouă " + Ghilimele(nume.empty() ? id : id + " " + nume) + " în " + sistem +
                        (parinte.empty() ? ", la rădăcină" : ", sub " + Ghilimele(parinte));
        return {};
    }
    if (!prezenta) return "nu există clasa " + Ghilimele(id) + " în " + sistem;
    if (op->actiune == "modifica") {
        // Aplica uses the same Are tests, so the proposal names the fields that will be written.
        bool cuNume = Are(operatie, "nume");
        bool cuDescriere = Are(operatie, "descriere");
        if (!cuNume && !cuDescriere) return "la modificare dai nume și/sau descriere";
        op->propunere = "Clasa " + Ghilimele(id) + ":" + (cuNume ? " nume → " + Ghilimele(TextIntreg(operatie, "nume")) : "") +
                        (cuDescriere ? " descriere → " + Ghilimele(TextIntreg(operatie, "descriere")) : "");
        return {};
    }
    if (op->actiune == "sterge") {
        // The effect is gathered now, while the class and its elements are still in the host.
        Stearsa(s, id);
        op->distructiv = true;
        op->propunere =
            "ȘTERGE clasa " + Ghilimele(id) + " din " + sistem + " și clasele de sub ea (elementele rămân neclasificate)";
        return {};
    }
    // Reached when the class exists; with an unknown id, the missing class is reported before the
    // unknown action.
    return "la clasificari, `actiune` e creeaza, modifica sau sterge";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    API_ClassificationSystem s{};
    if (!Sistemul(TextIntreg(operatie, "sistem"), &s)) return "sistemul nu mai există";
    std::string id = TextIntreg(operatie, "id");
    GSErrCode err = NoError;
    if (op->actiune == "creeaza") {
        API_ClassificationItem nou{};
        nou.id = Uni(id);
        nou.name = Uni(TextIntreg(operatie, "nume"));
        nou.description = Uni(TextIntreg(operatie, "descriere"));
        // Zero-initialised, so without `parinte` its guid stays null and the class is created at
        // the root.
        API_ClassificationItem parinte{};
        std::string idParinte = TextIntreg(operatie, "parinte");
        // A parent that went away would otherwise put the class at the root, where nobody asked for it.
        if (!idParinte.empty() && !Clasa(s, idParinte, &parinte)) return "clasa-părinte nu mai există";
        err = ACAPI_Classification_CreateClassificationItem(nou, s.guid, parinte.guid, APINULLGuid);
    } else {
        // Filled with the host's current record, so a change that gives just `nume` sends the old
        // description back unaltered.
        API_ClassificationItem c{};
        if (!Clasa(s, id, &c)) return "clasa nu mai există";
        if (op->actiune == "sterge") {
            err = ACAPI_Classification_DeleteClassificationItem(c.guid);
        } else {
            // Any action besides "creeaza" and "sterge" lands here; Pregateste lets none through
            // but "modifica".
            if (Are(operatie, "nume")) c.name = Uni(TextIntreg(operatie, "nume"));
            if (Are(operatie, "descriere")) c.description = Uni(TextIntreg(operatie, "descriere"));
            err = ACAPI_Classification_ChangeClassificationItem(c);
        }
    }
    return err == NoError ? std::string() : Refuzat(err);
}

}  // namespace setari::clasificari
