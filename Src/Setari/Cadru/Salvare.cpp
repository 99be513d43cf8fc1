#include "Setari/Cadru/Salvare.hpp"

#include "Platforma.hpp"
#include "Raspuns/Raspuns.hpp"

namespace setari {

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

GSErrCode SalveazaCa(const std::string& cale, Int32 tip) {
    IO::Location fisier(raspuns::Uni(cale));
    API_FileSavePars p{};
    p.fileTypeID = tip;
    p.file = &fisier;
    return ACAPI_ProjectOperation_Save(&p, nullptr);
}

}  // namespace setari
