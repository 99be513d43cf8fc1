/*
 * Lists the layer combinations as JSON and carries out one requested operation on a combination in
 * two passes. Pregateste checks the operation and words the proposal; Aplica finds the combination
 * again by name and makes the host call. Both passes build the layer table anew through
 * Calculeaza, so what is written follows the layers as they are at that moment, not as they were
 * when the proposal was worded. Layers and combinations that earlier operations of the same
 * request make or delete are known through `lot`, which is why the order of operations matters.
 */
#include "Setari/Combinatii.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::combinatii {

using atribute::Atribut;
using atribute::Atributele;
using atribute::DupaNumeAfisat;
using atribute::IndexCaNumar;
using atribute::StergeAtribut;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Refuzat;

namespace {

using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// Only the entries are cut at 100; `numar` still gives the full count, so a reader can tell that
// the list is shortened.
constexpr int kListate = 100;
// Mask for the state bits of a layer's own header flags: hidden, locked and wireframe. Other
// header bits must not reach a combination's table, so header flags of 1 + 2 + 64 are taken as 3.
constexpr Int16 kStari = 1 | 2 | 16;

void Nume(Scriitor& w, const char* cheie, const std::vector<std::string>& nume) {
    w.Key(cheie);
    w.StartArray();
    for (const auto& n : nume) raspuns::Sir(w, n);
    w.EndArray();
}

// The three name lists can overlap: a layer with flags 3 is written under both `ascunse` and
// `blocate`. `vizibile` is whatever is not hidden, so locked and wireframe layers count in it; 10
// layers with 3 hidden give 7.
void ScrieCombinatia(Scriitor& w, const Atribut& c, const std::map<int, std::string>& straturi) {
    std::vector<std::string> ascunse, blocate, wireframe;
    std::vector<std::pair<std::string, int>> grupuri;
    Tabel t = Citite(c.rec.header.index);
    for (const auto& [index, s] : t) {
        auto it = straturi.find(index);
        // An index without a name gives an empty name instead of being skipped, which keeps the
        // lists in step with the count taken from the table.
        std::string nume = it != straturi.end() ? it->second : std::string();
        if (s.flags & 1) ascunse.push_back(nume);
        if (s.flags & 2) blocate.push_back(nume);
        if (s.flags & 16) wireframe.push_back(nume);
        // Group 1 is the default of StareStrat, so only the departures from it are listed, and the
        // key is left out when there are none.
        if (s.grup != 1) grupuri.emplace_back(nume, s.grup);
    }
    w.StartObject();
    Cheie(w, "nume", Utf8(c.nume));
    Cheie(w, "activa", c.rec.layerComb.inEffect);
    Cheie(w, "vizibile", static_cast<int>(t.size() - ascunse.size()));
    Nume(w, "ascunse", ascunse);
    Nume(w, "blocate", blocate);
    Nume(w, "wireframe", wireframe);
    if (!grupuri.empty()) {
        w.Key("grupuri_intersectie");
        w.StartObject();
        for (const auto& [n, g] : grupuri) Cheie(w, n.c_str(), g);
        w.EndObject();
    }
    w.EndObject();
}

// A member of `straturi`: the pattern lower-cased, the state it gives, whether it has a wildcard.
struct Tipar {
    // Kept as the request wrote it, for the lookup of existing layers and for refusals; `mic`
    // serves the comparison with lower-cased names.
    std::string text;
    GS::UniString mic;
    Int16 flags = 0;
    bool joker = false;
};

// The most members `straturi` takes, and the most of them with a wildcard: a pattern with one is
// matched against every layer, a name is looked up. Many more than a project has layers serve no one
// and only hold Archicad.
constexpr rapidjson::SizeType kMaxStraturi = 10000;
constexpr std::size_t kMaxJokeri = 200;

// The members of `straturi` in request order, or the refusal.
std::string Tiparele(const rapidjson::Value& operatie, std::vector<Tipar>& r) {
    const rapidjson::Value* straturi = raspuns::Membru(operatie, "straturi");
    // A request without `straturi` is valid: the list stays empty and nothing is refused.
    if (straturi == nullptr) return {};
    if (!straturi->IsObject()) return "`straturi` e un obiect {\"nume sau tipar\": \"vizibil|ascuns|blocat|wireframe\"}";
    if (straturi->MemberCount() > kMaxStraturi)
        return "`straturi` are " + Bucati(straturi->MemberCount(), "cheie", "chei") + ": o combinație numește cel mult " +
               std::to_string(kMaxStraturi) + " de straturi sau tipare; pentru celelalte folosește `restul`";
    std::size_t jokeri = 0;
    r.reserve(straturi->MemberCount());
    for (const auto& m : straturi->GetObject()) {
        Tipar t;
        // Copied with its length, so a zero character inside the key does not cut it short.
        t.text.assign(m.name.GetString(), m.name.GetStringLength());
        if (!m.value.IsString() || !Flags(std::string(m.value.GetString(), m.value.GetStringLength()), t.flags))
            return "starea stratului " + Ghilimele(t.text) + " e vizibil, ascuns, blocat, wireframe sau ascuns_blocat";
        t.mic = raspuns::Mici(Uni(t.text));
        t.joker = t.mic.Units().find_first_of(u"*?") != std::u16string::npos;
        // The counter moves only for patterns with a wildcard. The 200th is still accepted and the
        // 201st refuses the whole operation.
        if (t.joker && ++jokeri > kMaxJokeri)
            return "`straturi` are mai mult de " + std::to_string(kMaxJokeri) +
                   " de tipare cu * sau ?: o combinație primește cel mult atâtea; numește straturile sau folosește `restul`";
        r.push_back(std::move(t));
    }
    return {};
}

// The layers the request's earlier operations make, lower-cased.
std::vector<GS::UniString> Facute() {
    std::vector<GS::UniString> r;
    for (const GS::UniString& n : lot::nume[lot::Straturi]) r.push_back(raspuns::Mici(n));
    return r;
}

// Applies the members of `straturi` in request order.
std::string Straturi(const std::vector<Tipar>& tipare, Tabel& tabel, int& schimbate) {
    // These layers may have no host index yet, so they cannot be put in `tabel`. They still count
    // as matches, otherwise naming a layer made earlier in the request would be refused as
    // unknown.
    const std::vector<GS::UniString> facute = Facute();
    for (const Tipar& t : tipare) {
        int total = static_cast<int>(std::count_if(
            facute.begin(), facute.end(), [&](const GS::UniString& n) { return raspuns::Glob(t.mic.Units(), n.Units()); }));
        for (const Atribut& s : DupaTipar(API_LayerID, t.text)) {
            // Later members overwrite earlier ones: with "*" as ascuns and then one name as
            // vizibil, that layer ends visible. Only the flags change, so the layer keeps its
            // intersection group.
            tabel[IndexCaNumar(s.rec.header.index)].flags = t.flags;
            ++total;
        }
        if (total == 0) return "niciun strat nu se potrivește cu " + Ghilimele(t.text);
        // Matches are added per member, so a layer matched by two members adds 2, and a layer
        // already in the wanted state adds 1 as well.
        schimbate += total;
    }
    return {};
}

// The state the combination gives a layer an earlier operation of the request makes (lower-cased):
// the last member of `straturi` that matches it, else `restul`; none when the request says nothing
// of it.
std::optional<Int16> StareaNoului(const rapidjson::Value& operatie, const std::vector<Tipar>& tipare,
                                  const GS::UniString& strat) {
    std::optional<Int16> r;
    Int16 flags = 0;
    // Flags fails on an absent or empty `restul` and leaves `r` without a value, which is how the
    // caller learns that the request says nothing of this layer.
    if (Flags(TextIntreg(operatie, "restul"), flags)) r = flags;
    // There is no early exit, because the last match must win, as it does in Straturi for the
    // layers that exist.
    for (const Tipar& t : tipare)
        if (raspuns::Glob(t.mic.Units(), strat.Units())) r = t.flags;
    return r;
}

// Writes the table with one host call: a null `exista` creates, otherwise the combination is
// modified. Returns the text Refuzat makes of the host's result.
std::string Scrie(const rapidjson::Value& operatie, const Atribut* exista, const Tabel& tabel) {
    API_Attribute rec{};
    // Starting from the stored record keeps the fields that are not set below.
    if (exista != nullptr) rec = exista->rec;
    GS::UniString nume = exista != nullptr ? exista->nume : Uni(TextIntreg(operatie, "nume"));
    std::string numeNou = TextIntreg(operatie, "nume_nou");
    if (!numeNou.empty()) nume = Uni(numeNou);  // else the name stays as stored
    rec.header.typeID = API_LayerCombID;
    // The record holds only a pointer to the local `nume`, and `defs` one to the local `stari`;
    // both must live until the host call returns.
    rec.header.uniStringNamePtr = &nume;
    // Must equal the number of entries put in `stari`.
    rec.layerComb.lNumb = static_cast<Int32>(tabel.size());
    API_LayerStatTable stari;
    for (const auto& [index, s] : tabel) stari.Put(API_AttributeIndex{index}, API_LayerStat{s.flags, s.grup});
    API_AttributeDefExt defs{};
    defs.layer_statItems = &stari;
    return Refuzat(exista != nullptr ? ACAPI_Attribute_ModifyExt(&rec, &defs) : ACAPI_Attribute_CreateExt(&rec, &defs));
}

}  // namespace

// Goes through the project's layers and looks each one up in the record, so entries of deleted
// layers drop out and a layer without an entry is left out. A failed read gives an empty table.
Tabel Citite(API_AttributeIndex index) {
    Tabel r;
    API_AttributeDefExt d{};
    if (ACAPI_Attribute_GetDefExt(API_LayerCombID, index, &d) == NoError && d.layer_statItems != nullptr)
        for (const Atribut& s : Atributele(API_LayerID)) {
            auto it = d.layer_statItems->find(s.rec.header.index);
            if (it != d.layer_statItems->end())
                r[IndexCaNumar(s.rec.header.index)] = StareStrat{it->second.lFlags, it->second.conClassId};
        }
    // Reached after a failed read too; `d` starts zeroed, so handles that were not filled are
    // null.
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    return r;
}

void Citeste(Scriitor& w) {
    std::map<int, std::string> straturi;
    // Names are gathered once here, so that each combination only looks them up by index.
    for (const Atribut& s : Atributele(API_LayerID)) straturi[IndexCaNumar(s.rec.header.index)] = Utf8(s.nume);
    std::vector<Atribut> toate = Atributele(API_LayerCombID);
    w.StartObject();
    Cheie(w, "numar", static_cast<int>(toate.size()));
    w.Key("lista");
    w.StartArray();
    for (std::size_t i = 0; i < toate.size() && i < kListate; ++i) ScrieCombinatia(w, toate[i], straturi);
    w.EndArray();
    w.EndObject();
}

// The word must match exactly, letter case included. On false `flags` is left untouched.
bool Flags(const std::string& cuvant, Int16& flags) {
    static const std::pair<const char*, Int16> kCuvinte[] = {
        {"vizibil", 0}, {"ascuns", 1}, {"blocat", 2}, {"ascuns_blocat", 3}, {"wireframe", 16}};
    for (const auto& [c, f] : kCuvinte)
        if (cuvant == c) {
            flags = f;
            return true;
        }
    return false;
}

// Builds the table in steps that each override the one before: the source's states, the layers'
// own where the source has none, `restul` for all, then `straturi`. A hidden layer "A" (1) under
// `restul` vizibil and "A*" blocat goes 1, 0, 2. `tabel` must come in empty, since without a
// source it is not cleared.
std::string Calculeaza(const rapidjson::Value& operatie, const API_Attribute* combinatie, Tabel& tabel, int& schimbate) {
    std::vector<Atribut> toate = Atributele(API_LayerID);
    std::string din = TextIntreg(operatie, "din");
    // `din` wins even when an existing combination is modified: its states then replace the
    // combination's own as the starting point.
    if (!din.empty()) {
        Atribut sursa;
        if (!DupaNumeAcum(API_LayerCombID, din, sursa)) return "nu există combinația " + Ghilimele(din) + " (din `din`)";
        tabel = Citite(sursa.rec.header.index);
    } else if (combinatie != nullptr) {
        tabel = Citite(combinatie->header.index);
    }
    for (const Atribut& s : toate) {
        int index = IndexCaNumar(s.rec.header.index);
        // A layer an earlier operation of the request deletes is not there when this one applies.
        if (!lot::Acum(lot::Straturi, s.nume)) {
            tabel.erase(index);
            continue;
        }
        // Covers layers that the source does not record, and every layer when there is no source;
        // they start from their present state and group.
        if (tabel.count(index) == 0)
            tabel[index] = StareStrat{static_cast<Int16>(s.rec.header.flags & kStari), s.rec.layer.conClassId};
    }
    std::string restul = TextIntreg(operatie, "restul");
    if (!restul.empty()) {
        Int16 flags = 0;
        if (!Flags(restul, flags)) return "`restul` e vizibil, ascuns, blocat sau wireframe";
        // Intersection groups are left as they are, and these changes are not counted in
        // `schimbate`.
        for (auto& [index, s] : tabel) s.flags = flags;
    }
    schimbate = 0;
    std::vector<Tipar> tipare;
    if (std::string r = Tiparele(operatie, tipare); !r.empty()) return r;
    return Straturi(tipare, tabel, schimbate);
}

GSErrCode FaCurenta(API_AttributeIndex index) { return ACAPI_Navigator_ChangeCurrLayerComb(index); }

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = NumeleAtributului(operatie, API_LayerCombID, op->actiune); !r.empty()) return r;
    std::string nume = TextIntreg(operatie, "nume");
    if (nume.empty()) return "la combinații dai `nume`";
    Atribut exista;
    bool gasita = DupaNumeAcum(API_LayerCombID, nume, exista);
    // `gasita` means the host has the combination and `exista` is filled; `prezenta` also covers
    // one that an earlier operation makes. Code below may use `exista` only under `gasita`.
    bool prezenta = gasita || lot::Are(lot::CombinatiiStraturi, nume);
    const std::string& actiune = op->actiune;
    bool creeaza = actiune == "creeaza";
    if (actiune == "sterge" || actiune == "activeaza" || actiune == "modifica") {
        if (!prezenta) return "nu există combinația " + Ghilimele(nume);
        if (actiune == "sterge") {
            // A view that saves it would name nothing: it is changed first.
            const std::string numeAici = gasita ? Utf8(exista.nume) : nume;
            const std::vector<std::string> vederi = navigator::VederiCareNumesc("combinatie_straturi", numeAici);
            if (!vederi.empty())
                return "nu se poate șterge combinația de straturi " + Ghilimele(numeAici) + ": o " +
                       (vederi.size() == 1 ? "numește " : "numesc ") + Insirare(vederi) +
                       "; dă-le întâi altă combinație (secțiunea view_map)";
            AtributSters(API_LayerCombID, numeAici, gasita ? exista.rec.header.index : API_AttributeIndex{});
            op->distructiv = true;
            op->propunere = "ȘTERGE combinația de straturi " + Ghilimele(nume) + " (straturile rămân)";
            return {};
        }
        if (actiune == "activeaza") {
            op->propunere = "Combinația de straturi activă → " + Ghilimele(nume);
            return {};
        }
    } else if (creeaza) {
        if (prezenta) return "combinația " + Ghilimele(nume) + " există deja: folosește actiune modifica";
    } else {
        return "la combinații, `actiune` e creeaza, modifica, activeaza sau sterge";
    }
    Tabel tabel;
    int schimbate = 0;
    // Run for its refusals and its counts; the table itself is dropped and Aplica builds it again.
    if (std::string r = Calculeaza(operatie, gasita ? &exista.rec : nullptr, tabel, schimbate); !r.empty()) return r;
    std::string numeNou = TextIntreg(operatie, "nume_nou");
    if (creeaza) {
        // A later item finds the combination under the name it is made with.
        lot::Noteaza(lot::CombinatiiStraturi, numeNou.empty() ? nume : numeNou);
        efect::Atribute(1);
    } else if (!numeNou.empty()) {
        // Recorded so that later operations can refer to the combination by its new name.
        AtributRedenumit(API_LayerCombID, gasita ? Utf8(exista.nume) : nume, numeNou);
    }
    int ascunse = 0;
    for (const auto& [index, s] : tabel) ascunse += (s.flags & 1) ? 1 : 0;
    int noi = 0;
    std::vector<Tipar> tipare;
    Tiparele(operatie, tipare);  // read without refusal by Calculeaza
    // Layers still to be made are not in `tabel`, so they are counted apart. With 10 layers in the
    // table, 4 hidden, and 2 new ones, 1 hidden, `ascunse` is 5 and the proposal says 10 + 2 - 5 =
    // 7 visible.
    for (const GS::UniString& strat : Facute())
        if (std::optional<Int16> f = StareaNoului(operatie, tipare, strat)) {
            ++noi;
            ascunse += (*f & 1) ? 1 : 0;
        }
    op->propunere = (creeaza ? "Combinație de straturi nouă " : "Combinația de straturi ") + Ghilimele(nume) +
                    (numeNou.empty() ? "" : " → " + Ghilimele(numeNou)) + ": " +
                    std::to_string(static_cast<int>(tabel.size()) + noi - ascunse) + " straturi vizibile, " +
                    std::to_string(ascunse) + " ascunse" +
                    (schimbate > 0 ? " (" + std::to_string(schimbate) + " schimbate de cerere)" : "");
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    std::string actiune = TextIntreg(operatie, "actiune");
    Atribut exista;
    // Looked up again by name, because the combination may have been deleted or replaced since
    // Pregateste ran.
    bool gasita = DupaNumeAfisat(API_LayerCombID, TextIntreg(operatie, "nume"), exista);
    if (actiune == "creeaza" || actiune == "modifica") {
        // A creation finds its name free again: a combination made since then is not overwritten.
        if (actiune == "creeaza" && gasita) return Refuzat(APIERR_NAMEINUSE);
        Tabel tabel;
        int schimbate = 0;
        // Can still refuse here, for example when a layer named in `straturi` has gone since the
        // proposal.
        if (std::string r = Calculeaza(operatie, gasita ? &exista.rec : nullptr, tabel, schimbate); !r.empty()) return r;
        return Scrie(operatie, gasita ? &exista : nullptr, tabel);
    }
    if (actiune == "activeaza") return gasita ? Refuzat(FaCurenta(exista.rec.header.index)) : "combinația nu mai există";
    if (actiune == "sterge") return gasita ? StergeAtributul(exista.rec.header) : "combinația nu mai există";
    // Other actions were already refused by Pregateste.
    return {};
}

}  // namespace setari::combinatii
