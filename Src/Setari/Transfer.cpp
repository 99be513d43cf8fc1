/*
 * Writes the open project to a .velto transfer file and builds a received one into the open
 * project. Pregateste resolves the path, words the proposal and records in the Op what it saw on
 * disk; Aplica resolves the path again from the same request and compares the disk with that
 * record before it writes or builds. An import applied without the fingerprint from Pregateste is
 * therefore refused. Contents are read, written and built by fisier_transfer, while names, folders
 * and refusals are settled here. Functions that return text use "" for success and a refusal
 * otherwise.
 */
#include "Setari/Transfer.hpp"

#include <cstdio>

#include "Atribute/Creioane.hpp"
#include "Efect.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/NumeFisier.hpp"
#include "Setari/Cadru/Salvare.hpp"

namespace setari::transfer {

using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::TextIntreg;

namespace {

// The limit covers both searched folders together, so a full first folder leaves no room for the
// second.
constexpr std::size_t kFisiereMaxime = 50;
constexpr const char* kNota =
    "Lotul 1: etajele, creioanele, straturile și desenul 2D (linii, arce, polilinii, hașuri, texte). Pereții, plăcile, "
    "obiectele, cotele și planșele vin în loturile următoare: până atunci, pentru ele, IFC (export_ifc).";
constexpr const char* kUndeCauta = " în Documente › Velto-ai › Pentru colaboratori sau în Descărcări";

// The user's documents folder as Archicad gives it; empty when it gives none.
bool Suprascrie(const rapidjson::Value& operatie) {
    // Overwriting needs an explicit true: when Bool takes no value from the request, the answer is
    // false.
    bool da = false;
    return Bool(operatie, "suprascrie", &da) && da;
}

std::string SchimbatDeLaPropunere(const std::string& cale) {
    return "fișierul " + Ghilimele(cale) + " s-a schimbat de la propunere: cere din nou importul";
}

void Fisierul(Scriitor& w, const std::string& dosar, const platforma::Intrare& e) {
    w.StartObject();
    Cheie(w, "nume", platforma::Ingust(e.nume));
    Cheie(w, "unde", dosar);
    w.Key("marime_mb");
    // Bytes to megabytes of 1024 * 1024, with two decimals: 1572864 bytes give 1.5.
    raspuns::Real(w, static_cast<double>(e.marime) / 1048576.0, 2);
    Cheie(w, "modificat", platforma::DataLocala(e.modificat, false));
    w.EndObject();
}

std::string Exporta(const rapidjson::Value& operatie, Op* op) {
    std::string cale;
    // From here each step runs only while `r` is empty, so the first refusal skips the rest yet
    // still reaches the log line.
    std::string r = TintaExport(operatie, cale);
    // Compares the target with the state Pregateste stored in `tintaVazuta`, so that the user's
    // consent covers the file that is really replaced.
    if (r.empty()) r = SchimbataDupaIntrebare(cale, op->tintaVazuta);
    std::string rezumat;
    if (r.empty()) r = fisier_transfer::Exporta(cale, rezumat);
    jurnal::Scrie("transfer exporta: " + cale + " | " + (r.empty() ? rezumat : r));
    if (!r.empty()) return r;
    op->nota = "fișierul e " + Ghilimele(cale) + " (" + rezumat +
               "); colaboratorul îl pune în Descărcări sau în Documente › Velto-ai › Pentru colaboratori și cere importul";
    return "";
}

std::string Importa(const rapidjson::Value& operatie, Op* op) {
    std::string cale;
    if (std::string r = TintaImport(operatie, cale); !r.empty()) return r;
    rapidjson::Document d;
    std::string amprenta;
    std::string r = fisier_transfer::Citeste(cale, d, &amprenta, fisier_transfer::Pentru::Import);
    // Two empty fingerprints would compare equal, so an empty one is refused separately. `d` was
    // filled by the same call as `amprenta`, hence what gets built is the content that was
    // compared.
    if (r.empty() && (amprenta != op->amprenta || amprenta.empty())) r = SchimbatDeLaPropunere(cale);
    std::string rezumat;
    if (r.empty()) r = fisier_transfer::Importa(d, rezumat);
    jurnal::Scrie("transfer importa: " + cale + " | " + (r.empty() ? rezumat : r));
    if (!r.empty()) return r;
    op->nota = rezumat;
    return "";
}

// Where the import builds and how much: the elements on their stories, the stories it adds, the
// layers, line types and fills it makes; the pens of the active set are the whole project's.
void NoteazaCeConstruieste(const rapidjson::Document& d) {
    // Works from the parsed file alone, before anything is built, so the effect can be shown with
    // the proposal. With 12 elements on story 0 and 5 on story 1, both stories are noted and the
    // element count is 17.
    const fisier_transfer::Cuprins c = fisier_transfer::Cuprinde(d);
    Int32 elemente = 0;
    for (const auto& [etaj, numar] : c.elementePeEtaj) {
        efect::PeEtaj(etaj);
        elemente += numar;
    }
    // Added stories are noted on their own because one without elements does not appear in
    // `elementePeEtaj`.
    for (Int16 etaj : c.etajeNoi) efect::PeEtaj(etaj);
    if (elemente > 0) efect::Elemente(elemente);
    efect::Atribute(c.atributeNoi);
    // Without pens in the file the effect stays limited to the stories and attributes noted above;
    // with them it becomes global.
    if (!c.creioane) return;
    atribute::Atribut activ;
    atribute::SetulActiv(activ);
    efect::Global();
}

}  // namespace

std::string FolderVelto() { return DosarVelto("Pentru colaboratori"); }

// The order matters: TintaImport takes the first match, so a file in the Velto folder wins over
// one of the same name in the downloads folder. A folder that cannot be determined is left out.
std::vector<std::string> Dosare() {
    std::vector<std::string> r;
    if (std::string f = FolderVelto(); !f.empty()) r.push_back(f);
    if (std::string d = platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Descarcari)); !d.empty()) r.push_back(d);
    return r;
}

void Citeste(Scriitor& w) {
    w.StartObject();
    Cheie(w, "proiect", proiect::NumeleProiectului());
    Cheie(w, "folder_implicit", FolderVelto());
    w.Key("fisiere");
    w.StartArray();
    std::size_t scrise = 0;
    for (const std::string& dosar : Dosare()) {
        if (scrise >= kFisiereMaxime) break;
        platforma::Parcurge(platforma::Lat(dosar), [&](const platforma::Intrare& e) {
            // Returning true moves on to the next entry, so folders and files of other types are
            // skipped without counting towards the limit.
            if (e.esteDosar || platforma::Extensia(e.nume) != L"velto") return true;
            Fisierul(w, dosar, e);
            // Returning false ends the walk: the 50th file makes `scrise` 50, and the check at the
            // top of the outer loop then skips the remaining folder.
            return ++scrise < kFisiereMaxime;
        });
    }
    w.EndArray();
    Cheie(w, "nota", kNota);
    w.EndObject();
}

std::string TintaExport(const rapidjson::Value& operatie, std::string& cale) {
    std::string nume = TextIntreg(operatie, "nume");
    if (nume.empty()) {
        // A project with no path has never been saved under a name, so there is nothing to derive
        // the file name from and the request must give one.
        if (proiect::CaleaProiectului().empty()) return "proiectul n-are încă nume: dai `nume` (numele fișierului de transfer)";
        nume = FaraExtensia(proiect::NumeleProiectului(), {".pln", ".pla"});
    }
    // The extension is taken off here and put back when the path is joined, so "Casa" and
    // "Casa.velto" both end as "Casa.velto".
    nume = FaraExtensia(nume, {".velto"});
    if (!NumeFisierRefuzat(nume).empty()) return NumeFisierGresit;
    std::string unde = TextIntreg(operatie, "unde");
    std::string dosar;
    if (std::string r = DosarRefuzat(unde.empty() ? FolderVelto() : unde, dosar); !r.empty()) return r;
    std::string tinta = platforma::Uneste(dosar, nume + ".velto");
    if (std::string r = PoateScrie(tinta, Suprascrie(operatie)); !r.empty()) return r;
    // Set only after all checks pass; on a refusal the caller's `cale` keeps its old value.
    cale = tinta;
    return "";
}

std::string TintaImport(const rapidjson::Value& operatie, std::string& cale) {
    std::string nume = TextIntreg(operatie, "nume");
    if (nume.empty()) return "dai `nume`: fișierul .velto primit (din citirea secțiunii)";
    // The length test comes first because `size() - 6` would wrap around for a shorter name.
    // "plan" becomes "plan.velto", while "plan.velto" stays as it is.
    if (nume.size() < 6 || nume.compare(nume.size() - 6, 6, ".velto") != 0) nume += ".velto";
    if (!NumeFisierRefuzat(nume).empty()) return "`nume` e doar numele fișierului, fără dosar (dosarul vine în `unde`)";
    std::string unde = TextIntreg(operatie, "unde");
    std::vector<std::string> dosare;
    if (unde.empty()) {
        dosare = Dosare();
    } else {
        std::string dosar;
        // A folder given in `unde` replaces the default search instead of being added to it.
        if (std::string r = DosarRefuzat(unde, dosar); !r.empty()) return r;
        dosare.push_back(dosar);
    }
    for (const std::string& d : dosare) {
        std::string c = platforma::Uneste(d, nume);
        if (platforma::EsteFisier(platforma::Lat(c))) {
            cale = c;
            return "";
        }
    }
    return "nu găsesc " + Ghilimele(nume) + kUndeCauta;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::string cale;
    if (op->actiune == "exporta") {
        // Undo cannot take back a file written to disk, so the export is marked as outside the
        // undoable step.
        op->inAfaraPasului = true;
        if (std::string r = TintaExport(operatie, cale); !r.empty()) return r;
        // One call serves both phases: the returned text goes into the proposal, and the recorded
        // state is what Exporta checks later.
        const std::string inlocuire = NoteazaInlocuirea(cale, &op->tintaVazuta);
        efect::Global();
        op->propunere = "Proiectul deschis se scrie ca fișier de transfer Velto în " + Ghilimele(cale) +
                        " (etajele, creioanele, straturile și desenul 2D)" + inlocuire + ". Proiectul nu se schimbă.";
        return "";
    }
    if (op->actiune != "importa") return "la transfer, `actiune` e exporta sau importa";
    if (std::string r = TintaImport(operatie, cale); !r.empty()) return r;
    // A stored proposal brings the fingerprint of the file the user was shown; the "da" imports only that.
    const std::string vazuta = op->amprenta;
    rapidjson::Document d;
    // Overwrites `op->amprenta`, which is why the earlier value was copied first. Importa later
    // compares the file with the value stored here.
    if (std::string r = fisier_transfer::Citeste(cale, d, &op->amprenta); !r.empty()) return r;
    // On a first proposal `vazuta` is empty and there is nothing to compare.
    if (!vazuta.empty() && vazuta != op->amprenta) return SchimbatDeLaPropunere(cale);
    efect::Citit("fișierul " + Ghilimele(cale), op->amprenta, false);
    NoteazaCeConstruieste(d);
    op->propunere = "Se construiește în proiectul deschis " + fisier_transfer::Descrie(d) +
                    ". Straturile și etajele care lipsesc se adaugă, creioanele iau valorile din fișier. Se anulează cu Undo.";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    // Any action other than "exporta" goes to the import; this relies on Pregateste having refused
    // everything except the two known names.
    return op->actiune == "exporta" ? Exporta(operatie, op) : Importa(operatie, op);
}

}  // namespace setari::transfer
