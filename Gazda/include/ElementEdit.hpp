// Creating, changing, deleting and editing elements; tool defaults; classifications and
// properties of elements. Every change needs an open undoable command and is undone with it.
#pragma once

#include "ElementTypes.hpp"
#include "Selection.hpp"

// The tool's current defaults for `element->header.type` (and its default memo when given).
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
// Stores the fields marked in `mask` (any non-zero byte) as the tool's defaults.
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask);

// Creates the element in the current database on its header's story and layer and writes the
// new GUID into the header. The polygon counts must agree with the memo.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
// Copies the fields marked in `mask` and the memo parts in `memoMask` onto the element. Refused for
// an element on, or moved onto, a hidden or locked layer, an element of a hotlinked module, and a
// grouped element while group suspension is off.
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo, UInt64 memoMask,
                               bool withDel = true);
// Changes every listed element (all of the record's type) as `Change` would, from one record:
// all of them or, at the first refusal, none.
GSErrCode ACAPI_Element_ChangeMore(const GS::Array<API_Guid>& elemGuids, API_Element* defPars, API_ElementMemo* defMemo,
                                   const API_Element* mask, UInt64 memoMask, bool withDel = true);
// All or nothing; a wall takes its doors and windows along.
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids);

struct API_EditPars {
    GSType typeID;  // 'DRAG', 'MIRR', 'ROTZ'
    bool withDelete;
    API_Coord3D origC;
    API_Coord3D begC;
    API_Coord3D endC;
};
constexpr GSType APIEdit_Drag = 0x44524147;    // 'DRAG'
constexpr GSType APIEdit_Mirror = 0x4D495252;  // 'MIRR'
constexpr GSType APIEdit_Rotate = 0x524F545A;  // 'ROTZ'
// Moves (DRAG, by endC − begC), mirrors (MIRR, about the line begC–endC) or rotates (ROTZ about
// origC, from begC to endC) the elements in one step: in place with `withDelete`, otherwise as
// copies whose GUIDs are written back into the list. Doors and windows follow their wall (a wall's
// copy takes copies of its openings); an opening listed without its wall slides along the wall by
// a drag and is refused by a mirror or a rotation.
GSErrCode ACAPI_Element_Edit(GS::Array<API_Neig>* elemNeigs, const API_EditPars& pars);

// One item per classification system: an item of a system the element already has replaces it.
GSErrCode ACAPI_Element_AddClassificationItem(const API_Guid& elemGuid, const API_Guid& itemGuid);
GSErrCode ACAPI_Element_SetProperty(const API_Guid& elemGuid, const API_Property& property);

// Cuts elements (walls) by another one (a roof); 'TRIN' keeps the part of each inside, under, it.
using API_TrimTypeID = GSType;
constexpr API_TrimTypeID APITrim_KeepInside = 0x5452494E;  // 'TRIN'
GSErrCode ACAPI_Element_Trim_ElementsWith(const GS::Array<API_Guid>& guid_ElementsToTrim, const API_Guid& guid_Element,
                                          API_TrimTypeID trimType);
