/*
 * Moves a user's template out of Archicad and back in, through two separate flows that each put a
 * question to the user. The upload flow checks the file, asks, and answers with its path, name and
 * size; the sending itself is left to the caller. The opening flow takes over a temporary file,
 * turns the given name into a usable one, moves the file into the folder for new projects, asks,
 * and opens it there. It deletes the file again on a refusal or when it cannot be put in place. No
 * state is kept here between calls.
 */
#include "SablonTpl.hpp"

#include <cstdio>
#include <ctime>

#include "Actiuni/Proiecte.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Proiect.hpp"
#include "Marcaje.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace sablon_tpl {

namespace {

constexpr const char* kRefuzat = "omul a refuzat in Archicad";

// True for the C0 and C1 control ranges, DEL, and the Unicode line and paragraph separators U+2028
// and U+2029.
bool DeControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Documents/Velto-ai/Proiecte noi, made when missing; empty when it is not there as a folder.
std::wstring DosarulProiectelorNoi() {
    const std::wstring documente = platforma::DosarCunoscut(platforma::Dosar::Documente);
    if (documente.empty()) return {};
    std::wstring dosar = documente;
    for (const wchar_t* parte : {L"Velto-ai", L"Proiecte noi"}) {
        dosar = platforma::Uneste(dosar, parte);
        // The parent comes before the child, as each pass extends the same path. The result of
        // creating is not looked at, since the final folder test below covers both a new and an
        // existing folder.
        platforma::CreeazaDosar(dosar);
    }
    return platforma::EsteDosar(dosar) ? dosar : std::wstring();
}

// Moves the downloaded file to the first free name of the new project, "<nume>.pln", then
// "<nume> (2).pln" up to 99; the path it now has, or empty when it could not be moved.
std::wstring MutaLaNumeLiber(const std::wstring& temp, const std::wstring& dosar, const std::string& nume) {
    for (int n = 1; n <= 99; ++n) {
        const std::string fisier = nume + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pln";
        const std::wstring cale = platforma::Uneste(dosar, platforma::Lat(fisier));
        if (platforma::Exista(cale)) continue;
        // The first free name is the one attempt made: when this move fails, the empty path is
        // returned and no higher number is tried.
        return platforma::Muta(temp, cale, false) ? cale : std::wstring();
    }
    return {};
}

std::string Acum() {
    std::string data = platforma::DataLocala(static_cast<long long>(std::time(nullptr)), false);
    // A colon cannot stand in a Windows file name, so a time such as 14:05 becomes 14-05 before it
    // joins the project's name.
    for (char& c : data)
        if (c == ':') c = '-';
    return data;
}

}  // namespace

std::string Mb(unsigned long long octeti) {
    char text[48];
    // 1048576 bytes make one unit, so 1572864 bytes print as "1.5 MB". Even the largest 64-bit
    // count fits the buffer with room to spare.
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(octeti) / 1048576.0);
    return text;
}

std::string Raspuns(bool valoare, const char* cheie, const std::vector<std::pair<std::string, std::string>>& texte,
                    unsigned long long octeti) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key(cheie);
        w.Bool(valoare);
        for (const auto& [nume, text] : texte) raspuns::Cheie(w, nume.c_str(), text);
        // Zero means "no size to report", which is how the refusal and opening answers leave the
        // key out.
        if (octeti != 0) {
            w.Key("octeti");
            w.Uint64(octeti);
        }
    });
}

std::string NumeSablon(const std::string& nume) {
    std::wstring w = platforma::Lat(nume);
    for (wchar_t& c : w)
        if (DeControl(c)) c = L'_';
    // When the name holds nothing but dots, the search gives npos and the erase empties the whole
    // string, which the check at the end turns into the default name.
    w.erase(0, w.find_first_not_of(L'.'));
    std::string curat = platforma::Ingust(w);
    const bool tpl = platforma::Extensia(w) == L"tpl";
    // Sizes here are UTF-8 bytes. A 120-byte name has a 116-byte stem, which is cut to at most 96
    // bytes and gets its own last four bytes back, so the result stays within 100.
    if (curat.size() > NumeMaxim && tpl)
        curat = platforma::Primii(curat.substr(0, curat.size() - 4), NumeMaxim - 4) + curat.substr(curat.size() - 4);
    // A path separator would let the name point into another folder, so such a name is replaced
    // whole. Both results end in a four-byte extension, which DeschideDescarcat relies on when it
    // cuts the stem.
    if (curat.empty() || !tpl || curat.size() > NumeMaxim || curat.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return NumeImplicit;
    return curat;
}

// The file is judged by what it is, not by the name of a link to it: the real file's extension
// and size, and its real path shown to the user and handed to the upload.
std::string PregatesteUrcarea(const std::string& parametri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string cale = platforma::Rezolva(raspuns::TextIntreg(d, "cale")).cale;
    if (cale.empty()) throw raspuns::Eroare("fisierul nu mai exista pe calculator");
    const std::wstring lata = platforma::Lat(cale);
    if (platforma::Extensia(lata) != L"tpl")
        throw raspuns::Eroare("sablonul Archicad e un fisier .tpl (File > Save As > Archicad Template)");
    const std::string numeFisier = platforma::Ingust(platforma::NumeDinCale(lata));
    const unsigned long long octeti = platforma::Marime(lata);
    // Tested before the question, so the user is not asked about a file that would be refused
    // anyway. A file of exactly the maximum size passes.
    if (octeti > Maxim)
        throw raspuns::Eroare(numeFisier + " are " + Mb(octeti) +
                              "; un sablon poate avea cel mult 90 MB (fara biblioteci incorporate)");
    const std::string nume = raspuns::TextIntreg(d, "nume");
    const bool da = intrebare::Intreaba("Trimit șablonul în contul tău Velto-ai?",
                                        "AI-ul cere să trimită fișierul:\n" + raspuns::PeUnRand(cale) + " (" + Mb(octeti) +
                                            ")\n\nÎl leagă de șablonul tău personal „" + raspuns::PeUnRand(nume) +
                                            "”: proiectele noi pot porni din el. Fișierul se păstrează cifrat în contul tău, "
                                            "ca documentele din dosare.",
                                        "Trimite");
    jurnal::Scrie(std::string("sablon_urca: ") + (da ? "permis" : "refuzat de om") + ", " + std::to_string(octeti) + " octeti");
    // A refusal by the user is a normal answer with "trimis" false, not an exception; consent
    // answers with "de_trimis" instead, because nothing has been sent yet at that point.
    if (!da) return Raspuns(false, "trimis", {{"motiv", kRefuzat}}, 0);
    return Raspuns(true, "de_trimis", {{"cale", cale}, {"nume_fisier", numeFisier}}, octeti);
}

std::string DeschideDescarcat(const std::string& parametri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    const std::wstring temp = platforma::Lat(raspuns::TextIntreg(d, "temp"));
    // Nothing has been moved or created yet, so this failure leaves nothing to remove.
    if (temp.empty() || !platforma::EsteFisier(temp)) throw raspuns::Eroare("sablonul descarcat lipseste");
    const std::string sablon = NumeSablon(raspuns::TextIntreg(d, "nume"));

    const std::wstring dosar = DosarulProiectelorNoi();
    if (dosar.empty()) {
        // From here on this function owns the temporary file and deletes it before each throw that
        // comes ahead of a successful move.
        platforma::Sterge(temp);
        throw raspuns::Eroare("nu pot face dosarul Documente/Velto-ai/Proiecte noi");
    }
    // "Casa.tpl" gives "Casa - proiect nou " followed by the date; the extension .pln is added by
    // the move.
    const std::string nume = sablon.substr(0, sablon.size() - 4) + " - proiect nou " + Acum();
    // Done before the question so that the user sees the path the project will really have. The
    // temporary path is gone afterwards, so a refusal has to delete `proiect`, not `temp`.
    const std::wstring proiect = MutaLaNumeLiber(temp, dosar, nume);
    if (proiect.empty()) {
        platforma::Sterge(temp);
        throw raspuns::Eroare("nu pot pune proiectul nou in " + platforma::Ingust(dosar));
    }
    const std::string cale = platforma::Ingust(proiect);

    if (!intrebare::Intreaba("Pornesc un proiect nou din șablonul tău?",
                             "AI-ul cere să deschidă un proiect NOU făcut din șablonul " + raspuns::PeUnRand(sablon) + ":\n" +
                                 raspuns::PeUnRand(cale) + "\n\nSalvează-l apoi cu numele proiectului (File > Save As).\n" +
                                 actiuni::AvertismentInchidere(),
                             "Deschide")) {
        jurnal::Scrie("sablon_deschide: refuzat de om");
        platforma::Sterge(proiect);
        return Raspuns(false, "deschis", {{"motiv", kRefuzat}, {"fisier", sablon}}, 0);
    }
    const GSErrCode cod = actiuni::DeschideFisierul(cale, "pln");
    jurnal::Scrie("sablon_deschide: cod " + std::to_string(cod));
    // These three calls come before the code is examined, so they also run when Archicad reports
    // an error.
    legatura::ProiectSchimbat();
    marcaje::Uita();
    plan::Opreste();
    if (cod != NoError)
        throw raspuns::Eroare("Archicad n-a deschis sablonul (cod " + std::to_string(cod) +
                              "); poate omul a renuntat la salvarea proiectului vechi, sau sablonul e dintr-un Archicad mai nou");
    return Raspuns(true, "deschis",
                   {{"proiect", proiect::NumeleProiectului()},
                    {"fisier", sablon},
                    {"proiect_nou", platforma::Ingust(platforma::NumeDinCale(proiect))}},
                   0);
}

}  // namespace sablon_tpl
