/*
 * Writes what an element record says about a door or window: the rooms it lies between, and its
 * joinery. ScriePozitieGol asks Archicad for the zones on the two sides, labels them through
 * ZonaPentruOm and decides the position from which labels are empty. ScrieTamplarie writes
 * identity, sides and host wall, then ParametriiTamplariei walks the GDL parameters, where
 * ParametruAles picks by name and ValoareParametru writes by type. Both write members into a JSON
 * object the caller has already opened, keep nothing between calls, and raise no error themselves
 * when a read fails.
 */
#include "Comenzi/Tamplarie.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Comenzi/Nume.hpp"
#include "Memo.hpp"
#include "Raspuns/Raspuns.hpp"

namespace comenzi {

using memo::Intrari;
using memo::Memo;

using raspuns::Cheie;
using raspuns::Numar;
using raspuns::Real;
using raspuns::Scriitor;
using raspuns::Utf8;

std::string ZonaPentruOm(const API_Guid& zona) {
    // A null GUID stands for no zone on that side, so Archicad is not asked.
    if (zona == APINULLGuid) return {};
    API_Element z{};
    z.header.guid = zona;
    if (ACAPI_Element_Get(&z) != NoError) return {};
    std::string numar = Utf8(GS::UniString(z.zone.roomNoStr));
    std::string nume = Utf8(GS::UniString(z.zone.roomName));
    return numar.empty() ? nume : numar + " " + nume;
}

void ScriePozitieGol(Scriitor& w, const API_Element& gol) {
    API_WindowRelation rel{};
    // Unreadable relations leave the record without "pozitie"; "necunoscuta" is kept for relations
    // that were read but do not settle the matter.
    if (ACAPI_Element_GetRelations(gol.header.guid, API_ZoneID, &rel) != NoError) return;
    std::string nume1 = ZonaPentruOm(rel.fromRoom);
    bool aceeasi = rel.fromRoom != APINULLGuid && rel.fromRoom == rel.toRoom;
    // An opening inside one zone gets its label once, so "intre_incaperi" lists that room a single
    // time.
    std::string nume2 = aceeasi ? std::string() : ZonaPentruOm(rel.toRoom);
    const char* pozitie = "necunoscuta";
    // One labelled side gives "exterioara", two give "interioara": "1.01 Living" and an empty
    // label is exterior. No label at all, or the same zone on both sides, leaves "necunoscuta".
    if (!aceeasi && nume1.empty() != nume2.empty())
        pozitie = "exterioara";
    else if (!aceeasi && !nume1.empty() && !nume2.empty())
        pozitie = "interioara";
    Cheie(w, "pozitie", pozitie);
    if (aceeasi) {
        w.Key("aceeasi_zona");
        w.Bool(true);
    }
    w.Key("intre_incaperi");
    w.StartArray();
    for (const std::string* n : {&nume1, &nume2})
        if (!n->empty()) w.String(n->data(), static_cast<rapidjson::SizeType>(n->size()));
    w.EndArray();
}

namespace {

bool ParametruAles(const char* nume) {
    static const char* const kPrefixe[] = {"ifc_", "gs_optype", "gs_leaf_optype", "gs_list_"};
    static const char* const kNume[] = {
        "ac_OpeningSide",  "ac_unit_width",   "ac_unit_height", "ac_wallhole_width", "ac_wallhole_height", "gs_frame_thk",
        "gs_frame_width",  "gs_sash_thk",     "gs_sash_width",  "gs_glass_thk",      "gs_panes_number",    "nsa",
        "gs_sill_outside", "gs_board_inside", "bThreshold",     "gs_sunShade_iType", "gs_handle_type",     "gs_handle_type_win",
        "stW_Type_Name",   "gs_frame_mat",    "gs_sash_mat",    "gs_leaf_mat",       "gs_glass_mat",       "gs_leaf_glass_mat",
        "gs_panel_mat",    "gs_sill_mat",     "gs_board_mat",   "gs_threshold_mat",  "gs_handle_mat",      "gs_handle_win_mat"};
    // Prefixes accept whole families, so "gs_list_x" passes; the names below must match in full.
    // Both tests are case-sensitive.
    for (const char* p : kPrefixe)
        if (std::strncmp(nume, p, std::strlen(p)) == 0) return true;
    for (const char* n : kNume)
        if (std::strcmp(nume, n) == 0) return true;
    return false;
}

// A GDL number taken as an integer, truncated toward zero; a value beyond the range (or not a
// number) is held at its edge rather than converted out of range.
template <class T>
T Intregul(double v) {
    // NaN fails both edge comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(v)) return 0;
    constexpr double kMin = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= kMin) return std::numeric_limits<T>::min();
    // The largest Int64 rounds up to 2^63 as a double, which no longer fits, so equality must be
    // held at the edge too. For Int32, 3e9 gives 2147483647 and -2.7 gives -2.
    if (v >= kMax) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

void ValoareParametru(Scriitor& w, const API_AddParType& p) {
    // The extra zero byte ends the name even when it fills its whole field.
    char nume[sizeof p.name + 1] = {};
    std::memcpy(nume, p.name, sizeof p.name);
    if (p.typeMod == API_ParArray) {
        // The array is read as doubles below, so text arrays are skipped. Leaving before the key
        // is written keeps the JSON from having a key without a value.
        if (p.typeID == APIParT_CString || p.value.array == nullptr) return;
        // A 3 by 2 array gives 6 numbers, and a second dimension of 0 counts as 1. The count is
        // then held to what the handle really stores and to 64.
        std::size_t n = static_cast<std::size_t>(std::max(p.dim1, 0)) * static_cast<std::size_t>(std::max(p.dim2, 1));
        std::size_t inregistrate = static_cast<std::size_t>(BMGetHandleSize(p.value.array)) / sizeof(double);
        n = std::min({n, inregistrate, std::size_t{64}});
        const double* v = reinterpret_cast<const double*>(*p.value.array);
        w.Key(nume);
        w.StartArray();
        for (std::size_t i = 0; i < n; ++i) Real(w, v[i], 4);
        w.EndArray();
        return;
    }
    // Integers, materials and booleans also arrive in value.real, hence the conversions. A type
    // without a case writes neither key nor value.
    switch (p.typeID) {
        case APIParT_Integer:
            w.Key(nume);
            w.Int64(Intregul<Int64>(p.value.real));
            break;
        case APIParT_Length:
        case APIParT_Angle:
        case APIParT_RealNum:
            Numar(w, nume, p.value.real, 4);
            break;
        case APIParT_Mater:
            Cheie(w, nume, NumeAtribut(API_MaterialID, API_AttributeIndex{Intregul<Int32>(p.value.real)}));
            break;
        case APIParT_CString:
            Cheie(w, nume, Utf8(GS::UniString(p.value.uStr)));
            break;
        case APIParT_Boolean:
            w.Key(nume);
            w.Bool(p.value.real != 0);
            break;
        default:
            break;
    }
}

void ParametriiTamplariei(Scriitor& w, const API_Guid& g) {
    Memo m(g, APIMemoMask_AddPars);
    // Leaving here omits "parametri" altogether, while an empty object means that the parameters
    // were read and none was chosen.
    if (m.cod != NoError || m.m.params == nullptr) return;
    w.Key("parametri");
    w.StartObject();
    std::size_t n = Intrari(m.m.params);
    for (std::size_t i = 0; i < n; ++i) {
        const API_AddParType& p = (*m.m.params)[i];
        if (p.typeID == APIParT_Separator || p.typeID == APIParT_Title) continue;
        char nume[sizeof p.name + 1] = {};
        std::memcpy(nume, p.name, sizeof p.name);
        if (ParametruAles(nume)) ValoareParametru(w, p);
    }
    w.EndObject();
}

}  // namespace

void ScrieTamplarie(Scriitor& w, const API_Element& gol) {
    GS::UniString id;
    if (ACAPI_Element_GetElementInfoString(&gol.header.guid, &id) == NoError && !id.IsEmpty()) Cheie(w, "id", Utf8(id));
    NumePiesa(w, gol.window.openingBase.libInd);
    w.Key("oglindit");
    w.Bool(gol.window.openingBase.reflected);
    w.Key("o_side");
    w.Bool(gol.window.openingBase.oSide);
    w.Key("ref_side");
    w.Bool(gol.window.openingBase.refSide);
    if (gol.window.owner != APINULLGuid) {
        API_Element perete{};
        perete.header.guid = gol.window.owner;
        // The wall member of the element is meaningful only for a wall, so the type is checked
        // before the thickness is read.
        if (ACAPI_Element_Get(&perete) == NoError && perete.header.type.typeID == API_WallID) {
            Cheie(w, "perete", raspuns::GuidText(gol.window.owner));
            Numar(w, "grosime_perete_m", perete.wall.thickness, 3);
        }
    }
    ParametriiTamplariei(w, gol.header.guid);
}

}  // namespace comenzi
