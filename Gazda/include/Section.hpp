// Sections and elevations: markers on the plan that bring their own view and database.
#pragma once

#include "ElementTypes.hpp"

// The tool's defaults of a section (25) or elevation (33), with the memo of its lines and the
// default records of its sub-elements (the marker, kind 1).
GSErrCode ACAPI_Element_GetDefaultsExt(API_Element* element, API_ElementMemo* memo, UInt32 nSubElems, API_SubElement* subElems);
// Creates the section or elevation in the current database, with its Project Map item and its
// own database, both under the element's name and ID (the tool's numbering fills empty ones);
// the new database holds what the view sees of the model, as section elements (29).
GSErrCode ACAPI_Element_CreateExt(API_Element* element, API_ElementMemo* memo, UInt32 nSubElems, API_SubElement* subElems);
