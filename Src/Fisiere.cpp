/*
 * Searches root folders for files with chosen extensions and answers in JSON, newest first. Cauta
 * parses the request, picks the roots, probes them in turn and walks the readable ones with a
 * Parcurgere apiece; the walks share one deadline, one set of seen paths and one result list. Ids
 * are handed out while the sorted and cut list is written, so a file dropped by the cut gets none
 * from that search. The two id maps outlive a call, and Calea later turns an id back into its
 * path.
 */
#include "Fisiere.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

#include <rapidjson/document.h>

#include "Intrare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace fisiere {

std::mutex lacat;
std::map<std::string, std::wstring> caiDupaId;
std::map<std::wstring, std::string> idDupaCale;

namespace {

// Folders never entered: system, build and backup folders, Library and Applications.
struct DosarSarit {
    const char* nume;
};
constexpr DosarSarit Sarite[] = {{"appdata"},     {"$recycle.bin"},  {"system volume information"},
                                 {"windows"},     {"program files"}, {"program files (x86)"},
                                 {"programdata"}, {"node_modules"},  {".git"},
                                 {"backup"},      {"autosave"},      {"library"},
                                 {"applications"}};

constexpr const char* Permise[] = {"pln", "pla", "mod", "tpl"};
constexpr const char* Implicite[] = {"pln", "pla", "mod"};

bool Ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A folder's name as the skip list compares it (non-ASCII names through Unicode's lower case).
std::string NumeMic(const std::string& nume) {
    return Ascii(nume) ? MiciAscii(nume) : platforma::Ingust(platforma::Mici(platforma::Lat(nume)));
}

bool Sarit(const std::string& nume) {
    if (nume.empty() || nume[0] == '.') return true;
    const std::string mic = NumeMic(nume);
    return std::any_of(std::begin(Sarite), std::end(Sarite), [&](const DosarSarit& s) { return mic == s.nume; });
}

// The extension after the last '.', lower case; empty for no '.' or a name whose only '.' leads.
std::string Extensie(const std::string& nume) {
    const std::size_t punct = nume.rfind('.');
    if (punct == std::string::npos || punct == 0) return {};
    // "Casa.v2.PLN" gives "pln"; a trailing dot, as in "Casa.", gives an empty text, which Fisier
    // rejects.
    return MiciAscii(nume.substr(punct + 1));
}

// A path as the ids and the seen set compare it: lower case (as it is when it cannot be lower-cased).
std::wstring Cheie(const std::wstring& cale) {
    std::wstring mic = platforma::Mici(cale);
    return mic.empty() ? cale : mic;
}

struct Cerere {
    std::wstring cauta;  // folded; empty: no filter
    std::set<std::string> extensii;
    std::wstring dosar;
};

Cerere Citeste(const std::string& parametri) {
    rapidjson::Document d;
    // Text that PreaAdanc rejects never reaches the parser; the next line tests it again to raise
    // the same error as for broken JSON.
    if (!intrare::PreaAdanc(parametri)) d.Parse(parametri.c_str(), parametri.size());
    if (intrare::PreaAdanc(parametri) || d.HasParseError() || !d.IsObject()) throw raspuns::Eroare("parametri invalizi");
    Cerere c;
    // Folded just as Fisier folds the file's text, so the two compare letter for letter. A value
    // that is not a string means no filter.
    if (const rapidjson::Value* v = raspuns::Membru(d, "cauta"); v != nullptr && v->IsString())
        c.cauta = FaraDiacritice(platforma::Lat(raspuns::TextIntreg(d, "cauta")));
    if (const rapidjson::Value* v = raspuns::Membru(d, "extensii"); v != nullptr && v->IsArray()) {
        for (const rapidjson::Value& e : v->GetArray()) {
            if (!e.IsString()) continue;
            std::string x = platforma::Ingust(platforma::Mici(platforma::Lat(std::string(e.GetString(), e.GetStringLength()))));
            if (!x.empty() && x[0] == '.') x.erase(0, 1);
            if (std::any_of(std::begin(Permise), std::end(Permise), [&](const char* p) { return x == p; })) c.extensii.insert(x);
        }
    }
    // The set is never empty from here on: ["dwg"] alone falls back to the defaults, and "tpl" is
    // searched only on request.
    if (c.extensii.empty()) c.extensii.insert(std::begin(Implicite), std::end(Implicite));
    c.dosar = platforma::FaraSeparatorFinal(platforma::Lat(raspuns::TextIntreg(d, "dosar")));
    return c;
}

// A folder named in the request replaces the usual roots and must exist, while a missing usual
// root is passed over later by Cauta.
std::vector<Radacina> Radacini(const Cerere& c, const std::wstring& caleProiect) {
    if (!c.dosar.empty()) {
        if (!platforma::EsteDosar(c.dosar)) throw raspuns::Eroare("dosarul dat nu exista pe acest calculator");
        return {{c.dosar, c.dosar}};
    }
    std::vector<Radacina> r;
    // The project's folder goes first: a file reachable from two roots is reported under the
    // earlier one, which also spends the shared time first.
    const std::wstring proiect = caleProiect.empty() ? std::wstring() : platforma::Parinte(caleProiect);
    if (!proiect.empty()) r.push_back({proiect, L"(dosarul proiectului deschis)"});
    r.push_back({platforma::DosarCunoscut(platforma::Dosar::Birou), L"Desktop"});
    r.push_back({platforma::DosarCunoscut(platforma::Dosar::Documente), L"Documente"});
    r.push_back({platforma::DosarCunoscut(platforma::Dosar::Descarcari), L"Descarcari"});
    const std::wstring unu = platforma::DosarCunoscut(platforma::Dosar::OneDrive);
    if (!unu.empty()) r.push_back({unu, L"OneDrive"});
    return r;
}

// One walk below one root.
struct Parcurgere {
    // The references point to data of the running Cauta call, so a walk must not outlive it.
    // vazute and gasite carry over from root to root; termen is a moment on the sistem.ms() clock,
    // not a duration.
    const Cerere& cerere;
    const Sistem& sistem;
    std::uint64_t termen;
    std::unordered_set<std::wstring>& vazute;
    std::vector<Gasit>& gasite;
    bool trunchiat = false;
    Radacina radacina;

    // The tests run in order: extension, search text, seen path, and only then are the file's
    // details read.
    void Fisier(const std::string& dosar, const std::string& relativ, const std::string& nume) {
        const std::string extensie = Extensie(nume);
        if (extensie.empty() || cerere.extensii.count(extensie) == 0) return;
        const std::wstring numeLat = platforma::Lat(nume);
        if (!cerere.cauta.empty()) {
            // "Casa.pln" has 8 characters, so 8 - 3 - 1 leaves "Casa"; with the extension kept,
            // searching for "pln" would match on it alone. The folders below the root are searched
            // too, the root's label is not.
            const std::string baza = nume.substr(0, nume.size() - extensie.size() - 1);
            const std::wstring text = FaraDiacritice(platforma::Lat(baza + " " + relativ));
            if (text.find(cerere.cauta) == std::wstring::npos) return;
        }
        const std::string cale = platforma::Uneste(dosar, nume);
        Gasit g;
        g.cale = platforma::Lat(cale);
        if (!vazute.insert(Cheie(g.cale)).second) return;
        // The zeros stand if Detalii fills nothing in; the file is still listed, with size 0 and
        // sorted behind newer ones.
        std::int64_t marime = 0;
        std::int64_t modificat = 0;
        platforma::Detalii(cale, &marime, &modificat);
        g.nume = numeLat;
        g.extensie = platforma::Lat(extensie);
        g.loc = relativ.empty() ? radacina.eticheta : radacina.eticheta + L"/" + platforma::Lat(relativ);
        g.marime = marime > 0 ? static_cast<std::uint64_t>(marime) : 0;
        g.modificat = modificat;
        gasite.push_back(std::move(g));
    }

    void Dosar(const std::string& dosar, const std::string& relativ, int adancime) {
        // Checked on entry to a folder, so a listing already begun is not cut short. oprit is
        // tested before the call because calling an empty std::function throws.
        if (sistem.ms() > termen || (sistem.oprit && sistem.oprit())) {
            trunchiat = true;
            return;
        }
        std::vector<std::string> subdosare;
        platforma::ParcurgeNume(dosar, [&](const char* n, platforma::Fel fel) {
            if (fel == platforma::Fel::Fisierul)
                Fisier(dosar, relativ, n);
            else if (fel == platforma::Fel::Dosarul && !Sarit(n))
                subdosare.emplace_back(n);
            return true;
        });
        // The root is level 0, so folders at level 6 still have their files listed but are not
        // descended from.
        if (adancime >= Adancime) return;
        for (const std::string& s : subdosare)
            Dosar(platforma::Uneste(dosar, s), relativ.empty() ? s : relativ + "/" + s, adancime + 1);
    }
};

// The id of a file, handed out at its first answer.
std::string IdPentru(const std::wstring& cale) {
    const std::wstring cheie = Cheie(cale);
    std::lock_guard<std::mutex> g(lacat);
    auto gasit = idDupaCale.find(cheie);
    if (gasit != idDupaCale.end()) return gasit->second;
    // The first id is "f1". Numbering by size stays unique because entries are never erased; the
    // lock spans lookup and insertion, so two threads cannot give one path two ids.
    const std::string id = "f" + std::to_string(caiDupaId.size() + 1);
    caiDupaId.emplace(id, cale);
    idDupaCale.emplace(cheie, id);
    return id;
}

void Lista(raspuns::Scriitor& w, const char* cheie, const std::vector<std::wstring>& texte) {
    w.Key(cheie);
    w.StartArray();
    for (const std::wstring& t : texte) raspuns::Sir(w, platforma::Ingust(t));
    w.EndArray();
}

void ScrieGasit(raspuns::Scriitor& w, const Gasit& g) {
    w.StartObject();
    raspuns::Cheie(w, "id", IdPentru(g.cale));
    raspuns::Cheie(w, "nume", platforma::Ingust(g.nume));
    raspuns::Cheie(w, "tip", platforma::Ingust(g.extensie));
    raspuns::Cheie(w, "unde", platforma::Ingust(g.loc));
    w.Key("marime_mb");
    // Integer division by 10485 bytes, about a hundredth of a MiB, cuts to two decimals: 5242880 /
    // 10485 = 500, written as 5; a file below 10485 bytes gives 0.
    raspuns::Real(w, static_cast<double>(g.marime / 10485) / 100.0);
    raspuns::Cheie(w, "modificat", platforma::DataLocala(g.modificat, false));
    w.EndObject();
}

}  // namespace

std::string MiciAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

Sistem SistemulReal() {
    return {platforma::Ms, [](const std::wstring& d, unsigned ms) { return platforma::PoateCiti(d, ms); }, [] { return false; }};
}

std::wstring FaraDiacritice(std::wstring text) {
    // Lower-casing first lets the switch list small letters only; s and t each appear in a cedilla
    // and a comma-below form.
    text = platforma::Mici(std::move(text));
    for (wchar_t& c : text) {
        switch (c) {
            case 0x00E2:
            case 0x0103:
                c = L'a';
                break;
            case 0x00EE:
                c = L'i';
                break;
            case 0x015F:
            case 0x0219:
                c = L's';
                break;
            case 0x0163:
            case 0x021B:
                c = L't';
                break;
            default:
                break;
        }
    }
    return text;
}

std::string Cauta(const std::string& parametri, const std::wstring& caleProiect, const Sistem& sistem) {
    const Cerere cerere = Citeste(parametri);
    const std::vector<Radacina> radacini = Radacini(cerere, caleProiect);
    // One deadline serves all roots, and the probes use it up too. Once it has passed, a readable
    // root still appears in "cautat_in", but its walk ends at once and sets trunchiat.
    const std::uint64_t termen = sistem.ms() + BugetMs;
    std::vector<std::wstring> cautatIn, asteapta, refuzate;
    std::unordered_set<std::wstring> vazute;
    std::vector<Gasit> gasite;
    bool trunchiat = false;
    for (const Radacina& r : radacini) {
        if (r.cale.empty() || !platforma::EsteDosar(r.cale) || (sistem.oprit && sistem.oprit())) continue;
        // Probed before the walk: 2 puts the root among the waiting, another non-zero result among
        // the refused, and neither is walked.
        const int sonda = sistem.poateCiti(r.cale, SondaMs);
        if (sonda == 2) asteapta.push_back(r.eticheta);
        if (sonda != 0) {
            if (sonda != 2) refuzate.push_back(r.eticheta);
            continue;
        }
        cautatIn.push_back(r.eticheta);
        Parcurgere p{cerere, sistem, termen, vazute, gasite, false, r};
        p.Dosar(platforma::Ingust(r.cale), "", 0);
        trunchiat = trunchiat || p.trunchiat;
    }
    // The sort comes before the cut so that the newest files survive; being stable, it keeps the
    // order of the walk for equal times.
    std::stable_sort(gasite.begin(), gasite.end(), [](const Gasit& a, const Gasit& b) { return a.modificat > b.modificat; });
    if (gasite.size() > Maxim) {
        gasite.resize(Maxim);
        trunchiat = true;
    }
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("fisiere");
        w.StartArray();
        for (const Gasit& g : gasite) ScrieGasit(w, g);
        w.EndArray();
        Lista(w, "cautat_in", cautatIn);
        w.Key("trunchiat");
        w.Bool(trunchiat);
        // "fara_acces" is left out when no root was held back. If both lists have entries, the
        // advice is the one for the waiting dialog.
        if (asteapta.empty() && refuzate.empty()) return;
        w.Key("fara_acces");
        w.StartObject();
        Lista(w, "asteapta_permisiunea", asteapta);
        Lista(w, "refuzate", refuzate);
        raspuns::Cheie(w, "ce_faci",
                       !asteapta.empty() ? "macOS intreaba acum daca Archicad poate deschide aceste dosare: omul raspunde Allow "
                                           "in dialogul sistemului, apoi cauti din nou"
                                         : "omul da acces lui Archicad in System Settings > Privacy & Security > Files and "
                                           "Folders, apoi cauti din nou");
        w.EndObject();
    });
}

// An unknown id leaves *cale untouched. The path is copied while the lock is held, and cale must
// not be null.
bool Calea(const std::string& id, std::wstring* cale) {
    std::lock_guard<std::mutex> g(lacat);
    auto gasit = caiDupaId.find(id);
    if (gasit == caiDupaId.end()) return false;
    *cale = gasit->second;
    return true;
}

}  // namespace fisiere
