/*
 * Exports the open project as an IFC file by two routes that share the translator choice (Alege)
 * and the save call (Salveaza). In the settings route Pregateste checks the request and words the
 * proposal, then Aplica runs the same checks again, since the target and the translators are
 * worked out afresh. The Op carries what was seen at the target from the first to the second. The
 * command route, PentruDosar, asks nothing: it falls back to defaults, writes into a temporary
 * folder and returns JSON with the file's path, or throws. Refusals in the settings route are
 * returned as text, and an empty string means success.
 */
#include "Setari/ExportIfc.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Acord.hpp"
#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/NumeFisier.hpp"
#include "Setari/Cadru/Salvare.hpp"

namespace setari::export_ifc {

using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Potriveste;

namespace {

// Preference orders when the request names no translator: the domain's, for a collaborator,
// and the command's, for the service's model viewer.
const char* const kOrdine[] = {"Design Transfer", "General", "Coordination", "Reference"};
// Ends with Design Transfer, which the other order puts first; the remaining three keep their
// relative order.
const char* const kOrdineBim[] = {"General", "Coordination", "Reference", "Design Transfer"};

// Inclusive: a file of exactly this size still passes, because PentruDosar refuses only what is
// larger.
constexpr std::uint64_t kCelMult = 52428800;  // 50 MiB, what the service's folder takes
constexpr std::size_t kNumeComanda = 100;

const char* const kFaraTraducatori = "proiectul n-are niciun traducător IFC (File > Interoperability > IFC > IFC Translators)";
const char* const kNumeRau = "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)";

// Takes an unsigned char on purpose: the bytes of a UTF-8 letter such as "ț" are 0x80 or more, and
// as signed chars they would be negative and count as control characters.
bool Interzis(unsigned char c) {
    return c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// The project's translators, read anew by every step.
struct Traducatori {
    // Must stay declared before `cod`: members are initialised in declaration order, and the
    // initialiser of `cod` fills this array.
    GS::Array<API_IFCTranslatorIdentifier> lista;
    GSErrCode cod = ACAPI_IFC_GetIFCExportTranslatorsList(lista);
};

// `fsp` holds only a pointer to `loc`, so `loc` has to live until the save returns. The format
// follows `comprimat` alone, not the ending of `cale`, so callers must keep the two in step.
GSErrCode Salveaza(const std::string& cale, const API_IFCTranslatorIdentifier& traducator, bool comprimat) {
    IO::Location loc(raspuns::Uni(cale));
    API_FileSavePars fsp{};
    fsp.fileTypeID = APIFType_IfcFile;
    fsp.file = &loc;
    API_SavePars_Ifc ifc{};
    ifc.subType = comprimat ? 1 : 0;
    ifc.translatorIdentifier = traducator;
    ifc.elementsToIfcExport = 1;
    ifc.elementsSet = nullptr;
    ifc.includeBoundingBoxGeometry = false;
    return ACAPI_ProjectOperation_Save(&fsp, &ifc);
}

// `i` must be an index that Alege gave for this same list, already checked not to be -1; there is
// no bounds test here.
std::string NumeTraducator(const Traducatori& t, int i) { return raspuns::Utf8(t.lista[static_cast<std::size_t>(i)].name); }

}  // namespace

// A requested name that matches nothing gives -1 with no fallback, so the caller can refuse it and
// list the real names. Only an empty request goes through the preference order.
int Alege(const GS::Array<API_IFCTranslatorIdentifier>& lista, const std::string& cerut, bool bim) {
    auto prima = [&](const std::string& nume) {
        // The added stars turn the name into a "contains" test, and wildcards inside the name keep
        // working.
        const GS::UniString tipar = raspuns::Uni("*" + nume + "*");
        for (std::size_t i = 0; i < lista.size(); ++i)
            if (Potriveste(tipar, lista[i].name)) return static_cast<int>(i);
        return -1;
    };
    if (!cerut.empty()) return prima(cerut);
    // The order of preference wins over the order of the list. With the list "My Reference",
    // "General export" and `bim` false, "Design Transfer" finds nothing, then "General" gives
    // index 1, although index 0 would match a later preference.
    for (const char* nume : bim ? kOrdineBim : kOrdine)
        if (int i = prima(nume); i >= 0) return i;
    // No preferred name matched: the first translator is still better than none.
    return lista.empty() ? -1 : 0;
}

std::string Numele(const GS::Array<API_IFCTranslatorIdentifier>& lista) {
    std::string r;
    for (const auto& t : lista) r += (r.empty() ? "" : ", ") + Ghilimele(raspuns::Utf8(t.name));
    return r;
}

// One ending is removed per call: "Casa.v2.PLN" becomes "Casa.v2", and "Casa.v2" stays whole
// because "v2" is not in the list. A name made only of an ending, such as ".ifc", becomes empty.
std::string FaraExtensie(const std::string& nume) {
    const auto punct = nume.rfind('.');
    if (punct == std::string::npos) return nume;
    std::string ext = nume.substr(punct + 1);
    // std::tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cunoscuta : {"ifc", "ifczip", "pln", "pla", "tpl"})
        if (ext == cunoscuta) return nume.substr(0, punct);
    return nume;
}

// Walks the path one component at a time and rebuilds it: "/Lucru//Ifc/" gives "Lucru", an empty
// part that is skipped, then "Ifc", so the result is "/Lucru/Ifc".
std::string FolderCurat(const std::string& unde) {
    if (unde.empty() || unde[0] != '/') return {};
    std::string r;
    std::size_t i = 0;
    while (i < unde.size()) {
        std::size_t j = unde.find('/', i);
        if (j == std::string::npos) j = unde.size();
        const std::string parte = unde.substr(i, j - i);
        if (parte == "." || parte == "..") return {};
        if (!parte.empty()) r += "/" + parte;
        i = j + 1;
    }
    // Nothing but slashes means the root folder, which must not be confused with the empty string
    // that marks a refusal.
    return r.empty() ? "/" : r;
}

std::string FolderVelto() { return DosarVelto("Pentru colaboratori"); }

// Returns the refusal, or an empty string once the outputs are filled. Both Pregateste and Aplica
// call it, so a folder or file that changed between the two is judged again.
std::string Tinta(const rapidjson::Value& operatie, std::string* cale, bool* comprimat) {
    const std::string format = raspuns::TextIntreg(operatie, "format");
    // A missing format is accepted and means plain ifc.
    if (format != "" && format != "ifc" && format != "ifczip") return "`format` e ifc sau ifczip (același IFC, comprimat)";
    *comprimat = format == "ifczip";
    // Whole texts: a name or a folder cut at a zero byte would name another file.
    std::string nume = raspuns::TextIntreg(operatie, "nume");
    if (nume.empty()) {
        // Without a saved project there is no name to borrow, so the request has to bring one.
        if (proiect::CaleaProiectului().empty()) return "proiectul n-are încă nume: dai `nume` (numele fișierului IFC)";
        nume = FaraExtensie(proiect::NumeleProiectului());
    }
    // Drops an ending typed by the user, so that "Casa.ifc" does not become "Casa.ifc.ifc" when
    // the ending is added below.
    nume = FaraExtensie(nume);
    if (!NumeFisierRefuzat(nume).empty()) return kNumeRau;
    const std::string unde = raspuns::TextIntreg(operatie, "unde");
    if (std::any_of(unde.begin(), unde.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return "`unde` nu poate avea caractere de control";
    // Only a folder named in the request goes through FolderCurat; the default one is taken as
    // FolderVelto gives it.
    const std::string folder = unde.empty() ? FolderVelto() : FolderCurat(unde);
    if (!unde.empty() && folder.empty())
        return "`unde` e calea întreagă a unui folder (începe cu /, fără . sau ..): " + Ghilimele(unde) + " nu e";
    if (folder.empty() || !platforma::EsteDosar(platforma::Lat(folder)))
        return "folderul " + Ghilimele(folder.empty() ? unde : folder) + " nu există";
    *cale = platforma::Uneste(folder, nume + (*comprimat ? ".ifczip" : ".ifc"));
    // Stays false when the request has no such field, so overwriting has to be asked for.
    bool suprascrie = false;
    Bool(operatie, "suprascrie", &suprascrie);
    return PoateScrie(*cale, suprascrie);
}

void Citeste(raspuns::Scriitor& w) {
    Traducatori t;
    w.StartObject();
    Cheie(w, "proiect", proiect::NumeleProiectului());
    Cheie(w, "folder_implicit", FolderVelto());
    w.Key("traducatori");
    w.StartArray();
    for (const auto& x : t.lista) raspuns::Sir(w, raspuns::Utf8(x.name));
    w.EndArray();
    // The code is written only on failure, which lets the reader tell an empty list from one that
    // could not be read.
    if (t.cod != NoError) Cheie(w, "eroare_traducatori", static_cast<int>(t.cod));
    // Same call as Pregateste makes for a request without a translator, so the default shown is
    // the one an export would use.
    const int ales = Alege(t.lista, "", false);
    Cheie(w, "traducator_implicit", ales < 0 ? std::string() : NumeTraducator(t, ales));
    Cheie(w, "nota",
          "IFC-ul se deschide în orice Archicad (File > Open), și în cele mai vechi. Trec elementele de construcție, zonele, "
          "etajele, straturile, proprietățile; vederile, planșele, cotele, textele și desenul 2D nu trec.");
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    op->inAfaraPasului = true;
    if (op->actiune != "exporta") return "la export_ifc, `actiune` e exporta";
    std::string cale;
    bool comprimat = false;
    if (std::string r = Tinta(operatie, &cale, &comprimat); !r.empty()) return r;
    // Fills op->tintaVazuta, which Aplica later passes to SchimbataDupaIntrebare; the returned
    // text is appended to the proposal.
    const std::string inlocuire = NoteazaInlocuirea(cale, &op->tintaVazuta);
    Traducatori t;
    const std::string cerut = raspuns::TextIntreg(operatie, "traducator");
    const int ales = Alege(t.lista, cerut, false);
    if (ales < 0)
        return t.lista.empty() ? kFaraTraducatori : "nu găsesc traducătorul " + Ghilimele(cerut) + "; are: " + Numele(t.lista);
    op->propunere = "Proiectul se exportă ca IFC în " + Ghilimele(cale) + ", cu traducătorul " +
                    Ghilimele(NumeTraducator(t, ales)) + inlocuire + ". Proiectul deschis nu se schimbă.";
    return {};
}

// With "suprascrie" over an existing file the IFC is written under a temporary name beside it and
// takes the old one's place only after a good save, so a failed export never leaves the old file
// looking like the new one.
std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::string cale;
    bool comprimat = false;
    if (std::string r = Tinta(operatie, &cale, &comprimat); !r.empty()) return r;
    // Has to run before anything is written: a message here means the target is no longer what the
    // proposal described.
    if (std::string r = SchimbataDupaIntrebare(cale, op->tintaVazuta); !r.empty()) return r;
    Traducatori t;
    // The index found by Pregateste is not kept, because it is valid only for the list it was
    // chosen from and this list is a new one.
    const int ales = Alege(t.lista, raspuns::TextIntreg(operatie, "traducator"), false);
    if (ales < 0) return "nu găsesc traducătorul IFC; are: " + Numele(t.lista);
    const std::wstring tinta = platforma::Lat(cale);
    const bool inlocuieste = platforma::Exista(tinta);
    const std::string scris = inlocuieste ? platforma::Uneste(platforma::Ingust(platforma::Parinte(tinta)),
                                                              ".velto-" + platforma::IdNou() + (comprimat ? ".ifczip" : ".ifc"))
                                          : cale;
    const std::string traducator = NumeTraducator(t, ales);
    const GSErrCode cod = Salveaza(scris, t.lista[static_cast<std::size_t>(ales)], comprimat);
    jurnal::Scrie("export_ifc: " + cale + " (" + traducator + "), cod " + std::to_string(cod));
    // From here the checks look at the file actually written, which is the temporary one when an
    // old file is being replaced.
    const std::wstring fisier = platforma::Lat(scris);
    if (cod != NoError) {
        platforma::Sterge(fisier);  // what the failed export left, never the old file
        return "Archicad n-a exportat IFC-ul (cod " + std::to_string(cod) + ")";
    }
    // A success code alone is not trusted; the file has to be on disk before the old one is
    // touched.
    if (!platforma::Exista(fisier)) return "Archicad a spus că a exportat, dar fișierul " + Ghilimele(cale) + " nu există";
    // When nothing existed at the target the file already has its final name and no move is
    // needed.
    if (inlocuieste && !platforma::Muta(fisier, tinta, true)) {
        platforma::Sterge(fisier);
        return "IFC-ul nou nu a putut lua locul lui " + Ghilimele(cale) + "; fișierul vechi a rămas cum era";
    }
    op->nota = "IFC-ul e " + Ghilimele(cale) + " (traducătorul " + Ghilimele(traducator) +
               "); colaboratorul îl deschide cu File > Open. Planșele, cotele și textele nu sunt în el";
    return {};
}

std::string PentruDosar(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    // Unreadable or non-object parameters count as an empty request, so the export goes on with
    // the default translator and name.
    if (d.HasParseError() || !d.IsObject()) d.SetObject();
    Traducatori t;
    const std::string cerut = raspuns::TextIntreg(d, "traducator");
    const int ales = Alege(t.lista, cerut, true);
    if (ales < 0)
        throw raspuns::Eroare(t.lista.empty() ? kFaraTraducatori
                                              : "nu găsesc traducătorul " + Ghilimele(cerut) + "; are: " + Numele(t.lista));
    std::string nume = FaraExtensie(raspuns::TextIntreg(d, "nume"));
    if (nume.empty()) nume = FaraExtensie(proiect::NumeleProiectului());
    if (nume.empty()) nume = "Model";
    // Forbidden characters are replaced here, not refused as in Tinta: "Bloc A/B" becomes "Bloc
    // A_B".
    for (char& c : nume)
        if (Interzis(static_cast<unsigned char>(c))) c = '_';
    // Cut before ".ifc" is added, so a long name cannot lose its ending.
    nume = platforma::Primii(nume, kNumeComanda);  // on a character boundary

    const std::wstring folder =
        platforma::Uneste(platforma::DosarCunoscut(platforma::Dosar::Temporar), std::wstring(L"VELTO-ifc"));
    platforma::CreeazaDosar(folder);
    const std::wstring cale = platforma::Uneste(folder, platforma::Lat(nume + ".ifc"));
    // The same name gives the same path at each run. Removing the earlier file first means the
    // size read below can only belong to this export.
    platforma::Sterge(cale);
    const std::string traducator = NumeTraducator(t, ales);
    const std::uint64_t inceput = platforma::Ms();
    const GSErrCode cod = Salveaza(platforma::Ingust(cale), t.lista[static_cast<std::size_t>(ales)], false);
    const std::uint64_t octeti = platforma::Marime(cale);
    const std::uint64_t ms = platforma::Ms() - inceput;
    jurnal::Scrie("export_ifc (dosar): " + platforma::Ingust(cale) + " (" + traducator + "), cod " + std::to_string(cod) + ", " +
                  std::to_string(octeti) + " octeti, " + std::to_string(ms) + " ms");
    // An empty or absent file counts as a failure even when the host reports success.
    if (cod != NoError || octeti == 0) {
        platforma::Sterge(cale);
        throw raspuns::Eroare("Archicad n-a exportat IFC-ul (cod " + std::to_string(cod) + ")");
    }
    // The size is known only after the export, so the limit is checked here and the oversized file
    // is removed. The message uses whole megabytes: 73400320 bytes are shown as 70.
    if (octeti > kCelMult) {
        platforma::Sterge(cale);
        throw raspuns::Eroare(
            "IFC-ul are " + std::to_string(octeti / 1048576) +
            " MB, peste cei 50 MB pe care îi primește dosarul. Exportul local (secțiunea export_ifc din setări) n-are limită");
    }
    acord::Anunta("am exportat modelul ca IFC în dosarul Velto-ai, la cerere");
    // The file is left on disk, since the answer hands its path on. `erori` is always empty here
    // because failures throw before this point, and `secunde` is rounded down: 12900 ms give 12.
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "traducator", traducator);
        w.Key("octeti");
        w.Uint64(octeti);
        w.Key("secunde");
        w.Uint64(ms / 1000);
        w.Key("fisiere");
        w.StartArray();
        w.StartObject();
        raspuns::Cheie(w, "id", "ifc");
        raspuns::Cheie(w, "nume", nume + ".ifc");
        raspuns::Cheie(w, "cale", platforma::Ingust(cale));
        w.EndObject();
        w.EndArray();
        w.Key("erori");
        w.StartArray();
        w.EndArray();
    });
}

}  // namespace setari::export_ifc
