#include "Setari/Cadru/Salvare.hpp"

#include <algorithm>
#include <optional>

#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari {

namespace {

GSErrCode Salveaza(const std::string& cale, Int32 tip) {
    IO::Location fisier(raspuns::Uni(cale));
    API_FileSavePars p{};
    p.fileTypeID = tip;
    p.file = &fisier;
    return ACAPI_ProjectOperation_Save(&p, nullptr);
}

constexpr const wchar_t* kVechi = L".velto-vechi-";
constexpr const wchar_t* kIntrerupt = L".velto-intrerupt-";

// A hidden name beside the file, marked `fel`: for the old file while the save runs (kVechi), for
// what a save cut off left in its place (kIntrerupt).
std::wstring Alaturi(const std::wstring& tinta, const wchar_t* fel) {
    return platforma::Uneste(platforma::Parinte(tinta),
                             L"." + platforma::NumeDinCale(tinta) + fel + platforma::Lat(platforma::IdNou()));
}
std::wstring Deoparte(const std::wstring& tinta) { return Alaturi(tinta, kVechi); }

// The hidden name is the one `Deoparte` gives the file: beside it, its name, a 16-digit id.
bool DeoparteDe(const std::wstring& deoparte, const std::wstring& tinta) {
    const std::wstring nume = platforma::NumeDinCale(deoparte);
    const std::wstring inceput = L"." + platforma::NumeDinCale(tinta) + kVechi;
    if (platforma::Parinte(deoparte) != platforma::Parinte(tinta) || nume.size() != inceput.size() + 16 ||
        nume.compare(0, inceput.size(), inceput) != 0)
        return false;
    return std::all_of(nume.begin() + static_cast<std::ptrdiff_t>(inceput.size()), nume.end(),
                       [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); });
}

// The folder of the records of saves in flight (created 0700); empty without a support folder.
std::wstring DosarInregistrari() {
    const std::wstring suport = platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii);
    if (suport.empty()) return {};
    const std::wstring velto = platforma::Uneste(suport, L"VELTO");
    const std::wstring dosar = platforma::Uneste(velto, L"salvari");
    platforma::CreeazaDosar(velto);
    platforma::DosarPrivat(dosar);
    return dosar;
}

// A record being written: locked and whole only once it has its name.
constexpr const wchar_t* kInScriere = L"scriere";

// The record of one save in flight: the target and its old file's hidden name, one a line. It is
// locked while the save runs, so that another Archicad's repair leaves a live save alone; the lock
// goes with the process, the record stays for the repair. It is written and locked under a name
// of its own and only then named as a record, so that a repair never meets it unlocked while its
// save lives.
class Inregistrare {
public:
    Inregistrare(const std::wstring& tinta, const std::wstring& deoparte) {
        const std::wstring dosar = DosarInregistrari();
        if (dosar.empty()) return;
        // The records' folder is held while a record is made (shared: saves do not wait on each
        // other) and while the records are gone through (exclusive): a repair never meets a record
        // file between its making and its lock.
        const platforma::LacatDosar lacat(dosar, platforma::Lacat::Comun);
        const std::wstring id = platforma::Lat(platforma::IdNou());
        const std::string text = platforma::Ingust(tinta) + "\n" + platforma::Ingust(deoparte) + "\n";
        fisier_ = platforma::FisierTinut(platforma::Uneste(dosar, id + L"." + kInScriere),
                                         platforma::Uneste(dosar, id + L".salvare"), text);
    }
    ~Inregistrare() {
        if (!pastrata_) fisier_.Sterge();
    }
    // The old file could not go back: the record stays for the repair.
    void Pastreaza() { pastrata_ = true; }
    Inregistrare(const Inregistrare&) = delete;
    Inregistrare& operator=(const Inregistrare&) = delete;

private:
    platforma::FisierTinut fisier_;
    bool pastrata_ = false;
};

enum class Citire { Buna, Tinuta, Stricata };

// A record's two paths; `Tinuta` while a live save holds it.
Citire CitesteInregistrarea(const std::string& cale, std::wstring* tinta, std::wstring* deoparte) {
    std::string text;
    const platforma::Citire c = platforma::CitesteNetinut(platforma::Lat(cale), 8192, &text);
    if (c == platforma::Citire::Nereusit) return Citire::Stricata;
    if (c == platforma::Citire::Tinut) return Citire::Tinuta;
    const std::size_t rand = text.find('\n');
    if (rand == std::string::npos || text.back() != '\n') return Citire::Stricata;
    *tinta = platforma::Lat(text.substr(0, rand));
    *deoparte = platforma::Lat(text.substr(rand + 1, text.size() - rand - 2));
    return Citire::Buna;
}

// What stands at the target of a save that never returned (the file it was writing, whole or
// not) goes aside under a hidden name of its own, and the old file takes its place again; false,
// with both left where they were, when either move fails.
bool PuneVechiulInLoc(const std::wstring& tinta, const std::wstring& deoparte, std::vector<std::string>* deSpus) {
    const std::wstring intrerupt = Alaturi(tinta, kIntrerupt);
    if (!platforma::Muta(tinta, intrerupt, false)) return false;
    if (!platforma::Muta(deoparte, tinta, false)) {
        platforma::Muta(intrerupt, tinta, false);
        return false;
    }
    const std::string t = platforma::Ingust(tinta), i = platforma::Ingust(intrerupt);
    jurnal::Scrie("salvare: fisierul vechi " + t + " pus la loc din " + platforma::Ingust(deoparte) +
                  "; ce scrisese salvarea intrerupta e in " + i);
    deSpus->push_back("O salvare VELTO peste " + raspuns::Ghilimele(t) +
                      " s-a întrerupt când Archicad s-a oprit. Fișierul de dinainte e pus la loc; ce apucase să scrie "
                      "salvarea e păstrat alături, ascuns, ca " +
                      raspuns::Ghilimele(i) + ".");
    return true;
}

// Settles one record; false when it stays for a later repair. A record whose old file is still
// aside belongs to a save that never returned: one that returned deleted the old file (done) or put
// it back (failed) before it let go of its record. (Killed in the instant between a good save's
// return and that deletion, the whole new file is kept aside the same way, and named.)
bool Repara(const std::wstring& tinta, const std::wstring& deoparte, bool laPornire, std::vector<std::string>* deSpus) {
    const std::string t = platforma::Ingust(tinta), d = platforma::Ingust(deoparte);
    if (!DeoparteDe(deoparte, tinta) || !platforma::Exista(deoparte)) return true;
    if (!platforma::Exista(tinta) && platforma::Muta(deoparte, tinta, false)) {
        jurnal::Scrie("salvare: fisierul vechi " + t + " pus la loc din " + d + " (salvarea lui s-a intrerupt)");
        return true;
    }
    if (!laPornire) return false;
    if (PuneVechiulInLoc(tinta, deoparte, deSpus)) return true;
    jurnal::Scrie("salvare: fisierul vechi " + t + " ramane ca " + d + "; in locul lui e alt fisier");
    deSpus->push_back("O salvare VELTO peste " + raspuns::Ghilimele(t) +
                      " s-a întrerupt când Archicad s-a oprit. Fișierul de dinainte e păstrat alături, ascuns, ca " +
                      raspuns::Ghilimele(d) + ": în locul lui e acum alt fișier.");
    return true;
}

}  // namespace

std::string DosarSpecial(API_SpecFolderID id) {
    IO::Location unde;
    if (ACAPI_ProjectSettings_GetSpecFolder(&id, &unde) != NoError) return {};
    return raspuns::Utf8(unde.Path());
}

std::string DosarVelto(const std::string& sub) {
    const std::string documente = DosarSpecial(API_UserDocumentsFolderID);
    if (documente.empty()) return {};
    const std::wstring velto = platforma::Uneste(platforma::Lat(documente), L"Velto-ai");
    const std::wstring dosar = platforma::Uneste(velto, platforma::Lat(sub));
    platforma::CreeazaDosar(velto);
    platforma::CreeazaDosar(dosar);
    return platforma::Ingust(dosar);
}

std::vector<std::string> ReparaSalvarile(bool laPornire) {
    std::vector<std::string> deSpus;
    const std::wstring dosar = DosarInregistrari();
    if (dosar.empty()) return deSpus;
    const platforma::LacatDosar lacat(dosar, platforma::Lacat::Exclusiv);
    std::vector<std::wstring> inregistrari;
    platforma::Parcurge(dosar, [&](const platforma::Intrare& e) {
        if (e.esteDosar || e.esteLegatura) return true;
        if (platforma::Extensia(e.nume) == L"salvare" || platforma::Extensia(e.nume) == kInScriere)
            inregistrari.push_back(e.nume);
        return true;
    });
    for (const std::wstring& nume : inregistrari) {
        const std::string cale = platforma::Ingust(platforma::Uneste(dosar, nume));
        std::wstring tinta, deoparte;
        const Citire c = CitesteInregistrarea(cale, &tinta, &deoparte);
        // One that never got its name: the Archicad writing it stopped before its save began.
        if (platforma::Extensia(nume) == kInScriere) {
            if (c != Citire::Tinuta) platforma::Sterge(platforma::Lat(cale));
            continue;
        }
        if (c == Citire::Tinuta || (c == Citire::Buna && !Repara(tinta, deoparte, laPornire, &deSpus))) continue;
        platforma::Sterge(platforma::Lat(cale));
    }
    return deSpus;
}

Salvat SalveazaCa(const std::string& cale, Int32 tip) {
    ReparaSalvarile(false);
    const std::wstring tinta = platforma::Lat(cale);
    const std::wstring deoparte = platforma::Exista(tinta) ? Deoparte(tinta) : std::wstring();
    std::optional<Inregistrare> inregistrare;
    if (!deoparte.empty()) {
        inregistrare.emplace(tinta, deoparte);
        jurnal::Scrie("salvare: fisierul vechi " + cale + " sta deoparte ca " + platforma::Ingust(deoparte) + " cat se salveaza");
        if (!platforma::Muta(tinta, deoparte, false))
            return {NoError, "nu pot muta deoparte fișierul existent " + raspuns::Ghilimele(cale) + "; nu s-a salvat nimic"};
    }
    Salvat s{Salveaza(cale, tip), {}};
    if (s.cod == NoError && platforma::Exista(tinta)) {
        if (!deoparte.empty()) platforma::Sterge(deoparte);
        return s;
    }
    if (s.cod == NoError) s.eroare = "Archicad a spus că a salvat, dar fișierul " + raspuns::Ghilimele(cale) + " nu există";
    platforma::Sterge(tinta);
    if (!deoparte.empty() && !platforma::Muta(deoparte, tinta, false)) {
        jurnal::Scrie("salvare: fisierul vechi " + cale + " a ramas ca " + platforma::Ingust(deoparte));
        inregistrare->Pastreaza();
    }
    return s;
}

}  // namespace setari
