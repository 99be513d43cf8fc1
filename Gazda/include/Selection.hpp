// The selection and the marquee.
#pragma once

#include <optional>

#include "ElementTypes.hpp"

enum API_SelTypeID : Int32 {
    API_SelEmpty = 0,
    API_SelElems = 1,
    API_MarqueePoly = 2,
    API_MarqueeHorBox = 3,
    API_MarqueeRotBox = 4,
};

enum API_NeigID : Int32 { APINeig_None = 0, APINeig_Elem = 1 };

// The neighbour id under which elements of a type are selected; types that cannot be selected
// (section elements, hotlinks) are refused.
GSErrCode ACAPI_Element_ElemTypeToNeigID(const API_ElemType& type, API_NeigID& neigID);

struct API_Neig {
    API_NeigID neigID;
    API_Guid guid;
    Int32 inIndex;
};

struct API_Region {
    Int32 nCoords;
    API_Coord** coords;  // from entry 1; released by the caller
    API_Box box;
    double boxRotAngle;
};

struct API_SelectionInfo {
    API_SelTypeID typeID;
    Int32 sel_nElem;
    API_Region marquee;
};

enum API_SelRelEnum : Int32 { API_InsidePartially = 0, API_InsideEntirely = 1 };

// Nothing selected is an error (APIERR_NOSELECTION).
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs, bool onlyEditable,
                              bool ignorePartialSelection = true, API_SelRelEnum relType = API_InsidePartially);

// Adds the elements to the selection (add = false replaces it); an unknown element refuses the whole call.
GSErrCode ACAPI_Selection_Select(const GS::Array<API_Neig>& selNeigs, bool add);
GSErrCode ACAPI_Selection_DeselectAll();

// Colours elements in the views; the table replaces the previous one.
GSErrCode ACAPI_UserInput_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& highlight,
                                              const std::optional<bool>& wireframe3D = std::nullopt,
                                              const std::optional<API_RGBAColor>& nonHighlightedColor = std::nullopt);
GSErrCode ACAPI_UserInput_ClearElementHighlight();

// Zooms the current view to the elements' plan box.
GSErrCode ACAPI_View_ZoomToElements(const GS::Array<API_Guid>& elements);
