/*
 * Records what a prepared model change reads and does, stores that record as JSON, and says how a
 * fresh record differs from a stored one. An Inregistrare points main-thread globals at its
 * effect, and the note functions write there until it ends; with no effect set they do nothing.
 * Facts are kept once per subject, through hash indexes that live as long as the recording. During
 * a replay, context values come from the stored list instead of the model. Scrie, Citeste and
 * Diferenta handle the same fields, so a field added to the comparison has to be carried by all
 * three.
 */
#include "Efect.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Tipuri.hpp"

namespace efect {

namespace {

// The facts of one list by their subject, so that N facts noted or compared cost N look-ups, not
// N²/2 comparisons. It follows the list as it grows; a list it did not index, or one that shrank, is
// indexed again.
class Index {
public:
    // The first fact of `lista` about `despre`.
    const Fapt* Cauta(const std::vector<Fapt>& lista, const std::string& despre) {
        // The list may have grown since the last call, so the index catches up before it is
        // searched.
        Urmeaza(lista);
        // The map is keyed by hash, so different subjects can share a range and the text itself is
        // compared too. The lowest position wins, because the order inside a range need not be the
        // list's.
        const auto [de, pana] = pozitii_.equal_range(std::hash<std::string>{}(despre));
        // The list's size stands for "not found", as no position reaches it.
        std::size_t prima = lista.size();
        for (auto it = de; it != pana; ++it)
            if (it->second < prima && lista[it->second].despre == despre) prima = it->second;
        // The pointer leads into the vector and is good until the list next grows.
        return prima < lista.size() ? &lista[prima] : nullptr;
    }

private:
    // Adds just the new tail: with 3 facts indexed and 5 in the list, positions 3 and 4 go in. A
    // list is recognised by its address and size alone, so facts already indexed must keep their
    // subject and place.
    void Urmeaza(const std::vector<Fapt>& lista) {
        if (lista_ != &lista || lista.size() < n_) {
            lista_ = &lista;
            n_ = 0;
            pozitii_.clear();
        }
        for (; n_ < lista.size(); ++n_) pozitii_.emplace(std::hash<std::string>{}(lista[n_].despre), n_);
    }

    // Compared as an address, never read through.
    const std::vector<Fapt>* lista_ = nullptr;
    std::size_t n_ = 0;
    // Holds positions, not pointers, because a growing vector moves its facts.
    std::unordered_multimap<std::size_t, std::size_t> pozitii_;
};

// The indexes of one recording's lists, and of the context it replays.
struct Indexuri {
    Index citite, context, schimbate, reluare;
};

// The effect being recorded and the context being replayed, on the main thread, with the indexes of
// each recording, the innermost last.
Efect* gEfect = nullptr;
// Null when the innermost recording replays nothing.
const std::vector<Fapt>* gReluare = nullptr;
// One entry per living Inregistrare, so back() is valid whenever gEfect is set.
std::vector<std::unique_ptr<Indexuri>> gIndexuri;
std::function<std::optional<Int16>(Int16)> gHartaEtajelor;

// The first value noted for a subject stays, and a later one is dropped even if it differs. A
// pushed fact enters the index at the next look-up.
void Adauga(std::vector<Fapt>& lista, Index& index, Fapt f) {
    if (index.Cauta(lista, f.despre) == nullptr) lista.push_back(std::move(f));
}

// Passing the allocator makes RapidJSON copy the text, so the value may outlive `t`; the explicit
// size keeps zero bytes inside it.
rapidjson::Value Sir(const std::string& t, rapidjson::Document::AllocatorType& a) {
    return rapidjson::Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a);
}

// Each fact becomes a triple [despre, valoare, arata], the shape CitesteFapte insists on.
void ScrieFapte(rapidjson::Value& o, const char* cheie, const std::vector<Fapt>& fapte, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value lista(rapidjson::kArrayType);
    for (const Fapt& f : fapte) {
        rapidjson::Value x(rapidjson::kArrayType);
        x.PushBack(Sir(f.despre, a), a).PushBack(Sir(f.valoare, a), a).PushBack(f.arata, a);
        // PushBack moves `x` and leaves it null, so the next fact needs a new one.
        lista.PushBack(x, a);
    }
    // The key is referenced, not copied: `cheie` must outlive the document, and Scrie passes
    // literals.
    o.AddMember(rapidjson::StringRef(cheie), lista, a);
}

// `o` must already be known to be an object, as FindMember requires. Facts read before a bad entry
// stay in `fapte`, so a caller that gets false should discard them.
bool CitesteFapte(const rapidjson::Value& o, const char* cheie, std::vector<Fapt>* fapte) {
    auto m = o.FindMember(cheie);
    if (m == o.MemberEnd() || !m->value.IsArray()) return false;
    for (const auto& x : m->value.GetArray()) {
        if (!x.IsArray() || x.Size() != 3 || !x[0].IsString() || !x[1].IsString() || !x[2].IsBool()) return false;
        fapte->push_back({std::string(x[0].GetString(), x[0].GetStringLength()),
                          std::string(x[1].GetString(), x[1].GetStringLength()), x[2].GetBool()});
    }
    return true;
}

std::string Diferit(const Fapt& atunci, const Fapt* acum) {
    // Tested first, because the last sentence reads `acum`.
    if (acum == nullptr) return "de la propunere, " + atunci.despre + " nu mai e citit la fel";
    if (!atunci.arata) return "de la propunere, " + atunci.despre + " s-a schimbat";
    return "de la propunere, " + atunci.despre + " e " + acum->valoare + ", nu " + atunci.valoare;
}

// The first fact of `atunci` that `acum` has otherwise (or lacks), then the first new one.
std::string DiferentaFapte(const std::vector<Fapt>& atunci, const std::vector<Fapt>& acum) {
    Index inAtunci, inAcum;
    for (const Fapt& f : atunci) {
        const Fapt* g = inAcum.Cauta(acum, f.despre);
        if (g == nullptr || !(*g == f)) return Diferit(f, g);
    }
    for (const Fapt& g : acum)
        if (inAtunci.Cauta(atunci, g.despre) == nullptr) return "de la propunere, citește în plus " + g.despre;
    return {};
}

// What the change deletes, renames or moves, subject by subject.
std::string DiferentaSchimbari(const std::vector<Fapt>& atunci, const std::vector<Fapt>& acum) {
    // Unlike DiferentaFapte, this starts from the fresh list, so a new or altered change is
    // reported before one that has gone. A subject that was "redenumit" and is now "șters" is
    // reported with "șters".
    Index inAtunci, inAcum;
    for (const Fapt& g : acum) {
        const Fapt* f = inAtunci.Cauta(atunci, g.despre);
        if (f == nullptr || f->valoare != g.valoare) return "de la propunere, schimbarea ar face " + g.despre + " " + g.valoare;
    }
    for (const Fapt& f : atunci)
        if (inAcum.Cauta(acum, f.despre) == nullptr)
            return "de la propunere, schimbarea nu mai face " + f.despre + " " + f.valoare;
    return {};
}

// {0, 1} gives "etajele 0, 1"; an empty list gives "niciun etaj".
std::string Etajele(const std::vector<Int16>& etaje) {
    std::string t;
    for (Int16 e : etaje) t += (t.empty() ? "" : ", ") + std::to_string(e);
    return t.empty() ? "niciun etaj" : "etajele " + t;
}

}  // namespace

// The outer effect and replay are saved before the body replaces them, which lets recordings nest.
// Notes then go to the inner effect alone, and an inner recording made without `reluare` replays
// nothing, even inside one that does.
Inregistrare::Inregistrare(Efect& e, const std::vector<Fapt>* reluare) : inainte_(gEfect), reluareInainte_(gReluare) {
    gIndexuri.push_back(std::make_unique<Indexuri>());
    gEfect = &e;
    gReluare = reluare;
}

// Recordings must end in the reverse order of their start: each restores the pair it saved and
// pops the last set of indexes.
Inregistrare::~Inregistrare() {
    gEfect = inainte_;
    gReluare = reluareInainte_;
    gIndexuri.pop_back();
}

bool Activ() { return gEfect != nullptr; }

void Citit(const std::string& despre, const std::string& valoare, bool arata) {
    if (gEfect != nullptr) Adauga(gEfect->citite, gIndexuri.back()->citite, {despre, valoare, arata});
}

// The recorded fact is copied into the new effect, so Diferenta finds it on both sides. A key the
// stored context lacks gives none; once the look-up has read it and called Context, the comparison
// reports it as read in addition.
std::optional<std::string> DinContext(const std::string& cheie) {
    if (gReluare == nullptr) return std::nullopt;
    const Fapt* f = gIndexuri.back()->reluare.Cauta(*gReluare, cheie);
    if (f == nullptr) return std::nullopt;
    if (gEfect != nullptr) Adauga(gEfect->context, gIndexuri.back()->context, *f);
    return f->valoare;
}

void Context(const std::string& cheie, const std::string& valoare) {
    if (gEfect != nullptr) Adauga(gEfect->context, gIndexuri.back()->context, {cheie, valoare, true});
}

void Element(const API_Guid& guid, const API_Elem_Head* cap) {
    if (gEfect == nullptr) return;
    const std::string despre = "elementul " + raspuns::GuidText(guid);
    // Absence is a fact too: if the element exists at the next preparation, its value no longer
    // equals "lipsă" and the comparison says so.
    if (cap == nullptr) {
        Citit(despre, "lipsă");
        return;
    }
    Citit(despre, std::string(tipuri::Articulat(cap->type.typeID)) + " de pe etajul " + std::to_string(cap->floorInd));
    if (std::find(gEfect->deElemente.begin(), gEfect->deElemente.end(), cap->floorInd) == gEfect->deElemente.end())
        gEfect->deElemente.push_back(cap->floorInd);
}

void PeEtaj(Int16 etaj) {
    if (gEfect == nullptr) return;
    gEfect->areEtaje = true;
    // Stories stay in the order first noted, and Diferenta compares them in that order: {1, 2} and
    // {2, 1} count as different.
    if (std::find(gEfect->etaje.begin(), gEfect->etaje.end(), etaj) == gEfect->etaje.end()) gEfect->etaje.push_back(etaj);
}

void MutaEtaj(Int16 etaj) {
    if (gEfect == nullptr) return;
    // Going through PeEtaj keeps `mutate` a subset of `etaje`.
    PeEtaj(etaj);
    if (std::find(gEfect->mutate.begin(), gEfect->mutate.end(), etaj) == gEfect->mutate.end()) gEfect->mutate.push_back(etaj);
}

void Elemente(Int32 numar) {
    if (gEfect == nullptr) return;
    // Set even for a count of zero, which tells "counted none" from "did not count".
    gEfect->areElemente = true;
    // Counts add up over calls and a negative one adds nothing: 3, -1 and 2 give 5.
    gEfect->elemente += std::max<Int32>(numar, 0);
}

void Atribute(Int32 numar) {
    if (gEfect != nullptr) gEfect->atribute += std::max<Int32>(numar, 0);
}

void Global() {
    if (gEfect != nullptr) gEfect->global = true;
}

void FaraUndo() {
    if (gEfect != nullptr) gEfect->faraUndo = true;
}

void Sterge(const std::string& despre, const std::string& cum) {
    if (gEfect == nullptr) return;
    // Set before the subject is checked, so a deletion with no named subject still counts as
    // destructive.
    gEfect->distructiv = true;
    if (!despre.empty()) Adauga(gEfect->schimbate, gIndexuri.back()->schimbate, {despre, cum, true});
}

// Leaves `distructiv` alone. The list is shared with Sterge and the first word for a subject
// stands: after "redenumit", a later Sterge sets the flag but adds no fact.
void Schimba(const std::string& despre, const std::string& cum) {
    if (gEfect != nullptr && !despre.empty()) Adauga(gEfect->schimbate, gIndexuri.back()->schimbate, {despre, cum, true});
}

void CuEl(API_ElemTypeID tip, const API_Guid& guid) {
    const Insotit ce{tip, guid};
    if (gEfect != nullptr && std::find(gEfect->cuEl.begin(), gEfect->cuEl.end(), ce) == gEfect->cuEl.end())
        gEfect->cuEl.push_back(ce);
}

// Unlike CuEl, the lists of GUIDs keep duplicates.
void Ia(const API_Guid& element) {
    if (gEfect != nullptr) gEfect->luate.push_back(element);
}

void Ia(const std::vector<API_Guid>& elemente) {
    if (gEfect != nullptr) gEfect->luate.insert(gEfect->luate.end(), elemente.begin(), elemente.end());
}

void Atinge(const std::vector<API_Guid>& elemente) {
    if (gEfect != nullptr) gEfect->atinse.insert(gEfect->atinse.end(), elemente.begin(), elemente.end());
}

std::optional<Int16> EtajAcum(Int16 index) { return gHartaEtajelor ? gHartaEtajelor(index) : std::optional<Int16>(index); }

void UrmaresteEtajele(std::function<std::optional<Int16>(Int16)> harta) { gHartaEtajelor = std::move(harta); }

std::string Amprenta(const std::vector<API_Guid>& elemente) {
    std::vector<std::string> texte;
    for (const API_Guid& g : elemente) texte.push_back(raspuns::GuidText(g));
    // Sorting makes the result independent of the order of the elements; a duplicate still changes
    // it.
    std::sort(texte.begin(), texte.end());
    std::string tot;
    for (const std::string& t : texte) tot += t + ",";
    return std::to_string(elemente.size()) + " " + platforma::Sha256Hex(tot).substr(0, 16);
}

void Scrie(rapidjson::Value& iesire, const Efect& e, rapidjson::Document::AllocatorType& a) {
    // Discards whatever `iesire` held before.
    iesire.SetObject();
    ScrieFapte(iesire, "citite", e.citite, a);
    ScrieFapte(iesire, "context", e.context, a);
    ScrieFapte(iesire, "schimbate", e.schimbate, a);
    rapidjson::Value etaje(rapidjson::kArrayType);
    for (Int16 x : e.etaje) etaje.PushBack(static_cast<int>(x), a);
    iesire.AddMember("etaje", etaje, a);
    iesire.AddMember("elemente", e.elemente, a);
    iesire.AddMember("atribute", e.atribute, a);
    iesire.AddMember("distructiv", e.distructiv, a);
    iesire.AddMember("global", e.global, a);
}

// Lists are appended to, so `e` should be fresh; on false it may be partly filled.
bool Citeste(const rapidjson::Value& intrare, Efect* e) {
    if (!intrare.IsObject() || !CitesteFapte(intrare, "citite", &e->citite) || !CitesteFapte(intrare, "context", &e->context) ||
        !CitesteFapte(intrare, "schimbate", &e->schimbate))
        return false;
    auto etaje = intrare.FindMember("etaje");
    if (etaje == intrare.MemberEnd() || !etaje->value.IsArray()) return false;
    for (const auto& x : etaje->value.GetArray()) {
        if (!x.IsInt()) return false;
        e->etaje.push_back(static_cast<Int16>(x.GetInt()));
    }
    bool bun = true;
    // After one member fails, `bun` stays false and no later member is written.
    auto Intreg = [&](const char* cheie, Int32* v) {
        auto m = intrare.FindMember(cheie);
        bun = bun && m != intrare.MemberEnd() && m->value.IsInt();
        if (bun) *v = m->value.GetInt();
    };
    auto Bool = [&](const char* cheie, bool* v) {
        auto m = intrare.FindMember(cheie);
        bun = bun && m != intrare.MemberEnd() && m->value.IsBool();
        if (bun) *v = m->value.GetBool();
    };
    Intreg("elemente", &e->elemente);
    Intreg("atribute", &e->atribute);
    Bool("distructiv", &e->distructiv);
    Bool("global", &e->global);
    return bun;
}

// Stops at the first difference, so the order of the checks decides which sentence is given.
// Stories {1} before and {1, 2} now give "schimbarea atinge etajele 1, 2, nu etajele 1".
std::string Diferenta(const Efect& atunci, const Efect& acum) {
    if (std::string d = DiferentaFapte(atunci.context, acum.context); !d.empty()) return d;
    if (std::string d = DiferentaFapte(atunci.citite, acum.citite); !d.empty()) return d;
    if (std::string d = DiferentaSchimbari(atunci.schimbate, acum.schimbate); !d.empty()) return d;
    if (atunci.etaje != acum.etaje)
        return "de la propunere, schimbarea atinge " + Etajele(acum.etaje) + ", nu " + Etajele(atunci.etaje);
    if (atunci.elemente != acum.elemente)
        return "de la propunere, schimbarea ia " + std::to_string(acum.elemente) + " elemente, nu " +
               std::to_string(atunci.elemente);
    if (atunci.atribute != acum.atribute)
        return "de la propunere, schimbarea face " + std::to_string(acum.atribute) + " atribute, nu " +
               std::to_string(atunci.atribute);
    if (atunci.distructiv != acum.distructiv)
        return acum.distructiv ? "de la propunere, schimbarea ar șterge ceva ce nu ștergea"
                               : "de la propunere, schimbarea nu mai șterge";
    if (atunci.global != acum.global) return "de la propunere, schimbarea nu mai ține de aceleași etaje";
    return {};
}

}  // namespace efect
