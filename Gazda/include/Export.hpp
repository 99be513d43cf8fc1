// What a save writes besides the project itself: the parameters of a PDF, a picture and an IFC
// file, and the project's IFC export translators.
#pragma once

#include "Types.hpp"

// A PDF of the window in front. Margins and paper in millimetres; a paper of 0 × 0 is the
// layout's own paper (A4 landscape for any other window).
struct API_SavePars_Pdf {
    double leftMargin;
    double topMargin;
    double rightMargin;
    double bottomMargin;
    double paperWidth;
    double paperHeight;
};

// A picture of the window in front.
struct API_SavePars_Picture {
    Int32 colorDepth;             // 8: millions of colours
    bool view2D;                  // the 2D view as it shows (not a 3D document)
    bool crop;                    // cut to the zoom box, without the window's margin
    bool keepSelectionHighlight;  // element highlights stay in the picture
};

// One IFC export translator of the project: the host's reference and its name.
struct API_IFCTranslatorIdentifier {
    const void* innerReference;  // the host's own; valid until the project changes
    GS::UniString name;
};

struct API_SavePars_Ifc {
    Int32 subType;  // 0 plain IFC, 1 compressed (.ifczip)
    API_IFCTranslatorIdentifier translatorIdentifier;
    Int32 elementsToIfcExport;  // 1: the whole model
    const void* elementsSet;    // null: no selection of elements
    bool includeBoundingBoxGeometry;
};

// The project's IFC export translators, in the host's order.
GSErrCode ACAPI_IFC_GetIFCExportTranslatorsList(GS::Array<API_IFCTranslatorIdentifier>& translators);
