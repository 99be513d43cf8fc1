// Test helpers for the modelling operations: memo parts and elements read back; the helpers that
// run one operation are in Ruleaza.hpp.
#pragma once

#include <string>
#include <vector>

#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Ruleaza.hpp"

namespace proba {

template <class T>
std::vector<T> Bloc(T** h) {
    if (h == nullptr) return {};
    std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
    return std::vector<T>(*h, *h + n);
}

// The memo parts of `masca`, copied out and released.
struct Memo {
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_RoofEdgeData> laturi;
    std::vector<UInt32> varfuri;
    std::vector<API_EdgeTrim> taieturi;
    std::vector<API_OverriddenAttribute> materiale;
    std::vector<double> cote;
    std::vector<API_MeshLevelCoord> puncteNivel;
    std::vector<Int32> capeteNivel;
};
inline Memo CitesteMemo(const API_Guid& g, UInt64 masca) {
    API_ElementMemo m{};
    EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, masca), NoError);
    Memo r{Bloc(m.coords),    Bloc(m.pends),           Bloc(m.roofEdges),    Bloc(m.vertexIDs), Bloc(m.edgeTrims), {},
           Bloc(m.meshPolyZ), Bloc(m.meshLevelCoords), Bloc(m.meshLevelEnds)};
    if (m.sideMaterials != nullptr)
        r.materiale.assign(m.sideMaterials, m.sideMaterials + BMGetPtrSize(reinterpret_cast<GSPtr>(m.sideMaterials)) /
                                                                  static_cast<Int32>(sizeof(API_OverriddenAttribute)));
    ACAPI_DisposeElemMemoHdls(&m);
    return r;
}

// The points of a dimension chain.
inline std::vector<API_DimElem> PuncteCota(const API_Guid& g) {
    API_ElementMemo m{};
    EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_DimElems), NoError);
    std::vector<API_DimElem> r = Bloc(m.dimElems);
    ACAPI_DisposeElemMemoHdls(&m);
    return r;
}

inline API_Element Citeste(const API_Guid& g) {
    API_Element el{};
    el.header.guid = g;
    EXPECT_EQ(ACAPI_Element_Get(&el), NoError);
    return el;
}

}  // namespace proba
