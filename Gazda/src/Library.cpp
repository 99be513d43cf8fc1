/*
 * Answers queries about library parts from the project's list and keeps the list of loaded
 * libraries. A part found by index or by search is returned as a copy of its record, with a newly
 * allocated location for the caller to delete. Setting the libraries checks whether their folders
 * exist, but the parts' missing flags are worked out in ACAPI_LibraryManagement_CheckLibraries, by
 * comparing names with the .gsm files on disk. ACAPI_LibraryPart_Get then reports that flag, as an
 * error code too when the test switch is on.
 */
#include "Library.hpp"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>

#include "Control.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {
// Kept outside the project, so ProiectGol does not reset it.
bool pieseLipsaCuEroare = false;  // a missing part answers APIERR_LIBPARTMISSING beside its flag
}  // namespace

// Matches the index stored in each record, not the position in the list, so gaps in the numbering
// are allowed.
GSErrCode ACAPI_LibraryPart_Get(API_LibPart* part) {
    if (part == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_Get"); err != NoError) return err;
    for (const auto& p : P().biblioteca) {
        if (p.rec.index != part->index) continue;
        *part = p.rec;
        GS::ucsncpy(part->docu_UName, p.nume.ToUStr(), 255);
        part->location = new IO::Location(p.cale);
        // The record and its location are already filled in at this point, so the caller has a
        // location to free even when the answer is APIERR_LIBPARTMISSING.
        return pieseLipsaCuEroare && p.rec.missingDef ? APIERR_LIBPARTMISSING : NoError;
    }
    return APIERR_BADINDEX;
}

// Counts the whole list, with missing parts and templates included.
GSErrCode ACAPI_LibraryPart_GetNum(Int32* count) {
    if (count == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_GetNum"); err != NoError) return err;
    *count = static_cast<Int32>(P().biblioteca.size());
    return NoError;
}

namespace {

// The main id of a unique id: up to and including its first "}".
std::string Principal(const char* id) {
    // "{A}-{B}" gives "{A}"; a text without "}" is returned whole.
    std::string s(id);
    std::size_t p = s.find('}');
    return p == std::string::npos ? s : s.substr(0, p + 1);
}

}  // namespace

// An id in the record decides alone and the name is then ignored; the name counts only when the id
// is empty. With both empty the answer is APIERR_NOTFOUND. The first match in list order wins, and
// its record overwrites the search keys in `part`.
GSErrCode ACAPI_LibraryPart_Search(API_LibPart* part, bool, bool onlyPlaceable) {
    if (part == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_Search"); err != NoError) return err;
    std::string id(part->ownUnID, strnlen(part->ownUnID, sizeof part->ownUnID));
    GS::UniString nume(part->docu_UName);
    const PiesaBiblioteca* gasita = nullptr;
    for (const auto& p : P().biblioteca) {
        if (onlyPlaceable && p.rec.isTemplate) continue;
        // Ids are compared by their main part, so "{A}-{B}" also finds a part stored as "{A}-{C}".
        // Names must be equal, case included.
        bool potrivita = !id.empty() ? Principal(p.rec.ownUnID) == Principal(id.c_str()) : !nume.IsEmpty() && p.nume == nume;
        if (potrivita) {
            gasita = &p;
            break;
        }
    }
    if (gasita == nullptr) return APIERR_NOTFOUND;
    *part = gasita->rec;
    GS::ucsncpy(part->docu_UName, gasita->nume.ToUStr(), 255);
    part->location = new IO::Location(gasita->cale);
    return NoError;
}

// Each output may be null if the caller does not want it. A part without parameters gives count 0
// and a null handle, which ACAPI_DisposeAddParHdl accepts.
GSErrCode ACAPI_LibraryPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars) {
    if (GSErrCode err = Intrare("ACAPI_LibraryPart_GetParams"); err != NoError) return err;
    for (const auto& p : P().biblioteca) {
        if (p.rec.index != libInd) continue;
        if (a != nullptr) *a = p.a;
        if (b != nullptr) *b = p.b;
        if (addParNum != nullptr) *addParNum = static_cast<Int32>(p.parametri.size());
        if (addPars != nullptr) {
            *addPars = nullptr;
            if (!p.parametri.empty()) {
                *addPars = BMAllocateTypedHandle<API_AddParType>(p.parametri.size());
                // The sizes and the count have already been written when this fails; only the
                // handle is null.
                if (*addPars == nullptr) return APIERR_OUTOFMEMORY;
                for (std::size_t i = 0; i < p.parametri.size(); ++i) (**addPars)[i] = ParametruApi(p.parametri[i]);
            }
        }
        return NoError;
    }
    return APIERR_BADINDEX;
}

GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars) {
    if (addPars == nullptr || *addPars == nullptr) return NoError;
    // The number of parameters is recovered from the handle's registered size: a handle allocated
    // for three records gives 3.
    Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(*addPars)) / static_cast<Int32>(sizeof(API_AddParType));
    // The array values go first, because their handles are stored inside the block freed next.
    // Parameters without an array hold null there, which BMKillHandle ignores.
    for (Int32 i = 0; i < n; ++i) BMKillHandle(&(**addPars)[i].value.array);
    BMKillTypedHandle(*addPars);
    return NoError;
}

// ---- loaded libraries ----

namespace {

std::string Mici(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The lower-cased stems of the .gsm files in the folder and below it.
void FisiereGsm(const std::filesystem::path& dosar, std::set<std::string>& nume) {
    // With an error code in place of exceptions, a folder that cannot be opened adds no names and
    // the walk simply ends.
    std::error_code ec;
    auto it =
        std::filesystem::recursive_directory_iterator(dosar, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Entries directly in the folder have depth 0. Those at depth 9 are still looked at but
        // not entered, which also bounds the walk.
        if (it.depth() > 8) it.disable_recursion_pending();
        if (Mici(it->path().extension().string()) == ".gsm" && !it->is_directory(ec))
            nume.insert(Mici(it->path().stem().string()));
    }
}

// A path that does not exist, cannot be read or leads to a file gives false, without throwing.
bool EsteDosar(const GS::UniString& cale) {
    std::error_code ec;
    return std::filesystem::is_directory(cale.ToUtf8(), ec);
}

}  // namespace

GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libs) {
    if (libs == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryManagement_GetLibraries"); err != NoError) return err;
    libs->Clear();
    for (const auto& b : P().biblioteci) libs->Push(b);
    return NoError;
}

// Replaces the local libraries only: the others stay, moved to the front, and non-local entries in
// `libs` are ignored. With server S and local A loaded, passing local B and server T leaves S, B.
GSErrCode ACAPI_LibraryManagement_SetLibraries(const GS::Array<API_LibraryInfo>* libs) {
    if (libs == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_LibraryManagement_SetLibraries"); err != NoError) return err;
    std::vector<API_LibraryInfo> noi;
    for (const auto& b : P().biblioteci)
        if (b.libraryType != API_LocalLibrary) noi.push_back(b);
    for (const auto& b : *libs) {
        if (b.libraryType != API_LocalLibrary) continue;
        API_LibraryInfo l = b;
        // The caller's own `available` is overwritten by what the disk says.
        l.available = EsteDosar(b.location.Path());
        noi.push_back(l);
    }
    P().biblioteci = std::move(noi);
    P().schimbat = true;
    return NoError;
}

// Refreshes the folders first, then the parts. All available libraries share one set of names, so
// a part counts as present whichever of them holds its file.
GSErrCode ACAPI_LibraryManagement_CheckLibraries() {
    if (GSErrCode err = Intrare("ACAPI_LibraryManagement_CheckLibraries"); err != NoError) return err;
    std::set<std::string> prezente;
    for (auto& b : P().biblioteci) {
        b.available = EsteDosar(b.location.Path());
        if (b.available) FisiereGsm(b.location.Path().ToUtf8(), prezente);
    }
    // Only the name decides: "Usa" is found through "USA.gsm". With no folder available every part
    // becomes missing.
    for (auto& p : P().biblioteca) p.rec.missingDef = prezente.count(Mici(p.nume.ToUtf8())) == 0;
    return NoError;
}

namespace gazda::control {

// Takes the list as given, availability included, without looking at the disk; the parts' missing
// flags stay as they were until the next check.
void SeteazaBiblioteci(const std::vector<BibliotecaIncarcata>& lista) {
    P().biblioteci.clear();
    for (const auto& b : lista) {
        API_LibraryInfo l;
        l.location = IO::Location(GS::UniString(b.cale));
        l.name = GS::UniString(b.nume);
        l.libraryType = static_cast<API_LibraryTypeID>(b.tip);
        l.available = b.disponibila;
        P().biblioteci.push_back(l);
    }
}

std::vector<BibliotecaIncarcata> Biblioteci() {
    std::vector<BibliotecaIncarcata> r;
    for (const auto& b : P().biblioteci)
        r.push_back(BibliotecaIncarcata{b.location.Path().ToUtf8(), b.name.ToUtf8(), b.libraryType, b.available});
    return r;
}

void PieseLipsaCuEroare(bool cuEroare) { pieseLipsaCuEroare = cuEroare; }

}  // namespace gazda::control
