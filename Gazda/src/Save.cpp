// Saving: the project or a view of it written into one file by the writer of its file type, and
// the special folders the add-on saves into.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Control.hpp"
#include "Model.hpp"
#include "Save.hpp"

using namespace gazda;

namespace {

std::map<Int32, salvare::Scriitor>& Scriitori() {
    static std::map<Int32, salvare::Scriitor> s;
    return s;
}

struct Comutatoare {
    bool faraFisier = false;                    // answer 0 and write nothing
    bool deschideSalvatul = false;              // the saved file becomes the open project's path
    std::optional<std::uintmax_t> discPlin;     // a full disk: the bytes a save gets written
    std::map<Int32, std::string> dosare;        // special folders set by tests
    std::map<Int32, GSErrCode> dosareRefuzate;  // special folders that answer an error
};

Comutatoare& C() {
    static Comutatoare c;
    return c;
}

std::string Acasa() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "/tmp";
}

std::string DosarImplicit(Int32 id) {
    if (id == API_UserDocumentsFolderID) return Acasa() + "/Documents";
    if (id == API_TemplatesFolderID) return Acasa() + "/.gazda/Templates";
    return {};
}

// The open project goes on under the saved file's name and path.
void DeschideSalvatul(const std::string& cale) {
    const std::size_t bara = cale.find_last_of('/');
    std::string nume = bara == std::string::npos ? cale : cale.substr(bara + 1);
    if (const std::size_t punct = nume.find_last_of('.'); punct != std::string::npos && punct > 0) nume.resize(punct);
    P().cale = GS::UniString(cale);
    P().nume = GS::UniString(nume);
    P().nesalvat = false;
}

}  // namespace

namespace gazda::salvare {
Inregistrare::Inregistrare(Int32 tipFisier, Scriitor scriitor) { Scriitori()[tipFisier] = scriitor; }
}  // namespace gazda::salvare

GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* pars, const void* typePars) {
    if (pars == nullptr || pars->file == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectOperation_Save"); err != NoError) return err;
    const auto it = Scriitori().find(pars->fileTypeID);
    if (it == Scriitori().end()) return APIERR_BADPARAMETERS;
    if (C().faraFisier) return NoError;
    const std::string cale = pars->file->Path().ToUtf8();
    if (GSErrCode err = it->second(*pars, typePars, cale); err != NoError) return err;
    if (C().discPlin) {
        std::error_code e;
        const std::uintmax_t marime = std::filesystem::file_size(cale, e);
        if (!e && marime > *C().discPlin) std::filesystem::resize_file(cale, *C().discPlin, e);
        return APIERR_GENERAL;
    }
    if (C().deschideSalvatul) DeschideSalvatul(cale);
    return NoError;
}

GSErrCode ACAPI_ProjectSettings_GetSpecFolder(const API_SpecFolderID* folderID, IO::Location* location) {
    if (folderID == nullptr || location == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_ProjectSettings_GetSpecFolder"); err != NoError) return err;
    if (auto r = C().dosareRefuzate.find(*folderID); r != C().dosareRefuzate.end()) return r->second;
    auto d = C().dosare.find(*folderID);
    const std::string cale = d != C().dosare.end() ? d->second : DosarImplicit(*folderID);
    if (cale.empty()) return APIERR_BADPARAMETERS;
    *location = IO::Location(GS::UniString(cale));
    return NoError;
}

namespace gazda::control {

void SalvareFaraFisier(bool faraFisier) { C().faraFisier = faraFisier; }
void SalvareDeschideFisierul(bool deschide) { C().deschideSalvatul = deschide; }
void SalvareDiscPlin(std::optional<std::uintmax_t> octeti) { C().discPlin = octeti; }
void DosarSpecial(API_SpecFolderID id, const std::string& cale) { C().dosare[id] = cale; }
void DosarSpecialRefuzat(API_SpecFolderID id, GSErrCode cod) {
    if (cod == NoError)
        C().dosareRefuzate.erase(id);
    else
        C().dosareRefuzate[id] = cod;
}
void SalvareImplicita() { C() = Comutatoare{}; }

}  // namespace gazda::control
