/*
 * Lists the template files of two folders and saves the open project as a template. Pregateste and
 * Aplica both derive the target path through Tinta, so the request alone decides it; Pregateste
 * also records in op->tintaVazuta what it saw there, and Aplica refuses if that has changed since.
 * After a successful save the open project is the template itself, which the proposal and the
 * final note both say.
 */
#include "Setari/Sablon.hpp"

#include <vector>

#include "Efect.hpp"
#include "Jurnal.hpp"
#include "Legatura/Proiect.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/NumeFisier.hpp"
#include "Setari/Cadru/Salvare.hpp"

namespace setari::sablon {

using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;

namespace {

std::string FolderVelto() { return DosarVelto("Sabloane"); }

// The names of the template files directly inside the folder, in the order of the walk.
std::vector<std::string> Sabloanele(const std::string& dosar) {
    std::vector<std::string> nume;
    // The callback's result turns false once MaximPeDosar names are held, which bounds the list
    // for a large folder.
    platforma::Parcurge(platforma::Lat(dosar), [&](const platforma::Intrare& i) {
        if (!i.esteDosar && platforma::Extensia(i.nume) == L"tpl") nume.push_back(platforma::Ingust(i.nume));
        return nume.size() < MaximPeDosar;
    });
    return nume;
}

// The file the request names, or the refusal. Prepare and apply both derive it from the request.
std::string Tinta(const rapidjson::Value& cerere, std::string* tinta) {
    std::string nume = raspuns::TextIntreg(cerere, "nume");
    if (nume.empty()) return "dai `nume`: numele șablonului (de pildă „Birou RO 2026”)";
    // Drops a typed extension, since ".tpl" is added again below: "Birou.tpl" becomes "Birou" and
    // not "Birou.tpl.tpl". The length test leaves a bare ".tpl" whole for the name check instead
    // of making it empty.
    if (nume.size() >= 5 && nume.compare(nume.size() - 4, 4, ".tpl") == 0) nume.resize(nume.size() - 4);
    if (std::string r = NumeFisierRefuzat(nume); !r.empty()) return r;
    const std::string unde = raspuns::TextIntreg(cerere, "unde");
    std::string dosar;
    // An absent `unde` means the Velto folder. `dosar` is filled by this call and is used only
    // once it has passed.
    if (std::string r = DosarRefuzat(unde.empty() ? FolderVelto() : unde, dosar); !r.empty()) return r;
    *tinta = platforma::Uneste(dosar, nume + ".tpl");
    // Two names that differ only in letter case are one file on a disk that ignores case: the
    // template already there under the other spelling is the one named.
    const GS::UniString cerut = raspuns::Mici(raspuns::Uni(nume + ".tpl"));
    for (const std::string& existent : Sabloanele(dosar))
        if (raspuns::Mici(raspuns::Uni(existent)) == cerut) *tinta = platforma::Uneste(dosar, existent);
    bool suprascrie = false;
    Bool(cerere, "suprascrie", &suprascrie);
    // Asked last, on the path after the letter-case match, so overwriting is judged against the
    // file that would really be replaced. `suprascrie` counts as false unless given.
    return PoateScrie(*tinta, suprascrie);
}

void Lista(raspuns::Scriitor& w, const std::string& dosar) {
    // An empty folder path adds nothing to the list.
    if (dosar.empty()) return;
    for (const std::string& nume : Sabloanele(dosar)) {
        w.StartObject();
        Cheie(w, "nume", nume);
        Cheie(w, "cale", platforma::Uneste(dosar, nume));
        w.EndObject();
    }
}

}  // namespace

void Citeste(raspuns::Scriitor& w) {
    const std::string velto = FolderVelto();
    const std::string archicad = DosarSpecial(API_TemplatesFolderID);
    w.StartObject();
    Cheie(w, "proiect", proiect::NumeleProiectului());
    Cheie(w, "fisier", proiect::CaleaProiectului());
    Cheie(w, "folder_sabloane_velto", velto);
    Cheie(w, "folder_sabloane_archicad", archicad);
    w.Key("sabloane");
    w.StartArray();
    Lista(w, velto);
    Lista(w, archicad);
    w.EndArray();
    Cheie(w, "nota", "Proiectele noi pornesc dintr-un șablon: File > New > New Project, Use a Template, Browse.");
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    // Set before any check, so even a refused operation carries it.
    op->inAfaraPasului = true;
    if (op->actiune != "salveaza") return "la șablon, `actiune` e salveaza";
    std::string tinta;
    if (std::string r = Tinta(cerere, &tinta); !r.empty()) return r;
    // Fills tintaVazuta for the comparison in Aplica and returns the wording about a replaced file
    // for the sentence below.
    const std::string inlocuire = NoteazaInlocuirea(tinta, &op->tintaVazuta);
    efect::FaraUndo();
    std::string fraza =
        "Proiectul deschis (cu etajele, straturile, combinațiile, atributele și elementele lui) se salvează ca "
        "șablon " +
        Ghilimele(tinta) + inlocuire + ". După salvare, proiectul deschis E șablonul (ca la Save As)";
    // A project that has no file path yet has no earlier file to mention, so the clause is left
    // out.
    if (const std::string fisier = proiect::CaleaProiectului(); !fisier.empty())
        fraza += "; fișierul " + Ghilimele(fisier) + " rămâne cum era la ultima salvare";
    op->propunere = fraza + ". Nu se anulează cu Undo.";
    return {};
}

std::string Aplica(const rapidjson::Value& cerere, Op* op) {
    std::string tinta;
    if (std::string r = Tinta(cerere, &tinta); !r.empty()) return r;
    // Must come before the save: the user agreed to the target as it was when the proposal was
    // made.
    if (std::string r = SchimbataDupaIntrebare(tinta, op->tintaVazuta); !r.empty()) return r;
    const Salvat s = SalveazaCa(tinta, APIFType_TemplateFile);
    // A save can fail in two ways: with an error code, or with NoError and a text in `eroare`. The
    // second is logged as not saved, with its text; otherwise the code is logged.
    jurnal::Scrie(s.cod == NoError && !s.eroare.empty() ? "sablon: nesalvat " + tinta + ": " + s.eroare
                                                        : "sablon: salvat " + tinta + ", cod " + std::to_string(s.cod));
    // Called before the result is examined, so it runs after a failed save as well.
    legatura::ProiectSchimbat();
    if (s.cod != NoError) return "Archicad n-a salvat șablonul (cod " + std::to_string(s.cod) + ")";
    if (!s.eroare.empty()) return s.eroare;
    op->nota = "șablonul e " + Ghilimele(tinta) +
               "; proiectul deschis e acum șablonul: ce schimbi de aici intră în el la salvare. Proiectele noi: File > New > "
               "Use a Template > Browse";
    return {};
}

}  // namespace setari::sablon
