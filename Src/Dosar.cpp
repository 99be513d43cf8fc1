/*
 * Keeps a folder code in a custom Project Info row and reads it back. Rindul is the shared search:
 * Citeste uses it to get a checked code, and ScrieRindul to find the row, creating it when it is
 * missing. Scrie checks the code, runs ScrieRindul inside one undoable command and turns any
 * failure into a reason for the caller.
 */
#include "Dosar.hpp"

#include <cctype>

#include "Jurnal.hpp"
#include "Raspuns/Raspuns.hpp"

namespace dosar {

const GS::Guid GuidRind("{3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64}");

namespace {
constexpr const char* kNumeRind = "Dosar Velto-ai";

std::string Mici(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool FormaBuna(const std::string& cod) {
    // Three to twelve characters in all: "D-7" is the shortest form and "D-1234567890" the
    // longest.
    if (cod.size() < 3 || cod.size() > 12 || cod[0] != 'D' || cod[1] != '-') return false;
    for (std::size_t i = 2; i < cod.size(); ++i)
        if (cod[i] < '0' || cod[i] > '9') return false;
    return true;
}

bool Rindul(GS::UniString* cheie, GS::UniString* valoare) {
    GS::Array<GS::ArrayFB<GS::UniString, 3>> texte;
    if (ACAPI_AutoText_GetAutoTexts(&texte, APIAutoText_Custom) != NoError) return false;
    std::string guid;
    // Braces and letter case are dropped, so the row's key matches however it writes the
    // identifier.
    for (char c : Mici(raspuns::Utf8(GuidRind.ToUniString())))
        if (c != '{' && c != '}') guid.push_back(c);
    const GS::ArrayFB<GS::UniString, 3>* gasit = nullptr;
    for (const auto& t : texte) {
        if (t.size() < 3) continue;
        // Either the identifier within the key or the exact name is enough, and the first such row
        // wins.
        if (Mici(raspuns::Utf8(t[1])).find(guid) != std::string::npos || raspuns::Utf8(t[0]) == kNumeRind) {
            gasit = &t;
            break;
        }
    }
    if (gasit == nullptr) return false;
    if (cheie != nullptr) *cheie = (*gasit)[1];
    if (valoare != nullptr) *valoare = (*gasit)[2];
    return true;
}

std::string Citeste() {
    GS::UniString valoare;
    if (!Rindul(nullptr, &valoare)) return {};
    std::string cod = raspuns::Utf8(valoare);
    // Only the part before the first space or tab counts: "D-42 Casa" gives "D-42". Without a
    // blank the whole value is checked.
    cod = cod.substr(0, cod.find_first_of(" \t"));
    return FormaBuna(cod) ? cod : std::string();
}

namespace {

// The step inside the undoable command: finds or creates the row, then sets its value.
GSErrCode ScrieRindul(const std::string& cod, std::string& motiv) {
    GS::UniString cheie;
    GS::UniString vechi;
    if (!Rindul(&cheie, &vechi)) {
        GSErrCode cod_ = ACAPI_AutoText_CreateAnAutoText(GuidRind.ToAPIGuid(), GS::UniString(kNumeRind));
        if (cod_ != NoError) {
            motiv = "nu am putut crea rindul in Project Info (cod " + std::to_string(cod_) + ")";
            return cod_;
        }
        // The new row is searched for again because setting the value needs its key, which the
        // create call does not hand back here.
        if (!Rindul(&cheie, &vechi)) {
            motiv = "rindul din Project Info nu se gaseste dupa creare";
            return APIERR_GENERAL;
        }
    }
    jurnal::Scrie("dosar: rindul din Project Info are cheia '" + raspuns::Utf8(cheie) + "', valoarea veche '" +
                  raspuns::Utf8(vechi) + "'");
    GSErrCode rez = ACAPI_AutoText_SetAnAutoText(cheie, GS::UniString(cod));
    if (rez != NoError)
        motiv = "Project Info nu s-a putut modifica (cod " + std::to_string(rez) +
                "); intr-un proiect Teamwork, rezerva intii Project Info";
    return rez;
}

}  // namespace

std::string Scrie(const std::string& cod) {
    // An empty code skips the form check, since it means unlinking.
    if (!cod.empty() && !FormaBuna(cod)) return "codul dosarului nu e valid";
    std::string motiv;
    GSErrCode rez = ACAPI_CallUndoableCommand(GS::UniString("Leaga dosarul Velto-ai"), [&] { return ScrieRindul(cod, motiv); });
    // Covers a failure of the command itself, when ScrieRindul left no reason.
    if (rez != NoError && motiv.empty()) motiv = "Project Info nu s-a putut modifica (cod " + std::to_string(rez) + ")";
    // Read back before the result is examined, so the journal shows the stored value after a
    // failure as well.
    jurnal::Scrie("dosar: recitit dupa scriere: '" + Citeste() + "' | guid rind " + raspuns::Utf8(GuidRind.ToUniString()));
    if (rez != NoError) {
        jurnal::Scrie("dosar nelegat: " + motiv);
        return motiv;
    }
    jurnal::Scrie("dosar legat in Project Info: " + (cod.empty() ? std::string("(nimic)") : cod));
    return {};
}

}  // namespace dosar
