// Stairs: Archicad's stair solver, which may correct a stair's record and base line so that its
// steps fit the Stair tool's rules.
#pragma once

#include "ElementTypes.hpp"

static_assert(sizeof(API_StairPolylineEdgeData) == 32, "a stair's per-side record is 32 bytes");
static_assert(sizeof(API_StairPolylineVertexData) == 32, "a stair's per-corner record is 32 bytes");

enum API_StairSolutionID : Int32 { APIStairSolution_None = 0, APIStairSolution_Solved = 1 };

// Solves the stair in place; only NoError with APIStairSolution_Solved means it can be created.
GSErrCode ACAPI_HierarchicalEditing_SolveStair(API_Element* stair, API_ElementMemo* memo, API_StairSolutionID* solution);
