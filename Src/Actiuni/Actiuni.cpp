/*
 * Puts the connection's questions and notices to the user and turns each outcome into a small JSON
 * text. A prompt parses its parameters, takes the text it needs with a fallback, shows a dialog
 * and passes the outcome to Obiect, whose boolean member carries the answer. No answer is
 * remembered between calls.
 */
#include "Actiuni/Actiuni.hpp"

#include "Gazda.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Stare.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace actiuni {

namespace {

// A text member of the parameters, or `implicit` when it is missing or not a text.
std::string TextDin(const rapidjson::Document& d, const char* cheie, const std::string& implicit) {
    const rapidjson::Value* v = raspuns::Membru(d, cheie);
    // An empty text is still a text, so it does not fall back to `implicit`.
    return v != nullptr && v->IsString() ? raspuns::TextIntreg(d, cheie) : implicit;
}

}  // namespace

// The boolean comes first: Obiect({{"motiv", "x"}}, false, "deschis") gives
// {"deschis":false,"motiv":"x"}. Names are not checked for duplicates, so a pair named like
// `cheie` would be written as a second member.
std::string Obiect(const std::vector<std::pair<std::string, std::string>>& perechi, bool valoare, const char* cheie) {
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.StartObject();
    w.Key(cheie);
    w.Bool(valoare);
    for (const auto& [nume, text] : perechi) raspuns::Cheie(w, nume.c_str(), text);
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

std::string ConfirmaCautarea(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string dosar = TextDin(d, "dosar", "");
    const char* ce = "cautarea proiectelor: ";
    bool permis = false;
    // A missing, non-text or empty "dosar" leads to the broader question about the usual folders.
    if (!dosar.empty()) {
        ce = "cautarea intr-un dosar anume: ";
        // The folder comes from the request, so it is put on one line to keep its line breaks from
        // reshaping the question.
        permis =
            intrebare::Intreaba("AI-ul vrea să caute proiecte într-un dosar anume",
                                "Caută fișiere Archicad (.pln, .pla, .mod, .tpl) în:\n" + raspuns::PeUnRand(dosar) +
                                    "\n(și în subdosarele lui). AI-ul vede numele fișierelor și dosarele în care stau; nu vede "
                                    "conținutul lor.",
                                "Permite");
    } else {
        permis = intrebare::Intreaba(
            "AI-ul vrea să vadă proiectele de pe acest calculator",
            "Caută fișiere Archicad (.pln, .pla, .mod, .tpl) în dosarul proiectului deschis, pe Desktop, în "
            "Documente, Descărcări și OneDrive. AI-ul vede numele fișierelor și dosarele în care stau; nu vede "
            "conținutul lor.\n\nPermisiunea ține până închizi Archicad.",
            "Permite");
    }
    // The log records which question was asked and its answer, but not the folder's path.
    jurnal::Scrie(std::string(ce) + (permis ? "permisa" : "refuzata"));
    return Obiect({}, permis, "permis");
}

// Only asks: the download and installation are the caller's work, once "permis" is true. A missing
// version is shown as "?".
std::string ConfirmaActualizarea(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string versiune = raspuns::PeUnRand(TextDin(d, "versiune", "?"));
    const bool permis =
        intrebare::Intreaba("E disponibilă versiunea nouă VELTO " + versiune,
                            "Add-on-ul VELTO are o versiune nouă (" + versiune + "; acum ai " + legatura::VersiuneAddOn +
                                "). O descarc de la Velto-ai, îi verific semnătura și o pun în locul celei de acum; "
                                "intră în lucru la următoarea pornire a lui Archicad.\n\nDacă add-on-ul stă într-un "
                                "dosar protejat, macOS îți cere parola de administrator.",
                            "Actualizează");
    return Obiect({}, permis, "permis");
}

std::string AnuntaActualizarea(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    // OK is the only button, so DGAlert's result is ignored and "anuntat" is true however the
    // notice was closed.
    DGAlert(-3, GS::UniString("VELTO"), GS::UniString("Actualizarea VELTO"), GS::UniString(TextDin(d, "text", "")),
            GS::UniString("OK"), GS::UniString(), GS::UniString());
    return Obiect({}, true, "anuntat");
}

}  // namespace actiuni
