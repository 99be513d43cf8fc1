/*
 * Saves the open project as a copy in an older format. Pregateste and Aplica both build the target
 * through Tinta, so the same checks run before the question and again before the save. Between
 * them, op->tintaVazuta carries what was seen at the target path, which lets Aplica refuse if that
 * changed meanwhile. An empty string means the step went well; any other text is the refusal shown
 * to the user.
 */
#include "Setari/VersiuneVeche.hpp"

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

namespace setari::versiune_veche {

using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Intreg32;

namespace {

const std::string kArchicad = std::to_string(Archicad);

// Filled by Tinta as its checks pass, so it is complete only when Tinta returns "".
struct Copie {
    std::string tinta;
    int versiune = 0;
    bool arhiva = false;
};

// The copy's name without one of the extensions a project file may carry (.pln, .pla, .tpl, any
// case); any other dot belongs to the name ("Casa etapa 2.1"). "" when the name is only such an
// extension, so that no hidden ".pln" is written.
std::string FaraProprii(const std::string& nume) { return FaraExtensia(nume, {".pln", ".pla", ".tpl"}); }
// A name that comes back unchanged is tried again with "x" in front: if only "x" is left, the
// whole name was an extension or empty, and the result is "". "Casa.pln" gives "Casa"; "Casa etapa
// 2.1" stays whole, since its trial leaves more than "x".
std::string FaraExtensie(const std::string& nume) {
    const std::string fara = FaraProprii(nume);
    return fara == nume && FaraProprii("x" + nume) == "x" ? std::string() : fara;
}

// The copy's name, or the refusal.
std::string Numele(const rapidjson::Value& cerere, int versiune, std::string* nume) {
    std::string dat = raspuns::TextIntreg(cerere, "nume");
    if (dat.empty()) {
        // Without `nume` the name comes from the project, so a project never saved has to be given
        // one. For version 28, "Casa.pln" becomes "Casa AC28".
        if (proiect::CaleaProiectului().empty()) return "proiectul n-are încă nume: dai `nume` (numele copiei)";
        dat = FaraExtensie(proiect::NumeleProiectului()) + " AC" + std::to_string(versiune);
    }
    *nume = FaraExtensie(dat);
    // Without a name left, the copy would be a hidden ".pln".
    if (nume->empty()) return "`nume` e doar o extensie: dai numele copiei (de pildă „Casa AC28”)";
    return NumeFisierRefuzat(*nume);
}

// The copy the request asks for, or the refusal; checks in a fixed order, the first failure answers.
std::string Tinta(const rapidjson::Value& cerere, Copie* c) {
    if (!Intreg32(cerere, "versiune", &c->versiune)) return "dai `versiune`: Archicad-ul pentru care se salvează (de pildă 28)";
    // Together with the CeaMaiVeche test below, this leaves only 25 to 28, the range CodFisier
    // counts on.
    if (c->versiune >= Archicad) return "acesta e Archicad " + kArchicad + ": salvează doar pentru versiuni mai vechi";
    const std::string format = raspuns::TextIntreg(cerere, "format");
    // A missing format passes and means pln, because only "pla" sets the archive flag.
    if (format != "" && format != "pln" && format != "pla")
        return "`format` e pln sau pla (arhiva, cu obiectele de bibliotecă folosite)";
    c->arhiva = format == "pla";
    if (c->versiune < CeaMaiVeche)
        return "Archicad " + kArchicad + " nu cunoaște formatul Archicad " + std::to_string(c->versiune);
    std::string nume;
    if (std::string r = Numele(cerere, c->versiune, &nume); !r.empty()) return r;
    const std::string unde = raspuns::TextIntreg(cerere, "unde");
    std::string dosar;
    // With no `unde`, the copy goes to the same folder that Citeste reports as folder_implicit.
    if (std::string r = DosarRefuzat(unde.empty() ? DosarVelto("Versiuni vechi") : unde, dosar); !r.empty()) return r;
    c->tinta = platforma::Uneste(dosar, nume + (c->arhiva ? ".pla" : ".pln"));
    // Stays false when the key is missing, so overwriting has to be asked for.
    bool suprascrie = false;
    Bool(cerere, "suprascrie", &suprascrie);
    return PoateScrie(c->tinta, suprascrie);
}

}  // namespace

// Does not check its range; Tinta does. Version 28 as an archive gives 61 + 2 * 3 + 1 = 68, as a
// project 67.
int CodFisier(int versiune, bool arhiva) { return 61 + 2 * (versiune - CeaMaiVeche) + (arhiva ? 1 : 0); }

void Citeste(raspuns::Scriitor& w) {
    w.StartObject();
    Cheie(w, "proiect", proiect::NumeleProiectului());
    Cheie(w, "fisier", proiect::CaleaProiectului());
    Cheie(w, "archicad", Archicad);
    Cheie(w, "folder_implicit", DosarVelto("Versiuni vechi"));
    w.Key("versiuni");
    w.StartArray();
    // Newest first, 28 down to 25: the same bounds that Tinta accepts.
    for (int v = Archicad - 1; v >= CeaMaiVeche; --v) w.Int(v);
    w.EndArray();
    Cheie(w, "nota",
          "Archicad salvează sigur în versiunea dinainte (" + std::to_string(Archicad - 1) +
              "); mai vechi de atât poate refuza: atunci se salvează pas cu pas, în fiecare Archicad. Ce e nou în "
              "versiunea aceasta se pierde sau se simplifică. Formatul pla duce și obiectele de bibliotecă.");
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    op->inAfaraPasului = true;
    if (op->actiune != "salveaza") return "la versiune_veche, `actiune` e salveaza";
    Copie c;
    if (std::string r = Tinta(cerere, &c); !r.empty()) return r;
    // Has to run after Tinta, which settles the path, and before the question, so that the state
    // noted is the one the user agrees to.
    const std::string inlocuire = NoteazaInlocuirea(c.tinta, &op->tintaVazuta);
    efect::FaraUndo();
    const std::string v = std::to_string(c.versiune);
    // The user learns before agreeing that the work may go on in the copy, as with a template.
    op->propunere = "Proiectul deschis se salvează pentru Archicad " + v + " ca " + Ghilimele(c.tinta) +
                    (c.arhiva ? " (arhivă, cu obiectele de bibliotecă)" : "") + inlocuire + ". Ce e nou față de Archicad " + v +
                    " se pierde sau se simplifică în copie. După salvare, proiectul deschis poate fi copia (ca la Save "
                    "As): ce schimbi atunci intră în ea. Nu se anulează cu Undo.";
    return {};
}

std::string Aplica(const rapidjson::Value& cerere, Op* op) {
    Copie c;
    if (std::string r = Tinta(cerere, &c); !r.empty()) return r;
    // The file at the target may have appeared or changed while the user was deciding; the consent
    // given then would not cover it.
    if (std::string r = SchimbataDupaIntrebare(c.tinta, op->tintaVazuta); !r.empty()) return r;
    const std::string v = std::to_string(c.versiune);
    // Taken before the save, because the save may make the copy the open project. Comparing it
    // with the path read afterwards tells which of the two the user is now editing.
    const std::string inainte = proiect::CaleaProiectului();
    const Salvat s = SalveazaCa(c.tinta, CodFisier(c.versiune, c.arhiva));
    jurnal::Scrie("versiune_veche: AC" + v + (c.arhiva ? " pla " : " pln ") + c.tinta + ", cod " + std::to_string(s.cod) +
                  (s.eroare.empty() ? "" : ", nesalvat: " + s.eroare));
    // Runs before the results are checked, so a failed save is announced too.
    legatura::ProiectSchimbat();
    // Two separate failures: the host's own code comes first, then s.eroare, which can carry text
    // even when the code is NoError.
    if (s.cod != NoError)
        return "Archicad n-a salvat pentru Archicad " + v + " (cod " + std::to_string(s.cod) +
               "); dacă e mai vechi decât versiunea dinainte, salvează pas cu pas";
    if (!s.eroare.empty()) return s.eroare;
    const std::string dupa = proiect::CaleaProiectului();
    op->nota = "copia pentru Archicad " + v + " e " + Ghilimele(c.tinta) +
               (dupa == inainte ? "; proiectul deschis a rămas cel de dinainte"
                                : "; proiectul deschis e acum copia veche (" + dupa + "): ce schimbi intră în ea");
    return {};
}

}  // namespace setari::versiune_veche
