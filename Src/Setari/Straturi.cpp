/*
 * Lists, creates, changes and deletes layers, in a prepare step that refuses or words the proposal
 * and an apply step that writes. Prepare looks both at the project's layers and at those that
 * earlier operations of the same request will make, kept in `lot`, and records there what later
 * operations need to know. Apply parses the request again and looks the layers up anew, so it
 * works on what the project holds by then. The requested state travels as a `Stare`, whose `are…`
 * fields tell a value that was given from one left out.
 */
#include "Setari/Straturi.hpp"
#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::straturi {

using atribute::Atribut;
using atribute::Atributele;
using atribute::DupaNumeAfisat;
using atribute::IndexCaNumar;
using atribute::StergeAtribut;
using raspuns::Are;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Intreg32;
using raspuns::Refuzat;

namespace {

using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// Caps the entries `Citeste` writes, not the count it reports.
constexpr int kListate = 1000;
// Separate bits of `header.flags`, which combine: a layer both hidden and locked has 1 | 2 = 3.
// `kXref` is only read here; no request can set it.
constexpr Int16 kAscuns = 1, kBlocat = 2, kWireframe = 16, kXref = 32;

bool Bit(Int16 flags, Int16 bit) { return (flags & bit) != 0; }

// Touches one bit and keeps the others: clearing `kBlocat` (2) in 19 leaves 17, still hidden and
// wireframe. The cast is there because the bit operators work in int.
void PuneBit(Int16& flags, Int16 bit, bool da) { flags = static_cast<Int16>(da ? (flags | bit) : (flags & ~bit)); }

// Fields not given keep what the record already holds, so the caller must fill the record first,
// from the project or with the defaults of a new layer.
void PuneStare(const Stare& s, API_Attribute& a) {
    if (s.areAscuns) PuneBit(a.header.flags, kAscuns, s.ascuns);
    if (s.areBlocat) PuneBit(a.header.flags, kBlocat, s.blocat);
    if (s.areWireframe) PuneBit(a.header.flags, kWireframe, s.wireframe);
    if (s.areGrup) a.layer.conClassId = s.grup;
}

// Goes by the index, which does not depend on the name the layer is shown under.
bool EsteIntern(const Atribut& a) { return a.rec.header.index == APIApplicationLayerAttributeIndex; }

std::string Creeaza(const rapidjson::Value& operatie, const Stare& stare) {
    // A new layer: group 1 and no flags, but for what the request sets.
    API_Attribute a{};
    // Set before `PuneStare`, so that a requested group replaces it.
    a.layer.conClassId = 1;
    PuneStare(stare, a);
    API_AttributeIndex index{};
    return Refuzat(atribute::CreeazaStrat(Uni(TextIntreg(operatie, "nume")), a.layer.conClassId, a.header.flags, &index));
}

// The name is resolved again because the layer found at prepare may have gone by now.
std::string Sterge(const rapidjson::Value& operatie) {
    API_Attribute a{};
    if (!DupaNumeAfisat(API_LayerID, TextIntreg(operatie, "nume"), a)) return "stratul nu mai există";
    return StergeAtributul(a.header);
}

// Every targeted layer gets the state, and the new name when one is given; the names stay as
// stored otherwise, and the built-in layer is never renamed.
std::string Modifica(const rapidjson::Value& operatie, const Stare& stare, Op* op) {
    GS::UniString numeNou = Uni(TextIntreg(operatie, "nume_nou"));
    int scrise = 0;
    GSErrCode ultimul = NoError;
    // The pattern is matched again here, so the layers changed are those that fit it at this
    // moment.
    std::vector<Atribut> tinte = Vizate(operatie);
    for (Atribut& t : tinte) {
        // Skipped but kept as an error, so the other layers are still written and the result tells
        // that one was left out.
        if (!numeNou.IsEmpty() && EsteIntern(t)) {
            ultimul = APIERR_REFUSED;
            continue;
        }
        // Starts from the full record as read, so what the request does not mention is written
        // back unchanged. The name pointer set below leads to `numeNou` or `t`, and both outlive
        // the call.
        API_Attribute a = t.rec;
        // The built-in layer is listed under a stand-in name: its record keeps the stored one.
        a.header.uniStringNamePtr = !numeNou.IsEmpty() ? &numeNou : EsteIntern(t) ? nullptr : &t.nume;
        PuneStare(stare, a);
        GSErrCode err = ACAPI_Attribute_Modify(&a, nullptr);
        if (err == NoError)
            ++scrise;
        else
            ultimul = err;
    }
    // A partial success answers "" and leaves the explanation in `nota`. With five layers of which
    // two fail, `scrise` is 3 and the note carries the code of the later failure.
    if (scrise > 0 && ultimul != NoError) {
        op->nota =
            "doar " + std::to_string(scrise) + " straturi s-au schimbat (cod " + std::to_string(ultimul) + " la celelalte)";
        return {};
    }
    // Reached when there was no error at all or when nothing was written; in the second case the
    // last error is the one reported.
    return Refuzat(ultimul);
}

std::string PregatesteModifica(const rapidjson::Value& operatie, const Stare& stare, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    std::string tipar = TextIntreg(operatie, "tipar");
    if (nume.empty() && tipar.empty()) return "la modificarea straturilor dai `nume` (unul) sau `tipar` (de pildă „A-Mob*”)";
    std::vector<Atribut> tinte = Vizate(operatie);
    // Layers that exist only in this request count too, and `nume` goes before `tipar` as in
    // `Vizate`. Three project layers and two pending ones that fit the pattern make `numar` 5.
    int dinLot = !nume.empty() ? (lot::Are(lot::Straturi, nume) ? 1 : 0) : lot::Potriveste(lot::Straturi, Uni(tipar));
    if (tinte.empty() && dinLot == 0) return "niciun strat nu se potrivește cu " + Ghilimele(nume.empty() ? tipar : nume);
    int numar = static_cast<int>(tinte.size()) + dinLot;
    std::string numeNou = TextIntreg(operatie, "nume_nou");
    if (!numeNou.empty()) {
        // One name cannot go to several layers. Pending layers count here as well, so one existing
        // and one pending match are already too many.
        if (numar >= 2) return "`nume_nou` merge doar pe un singur strat";
        if (!tinte.empty() && EsteIntern(tinte.front())) return "stratul ARCHICAD Layer nu se redenumește";
        if (!NumeOcupat(API_LayerID, numeNou).empty()) return "există deja un strat " + Ghilimele(numeNou);
        // Noted after the refusals that concern the name. With a new name given, nothing further
        // down refuses, so the rename is recorded only for an accepted operation.
        AtributRedenumit(API_LayerID, tinte.empty() ? nume : Utf8(tinte.front().nume), numeNou);
    }
    // The states it gives, by the names the layers have after it: a later new element reads them.
    const auto ascuns = stare.areAscuns ? std::optional<bool>(stare.ascuns) : std::nullopt;
    // An empty optional means the request says nothing of the state, while false means it asks for
    // the layer to be unlocked.
    const auto blocat = stare.areBlocat ? std::optional<bool>(stare.blocat) : std::nullopt;
    if (!numeNou.empty())
        lot::Stare(numeNou, ascuns, blocat);
    else if (!nume.empty())
        lot::Stare(tinte.empty() ? nume : Utf8(tinte.front().nume), ascuns, blocat);
    else {
        // With a pattern, the state is noted layer by layer: first those in the project, then
        // those pending in `lot`, which `tinte` does not hold.
        for (const Atribut& t : tinte) lot::Stare(Utf8(t.nume), ascuns, blocat);
        for (const GS::UniString& facut : lot::nume[lot::Straturi])
            if (raspuns::Potriveste(Uni(tipar), facut)) lot::Stare(Utf8(facut), ascuns, blocat);
    }
    // Empty when no state was given. A new name alone is still a valid change, so the refusal
    // needs both to be empty.
    std::string descriere = DescrieStare(stare);
    if (descriere.empty() && numeNou.empty())
        return "la modificarea straturilor dai măcar unul din: nume_nou, ascuns, blocat, wireframe, grup_intersectie";
    std::string cap;
    if (numar == 1)
        cap = "Stratul " + Ghilimele(tinte.empty() ? nume : Utf8(tinte.front().nume));
    else
        cap = std::to_string(numar) + " straturi (" + Ghilimele(tipar) + ")";
    // `descriere` starts with ", ". After a new name it is appended as it is; without one the
    // comma is cut, so ", ascuns, blocat" reads ": ascuns, blocat". The check above guarantees it
    // is not empty here, otherwise `substr(1)` would throw.
    op->propunere = !numeNou.empty() ? cap + ": nume → " + Ghilimele(numeNou) + descriere : cap + ":" + descriere.substr(1);
    return {};
}

// What a layer's deletion takes with it, as its sentence says it: the elements on it (and how
// many lie outside the floor plan), the doors and windows set in its walls, the labels of any of
// them that stand elsewhere, and then the total.
std::string CeIaCuEl(const Sterse& s) {
    // `elemente` is the total, with openings and labels included. For 10 elements, 2 openings and
    // 1 label, `pe` is 7.
    if (s.elemente == 0) return " (e gol)";
    const int pe = s.elemente - s.goluri - s.etichete;
    std::string r = pe == 1 ? " și elementul de pe el" : " și cele " + Bucati(pe, "element", "elemente") + " de pe el";
    if (s.inAfaraPlanului > 0)
        r += " (" + (s.inAfaraPlanului == 1 ? std::string("unul e") : std::to_string(s.inAfaraPlanului) + " sunt") +
             " în foi de lucru, detalii, secțiuni, fațade sau planșe)";
    if (s.goluri > 0)
        r += s.goluri == 1 ? ", cu o ușă sau fereastră dintr-un perete al lui"
                           : ", cu cele " + Bucati(s.goluri, "", "uși și ferestre") + " din pereții lui";
    if (s.etichete > 0)
        r += s.etichete == 1 ? ", cu o etichetă a lor de pe alt strat"
                             : ", cu cele " + Bucati(s.etichete, "", "etichete") + " ale lor de pe alte straturi";
    // Without openings or labels the total equals the number already given, so it is not repeated.
    if (s.goluri > 0 || s.etichete > 0) r += "; în total " + Bucati(s.elemente, "element", "elemente");
    return r;
}

std::string PregatesteSterge(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    // Deletion takes no pattern: a pattern could sweep in layers the user did not have in mind.
    if (nume.empty()) return "la ștergere dai `nume`, exact (nu tipar)";
    Atribut a;
    if (!DupaNumeAcum(API_LayerID, nume, a)) {
        // One an earlier operation makes: empty, unless an earlier one puts new elements on it.
        const std::optional<GS::UniString> facut = lot::Facut(lot::Straturi, nume);
        // `facut` holds its own copy of the name as the earlier operation spelled it, so it can
        // still be used in the sentence after `lot::Sterge`.
        if (!facut) return "nu există stratul " + Ghilimele(nume);
        if (lot::AreElementePe(nume))
            return "stratul " + Ghilimele(Utf8(*facut)) +
                   " e făcut de o operație de dinainte, iar alta pune elemente noi pe el; șterge-l într-o cerere separată";
        efect::Sterge(atribute::Subiect(API_LayerID, Utf8(*facut)));
        lot::Sterge(lot::Straturi, nume);
        op->distructiv = true;
        op->propunere = "ȘTERGE stratul " + Ghilimele(Utf8(*facut)) + " (e gol)";
        return {};
    }
    // Checked ahead of `AtributSters`, so a refused deletion does not get that far.
    if (EsteIntern(a)) return "stratul ARCHICAD Layer nu se poate șterge";
    // The elements on it go with it, in every database, and the openings of its walls.
    const Sterse sterse = AtributSters(API_LayerID, Utf8(a.nume), a.rec.header.index);
    op->distructiv = true;
    // The tools and favourites that place elements on it go to the built-in layer; the combinations forget it.
    op->propunere = "ȘTERGE stratul " + Ghilimele(nume) + CeIaCuEl(sterse) + NumiteleTrec(sterse, "stratul „ARCHICAD Layer”") +
                    (sterse.combinatii.empty() ? "" : "; " + Insirare(sterse.combinatii) + " îl uită");
    return {};
}

}  // namespace

void Citeste(Scriitor& w) {
    std::vector<Atribut> toate = Atributele(API_LayerID);
    w.StartObject();
    // The full count, even when the list is cut: for 1200 layers it says 1200, the list has 1000
    // entries and `trunchiat` follows.
    Cheie(w, "numar", static_cast<int>(toate.size()));
    w.Key("lista");
    w.StartArray();
    for (std::size_t i = 0; i < toate.size() && i < kListate; ++i) {
        const API_Attribute& a = toate[i].rec;
        w.StartObject();
        Cheie(w, "nume", Utf8(toate[i].nume));
        Cheie(w, "ascuns", Bit(a.header.flags, kAscuns));
        Cheie(w, "blocat", Bit(a.header.flags, kBlocat));
        Cheie(w, "wireframe", Bit(a.header.flags, kWireframe));
        Cheie(w, "grup_intersectie", static_cast<int>(a.layer.conClassId));
        // Written only when true, so a reader must take its absence as false.
        if (Bit(a.header.flags, kXref)) Cheie(w, "xref", true);
        w.EndObject();
    }
    w.EndArray();
    if (toate.size() > kListate) Cheie(w, "trunchiat", true);
    w.EndObject();
}

std::string CitesteStare(const rapidjson::Value& operatie, Stare& s) {
    s.areAscuns = Bool(operatie, "ascuns", &s.ascuns);
    s.areBlocat = Bool(operatie, "blocat", &s.blocat);
    s.areWireframe = Bool(operatie, "wireframe", &s.wireframe);
    if (Are(operatie, "grup_intersectie")) {
        int g = 0;
        // Accepts 1 to 99999. `areGrup` is set only after the check, so a refused value never
        // reaches a record.
        if (!Intreg32(operatie, "grup_intersectie", &g) || g < 1 || g > 99999)
            return "`grup_intersectie` e un număr întreg de la 1";
        s.areGrup = true;
        s.grup = g;
    }
    return {};
}

// Each part brings its own leading ", ", so the result can be glued after a name. Hidden and in
// group 3 gives ", ascuns, grupul de intersecție 3".
std::string DescrieStare(const Stare& s) {
    std::string r;
    if (s.areAscuns) r += s.ascuns ? ", ascuns" : ", vizibil";
    if (s.areBlocat) r += s.blocat ? ", blocat" : ", deblocat";
    if (s.areWireframe) r += s.wireframe ? ", wireframe" : ", fără wireframe";
    if (s.areGrup) r += ", grupul de intersecție " + std::to_string(s.grup);
    return r;
}

// `nume` wins when both are given, and a name that is not found does not fall back to the pattern.
// With neither, the result is empty rather than every layer.
std::vector<Atribut> Vizate(const rapidjson::Value& operatie) {
    std::string nume = TextIntreg(operatie, "nume");
    std::string tipar = TextIntreg(operatie, "tipar");
    std::vector<Atribut> r;
    if (!nume.empty()) {
        Atribut a;
        if (DupaNumeAcum(API_LayerID, nume, a)) r.push_back(std::move(a));
        return r;
    }
    return tipar.empty() ? r : DupaTipar(API_LayerID, tipar);
}

// The context must point to an `int`, alive for as long as the elements are being counted.
bool PeStrat(const API_Elem_Head& cap, void* context) { return IndexCaNumar(cap.layer) == *static_cast<int*>(context); }

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = NumeDeAtribut(operatie); !r.empty()) return r;
    Stare stare;
    if (std::string r = CitesteStare(operatie, stare); !r.empty()) return r;
    std::string nume = TextIntreg(operatie, "nume");
    if (op->actiune == "creeaza") {
        if (nume.empty()) return "stratul nou cere `nume`";
        if (!NumeOcupat(API_LayerID, nume).empty())
            return "stratul " + Ghilimele(nume) + " există deja: folosește actiune modifica";
        // Noted once the name is known to be free, so that later operations of the request can
        // target this layer before it exists.
        lot::Noteaza(lot::Straturi, nume);
        // A new layer has no earlier state to keep, so whatever is not given counts as false:
        // visible and unlocked.
        lot::Stare(nume, stare.areAscuns && stare.ascuns, stare.areBlocat && stare.blocat);
        efect::Atribute(1);
        op->propunere = "Strat nou " + Ghilimele(nume) + DescrieStare(stare);
        return {};
    }
    if (op->actiune == "modifica") return PregatesteModifica(operatie, stare, op);
    if (op->actiune == "sterge") return PregatesteSterge(operatie, op);
    return "la straturi, `actiune` e creeaza, modifica sau sterge";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Stare stare;
    // The refusal is ignored because `Pregateste` already ran the same check on the same operation
    // and stopped a bad group.
    CitesteStare(operatie, stare);
    std::string actiune = TextIntreg(operatie, "actiune");
    if (actiune == "creeaza") return Creeaza(operatie, stare);
    if (actiune == "sterge") return Sterge(operatie);
    if (actiune == "modifica") return Modifica(operatie, stare, op);
    return {};
}

}  // namespace setari::straturi
