// Splitting an irregular polygon (self-crossing rings, holes crossing the outline) into regular ones.
#pragma once

#include "ElementTypes.hpp"

// One polygon in memo form: coordinates from entry 1 (each ring closed by repeating its first
// point), ring ends with entry 0 = 0, arcs, vertex ids with entry 0 = the number of ids.
struct API_RegularizedPoly {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    UInt32** vertexIDs;
};

// The regular polygons that cover the same area (even-odd rule), each an outline with its holes,
// in a fresh list of `*nResult` entries; each entry's blocks are released with
// ACAPI_Polygon_DisposeRegularizedPoly, the list with BMKillHandle. Arcs are taken as their chords.
GSErrCode ACAPI_Polygon_RegularizePolygon(const API_RegularizedPoly* poly, Int32* nResult,
                                          API_RegularizedPoly*** regularizedPolys);
GSErrCode ACAPI_Polygon_DisposeRegularizedPoly(API_RegularizedPoly* poly);
