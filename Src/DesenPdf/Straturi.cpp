// Layers opened for a redraw's change, and the story's own elements moved onto a hidden layer.
#include "Atribute/Atribute.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Jurnal.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace desen_pdf {

namespace {

// The 31 kinds of the story's own elements that go onto the hidden layer, in this order.
const API_ElemTypeID kTipuriEtaj[] = {
    API_WallID,           API_ColumnID,         API_BeamID,  API_WindowID,   API_DoorID,      API_ObjectID,
    API_LampID,           API_SlabID,           API_RoofID,  API_MeshID,     API_DimensionID, API_RadialDimensionID,
    API_LevelDimensionID, API_AngleDimensionID, API_TextID,  API_LabelID,    API_ZoneID,      API_HatchID,
    API_LineID,           API_PolyLineID,       API_ArcID,   API_CircleID,   API_SplineID,    API_HotspotID,
    API_PictureID,        API_CurtainWallID,    API_ShellID, API_SkylightID, API_MorphID,     API_StairID,
    API_RailingID,
};

// Reads the layer's record into a; the name needs a buffer only during the call.
bool CitesteStratul(API_AttributeIndex strat, API_Attribute* a) {
    *a = API_Attribute{};
    a->header.typeID = API_LayerID;
    a->header.index = strat;
    GS::UniString nume;
    a->header.uniStringNamePtr = &nume;
    bool ok = ACAPI_Attribute_Get(a) == NoError;
    // nume dies when this function returns, and PuneSteaguri passes the same record on to
    // ACAPI_Attribute_Modify, so the pointer must not stay in it.
    a->header.uniStringNamePtr = nullptr;
    return ok;
}

// Moves one element onto the layer; the element's own record when the short form is refused.
GSErrCode MutaUnul(API_ElemTypeID tip, const API_Guid& g, API_AttributeIndex strat, const API_Element& masca, int* legate,
                   int* grupate) {
    // The short form fills in only type, guid and layer; the mask limits the change to the layer,
    // so the blank rest is not written.
    API_Element e{};
    e.header.type = ElemType(tip);
    e.header.guid = g;
    e.header.layer = strat;
    if (ACAPI_Element_Change(&e, &masca, nullptr, 0, true) == NoError) return NoError;
    e = API_Element{};
    e.header.guid = g;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return err;
    // These counts only feed the journal. They cover elements whose short form was refused, even
    // if the full record below then succeeds.
    if (e.header.hotlinkGuid != APINULLGuid) ++*legate;
    if (e.header.groupGuid != APINULLGuid) ++*grupate;
    e.header.layer = strat;
    return ACAPI_Element_Change(&e, &masca, nullptr, 0, true);
}

}  // namespace

// On failure returns false and leaves the output as it was. The flags are a signed 16-bit field,
// and going through UInt16 stops a set top bit from spreading: 0x8000 stays 32768.
bool Steaguri(API_AttributeIndex strat, unsigned* steaguri) {
    API_Attribute a;
    if (!CitesteStratul(strat, &a)) return false;
    *steaguri = static_cast<UInt16>(a.header.flags);
    return true;
}

void PuneSteaguri(API_AttributeIndex strat, unsigned steaguri) {
    API_Attribute a;
    // Nothing is written when the layer cannot be read or already has these flags, which spares
    // needless attribute changes.
    if (!CitesteStratul(strat, &a) || static_cast<UInt16>(a.header.flags) == steaguri) return;
    a.header.flags = static_cast<Int16>(steaguri);
    ACAPI_Attribute_Modify(&a, nullptr);
}

void StraturiDeschise::Deschide(API_AttributeIndex strat) {
    int nr = atribute::IndexCaNumar(strat);
    // Only the first call for a layer records its flags. A second one would record the already
    // opened state, and Restaureaza would then leave the layer open.
    if (straturi.count(nr) != 0) return;
    unsigned s = 0;
    if (!Steaguri(strat, &s)) s = 0;
    straturi[nr] = {strat, s};
    // Only a hidden or locked layer is written; its other flags are kept.
    if (s & (kAscuns | kBlocat)) PuneSteaguri(strat, s & ~(kAscuns | kBlocat));
}

void StraturiDeschise::Restaureaza() {
    for (const auto& [nr, s] : straturi) PuneSteaguri(s.first, s.second);
    // With the list empty, a second call does nothing and the object can be used again.
    straturi.clear();
}

// The command is a toggle, so the state is read first. If groups were active, era is false and one
// call suspends them; if they were already suspended, nothing is done here.
GrupuriSuspendate::GrupuriSuspendate() {
    ACAPI_View_IsSuspendGroupOn(&era);
    if (!era) ACAPI_Grouping_Tool(GS::Array<API_Guid>{}, APITool_SuspendGroups, nullptr);
}

GrupuriSuspendate::~GrupuriSuspendate() {
    // Compares the present state with the one found at the start and toggles only when they
    // differ, so a suspension that was already on stays on.
    bool acum = era;
    ACAPI_View_IsSuspendGroupOn(&acum);
    if (acum != era) ACAPI_Grouping_Tool(GS::Array<API_Guid>{}, APITool_SuspendGroups, nullptr);
}

// Returns "" with the index of the found or newly made layer, or a reason with the index
// untouched. The optional exista tells the two successes apart.
std::string StratulNumit(const std::string& nume, API_AttributeIndex* index, bool* exista) {
    for (const auto& a : atribute::Atributele(API_LayerID))
        if (raspuns::Utf8(a.nume) == nume) {
            *index = a.rec.header.index;
            if (exista != nullptr) *exista = true;
            return "";
        }
    if (exista != nullptr) *exista = false;
    API_AttributeIndex nou{};
    if (GSErrCode err = atribute::CreeazaStrat(raspuns::Uni(nume), 1, 0, &nou); err != NoError)
        return "stratul " + raspuns::Ghilimele(nume) + " nu s-a putut face (cod " + std::to_string(err) + ")";
    *index = nou;
    return "";
}

// Moves the storey's elements onto the layer and hides it, noting in rulare what Sterge needs to
// undo this.
std::string AscundeEtaj(short etaj, const std::string& strat, Rulare& rulare) {
    API_AttributeIndex ascuns{0};
    bool exista = false;
    if (std::string r = StratulNumit(strat, &ascuns, &exista); !r.empty()) return r;
    unsigned inainte = 0;
    rulare.stratAscuns = ascuns;
    // The flags are taken before Deschide changes them, because Sterge later gives them back to a
    // layer that existed before.
    rulare.stratAscunsExista = exista && Steaguri(ascuns, &inainte);
    rulare.steaguriStratAscuns = inainte;

    StraturiDeschise deschise;
    deschise.Deschide(ascuns);
    {
        GrupuriSuspendate grupuri;
        API_Element masca{};
        // In a mask, set bits mark the fields to change; -1 sets them all in the layer index, and
        // the zeroed rest leaves every other field alone.
        masca.header.layer = API_AttributeIndex{-1};
        for (API_ElemTypeID tip : kTipuriEtaj) {
            GS::Array<API_Guid> lista;
            if (ACAPI_Element_GetElemList(ElemType(tip), &lista, 0, APINULLGuid) != NoError) continue;
            GS::Array<API_Guid> muta;
            for (const API_Guid& g : lista) {
                API_Elem_Head h{};
                h.guid = g;
                // Elements already on the target are left out; otherwise the target itself would
                // be noted as their own layer.
                if (ACAPI_Element_GetHeader(&h, 0) != NoError || h.floorInd != etaj || h.layer == ascuns) continue;
                muta.Push(g);
                // Noted before the move is tried, so refused elements are in the list too; for
                // them, putting back means the layer they still have.
                rulare.mutateCuStratul.emplace_back(g, h.layer);
                deschise.Deschide(h.layer);
            }
            if (muta.empty()) continue;
            API_Element implicit{};
            implicit.header.type = ElemType(tip);
            implicit.header.layer = ascuns;
            // The whole kind is tried in one call. If that is refused, the elements go one by one,
            // so that a single stubborn one does not hold back the others.
            if (ACAPI_Element_ChangeMore(muta, &implicit, nullptr, &masca, 0, true) == NoError) {
                rulare.mutatePeAscuns += static_cast<int>(muta.size());
                continue;
            }
            int refuzate = 0, legate = 0, grupate = 0;
            GSErrCode prima = NoError;
            for (const API_Guid& g : muta) {
                GSErrCode err = MutaUnul(tip, g, ascuns, masca, &legate, &grupate);
                if (err == NoError) {
                    ++rulare.mutatePeAscuns;
                    continue;
                }
                ++refuzate;
                ++rulare.nemutate;
                // Only the first error code is kept for the journal line.
                if (prima == NoError) prima = err;
            }
            jurnal::Scrie("desen_pdf: etajul " + std::to_string(etaj) + ", tipul " + std::to_string(tip) + ": " +
                          std::to_string(muta.size()) + " gasite, " + std::to_string(refuzate) +
                          " refuzate (din modul legat: " + std::to_string(legate) + ", grupate: " + std::to_string(grupate) +
                          "), prima eroare " + std::to_string(prima));
        }
        // Must come before the hiding below: the target is among the opened layers, and restoring
        // it afterwards would bring back its old flags.
        deschise.Restaureaza();
    }
    unsigned s = 0;
    if (!Steaguri(ascuns, &s)) s = 0;
    PuneSteaguri(ascuns, s | kAscuns);
    jurnal::Scrie("desen_pdf: etajul " + std::to_string(etaj) + " golit pe " + strat + ": " +
                  std::to_string(rulare.mutatePeAscuns) + " mutate, " + std::to_string(rulare.nemutate) + " nemutate");
    // Refused elements do not make this a failure; the caller finds their number in
    // rulare.nemutate.
    return "";
}

}  // namespace desen_pdf
