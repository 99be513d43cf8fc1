/*
 * Carries a curtain wall's two grid patterns between the stored element and the memo. InMemo
 * allocates a separate block for each non-empty pattern, which Elibereaza later kills, while
 * DinMemo copies lengths back into vectors, so the stored element holds no memo memory. Grid 0 is
 * the primary pattern and grid 1 the secondary; an element with another number of grids is passed
 * over by InMemo and Valideaza, and resized by DinMemo.
 */
#include "PereteCortina.hpp"

#include <cstring>

#include "Control.hpp"
#include "Memory.hpp"

namespace gazda::cortina {

namespace {

GSErrCode Tipar(const GrilaCortina& g, API_CWSegmentPatternData& d) {
    d = API_CWSegmentPatternData{nullptr, static_cast<Int32>(g.lungimi.size()), g.logica, g.fixe};
    if (g.lungimi.empty()) return NoError;
    d.lengths =
        reinterpret_cast<double*>(BMAllocatePtr(static_cast<Int32>(g.lungimi.size() * sizeof(double)), ALLOCATE_CLEAR, 0));
    if (d.lengths == nullptr) {
        // A null array must not announce entries, or a reader going by nLengths would run past it.
        d.nLengths = 0;
        return APIERR_OUTOFMEMORY;
    }
    std::memcpy(d.lengths, g.lungimi.data(), g.lungimi.size() * sizeof(double));
    return NoError;
}

GrilaCortina Grila(const API_CWSegmentPatternData& d) {
    GrilaCortina g;
    g.logica = d.logic;
    g.fixe = d.fixedCount;
    if (d.lengths != nullptr && d.nLengths > 0) {
        // The smaller of the block's real size and the announced count wins: a 16-byte block with
        // nLengths 5 gives two lengths.
        auto marime = static_cast<std::size_t>(BMGetPtrSize(reinterpret_cast<GSPtr>(d.lengths))) / sizeof(double);
        g.lungimi.assign(d.lengths, d.lengths + std::min<std::size_t>(marime, static_cast<std::size_t>(d.nLengths)));
    }
    return g;
}

void Elibereaza(API_CWSegmentPatternData& d) {
    GSPtr p = reinterpret_cast<GSPtr>(d.lengths);
    BMKillPtr(&p);
    d = API_CWSegmentPatternData{};
}

// Lengths are compared exactly and in order, without a tolerance; fixe takes no part.
bool Aceeasi(const GrilaCortina& a, const GrilaCortina& b) { return a.lungimi == b.lungimi && a.logica == b.logica; }

}  // namespace

void ImpliciteDeFabrica(Element& e) {
    e.rec.curtainWall.height = 3;
    e.rec.curtainWall.nSegments = 1;
    // Slot 0 is a placeholder and corners start at 1, so the end index 2 below closes a one-metre
    // line.
    e.coords = {{0, 0}, {0, 0}, {1, 0}};
    e.pends = {0, 2};
    e.grile = {GrilaCortina{{1.5}, 0, 0}, GrilaCortina{{1.0}, 0, 0}};
}

GSErrCode InMemo(const Element& e, API_ElementMemo* memo) {
    if (memo->pends == nullptr && memo->coords != nullptr && !e.pends.empty()) {
        memo->pends = BMAllocateTypedHandle<Int32>(e.pends.size());
        if (memo->pends == nullptr) return APIERR_OUTOFMEMORY;
        std::memcpy(*memo->pends, e.pends.data(), e.pends.size() * sizeof(Int32));
    }
    if (e.grile.size() != 2) return NoError;
    // Both patterns are attempted even if the first fails, so both descriptors are set and can be
    // released; the primary's error is reported first.
    GSErrCode a = Tipar(e.grile[0], memo->cWallSegPrimaryPattern);
    GSErrCode b = Tipar(e.grile[1], memo->cWallSegSecondaryPattern);
    return a != NoError ? a : b;
}

void DinMemo(const API_ElementMemo& m, Element& e) {
    if (e.grile.size() != 2) e.grile.resize(2);
    // A null array with a count above zero means the pattern was not given; null with zero is a
    // real, empty grid and replaces the old one.
    if (m.cWallSegPrimaryPattern.lengths != nullptr || m.cWallSegPrimaryPattern.nLengths == 0)
        e.grile[0] = Grila(m.cWallSegPrimaryPattern);
    if (m.cWallSegSecondaryPattern.lengths != nullptr || m.cWallSegSecondaryPattern.nLengths == 0)
        e.grile[1] = Grila(m.cWallSegSecondaryPattern);
}

void Elibereaza(API_ElementMemo* memo) {
    Elibereaza(memo->cWallSegPrimaryPattern);
    Elibereaza(memo->cWallSegSecondaryPattern);
}

GSErrCode Valideaza(const Element& e) {
    if (!P().grilaRefuzata) return NoError;
    auto it = P().implicite.find(API_CurtainWallID);
    Element fabrica;
    ImpliciteDeFabrica(fabrica);
    const Element& unealta = it != P().implicite.end() ? it->second : fabrica;
    if (e.grile.size() != 2 || unealta.grile.size() != 2) return NoError;
    if (Aceeasi(e.grile[0], unealta.grile[0]) && Aceeasi(e.grile[1], unealta.grile[1])) return NoError;
    return APIERR_BADPARAMETERS;
}

}  // namespace gazda::cortina

namespace gazda::control {

void GrilaCortineiRefuzata(bool refuzata) { P().grilaRefuzata = refuzata; }

}  // namespace gazda::control
