// Layout settings of masters and layouts, and the link records of drawings.
#include "Layout.hpp"

#include <cstdio>
#include <cstring>

#include "Control.hpp"
#include "LayoutIntern.hpp"
#include "Model.hpp"
#include "NavigatorIntern.hpp"

using namespace gazda;

namespace {

// Both kinds keep a SetariPlansa; the id lookup and ScrieSetariPlansa share this test, so a kind
// left out here could be neither queried nor saved.
bool AreSetari(API_DatabaseTypeID tip) { return tip == APIWind_LayoutID || tip == APIWind_MasterLayoutID; }

// A null id gives null rather than the current database, and the callers turn that into
// APIERR_BADDATABASE. The result points into the project, which keeps ownership.
Baza* PlansaCuId(const API_DatabaseUnId* id) {
    if (id == nullptr) return nullptr;
    // The kind is tested along with the id, so the id of a floor plan or worksheet is not taken
    // for a layout.
    for (auto& b : P().baze)
        if (AreSetari(b->tip) && b->id == id->elemSetId) return b.get();
    return nullptr;
}

// Scans the elements of all databases, since a drawing's guid does not tell which one holds it.
// The guid of an element of another type gives null, as an unknown guid does.
const Element* Desen(const API_Guid& g) {
    for (const auto& b : P().baze)
        for (const auto& e : b->elemente)
            if (e->Guid() == g && e->Tip() == API_DrawingID) return e.get();
    return nullptr;
}

// A missing key and a value that is not a number both keep `implicit`: with 0.42 passed in,
// {"latime": "0.5"} still gives 0.42. Whole numbers are accepted and converted.
double RealDin(const rapidjson::Value& o, const char* k, double implicit) {
    return o.HasMember(k) && o[k].IsNumber() ? o[k].GetDouble() : implicit;
}

// The length is passed along so that a zero byte inside the text does not end it early.
void Sir(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, const std::string& s) {
    w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
}

}  // namespace

// The record is reset before it is filled, so nothing the caller left in it survives. On success
// it carries a newly allocated customData array that nothing here keeps; it becomes the caller's
// to delete.
GSErrCode ACAPI_Navigator_GetLayoutSets(API_LayoutInfo* info, const API_DatabaseUnId* databaseUnId) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_GetLayoutSets"); err != NoError) return err;
    const Baza* b = PlansaCuId(databaseUnId);
    if (b == nullptr) return APIERR_BADDATABASE;
    const SetariPlansa& s = b->plansa;
    *info = API_LayoutInfo{};
    info->sizeX = s.latime;
    info->sizeY = s.inaltime;
    info->leftMargin = s.stanga;
    info->topMargin = s.sus;
    info->rightMargin = s.dreapta;
    info->bottomMargin = s.jos;
    // Settings without a name of their own show the database's name. Passing this record on to
    // ACAPI_Navigator_ChangeLayoutSets stores that name as the layout's own.
    GS::ucsncpy(info->layoutName, (s.nume.IsEmpty() ? b->nume : s.nume).ToUStr(), 255);
    info->customLayoutNumbering = s.numarPropriu;
    std::snprintf(info->customLayoutNumber, sizeof info->customLayoutNumber, "%s", s.numar.c_str());
    // Allocated even when there are no pairs: success with no data is an empty array, not a null
    // pointer.
    info->customData = new GS::Array<GS::Pair<GS::UniString, GS::UniString>>();
    for (const auto& [cheie, valoare] : s.date) info->customData->Push({cheie, valoare});
    return NoError;
}

// Writes the whole record over the settings, so a caller who wants to alter one margin reads the
// current record first. The one field that can be left out is customData. The database's own name
// is not touched.
GSErrCode ACAPI_Navigator_ChangeLayoutSets(const API_LayoutInfo* info, const API_DatabaseUnId* databaseUnId) {
    if (info == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Navigator_ChangeLayoutSets"); err != NoError) return err;
    Baza* b = PlansaCuId(databaseUnId);
    if (b == nullptr) return APIERR_BADDATABASE;
    SetariPlansa& s = b->plansa;
    s.latime = info->sizeX;
    s.inaltime = info->sizeY;
    s.stanga = info->leftMargin;
    s.sus = info->topMargin;
    s.dreapta = info->rightMargin;
    s.jos = info->bottomMargin;
    s.nume = GS::UniString(info->layoutName);
    s.numarPropriu = info->customLayoutNumbering;
    // The length is bounded by the array, so a number that fills it without a closing zero is read
    // no further than its end.
    s.numar.assign(info->customLayoutNumber, strnlen(info->customLayoutNumber, sizeof info->customLayoutNumber));
    // A null array keeps the stored pairs, while an empty one clears them. Given pairs replace the
    // old set as a whole and are not merged key by key.
    if (info->customData != nullptr) {
        s.date.clear();
        for (const auto& pereche : *info->customData) s.date.emplace_back(pereche.first, pereche.second);
    }
    P().schimbat = true;
    return NoError;
}

// The link record's own numbering of the linked view's kind, from its navigator item type.
static Int32 TipLegatura(API_NavigatorItemTypeID t) {
    switch (t) {
        case API_StoryNavItem:
            return 1;
        case API_SectionNavItem:
            return 2;
        case API_DetailDrawingNavItem:
            return 3;
        case API_PerspectiveNavItem:
            return 4;
        case API_AxonometryNavItem:
            return 5;
        case API_ElevationNavItem:
            return 11;
        case API_InteriorElevationNavItem:
            return 12;
        case API_WorksheetDrawingNavItem:
            return 13;
        case API_DocumentFrom3DNavItem:
            return 14;
        // Other item types still give a usable link, with 0 as its view type.
        default:
            return 0;
    }
}

// A test's link wins; otherwise a drawing of a view of this project links to that view, marked
// deleted once the view is gone.
GSErrCode ACAPI_Drawing_GetDrawingLink(const API_Guid& drawingGuid, API_DrawingLinkInfo* linkInfo) {
    if (linkInfo == nullptr) return APIERR_BADPARAMETERS;
    // The drawing's guid goes along so that a rule scripted for this one drawing can answer the
    // call.
    if (GSErrCode err = Intrare("ACAPI_Drawing_GetDrawingLink", &drawingGuid); err != NoError) return err;
    // Checked before the scripted links: a link set for a guid that is no drawing of the project
    // still answers APIERR_BADID.
    const Element* d = Desen(drawingGuid);
    if (d == nullptr) return APIERR_BADID;
    if (auto it = P().legaturiDesene.find(drawingGuid); it != P().legaturiDesene.end()) {
        *linkInfo = it->second;
        return NoError;
    }
    *linkInfo = API_DrawingLinkInfo{};
    const API_Guid& vedere = d->rec.drawing.drawingGuid;
    // A drawing without a source view is no error: the caller gets the empty record and NoError.
    if (vedere == APINULLGuid) return NoError;
    linkInfo->linkType = API_DrawingLink_InternalViewpoint;
    linkInfo->linkedViewGuid = vedere;
    const NodNavigator* n = GasesteNod(vedere);
    // For a view that is gone, only the link type, its guid and this flag are set; name, number
    // and view type keep their reset values.
    linkInfo->linkedViewDeleted = n == nullptr;
    if (n != nullptr) {
        linkInfo->name = GS::UniString(n->item.uName);
        linkInfo->number = GS::UniString(n->item.uiId);
        linkInfo->viewType = TipLegatura(n->item.itemType);
    }
    return NoError;
}

namespace gazda {

// Lays the file's members over what `s` already holds: an absent or wrongly typed one leaves its
// setting alone. The "date" pairs are appended, so reading twice into the same settings would
// double them.
void CitesteSetariPlansa(const rapidjson::Value& b, SetariPlansa& s) {
    if (b.HasMember("hartie") && b["hartie"].IsObject()) {
        const auto& h = b["hartie"];
        s.latime = RealDin(h, "latime", s.latime);
        s.inaltime = RealDin(h, "inaltime", s.inaltime);
        s.stanga = RealDin(h, "stanga", s.stanga);
        s.sus = RealDin(h, "sus", s.sus);
        s.dreapta = RealDin(h, "dreapta", s.dreapta);
        s.jos = RealDin(h, "jos", s.jos);
    }
    if (b.HasMember("nume_plansa") && b["nume_plansa"].IsString()) s.nume = GS::UniString(b["nume_plansa"].GetString());
    // The member's presence is what turns own numbering on, so even an empty string sets the flag.
    if (b.HasMember("numar_propriu") && b["numar_propriu"].IsString()) {
        s.numarPropriu = true;
        // The temporary strings live until the end of this statement, long enough for the
        // assignment to copy the characters.
        s.numar = GS::UniString(b["numar_propriu"].GetString()).ToCStr(CC_Default).Get();
    }
    if (b.HasMember("date") && b["date"].IsObject())
        for (const auto& m : b["date"].GetObject())
            if (m.value.IsString()) s.date.emplace_back(GS::UniString(m.name.GetString()), GS::UniString(m.value.GetString()));
}

// Adds members to a JSON object the caller has already opened, and adds none for other database
// kinds. The keys must match those CitesteSetariPlansa looks for.
void ScrieSetariPlansa(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w, const Baza& b) {
    if (!AreSetari(b.tip)) return;
    const SetariPlansa& s = b.plansa;
    w.Key("hartie");
    w.StartObject();
    w.Key("latime"), w.Double(s.latime);
    w.Key("inaltime"), w.Double(s.inaltime);
    w.Key("stanga"), w.Double(s.stanga);
    w.Key("sus"), w.Double(s.sus);
    w.Key("dreapta"), w.Double(s.dreapta);
    w.Key("jos"), w.Double(s.jos);
    w.EndObject();
    // An empty name is left out, so after loading the layout still falls back on its database's
    // name.
    if (!s.nume.IsEmpty()) w.Key("nume_plansa"), Sir(w, s.nume.ToUtf8());
    // There is no separate flag in the file: the member is written only while own numbering is on,
    // and reading it back turns the flag on. The stored number is in CC_Default and is converted
    // to UTF-8 for the JSON.
    if (s.numarPropriu) w.Key("numar_propriu"), Sir(w, GS::UniString(s.numar.c_str(), CC_Default).ToUtf8());
    if (!s.date.empty()) {
        w.Key("date");
        w.StartObject();
        for (const auto& [cheie, valoare] : s.date) {
            w.Key(cheie.ToUtf8().c_str());
            Sir(w, valoare.ToUtf8());
        }
        w.EndObject();
    }
}

}  // namespace gazda

namespace gazda::control {

// Replaces an earlier link for the same drawing. The guid is not checked here;
// ACAPI_Drawing_GetDrawingLink does that when asked.
void LegaturaDesen(const API_Guid& desen, const API_DrawingLinkInfo& legatura) { P().legaturiDesene[desen] = legatura; }

}  // namespace gazda::control
