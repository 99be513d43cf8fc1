/*
 * Reports which libraries a project has and what it misses, finds folders that could fill the
 * gaps, and changes the loaded list. Citeste collects the missing parts, searches the disk,
 * filters and ranks the candidates, numbers them and stores them in the shared list under the
 * mutex. A change then takes two calls on the same Op: Pregateste checks the request and words the
 * proposal, and Aplica carries it out. An addition needs an id from the latest Citeste, but once
 * Pregateste has put the folder into the Op, later reads no longer affect it.
 */
#include "Setari/Biblioteci.hpp"

#include <algorithm>
#include <regex>

#include "Efect.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::biblioteci {

using raspuns::Are;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;
using raspuns::Refuzat;

std::vector<Propunere> propuneri;
std::mutex lacat;

namespace {

using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// These three limits shorten what is listed in the answer; the counts beside the lists still cover
// everything found.
constexpr std::size_t kGuiduri = 20;
constexpr std::size_t kObiecteAratate = 80;
constexpr std::size_t kPropuneriAratate = 40;
constexpr const char* kLangaProiect = "lângă proiect";

bool Are(const std::vector<std::string>& lista, const std::string& nume) {
    return std::find(lista.begin(), lista.end(), nume) != lista.end();
}

// The part at that index, and whether it is missing: the host's missing-part code or its flag.
bool PiesaLipsa(Int32 index, std::string* nume, bool oriceEroare) {
    API_LibPart p{};
    p.index = index;
    const GSErrCode err = ACAPI_LibraryPart_Get(&p);
    // The host allocates the location and leaves it to the caller, so it is freed before the
    // result is judged; deleting null does nothing.
    delete p.location;
    *nume = raspuns::Utf8PanaLaZero(GS::UniString(p.docu_UName));
    // The walk over all parts passes false, so an unrelated error does not make a part missing. A
    // part that a placed element refers to is judged with true: if it cannot be read for whatever
    // reason, the element has no usable object.
    return (oriceEroare ? err != NoError : err == APIERR_LIBPARTMISSING) || p.missingDef;
}

Int32 IndexPiesa(const API_Element& e) {
    switch (e.header.type.typeID) {
        case API_ObjectID:
            return e.object.libInd;
        case API_LampID:
            return e.lamp.libInd;
        case API_DoorID:
            return e.door.openingBase.libInd;
        case API_WindowID:
            return e.window.openingBase.libInd;
        // Stands for skylights. The one caller fetches just the five types handled here, so a type
        // added to its list needs its own case, or the wrong union member would be read.
        default:
            return e.skylight.openingBase.libInd;
    }
}

// Elements whose part is missing without a name; each index judged once.
void ElementeFaraObiect(Lipsuri& l) {
    std::map<Int32, bool> conteaza;
    for (API_ElemTypeID tip : {API_ObjectID, API_LampID, API_DoorID, API_WindowID, API_SkylightID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista, 0, APINULLGuid) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;
            const Int32 index = IndexPiesa(e);
            // Many elements share one part, so the verdict is kept by index. It is true just for a
            // missing part without a name, the case counted per element.
            auto it = conteaza.find(index);
            if (it == conteaza.end()) {
                std::string nume;
                bool numara = false;
                if (PiesaLipsa(index, &nume, true)) {
                    // A missing part with a name goes into the list of names instead, if it is not
                    // there yet. Its elements are not counted as well, so NumarLipsa does not add
                    // the same loss twice.
                    if (nume.empty())
                        numara = true;
                    else if (!Are(l.obiecte, nume))
                        l.obiecte.push_back(nume);
                }
                it = conteaza.emplace(index, numara).first;
            }
            if (!it->second) continue;
            ++l.elemente_fara_obiect;
            if (l.guiduri.size() < kGuiduri) l.guiduri.push_back(raspuns::GuidText(g));
        }
    }
}

// How many missing names end in a blank and a version number, by version.
std::map<int, int> VersiuniLipsa(const Lipsuri& l) {
    // The blank and the end anchor keep years out: "Usa 26" counts for version 26, while "Usa
    // 2026" matches nothing.
    static const std::regex sfarsit(R"(\s(1[3-9]|2[0-9])$)");
    std::map<int, int> r;
    for (const auto& nume : l.obiecte) {
        std::smatch m;
        if (std::regex_search(nume, m, sfarsit)) ++r[std::stoi(m[1].str())];
    }
    return r;
}

std::wstring CaleBiblioteca(const API_LibraryInfo& b) {
    GS::UniString cale;
    b.location.ToPath(&cale);
    return platforma::DinUni(cale);
}

// A failed query gives an empty list, which looks the same as a project without libraries. A
// caller that must tell them apart passes `cod`, as SchimbaLista does before it replaces the list.
GS::Array<API_LibraryInfo> Incarcate(GSErrCode* cod = nullptr) {
    GS::Array<API_LibraryInfo> lista;
    const GSErrCode err = ACAPI_LibraryManagement_GetLibraries(&lista);
    if (cod != nullptr) *cod = err;
    if (err != NoError) lista.Clear();
    return lista;
}

// The candidates of the installations, then those next to the project, in the order found.
std::vector<Propunere> Cauta() {
    std::vector<Propunere> lista;
    // The installations are searched first, and that order matters: Adauga keeps an earlier
    // candidate of the same name unless the new one comes from a higher installation version.
    for (const std::wstring& radacina : platforma::RadaciniInstalari())
        for (const std::wstring& v : Subdosare(radacina)) {
            const std::wstring p = platforma::Uneste(radacina, v);
            const std::string unde = platforma::Ingust(v) + " (instalat)";
            const int instalare = VersiuneaDin(v);
            for (const std::wstring& e : Subdosare(p)) {
                const std::wstring mic = platforma::Mici(e);
                // Tested before "library", so a folder with both words in its name counts as a
                // migration folder. There the subfolders are the candidates, while a library
                // folder is itself one.
                if (mic.find(L"migration") != std::wstring::npos) {
                    for (const std::wstring& f : Subdosare(platforma::Uneste(p, e)))
                        Adauga(lista, platforma::Uneste(platforma::Uneste(p, e), f), f, true, unde, instalare);
                } else if (mic.find(L"library") != std::wstring::npos) {
                    Adauga(lista, platforma::Uneste(p, e), e, false, unde, instalare);
                }
            }
        }
    const std::wstring proiect = platforma::Parinte(platforma::Lat(proiect::CaleaProiectului()));
    // Without a project folder there is nothing to look beside, and the installations' candidates
    // are the whole result.
    if (proiect.empty()) return lista;
    // Beside the project a folder's name proves nothing, so it must directly hold a .gsm or .lcf
    // file. Two levels are searched, and the second is tested even when the first does not
    // qualify.
    auto biblioteca = [](const std::wstring& d) { return AreFisiere(d, L"gsm") || AreFisiere(d, L"lcf"); };
    for (const std::wstring& s : Subdosare(proiect)) {
        const std::wstring ds = platforma::Uneste(proiect, s);
        if (biblioteca(ds)) Adauga(lista, ds, s, false, kLangaProiect, 0);
        for (const std::wstring& n : Subdosare(ds))
            if (biblioteca(platforma::Uneste(ds, n)))
                Adauga(lista, platforma::Uneste(ds, n), platforma::Uneste(s, n), false, kLangaProiect, 0);
    }
    return lista;
}

// Folders that a loaded library is, or holds a loaded library, are not proposed.
void FaraIncarcate(std::vector<Propunere>& lista, const GS::Array<API_LibraryInfo>& incarcate) {
    std::vector<std::wstring> cai;
    for (const auto& b : incarcate) cai.push_back(CaleBiblioteca(b));
    auto incarcata = [&](const Propunere& p) {
        // The closing slash makes the comparison stop at a whole folder name: a loaded
        // "Biblioteci/Usi" rules out "Biblioteci", but a loaded "Biblioteci vechi" does not.
        const std::wstring prefix = platforma::Mici(platforma::FaraSeparatorFinal(p.cale)) + L"/";
        return std::any_of(cai.begin(), cai.end(), [&](const std::wstring& c) {
            return platforma::LaFel(c, p.cale) || platforma::Mici(c).compare(0, prefix.size(), prefix) == 0;
        });
    };
    lista.erase(std::remove_if(lista.begin(), lista.end(), incarcata), lista.end());
}

const char* TextTip(API_LibraryTypeID tip) {
    switch (tip) {
        case 0:
            return "nedefinita";
        case 1:
            return "locala";
        case 2:
            return "web";
        case 3:
            return "inclusa in Archicad";
        case 4:
            return "inglobata in proiect";
        case 5:
            return "alt obiect";
        case 6:
            return "obiect web";
        default:
            // Negative values count as undefined, and values above 6 as server libraries.
            return tip < 0 ? "nedefinita" : "server (Teamwork)";
    }
}

// Adds distinct named parts to placed elements with a nameless one, so the sum mixes two units.
// Aplica compares it before and after a change.
int NumarLipsa(const Lipsuri& l) { return static_cast<int>(l.obiecte.size()) + l.elemente_fara_obiect; }

void ScrieLipsa(Scriitor& w, const Lipsuri& l, const std::map<int, int>& versiuni) {
    w.StartObject();
    Cheie(w, "numar", NumarLipsa(l));
    if (l.elemente_fara_obiect > 0) {
        Cheie(w, "elemente_fara_obiect", l.elemente_fara_obiect);
        w.Key("guiduri");
        w.StartArray();
        for (const auto& g : l.guiduri) raspuns::Sir(w, g);
        w.EndArray();
    }
    w.Key("obiecte");
    w.StartArray();
    // "numar" above may exceed the length of this list, which stops at 80 names.
    for (std::size_t i = 0; i < l.obiecte.size() && i < kObiecteAratate; ++i) raspuns::Sir(w, l.obiecte[i]);
    w.EndArray();
    if (!versiuni.empty()) {
        w.Key("din_versiunile");
        w.StartObject();
        for (const auto& [v, n] : versiuni) Cheie(w, std::to_string(v).c_str(), n);
        w.EndObject();
    }
    w.EndObject();
}

void ScriePropuneri(Scriitor& w, const std::vector<Propunere>& lista, const std::map<int, int>& versiuni) {
    w.StartArray();
    for (std::size_t i = 0; i < lista.size() && i < kPropuneriAratate; ++i) {
        const Propunere& p = lista[i];
        w.StartObject();
        Cheie(w, "id", p.id);
        Cheie(w, "nume", p.nume);
        Cheie(w, "unde", p.unde);
        if (p.migrare) Cheie(w, "migrare", true);
        // Versions without a number are 0, and the map's keys run from 13 to 29, so such folders
        // do not get this hint.
        if (auto it = versiuni.find(p.versiune); it != versiuni.end()) Cheie(w, "potrivita_pentru_lipsa", it->second);
        w.EndObject();
    }
    w.EndArray();
}

// The loaded library named so, ignoring case; null when none.
const API_LibraryInfo* Incarcata(const GS::Array<API_LibraryInfo>& lista, const std::string& nume) {
    const GS::UniString mic = Mici(Uni(nume));
    // Bound by reference because the address is returned: the pointer leads into the caller's
    // array and is valid as long as that array lives unchanged.
    for (const auto& b : lista)
        if (Mici(b.name) == mic) return &b;
    return nullptr;
}

// The folder the operation adds: the one prepare found (kept in the op), else the id's of now.
bool Folderul(const rapidjson::Value& operatie, Op* op) {
    // Ids are given out anew by each read, so "b1" may name another folder by the time the change
    // is applied. Keeping the first result makes Aplica add the folder the proposal described.
    if (!op->gasit.cale.empty()) return true;
    return DupaId(
        TextIntreg(operatie, "id"),
        [](const std::string& id, Op::Gasit* g) {
            Propunere p;
            if (!Propunerea(id, &p)) return false;
            *g = Op::Gasit{platforma::Ingust(p.cale), p.nume, p.unde};
            return true;
        },
        &op->gasit);
}

// The libraries handed to the host: the local ones, less those removed, plus the one added.
GSErrCode SchimbaLista(const std::string& actiune, const rapidjson::Value& operatie, Op* op, std::string* eroare) {
    GSErrCode cod = NoError;
    GS::Array<API_LibraryInfo> incarcate = Incarcate(&cod);
    // Stops here because the list built below replaces the loaded one; continuing with an empty
    // list would drop the project's local libraries.
    if (cod != NoError) {
        *eroare = "Archicad n-a dat bibliotecile (cod " + std::to_string(cod) + ")";
        return cod;
    }
    const GS::UniString scoasa = Mici(Uni(TextIntreg(operatie, "nume")));
    GS::Array<API_LibraryInfo> noua;
    // `scoasa` is compared in lower case, and for a removal each local library of that name is
    // left out. For an addition the first test fails and all local ones stay.
    for (const auto& b : incarcate)
        if (b.libraryType == API_LocalLibrary && !(actiune == "scoate" && Mici(b.name) == scoasa)) noua.Push(b);
    if (actiune == "adauga") {
        if (!Folderul(operatie, op)) {
            *eroare = "propunerea nu mai e valabilă: citește din nou secțiunea biblioteci";
            return APIERR_GENERAL;
        }
        // The folder may have been moved or deleted since the proposal. The check comes before the
        // list is handed over, so the project is still unchanged when it fails.
        if (!platforma::EsteDosar(platforma::Lat(op->gasit.cale))) {
            *eroare = "dosarul " + Ghilimele(op->gasit.nume) +
                      " nu mai e pe calculator; nu s-a schimbat nimic (citește din nou secțiunea biblioteci)";
            return APIERR_GENERAL;
        }
        API_LibraryInfo nou;
        nou.libraryType = API_LocalLibrary;
        nou.location = IO::Location(Uni(op->gasit.cale));
        nou.name = Uni(op->gasit.nume);
        noua.Push(nou);
    }
    cod = ACAPI_LibraryManagement_SetLibraries(&noua);
    // The reload follows a successful change, and its own result is not passed on: the returned
    // code is that of setting the list.
    if (cod == NoError) ACAPI_LibraryManagement_CheckLibraries();
    return cod;
}

}  // namespace

// Two passes fill one result. The first walks the library parts, whose indexes start at 1, and
// collects missing names. The second walks the placed elements and has to come after it, since it
// compares against the names already found.
Lipsuri Lipsa() {
    Lipsuri l;
    Int32 n = 0;
    if (ACAPI_LibraryPart_GetNum(&n) == NoError)
        for (Int32 i = 1; i <= n; ++i) {
            std::string nume;
            if (PiesaLipsa(i, &nume, false) && !nume.empty() && !Are(l.obiecte, nume)) l.obiecte.push_back(nume);
        }
    ElementeFaraObiect(l);
    return l;
}

// The pattern is not anchored, so the digits may sit inside a longer number. The match has two
// digits at most, which keeps the conversion in range.
int VersiuneaDin(const std::wstring& text) {
    static const std::wregex numar(L"(1[3-9]|2[0-9])");
    std::wsmatch m;
    return std::regex_search(text, m, numar) ? std::stoi(m[1].str()) : 0;
}

int VersiuneaRulata() { return VersiuneaDin(platforma::DosarArchicad()); }

std::vector<std::wstring> Subdosare(const std::wstring& dosar) {
    std::vector<std::wstring> r;
    platforma::Parcurge(dosar, [&](const platforma::Intrare& e) {
        if (e.esteDosar) r.push_back(e.nume);
        return true;
    });
    return r;
}

// The walk stops at the first match because the callback returns false then. Without that stop the
// next entry would overwrite `are` and the result would describe the last entry seen.
bool AreFisiere(const std::wstring& dosar, const wchar_t* extensie) {
    bool are = false;
    platforma::Parcurge(dosar, [&](const platforma::Intrare& e) {
        are = !e.esteDosar && platforma::Extensia(e.nume) == extensie;
        return !are;
    });
    return are;
}

// A path already listed is ignored. For a repeated name the higher installation version wins: the
// same library found under 26 and then 27 keeps its place in the list but takes the path and
// origin of 27. A folder beside the project comes with installation 0, so it does not replace an
// earlier one of its name.
void Adauga(std::vector<Propunere>& lista, const std::wstring& cale, const std::wstring& nume, bool migrare,
            const std::string& unde, int instalare) {
    // Worked out on the first call and then kept, as the running version cannot change within the
    // process. A result of 0 switches the version filter off.
    static const int ruleaza = VersiuneaRulata();
    if (ruleaza > 0 && instalare > ruleaza) return;  // a newer Archicad's libraries are never proposed
    for (Propunere& p : lista) {
        if (platforma::LaFel(p.cale, cale)) return;
        if (!platforma::LaFel(platforma::Lat(p.nume), nume)) continue;
        if (p.instalare >= instalare) return;
        p.cale = cale;
        p.unde = unde;
        p.instalare = instalare;
        return;
    }
    lista.push_back(Propunere{"", platforma::Ingust(nume), cale, VersiuneaDin(nume), migrare, unde, instalare});
}

// The weights are far enough apart to act as levels: first a version that missing names ask for,
// then a place beside the project, then the newer version. With three names missing from 26, a
// migration folder of version 26 in installation 27 scores 100000 + 30 + 5 + 520 + 27 = 100582,
// while an unnumbered folder beside the project scores 50000.
void Ordoneaza(std::vector<Propunere>& lista, const std::map<int, int>& versiuniLipsa) {
    auto scor = [&](const Propunere& p) {
        Int32 s = 0;
        if (auto it = versiuniLipsa.find(p.versiune); it != versiuniLipsa.end()) s += 100000 + 10 * it->second;
        if (p.unde.find("proiect") != std::string::npos) s += 50000;
        if (p.migrare) s += 5;
        return s + 20 * p.versiune + p.instalare;
    };
    std::stable_sort(lista.begin(), lista.end(), [&](const Propunere& a, const Propunere& b) { return scor(a) > scor(b); });
}

bool Propunerea(const std::string& id, Propunere* out) {
    // The lock covers both the search and the copy, since Citeste may replace the whole vector on
    // another thread.
    std::lock_guard<std::mutex> g(lacat);
    for (const Propunere& p : propuneri)
        if (p.id == id) {
            *out = p;
            return true;
        }
    return false;
}

// Filtering and ranking must be finished before the ids are set, because an id is the place in the
// final list. The whole list is stored, so ids beyond the 40 shown can be resolved too.
void Citeste(Scriitor& w) {
    const GS::Array<API_LibraryInfo> incarcate = Incarcate();
    const Lipsuri lipsa = Lipsa();
    const std::map<int, int> versiuni = VersiuniLipsa(lipsa);
    std::vector<Propunere> lista = Cauta();
    FaraIncarcate(lista, incarcate);
    Ordoneaza(lista, versiuni);
    for (std::size_t i = 0; i < lista.size(); ++i) lista[i].id = "b" + std::to_string(i + 1);
    {
        // Held just for the copy; the JSON below is written from the local list, without blocking
        // Propunerea.
        std::lock_guard<std::mutex> g(lacat);
        propuneri = lista;
    }
    w.StartObject();
    w.Key("incarcate");
    w.StartArray();
    for (const auto& b : incarcate) {
        w.StartObject();
        Cheie(w, "nume", Utf8(b.name));
        Cheie(w, "tip", TextTip(b.libraryType));
        Cheie(w, "disponibila", b.available);
        w.EndObject();
    }
    w.EndArray();
    w.Key("lipsa");
    ScrieLipsa(w, lipsa, versiuni);
    w.Key("propuneri");
    ScriePropuneri(w, lista, versiuni);
    w.EndObject();
}

// Returns an empty string when the operation can go ahead, otherwise the message that explains why
// not. The project's libraries are not changed here.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    op->inAfaraPasului = true;
    if (op->actiune == "adauga") {
        // Besides checking the id, this fills op->gasit, which the proposal's text and later
        // Aplica use.
        if (!Folderul(operatie, op))
            return "dai `id`-ul unei propuneri din secțiunea biblioteci (citește-o întâi: id-urile vin de acolo)";
        efect::FaraUndo();
        op->propunere = "Biblioteca " + Ghilimele(op->gasit.nume) + " (" + op->gasit.unde +
                        ") se adaugă în proiect și bibliotecile se reîncărcă (nu se anulează cu Undo; se scoate la fel)";
        return "";
    }
    if (op->actiune == "scoate") {
        const std::string nume = TextIntreg(operatie, "nume");
        const GS::Array<API_LibraryInfo> incarcate = Incarcate();
        const API_LibraryInfo* b = Incarcata(incarcate, nume);
        if (b == nullptr) return "nu e încărcată biblioteca " + Ghilimele(nume);
        // SchimbaLista filters out names among local libraries alone, so removing another type
        // would have no effect of its own; it is refused here with its type named.
        if (b->libraryType != API_LocalLibrary)
            return "doar bibliotecile locale se scot de aici (" + Ghilimele(nume) + " e " + TextTip(b->libraryType) + ")";
        // Gone beyond Undo: its objects go missing.
        const std::string subiect = "biblioteca " + Ghilimele(Utf8(b->name));
        efect::Citit(subiect, "încărcată");
        efect::Sterge(subiect);
        efect::FaraUndo();
        op->propunere =
            "Biblioteca " + Ghilimele(nume) + " se scoate din proiect (obiectele din ea devin lipsă; nu se anulează cu Undo)";
        return "";
    }
    if (op->actiune == "reincarca") {
        op->propunere = "Bibliotecile proiectului se reîncărcă (Reload Libraries)";
        return "";
    }
    return "la biblioteci, `actiune` e adauga, scoate sau reincarca";
}

// Counts the missing parts, makes the change, and counts again, so the note shows what it
// achieved. Like Pregateste, it returns an empty string on success.
std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    const int inainte = NumarLipsa(Lipsa());
    const std::string actiune = op->actiune;
    std::string eroare;
    const GSErrCode cod =
        actiune == "reincarca" ? ACAPI_LibraryManagement_CheckLibraries() : SchimbaLista(actiune, operatie, op, &eroare);
    // Looked at before the code: SchimbaLista sets a general error code along with its own
    // message, and the message says more.
    if (!eroare.empty()) return eroare;
    if (cod != NoError) return Refuzat(cod);
    const int dupa = NumarLipsa(Lipsa());
    op->nota = "obiecte lipsă: " + std::to_string(inainte) + " → " + std::to_string(dupa);
    // Going from 12 to 12 adds the advice, while 12 to 4 does not. With nothing missing beforehand
    // there was nothing to improve, so the note stays short.
    if (actiune == "adauga" && inainte > 0 && dupa >= inainte)
        op->nota +=
            "; Archicad n-a încărcat încă obiectele: omul face File > Libraries and Objects > Reload Libraries, "
            "iar dacă tot nu apar, salvează și repornește Archicad (biblioteca rămâne în proiect)";
    return "";
}

}  // namespace setari::biblioteci
