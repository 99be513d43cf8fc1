// The commands "foi" (the worksheets and details) and "foaie" (one of them as a PDF in the
// temporary folder, for the connection to upload).
#include "Acord.hpp"
#include "Jurnal.hpp"
#include "Planse/Planse.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace planse {

namespace {

// What differs between worksheets and details, so that listing and export share one path.
// `fereastra` serves both to read a sheet's details and to open its window.
struct Fel {
    GSErrCode (*lista)(GS::Array<API_DatabaseUnId>*);
    API_DatabaseTypeID fereastra;
    const char* tip;
    const char* titlu;  // when the sheet has neither reference nor name
};

const Fel kFoaieDeLucru{ACAPI_Database_GetWorksheetDatabases, APIWind_WorksheetID, "foaie_lucru", "Foaie de lucru"};
const Fel kDetaliu{ACAPI_Database_GetDetailDatabases, APIWind_DetailID, "detaliu", "Detaliu"};

void Listeaza(raspuns::Scriitor& w, const Fel& fel) {
    GS::Array<API_DatabaseUnId> ids;
    // A kind that cannot be listed adds nothing, and the array stays well formed with the other
    // kind's entries.
    if (fel.lista(&ids) != NoError) return;
    for (const API_DatabaseUnId& id : ids) {
        API_WindowInfo info{};
        info.typeID = fel.fereastra;
        info.databaseUnId = id;
        // Tested before the object is opened, so an unreadable sheet leaves no half-written entry.
        if (ACAPI_Window_GetDatabaseInfo(&info) != NoError) continue;
        w.StartObject();
        raspuns::Cheie(w, "id", raspuns::GuidText(id.elemSetId));
        raspuns::Cheie(w, "tip", fel.tip);
        raspuns::Cheie(w, "ref", raspuns::Utf8PanaLaZero(GS::UniString(info.ref)));
        raspuns::Cheie(w, "nume", raspuns::Utf8PanaLaZero(GS::UniString(info.name)));
        w.EndObject();
    }
}

}  // namespace

std::string ListaFoi() {
    return raspuns::Obiect([](raspuns::Scriitor& w) {
        w.Key("foi");
        w.StartArray();
        Listeaza(w, kFoaieDeLucru);
        Listeaza(w, kDetaliu);
        w.EndArray();
    });
}

std::string ExportaFoaie(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    // The parse error is tested first, because a member may be looked up only in a document that
    // parsed.
    const rapidjson::Value* idv = d.HasParseError() ? nullptr : raspuns::Membru(d, "id");
    if (idv == nullptr || !idv->IsString()) throw raspuns::Eroare("da `id` (din lista foilor de lucru)");
    const std::string id = raspuns::TextIntreg(d, "id");
    // Any `tip` other than "detaliu" is taken as a worksheet.
    const Fel& fel = raspuns::TextIntreg(d, "tip") == "detaliu" ? kDetaliu : kFoaieDeLucru;

    API_WindowInfo foaia{};
    foaia.typeID = fel.fereastra;
    foaia.databaseUnId.elemSetId = raspuns::GuidDinText(id);
    // The query fills a copy, so `foaia` keeps just the type and id for the window switch. A sheet
    // the host does not find is refused here, before any window changes.
    API_WindowInfo info = foaia;
    if (ACAPI_Window_GetDatabaseInfo(&info) != NoError)
        throw raspuns::Eroare("foaia nu exista in proiect (cere din nou lista foilor)");
    const GS::UniString ref(info.ref), nume(info.name);

    const Fereastra inainte;
    GSErrCode cod = ACAPI_Window_ChangeWindow(&foaia);
    // Fits the whole sheet in the window before the save; a failed zoom does not stop the export.
    if (cod == NoError) ACAPI_View_Zoom(nullptr, nullptr, nullptr);

    Plansa p;
    // Reference "D1" and name "Soclu" give "D1 Soclu"; without a reference the name stands alone,
    // and with neither the kind's own title is used.
    p.titlu = ref.IsEmpty() ? nume : GS::UniString(ref).Append(GS::UniString(" ")).Append(nume);
    if (p.titlu.IsEmpty()) p.titlu = GS::UniString(fel.titlu);
    const std::wstring numeFisier = NumeFisier(p);
    const std::wstring cale = platforma::Uneste(DosarTemporar(), numeFisier);
    if (cod == NoError) {
        // Clears the file of an earlier export, so that the existence check below cannot be met by
        // an old PDF.
        platforma::Sterge(cale);
        API_SavePars_Pdf pars{10, 10, 10, 10, 2500, 1700};
        cod = Salveaza(cale, APIFType_PdfFile, &pars);
    }
    // Comes before the check that throws, so the user's window returns after a failed save too.
    inainte.PuneInapoi();
    if (cod != NoError || !platforma::Exista(cale))
        throw raspuns::Eroare("foaia nu s-a putut salva ca PDF (cod " + std::to_string(cod) + ")");
    const std::string titlu = raspuns::Utf8PanaLaZero(p.titlu);
    jurnal::Scrie("planse: foaia " + titlu + " exportata");
    acord::Anunta("am luat " + titlu + " ca PDF în dosarul Velto-ai, la cerere");
    // The answer carries the id as it was sent, so the caller can match the file to its request.
    return RaspunsExport([&](raspuns::Scriitor& w) { ScrieFisier(w, id, numeFisier, cale); }, {});
}

}  // namespace planse
