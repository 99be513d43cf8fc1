/*
 * Plays the alerts, dialogs and click prompts of the host with answers that are queued ahead or
 * asked for on the spot. Opening one adds a record with Deschide, Urmatorul supplies the answers,
 * and Inchide stores the outcome in the record. DG::Dialog keeps its texts and items in Stare, and
 * ModalDialog::Invoke feeds it answers until a close request comes. The queue, the records and the
 * counters are shared through O() under one lock. That lock must not be held while foreign code
 * runs, because such code may call back into the functions here.
 */
#include "Dialog.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include <rapidjson/document.h>

#include "Control.hpp"
#include "Model.hpp"

namespace gazda {
bool ResursaDialog(Int32 id, GS::UniString* titlu, std::vector<GS::UniString>* articole);
}  // namespace gazda

using gazda::control::Afisare;
using gazda::control::Raspuns;

namespace {

// The people in front of the host: their queued answers and what they were shown.
struct Oameni {
    // Guards all the fields below. It is not recursive, so a function that holds it must not call
    // another one that takes it.
    std::mutex lacat;
    std::deque<Raspuns> coada;
    std::vector<std::pair<std::uint64_t, Afisare>> afisari;  // with a serial, stable across clearing
    std::uint64_t urmatoarea = 1;
    // Asked when the queue is empty; while it is unset, an empty queue means a missing answer.
    gazda::control::Intrebator intrebator;
    int lipsa = 0;
    // How many are open now. Kept apart from the records, which may be cleared while a dialog
    // still runs.
    int deschise = 0;
};

Oameni& O() {
    static Oameni o;
    return o;
}

// The serial returned is the handle for Schimba, Copie and Inchide. An index would not do, since
// clearing the records shifts positions.
std::uint64_t Deschide(Afisare a) {
    std::lock_guard<std::mutex> g(O().lacat);
    std::uint64_t nr = O().urmatoarea++;
    O().afisari.emplace_back(nr, std::move(a));
    ++O().deschise;
    return nr;
}

// Runs `f` on the record while it is still kept.
template <class F>
void Schimba(std::uint64_t nr, F f) {
    // The lock is held while f runs, so f must keep to the record and not call anything here that
    // locks. If the record was cleared meanwhile, f does not run at all.
    std::lock_guard<std::mutex> g(O().lacat);
    for (auto& [n, a] : O().afisari)
        if (n == nr) f(a);
}

// A copy, so that the caller can use the record without the lock. A cleared record gives a default
// one.
Afisare Copie(std::uint64_t nr) {
    Afisare r;
    Schimba(nr, [&](const Afisare& a) { r = a; });
    return r;
}

void Inchide(std::uint64_t nr, int raspuns) {
    Schimba(nr, [&](Afisare& a) {
        a.raspuns = raspuns;
        a.deschis = false;
    });
    // The count goes down even if the record has been cleared, so it still matches the Deschide
    // that raised it. Schimba has released the lock by now; taking it earlier would deadlock.
    std::lock_guard<std::mutex> g(O().lacat);
    --O().deschise;
}

// A missing or unfitting answer: never block, and make it loud.
void Lipsa(std::uint64_t nr, const char* ce) {
    // The message is printed from this copy, outside the lock.
    Afisare a = Copie(nr);
    Schimba(nr, [](Afisare& x) { x.faraRaspuns = true; });
    {
        std::lock_guard<std::mutex> g(O().lacat);
        ++O().lipsa;
    }
    std::fprintf(stderr, "gazda: %s pentru %s \"%s\"\n", ce, a.fel == Afisare::Fel::Alerta ? "alerta" : "dialogul",
                 a.titlu.c_str());
}

// The next answer: from the queue, else from whoever asks the people (the host's terminal). A
// project the person opens meanwhile is opened here, and the answer after it is taken.
std::optional<Raspuns> Urmatorul(std::uint64_t nr) {
    // Leaves with an answer for the open dialog, or with none; an opened project leads to another
    // round.
    for (;;) {
        gazda::control::Intrebator intreaba;
        std::optional<Raspuns> r;
        {
            // The lock ends with this block. The function that asks people and the opening of a
            // project both run without it, as either may take long or call back into the control
            // functions.
            std::lock_guard<std::mutex> g(O().lacat);
            if (!O().coada.empty()) {
                r = std::move(O().coada.front());
                O().coada.pop_front();
            } else {
                intreaba = O().intrebator;
            }
        }
        if (!r && intreaba) r = intreaba(Copie(nr));
        // No answer is returned as such, and the caller decides what it means for its kind of
        // dialog.
        if (!r || r->fel != Raspuns::Fel::Deschide) return r;
        if (r->catEDeschis) r->catEDeschis();
        // A project that fails to open is counted and reported as a missing answer, but the dialog
        // stays open and the next answer is still taken.
        if (gazda::control::DeschideProiectul(r->text) != NoError) Lipsa(nr, "un proiect care nu se deschide");
    }
}

// While an alert or dialog is open, call-backs from the event loop wait.
class Modal {
public:
    // Tied to scope, so every return path ends the modal state. Copying is ruled out, because a
    // copy would end it twice.
    Modal() { gazda::control::DeschideModal(); }
    ~Modal() { gazda::control::InchideModal(); }
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;
};

// A button exists if its number is 1 to 3 and its label is not empty. With the labels "OK",
// "Cancel" and "", buttons 1 and 2 pass, while 0, 3 and 4 do not.
bool ButonAlerta(const Afisare& a, int buton) {
    return buton >= 1 && buton <= 3 && !a.butoane[static_cast<std::size_t>(buton - 1)].empty();
}

}  // namespace

namespace gazda {

// A tool's settings dialog, a modal with OK (1) and Cancel (2); returns the button pressed.
int DialogDeSetari(const std::string& titlu) {
    Afisare a;
    a.fel = Afisare::Fel::Dialog;
    a.titlu = titlu;
    a.butoane = {"OK", "Cancel", ""};
    std::uint64_t nr = Deschide(a);
    Modal modal;
    int raspuns = 0;
    // An unfitting answer is reported and the next one is tried, so the dialog ends with OK,
    // Cancel, a close, or the end of the answers.
    while (raspuns == 0) {
        gazda::control::Pompeaza();
        std::optional<Raspuns> r = Urmatorul(nr);
        if (!r) {
            Lipsa(nr, "niciun raspuns");
            // Running out of answers counts as Cancel; waiting for more would block the caller.
            raspuns = 2;
            break;
        }
        // Runs while the dialog is still open, so the callback sees it among the open ones, and
        // before the answer takes effect.
        if (r->catEDeschis) r->catEDeschis();
        if (r->fel == Raspuns::Fel::Inchide)
            raspuns = 2;
        else if (r->fel == Raspuns::Fel::Apasa && (r->buton == 1 || r->buton == 2))
            raspuns = r->buton;
        else
            Lipsa(nr, "un raspuns care nu se potriveste");
    }
    Inchide(nr, raspuns);
    return raspuns;
}

// A prompt for a click in the plan; the point clicked, or none for Esc (and for a missing answer).
std::optional<API_Coord> Clic(const std::string& prompt) {
    Afisare a;
    a.fel = Afisare::Fel::Clic;
    a.titlu = "clic";
    a.mare = prompt;
    std::uint64_t nr = Deschide(a);
    Modal modal;
    gazda::control::Pompeaza();
    std::optional<Raspuns> r = Urmatorul(nr);
    std::optional<API_Coord> punct;
    // A single answer is taken. One that is neither a click, Esc nor a close is used up, reported
    // and treated as no point.
    if (!r || (r->fel != Raspuns::Fel::Clic && r->fel != Raspuns::Fel::Esc && r->fel != Raspuns::Fel::Inchide)) {
        Lipsa(nr, r ? "un raspuns care nu e clic sau Esc" : "niciun raspuns");
    } else {
        if (r->catEDeschis) r->catEDeschis();
        if (r->fel == Raspuns::Fel::Clic) punct = API_Coord{r->x, r->y};
    }
    // The record keeps 1 for a click and 0 for everything else.
    Inchide(nr, punct ? 1 : 0);
    return punct;
}

}  // namespace gazda

Int16 DGAlert(Int16 type, const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3) {
    // Returns 0, the same value as for an alert closed without a button, and leaves no record.
    if (gazda::Intrare("DGAlert") != NoError) return 0;
    Afisare a;
    a.fel = Afisare::Fel::Alerta;
    a.tip = type;
    a.titlu = title.ToUtf8();
    a.mare = largeText.ToUtf8();
    a.mic = smallText.ToUtf8();
    a.butoane = {button1.ToUtf8(), button2.ToUtf8(), button3.ToUtf8()};
    std::uint64_t nr = Deschide(a);
    Modal modal;
    gazda::control::Pompeaza();
    std::optional<Raspuns> r = Urmatorul(nr);
    int buton = 0;
    // A close is a valid answer with result 0, so it is not counted as missing.
    if (r && r->fel == Raspuns::Fel::Inchide) {
        if (r->catEDeschis) r->catEDeschis();
    } else if (!r || r->fel != Raspuns::Fel::Apasa) {
        Lipsa(nr, r ? "un text in loc de un buton" : "niciun raspuns");
    } else {
        if (r->catEDeschis) r->catEDeschis();
        // Unlike the settings dialog, the alert does not try again: a button that does not exist
        // is reported and the result stays 0.
        if (ButonAlerta(a, r->buton))
            buton = r->buton;
        else
            Lipsa(nr, "un buton care nu exista");
    }
    Inchide(nr, buton);
    return static_cast<Int16>(buton);
}

namespace DG {

// Everything a dialog holds, kept apart from the Dialog class. Texts are stored by item id and not
// in the items, so resource texts exist before an item is attached and outlast it.
struct Dialog::Stare {
    Int16 resId = 0;
    bool valid = false;
    GS::UniString titlu;
    std::map<Int16, GS::UniString> texte;
    // Not owned: items enter themselves when constructed and leave when destroyed.
    std::map<Int16, Item*> articole;
    int inchidere = 0;                     // the close request, 0 while none
    std::optional<std::uint64_t> afisare;  // the record while the dialog runs

    // Gives null both when the id is unknown and when the item is of another kind.
    template <class T>
    T* Articol(Int16 id) const {
        auto it = articole.find(id);
        return it != articole.end() ? dynamic_cast<T*>(it->second) : nullptr;
    }
};

// ---- items ----

Item::Item(Dialog& panel_, Int16 item) : panel(panel_), id(item) { panel.stare->articole[id] = this; }

Item::~Item() {
    auto& a = panel.stare->articole;
    // The entry is removed if it is still this item; a later item with the same id may have taken
    // its place and must stay.
    if (auto it = a.find(id); it != a.end() && it->second == this) a.erase(it);
}

// An item that was never given a text reads as empty, and reading does not add an entry.
GS::UniString Item::Text() const {
    auto it = panel.stare->texte.find(id);
    return it != panel.stare->texte.end() ? it->second : GS::UniString();
}

void Item::SetItemText(const GS::UniString& text) { panel.stare->texte[id] = text; }

void ButtonItemObserver::ButtonClicked(const ButtonClickEvent&) {}

Button::~Button() = default;

void Button::Attach(ButtonItemObserver& observer) {
    // Attaching the same observer twice has no effect, so one click reaches it once.
    if (std::find(observers.begin(), observers.end(), &observer) == observers.end()) observers.push_back(&observer);
}

void Button::Detach(ButtonItemObserver& observer) { std::erase(observers, &observer); }

void Button::Click() {
    std::vector<ButtonItemObserver*> toti = observers;  // an observer may detach itself
    for (ButtonItemObserver* o : toti) o->ButtonClicked(ButtonClickEvent(this));
}

void LeftText::SetText(const GS::UniString& text) {
    SetItemText(text);
    const Dialog::Stare& s = *GetPanel().stare;
    // While the dialog runs, a new text is added to the messages shown and earlier ones stay.
    // Before that there is no record, and InceputDialog picks up the text at the start.
    if (s.afisare) Schimba(*s.afisare, [&](Afisare& a) { a.mesaje.push_back(text.ToUtf8()); });
}

// ---- dialogs ----

Dialog::Dialog(GSResModule, Int16 resId, GSResModule) : stare(std::make_unique<Stare>()) {
    stare->resId = resId;
    std::vector<GS::UniString> articole;
    stare->valid = gazda::ResursaDialog(resId, &stare->titlu, &articole);
    // Item ids count from 1, so the first text of the resource belongs to item 1.
    for (std::size_t i = 0; i < articole.size(); ++i) stare->texte[static_cast<Int16>(i + 1)] = articole[i];
}

// Defined here, where Stare is complete, because the unique_ptr needs the full type to delete it.
Dialog::~Dialog() = default;

void Dialog::SetTitle(const GS::UniString& title) {
    stare->titlu = title;
    if (stare->afisare) Schimba(*stare->afisare, [&](Afisare& a) { a.titlu = title.ToUtf8(); });
}

GS::UniString Dialog::GetTitle() const { return stare->titlu; }
Int16 Dialog::GetResourceId() const { return stare->resId; }
bool Dialog::IsValid() const { return stare->valid; }

ModalDialog::ModalDialog(GSResModule resModule, Int16 resId, GSResModule dialIconResModule)
    : Dialog(resModule, resId, dialIconResModule) {}

ModalDialog::~ModalDialog() = default;

// Just leaves the request: Invoke notices it once the current action has finished, so the rest of
// the observer's code still runs. The value 0 means no request.
void ModalDialog::PostCloseRequest(ModalResponse response) { S().inchidere = response; }

namespace {

// The record starts with the non-empty static texts, in order of item id because the map is
// sorted. Texts of other items are not listed.
Afisare InceputDialog(const Dialog::Stare& s) {
    Afisare a;
    a.fel = Afisare::Fel::Dialog;
    a.resursa = s.resId;
    a.titlu = s.titlu.ToUtf8();
    for (const auto& [id, articol] : s.articole) {
        auto t = s.texte.find(id);
        if (dynamic_cast<LeftText*>(articol) != nullptr && t != s.texte.end() && !t->second.IsEmpty())
            a.mesaje.push_back(t->second.ToUtf8());
    }
    return a;
}

// The text field with the lowest id, or 0 if there is none; 0 can serve for that since ids count
// from 1.
Int16 PrimulCamp(const Dialog::Stare& s) {
    for (const auto& [id, articol] : s.articole)
        if (dynamic_cast<TextEdit*>(articol) != nullptr) return id;
    return 0;
}

// One action of the person: typing into an item, or pressing a button.
void Actioneaza(Dialog::Stare& s, std::uint64_t nr, const Raspuns& r) {
    if (r.fel == Raspuns::Fel::Tasteaza) {
        // Article 0 stands for the first text field. A given id is used as it is, without checking
        // that a text field sits there.
        Int16 camp = r.articol != 0 ? r.articol : PrimulCamp(s);
        if (camp == 0)
            Lipsa(nr, "un text fara camp de text");
        else
            s.texte[camp] = GS::UniString(r.text);
        // Typing presses no button, so the dialog stays open and waits for the next answer.
        return;
    }
    // The press is recorded even if no button has that id, and before the click, so it comes first
    // whatever the observers do.
    Schimba(nr, [&](Afisare& a) { a.apasate.push_back(r.buton); });
    if (Button* b = s.Articol<Button>(static_cast<Int16>(r.buton))) b->Click();
}

}  // namespace

bool ModalDialog::Invoke() {
    if (gazda::Intrare("DG::ModalDialog::Invoke") != NoError) return false;
    Stare& s = S();
    // Without its resource the dialog is refused before a record is opened; the caller gets false,
    // as for a cancel.
    if (!s.valid) {
        std::fprintf(stderr, "gazda: dialogul %d nu are resursa\n", s.resId);
        return false;
    }
    // Clears the request left from an earlier run, since otherwise a second Invoke would end at
    // once. A request posted before Invoke is dropped too.
    s.inchidere = 0;
    std::uint64_t nr = Deschide(InceputDialog(s));
    // Set before the loop, so that texts and titles changed by the observers reach this record.
    s.afisare = nr;
    Modal modal;
    // One answer, one action. For example, typed text followed by button 1 takes two rounds, and
    // the loop ends after the second if the observer of button 1 posts a close request.
    while (s.inchidere == 0) {
        gazda::control::Pompeaza();
        std::optional<Raspuns> r = Urmatorul(nr);
        if (!r) {
            Lipsa(nr, "niciun raspuns");
            // When the answers run out, the dialog is cancelled and does not wait.
            s.inchidere = Cancel;
            break;
        }
        if (r->catEDeschis) r->catEDeschis();
        if (r->fel == Raspuns::Fel::Inchide) {
            s.inchidere = Cancel;
            break;
        }
        Actioneaza(s, nr, *r);
    }
    // From here on, changes to texts and titles stay in the dialog and no longer alter the
    // finished record.
    s.afisare.reset();
    Inchide(nr, s.inchidere);
    return s.inchidere == Accept;
}

}  // namespace DG

namespace gazda::control {

// Answers are taken in the order they are queued, whatever kind of dialog comes next; the callback
// runs while that dialog is open.
void Apasa(int buton, std::function<void()> catEDeschis) {
    std::lock_guard<std::mutex> g(O().lacat);
    O().coada.push_back(Raspuns{Raspuns::Fel::Apasa, buton, 0, {}, std::move(catEDeschis)});
}

void Tasteaza(const std::string& text, Int16 articol) {
    std::lock_guard<std::mutex> g(O().lacat);
    O().coada.push_back(Raspuns{Raspuns::Fel::Tasteaza, 0, articol, text, {}});
}

void Clic(double x, double y) {
    std::lock_guard<std::mutex> g(O().lacat);
    O().coada.push_back(Raspuns{Raspuns::Fel::Clic, 0, 0, {}, {}, x, y});
}

void Esc() {
    std::lock_guard<std::mutex> g(O().lacat);
    O().coada.push_back(Raspuns{Raspuns::Fel::Esc, 0, 0, {}, {}});
}

// Does not answer the dialog itself: the project is opened while it stays up, so another answer
// must follow in the queue.
void DeschideInTimp(const std::string& cale) {
    std::lock_guard<std::mutex> g(O().lacat);
    O().coada.push_back(Raspuns{Raspuns::Fel::Deschide, 0, 0, cale, {}});
}

// Ends the dialog as a close: a modal or settings dialog is cancelled, an alert returns 0 and a
// click prompt gives no point.
void InchideFaraRaspuns(std::function<void()> catEDeschis) {
    std::lock_guard<std::mutex> g(O().lacat);
    O().coada.push_back(Raspuns{Raspuns::Fel::Inchide, 0, 0, {}, std::move(catEDeschis)});
}

namespace {

// Turns one JSON value into an answer, or none if it does not fit. 2 presses button 2, {"clic":
// [3, 4.5]} clicks at x 3 and y 4.5, and {"text": "abc"} types into the first text field. With
// several keys in one object, the first one tested here decides.
std::optional<Raspuns> DinJson(const rapidjson::Value& v) {
    if (v.IsInt()) return Raspuns{Raspuns::Fel::Apasa, v.GetInt(), 0, {}, {}};
    if (v.IsObject() && v.HasMember("esc") && v["esc"].IsTrue()) return Raspuns{Raspuns::Fel::Esc, 0, 0, {}, {}};
    if (v.IsObject() && v.HasMember("deschide")) {
        const auto& c = v["deschide"];
        if (!c.IsString() || c.GetStringLength() == 0) return std::nullopt;
        return Raspuns{Raspuns::Fel::Deschide, 0, 0, std::string(c.GetString(), c.GetStringLength()), {}};
    }
    if (v.IsObject() && v.HasMember("clic")) {
        const auto& c = v["clic"];
        if (!c.IsArray() || c.Size() != 2 || !c[0].IsNumber() || !c[1].IsNumber()) return std::nullopt;
        return Raspuns{Raspuns::Fel::Clic, 0, 0, {}, {}, c[0].GetDouble(), c[1].GetDouble()};
    }
    if (!v.IsObject() || !v.HasMember("text") || !v["text"].IsString()) return std::nullopt;
    Int16 articol = 0;
    if (v.HasMember("articol")) {
        // Checked before the cast to Int16, so 40000 is refused and not wrapped. 0 is refused as
        // well; leaving the key out selects the first text field.
        if (!v["articol"].IsInt() || v["articol"].GetInt() < 1 || v["articol"].GetInt() > INT16_MAX) return std::nullopt;
        articol = static_cast<Int16>(v["articol"].GetInt());
    }
    return Raspuns{Raspuns::Fel::Tasteaza, 0, articol, std::string(v["text"].GetString(), v["text"].GetStringLength()), {}};
}

}  // namespace

std::string IncarcaRaspunsuri(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str(), json.size());
    if (d.HasParseError() || !d.IsArray()) return "raspunsurile trebuie sa fie o lista JSON";
    // The whole list is converted before any of it is queued, so one bad entry leaves the queue as
    // it was.
    std::vector<Raspuns> noi;
    for (rapidjson::SizeType i = 0; i < d.Size(); ++i) {
        std::optional<Raspuns> r = DinJson(d[i]);
        if (!r)
            return "raspunsul " + std::to_string(i + 1) +
                   " nu e nici un numar de buton, nici {\"text\": ...}, {\"clic\": [x, y]}, {\"esc\": true} sau "
                   "{\"deschide\": \"cale\"}";
        noi.push_back(std::move(*r));
    }
    // One lock for the whole batch keeps its answers next to each other in the queue.
    std::lock_guard<std::mutex> g(O().lacat);
    for (auto& r : noi) O().coada.push_back(std::move(r));
    // An empty text means success; otherwise the text returned is the error message.
    return {};
}

std::size_t RaspunsuriRamase() {
    std::lock_guard<std::mutex> g(O().lacat);
    return O().coada.size();
}

void GolesteRaspunsurile() {
    std::lock_guard<std::mutex> g(O().lacat);
    // Drops the queued answers alone; the function set by IntreabaOamenii stays and will be asked
    // next.
    O().coada.clear();
}

void IntreabaOamenii(Intrebator intrebator) {
    std::lock_guard<std::mutex> g(O().lacat);
    O().intrebator = std::move(intrebator);
}

std::vector<Afisare> Afisari() {
    std::lock_guard<std::mutex> g(O().lacat);
    std::vector<Afisare> r;
    // Copies without the serials, so later changes to an open dialog do not show in the result.
    for (const auto& [nr, a] : O().afisari) r.push_back(a);
    return r;
}

void GolesteAfisarile() {
    std::lock_guard<std::mutex> g(O().lacat);
    // The serials and the count of open dialogs are left alone. A dialog still running then
    // updates a record that is gone, which Schimba ignores, and its serial cannot match a newer
    // record.
    O().afisari.clear();
    O().lipsa = 0;
}

int RaspunsuriLipsa() {
    std::lock_guard<std::mutex> g(O().lacat);
    return O().lipsa;
}

int ModaleDeschise() {
    std::lock_guard<std::mutex> g(O().lacat);
    return O().deschise;
}

}  // namespace gazda::control
