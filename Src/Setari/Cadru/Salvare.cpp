#include "Setari/Cadru/Salvare.hpp"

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

// A hidden name beside the file, for it while the save runs.
std::wstring Deoparte(const std::wstring& tinta) {
    return platforma::Uneste(platforma::Parinte(tinta),
                             L"." + platforma::NumeDinCale(tinta) + L".velto-vechi-" + platforma::Lat(platforma::IdNou()));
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

Salvat SalveazaCa(const std::string& cale, Int32 tip) {
    const std::wstring tinta = platforma::Lat(cale);
    const std::wstring deoparte = platforma::Exista(tinta) ? Deoparte(tinta) : std::wstring();
    if (!deoparte.empty() && !platforma::Muta(tinta, deoparte, false))
        return {NoError, "nu pot muta deoparte fișierul existent " + raspuns::Ghilimele(cale) + "; nu s-a salvat nimic"};
    Salvat s{Salveaza(cale, tip), {}};
    if (s.cod == NoError && platforma::Exista(tinta)) {
        if (!deoparte.empty()) platforma::Sterge(deoparte);
        return s;
    }
    if (s.cod == NoError) s.eroare = "Archicad a spus că a salvat, dar fișierul " + raspuns::Ghilimele(cale) + " nu există";
    platforma::Sterge(tinta);
    if (!deoparte.empty() && !platforma::Muta(deoparte, tinta, false))
        jurnal::Scrie("salvare: fisierul vechi " + cale + " a ramas ca " + platforma::Ingust(deoparte));
    return s;
}

}  // namespace setari
