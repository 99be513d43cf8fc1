/*
 * Holds the program's single shared state: the project, the index of its elements by guid, the
 * scripted rules and the log of calls. Elements enter through AdaugaElement and leave through
 * ScoateElement or ScoateElementele, which keep the databases' lists, the index and the table of
 * dependents in step and raise the model version. A removed group can be put back in its old
 * order, because each place in a list has a key that outlives its position. API functions start
 * with Intrare, which logs the call, checks the thread and lets a scripted rule answer.
 */
#include "Model.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Control.hpp"
#include "ControlModel.hpp"

namespace gazda {

namespace {

// A scripted answer to calls of one function: it lets `sari` matching calls through, then acts on
// the next `ramase`. A null `pentru` fits a call for any element.
struct Regula {
    std::string functie;
    GSErrCode cod = 0;
    int sari = 0;
    int ramase = 1;  // -1: forever
    API_Guid pentru{};
    bool arunca = false;          // the call throws instead of failing
    std::function<void()> lucru;  // run at the call, which then goes on
};

// Where the index finds an element: the element, its database and its place's key there, and
// for an opening the element it stands in, for a label the element it is tied to, as indexed.
struct Unde {
    Element* element = nullptr;
    Baza* baza = nullptr;
    // A key rather than a position, since positions shift when the list closes its holes.
    UInt64 cheie = 0;
    API_Guid proprietar{};
};

bool EDeschidere(API_ElemTypeID t) { return t == API_DoorID || t == API_WindowID || t == API_SkylightID; }
API_Guid Proprietarul(const Element& e) {
    // Doors and skylights are read through the window record too, as the three keep their owner in
    // the same place.
    if (EDeschidere(e.Tip())) return e.rec.window.owner;
    return e.Tip() == API_LabelID ? e.rec.label.parent : APINULLGuid;
}

// `index` and `goluri` describe what `proiect` holds and point into it, so they must change
// together with it.
struct Stare {
    Proiect proiect;
    std::unordered_map<API_Guid, Unde, API_GuidHash> index;
    std::unordered_map<API_Guid, std::vector<API_Guid>, API_GuidHash> goluri;  // by the element they hang on
    std::vector<Regula> reguli;
    bool jurnalPornit = false;
    std::vector<control::Apel> apeluri;
    // The thread that first touches the state counts as the main one until SeteazaFirulPrincipal
    // says otherwise.
    std::thread::id firPrincipal = std::this_thread::get_id();
    UInt64 versiune = 0;
    UInt64 versiunePereti = 0;
};

// Built on first use, so code that runs during static initialisation can already reach it.
Stare& S() {
    static Stare s;
    return s;
}

// The project starts empty: nothing may be read before something sets it up.
const bool kInitializat = [] {
    ProiectGol();
    return true;
}();

}  // namespace

Proiect& P() { return S().proiect; }

// Leaves one storey, one floor plan that is both the current database and the window, and one
// layer. Rules, call log and main thread survive. The version counters go on rising instead of
// restarting, so a version remembered from the old project cannot match the new one.
void ProiectGol() {
    Proiect& p = S().proiect;
    p = Proiect{};
    p.nume = GS::UniString();
    p.etaje.push_back(Etaj{0, GS::UniString("Parter"), 0.0, true});
    auto plan = std::make_unique<Baza>();
    plan->tip = APIWind_FloorPlanID;
    plan->id = GS::Guid("{00000000-0000-0000-0000-000000000001}").ToAPIGuid();
    plan->nume = GS::UniString("Plan");
    plan->titlu = GS::UniString("Plan");
    // Taken before the move below; moving the unique_ptr does not move the database itself, so
    // both pointers stay valid.
    p.bazaCurenta = plan.get();
    p.fereastra = plan.get();
    p.baze.push_back(std::move(plan));
    Atribut strat;
    strat.rec.header.typeID = API_LayerID;
    strat.rec.header.index = APIApplicationLayerAttributeIndex;
    strat.nume = GS::UniString("\x01");
    strat.rec.layer.conClassId = 1;
    p.atribute[API_LayerID].push_back(strat);
    // The entries still point at elements destroyed with the old project and must go before anyone
    // looks one up.
    S().index.clear();
    S().goluri.clear();
    ModelSchimbat();
}

// The limit counts UTF-16 units. Cutting "ab" followed by a surrogate pair to 3 units would leave
// half a character, so the result is "ab".
GS::UniString Taiat(const GS::UniString& s, UInt32 unitati) {
    const std::u16string& u = s.Units();
    if (u.size() <= unitati) return s;
    std::size_t n = unitati;
    if (n > 0 && u[n - 1] >= 0xD800 && u[n - 1] < 0xDC00) --n;  // the high half of a pair whose low half is cut
    return GS::UniString(u.substr(0, n));
}

UInt64 VersiuneModel() { return S().versiune; }
UInt64 VersiunePereti() { return S().versiunePereti; }
// Pass true when walls are affected: that raises both counters, while other changes leave the wall
// version alone.
void ModelSchimbat(bool pereti) {
    ++S().versiune;
    if (pereti) ++S().versiunePereti;
}

// Keys rise with each call, so appending keeps the list sorted by key, which the binary search in
// Cauta relies on.
UInt64 ListaElemente::push_back(std::unique_ptr<Element> e) {
    const UInt64 cheie = urmatoarea_++;
    locuri_.push_back(Loc{cheie, std::move(e)});
    return cheie;
}

// Gives the first place whose key is not smaller. That may be the end or another key's place, so
// callers compare the key themselves.
ListaElemente::Locuri::iterator ListaElemente::Cauta(UInt64 cheie) {
    return std::lower_bound(locuri_.begin(), locuri_.end(), cheie, [](const Loc& l, UInt64 c) { return l.cheie < c; });
}

// Empties the place but leaves it in the list, so a removal does not shift what follows. An
// unknown key or an already emptied place gives null.
std::unique_ptr<Element> ListaElemente::Scoate(UInt64 cheie) {
    auto it = Cauta(cheie);
    if (it == locuri_.end() || it->cheie != cheie || it->element == nullptr) return nullptr;
    std::unique_ptr<Element> e = std::move(it->element);
    ++goluri_;
    // Closed once they are half the places: each pass is paid for by as many deletions.
    if (goluri_ >= 64 && goluri_ * 2 >= locuri_.size()) {
        // Keys and order survive, so the index needs no update. A list of 200 places is closed at
        // the 100th hole, one of 100 places only at the 64th.
        std::erase_if(locuri_, [](const Loc& l) { return l.element == nullptr; });
        goluri_ = 0;
    }
    return e;
}

// An element whose emptied place is still there goes straight back into it. Those whose places
// were closed in the meantime are merged in by key, so the old order returns either way.
void ListaElemente::PuneInapoi(std::vector<Loc> inapoi) {
    std::vector<Loc> rest;
    for (Loc& l : inapoi) {
        auto it = Cauta(l.cheie);
        if (it != locuri_.end() && it->cheie == l.cheie && it->element == nullptr) {
            it->element = std::move(l.element);
            --goluri_;
        } else {
            rest.push_back(std::move(l));
        }
    }
    if (rest.empty()) return;
    // The merge needs both sides sorted. With places 1, 4, 9 and key 5 returning, the result is 1,
    // 4, 5, 9.
    std::sort(rest.begin(), rest.end(), [](const Loc& a, const Loc& b) { return a.cheie < b.cheie; });
    Locuri toate;
    toate.reserve(locuri_.size() + rest.size());
    std::merge(std::make_move_iterator(locuri_.begin()), std::make_move_iterator(locuri_.end()),
               std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()), std::back_inserter(toate),
               [](const Loc& a, const Loc& b) { return a.cheie < b.cheie; });
    locuri_ = std::move(toate);
}

namespace {

void Uita(std::unordered_map<API_Guid, Unde, API_GuidHash>::iterator it);

void Indexeaza(Baza* b, UInt64 cheie, Element* e) {
    // An older entry under the same guid is dropped first, otherwise its owner would list the
    // element twice.
    if (auto vechi = S().index.find(e->Guid()); vechi != S().index.end()) Uita(vechi);
    const API_Guid proprietar = Proprietarul(*e);
    S().index[e->Guid()] = Unde{e, b, cheie, proprietar};
    if (proprietar != APINULLGuid) S().goluri[proprietar].push_back(e->Guid());
}

// The entry gone from the index, and from its wall's openings.
void Uita(std::unordered_map<API_Guid, Unde, API_GuidHash>::iterator it) {
    // Uses the owner noted when the element was indexed, not its present one: after an edit the
    // two can differ, and the listing sits under the old one.
    if (it->second.proprietar != APINULLGuid) {
        auto l = S().goluri.find(it->second.proprietar);
        if (l != S().goluri.end()) {
            std::erase(l->second, it->first);
            if (l->second.empty()) S().goluri.erase(l);
        }
    }
    S().index.erase(it);
}

}  // namespace

Element* GasesteElement(const API_Guid& g) {
    auto it = S().index.find(g);
    return it == S().index.end() ? nullptr : it->second.element;
}

// The database takes ownership. The returned pointer stays good while the list grows or closes its
// holes, because only the unique_ptr moves.
Element* AdaugaElement(Baza& b, std::unique_ptr<Element> e) {
    Element* p = e.get();
    Indexeaza(&b, b.elemente.push_back(std::move(e)), p);
    ModelSchimbat(p->Tip() == API_WallID);
    return p;
}

// Hands the element to the caller and takes nothing else along; openings and labels tied to it
// stay in the model. ScoateElementele removes those too.
std::unique_ptr<Element> ScoateElement(const API_Guid& g) {
    auto it = S().index.find(g);
    if (it == S().index.end()) return nullptr;
    // Database and key are copied out here because Uita destroys the entry they come from.
    Baza* b = it->second.baza;
    const UInt64 cheie = it->second.cheie;
    ModelSchimbat(it->second.element->Tip() == API_WallID);
    Uita(it);
    return b->elemente.Scoate(cheie);
}

// Call after editing an element's owner or parent. With the owner unchanged it does nothing, not
// even raise the version.
void ElementSchimbat(const Element& e) {
    auto it = S().index.find(e.Guid());
    if (it == S().index.end() || it->second.proprietar == Proprietarul(e)) return;
    // A copy, since Uita erases the entry before Indexeaza needs its values.
    const Unde unde = it->second;
    Uita(it);
    Indexeaza(unde.baza, unde.cheie, unde.element);
    ModelSchimbat();
}

// Drops the index entry only; the element stays in its database's list, for callers about to
// destroy the whole database.
void ScoateDinIndex(const API_Guid& g) {
    auto it = S().index.find(g);
    if (it != S().index.end()) Uita(it);
    ModelSchimbat();
}

// For when elements were replaced without going through the functions above. Emptied places are
// skipped.
void ReconstruiesteIndexul() {
    ModelSchimbat();
    S().index.clear();
    S().goluri.clear();
    for (auto& b : S().proiect.baze)
        for (const auto& l : b->elemente.Toate())
            if (l.element != nullptr) Indexeaza(b.get(), l.cheie, l.element.get());
}

// The reference leads into the table itself, so adding, removing or re-indexing elements can
// invalidate it. Copy the list before changing the model while walking it.
const std::vector<API_Guid>& LegateDe(const API_Guid& g) {
    static const std::vector<API_Guid> niciunul;
    auto it = S().goluri.find(g);
    return it == S().goluri.end() ? niciunul : it->second;
}

// Removes the given elements with everything that hangs on them, at any depth: asked for a wall,
// it also takes its window and the window's label. The result owns them and can be handed to
// PuneInapoiElementele.
std::shared_ptr<ElementeScoase> ScoateElementele(const std::unordered_set<API_Guid, API_GuidHash>& pleaca) {
    std::unordered_set<API_Guid, API_GuidHash> toate = pleaca;
    std::vector<API_Guid> deVazut(pleaca.begin(), pleaca.end());
    while (!deVazut.empty()) {
        const API_Guid g = deVazut.back();
        deVazut.pop_back();
        for (const API_Guid& legat : LegateDe(g))
            if (toate.insert(legat).second) deVazut.push_back(legat);
    }
    auto r = std::make_shared<ElementeScoase>();
    bool pereti = false;
    for (const API_Guid& g : toate) {
        auto it = S().index.find(g);
        // Guids not in the index are skipped without an error.
        if (it == S().index.end()) continue;
        Baza* b = it->second.baza;
        const UInt64 cheie = it->second.cheie;
        pereti = pereti || it->second.element->Tip() == API_WallID;
        Uita(it);
        r->scoase.push_back(ElementeScoase::Scos{b, cheie, b->elemente.Scoate(cheie)});
    }
    // One version step for the whole group, however many elements left.
    ModelSchimbat(pereti);
    return r;
}

bool ArePereti(const ElementeScoase& s) {
    return std::any_of(s.scoase.begin(), s.scoase.end(),
                       [](const ElementeScoase::Scos& x) { return x.element != nullptr && x.element->Tip() == API_WallID; });
}

// The databases the elements came from must still exist, as they are remembered by pointer. The
// group is empty afterwards, so a second call puts nothing back.
void PuneInapoiElementele(ElementeScoase& s) {
    // Asked before the loop, which moves the elements out and would leave nothing to test.
    const bool pereti = ArePereti(s);
    std::map<Baza*, std::vector<ListaElemente::Loc>> peBaza;
    for (auto& scos : s.scoase) {
        if (scos.element == nullptr) continue;  // already put back
        // Indexed while the pointer is still at hand; the move on the next line empties
        // `scos.element`.
        Indexeaza(scos.baza, scos.cheie, scos.element.get());
        peBaza[scos.baza].push_back(ListaElemente::Loc{scos.cheie, std::move(scos.element)});
    }
    for (auto& [b, locuri] : peBaza) b->elemente.PuneInapoi(std::move(locuri));
    s.scoase.clear();
    ModelSchimbat(pereti);
}

Atribut* GasesteAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    auto it = P().atribute.find(tip);
    if (it == P().atribute.end()) return nullptr;
    for (auto& a : it->second)
        if (a.rec.header.index == index) return &a;
    return nullptr;
}

const Etaj* GasesteEtaj(Int16 index) {
    for (const auto& e : P().etaje)
        if (e.index == index) return &e;
    return nullptr;
}

namespace {

// The first scripted rule that meets the call, once its skips are used up: its code, 0 when none.
// With `doarElementul`, only rules aimed at that one element count.
GSErrCode Regulile(const char* functie, const API_Guid* pentru, bool doarElementul) {
    Stare& s = S();
    for (auto it = s.reguli.begin(); it != s.reguli.end(); ++it) {
        if (it->functie != functie) continue;
        // A rule for any element is passed over when only aimed ones count. An aimed rule needs a
        // call that names exactly its element.
        if (it->pentru == APINULLGuid ? doarElementul : (pentru == nullptr || *pentru != it->pentru)) continue;
        // A skipped rule does not end the search, so a later rule may still answer this same call.
        // With `sari` 2 and `ramase` 1, calls one and two pass it, the third gets its code and the
        // rule is gone.
        if (it->sari > 0) {
            --it->sari;
            continue;
        }
        // Copied out before the rule may be erased, and before `lucru` runs, which may itself call
        // the API and change the list of rules.
        GSErrCode cod = it->cod;
        bool arunca = it->arunca;
        std::function<void()> lucru = it->lucru;
        if (it->ramase > 0 && --it->ramase == 0) s.reguli.erase(it);
        if (lucru) lucru();
        if (arunca) throw std::runtime_error(std::string("gazda: exceptie in ") + functie);
        return cod;
    }
    return NoError;
}

}  // namespace

// The order matters: the call is logged before the thread check, so the log also shows calls from
// other threads. Those never reach the rules, so they use up none; a debug build aborts on them,
// otherwise they get APIERR_NOTMAINTHREAD.
GSErrCode Intrare(const char* functie, const API_Guid* pentru) {
    Stare& s = S();
    bool principal = std::this_thread::get_id() == s.firPrincipal;
    if (s.jurnalPornit) s.apeluri.push_back(control::Apel{functie, pentru ? *pentru : APINULLGuid, principal, InPas()});
    if (!principal) {
        std::fprintf(stderr, "gazda: %s apelat in afara firului principal\n", functie);
#ifndef NDEBUG
        std::abort();
#endif
        return APIERR_NOTMAINTHREAD;
    }
    return Regulile(functie, pentru, false);
}

// Consults just the rules aimed at this element, with no log entry and no thread check, so a rule
// for any element is not used up here.
GSErrCode IntrarePentru(const char* functie, const API_Guid& pentru) { return Regulile(functie, &pentru, true); }

namespace control {

// Rules are tried in the order they were added, so an earlier one for the same function acts
// first. A `deCate` of -1 keeps the rule until FaraEsecuri.
void Esueaza(const std::string& functie, GSErrCode cod, int sari, int deCate, const API_Guid& pentru) {
    S().reguli.push_back(Regula{functie, cod, sari, deCate, pentru});
}
void AruncaLa(const std::string& functie, int sari) { S().reguli.push_back(Regula{functie, 0, sari, 1, APINULLGuid, true}); }
// Runs the work once, at the next matching call; its code is 0, so the call then goes on as usual.
void LaApel(const std::string& functie, std::function<void()> lucru) {
    S().reguli.push_back(Regula{functie, 0, 0, 1, APINULLGuid, false, std::move(lucru)});
}
void FaraEsecuri() { S().reguli.clear(); }

// Turning the log off keeps what it holds; GolesteApelurile empties it.
void JurnalApeluri(bool pornit) { S().jurnalPornit = pornit; }
std::vector<Apel> Apeluri() { return S().apeluri; }
void GolesteApelurile() { S().apeluri.clear(); }
// Counts logged calls, so those made while the log was off are not included.
int NumarApeluri(const std::string& functie) {
    int n = 0;
    for (const auto& a : S().apeluri)
        if (a.functie == functie) ++n;
    return n;
}

// For a run whose API calls come from a thread other than the one that built the state; without it
// Intrare turns them away.
void SeteazaFirulPrincipal() { S().firPrincipal = std::this_thread::get_id(); }
bool PeFirulPrincipal() { return std::this_thread::get_id() == S().firPrincipal; }

}  // namespace control
}  // namespace gazda
