#include "Modelare/GolPlaca.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::gol_placa {

namespace {

using Inel = std::vector<API_Coord>;

// The even-odd rule, arc edges taken as their chords.
bool Inauntru(const Inel& inel, API_Coord p) {
    bool in = false;
    const std::size_t n = inel.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const API_Coord& a = inel[i];
        const API_Coord& b = inel[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return n > 0 && in;
}

Int32 Intrari(const void* h, std::size_t marime) {
    return h == nullptr ? 0 : BMGetHandleSize(reinterpret_cast<GSHandle>(const_cast<void*>(h))) / static_cast<Int32>(marime);
}

// Whether the contour ends describe contours of the coordinates: 0 first, each end after the one
// before and inside the block. Nothing is read from a memo that fails this.
bool CapeteBune(const API_ElementMemo& m, Int32 contururi) {
    Int32 puncte = Intrari(m.coords, sizeof(API_Coord));
    if (contururi < 1 || Intrari(m.pends, sizeof(Int32)) < contururi + 1 || (*m.pends)[0] != 0) return false;
    for (Int32 r = 1; r <= contururi; ++r)
        if ((*m.pends)[r] <= (*m.pends)[r - 1] || (*m.pends)[r] >= puncte) return false;
    return true;
}

// The slab's contours: the outline first, then its holes, each without its closing corner.
std::vector<Inel> Contururi(const API_Guid& placa) {
    std::vector<Inel> r;
    API_ElementMemo m{};
    if (ACAPI_Element_GetMemo(placa, &m, APIMemoMask_Polygon) == NoError && m.coords != nullptr && m.pends != nullptr) {
        Int32 c = Intrari(m.pends, sizeof(Int32));
        if (c >= 2 && CapeteBune(m, c - 1))
            for (Int32 k = 1; k < c; ++k) {
                Inel inel;
                for (Int32 i = (*m.pends)[k - 1] + 1; i <= (*m.pends)[k] - 1; ++i) inel.push_back((*m.coords)[i]);
                r.push_back(std::move(inel));
            }
    }
    ACAPI_DisposeElemMemoHdls(&m);
    return r;
}

// The slab named by "guid", else the first of the story ("etaj") whose outline holds "punct_in_placa".
std::string Placa(const rapidjson::Value& o, API_Guid* placa, Int16* etaj) {
    std::string guid = raspuns::TextIntreg(o, "guid");
    if (!guid.empty()) {
        API_Element e{};
        if (!ElementulDupaGuid(guid, &e) || e.header.type.typeID != API_SlabID) return "`guid` nu e o placă din model";
        *placa = e.header.guid;
        *etaj = e.header.floorInd;
        return {};
    }
    std::vector<API_Coord> punct;
    if (!raspuns::PuncteInMetri(o, "punct_in_placa", 1, &punct).empty())
        return "dai `guid`-ul plăcii sau `punct_in_placa`: [[x, y]] (un punct din placă) și `etaj`";
    if (std::string r = etaje::CerutInt32SauActiv(o, *etaj); !r.empty()) return r;
    GS::Array<API_Guid> placi;
    ACAPI_Element_GetElemList(ElemType(API_SlabID), &placi);
    for (const API_Guid& g : placi) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) != NoError || cap.floorInd != *etaj) continue;
        std::vector<Inel> inele = Contururi(g);
        if (inele.empty() || inele[0].size() < 3 || !Inauntru(inele[0], punct.front())) continue;
        *placa = g;
        efect::Element(g, &cap);
        return {};
    }
    return "pe etajul " + std::to_string(*etaj) + " nicio placă nu cuprinde punctul dat";
}

// The first corner of `a` inside `b`, if any.
const API_Coord* ColtInauntru(const Inel& a, const Inel& b) {
    for (const API_Coord& p : a)
        if (Inauntru(b, p)) return &p;
    return nullptr;
}

// A per-corner part grown by the hole: entries up to `n` as they were, the first edge's after.
template <class T>
void Creste(const T* vechi, T* nou, Int32 n, Int32 total) {
    std::memcpy(nou, vechi, static_cast<std::size_t>(n + 1) * sizeof(T));
    for (Int32 j = n + 1; j < total; ++j) nou[j] = vechi[1];
}

// The slab's memo with the hole as a new contour; "" or the error, the memo released on error.
std::string CuGol(API_ElementMemo& m, const API_Polygon& poli, std::vector<API_Coord> gol) {
    const Int32 n = poli.nCoords, s = poli.nSubPolys, k = static_cast<Int32>(gol.size()), total = n + k + 2;
    // The record's counts must fit the memo's blocks before anything is copied out of them.
    bool bun = m.coords != nullptr && m.pends != nullptr && n >= 1 && Intrari(m.coords, sizeof(API_Coord)) >= n + 1 &&
               CapeteBune(m, s) && (*m.pends)[s] == n &&
               (m.vertexIDs == nullptr || Intrari(m.vertexIDs, sizeof(UInt32)) >= n + 1) &&
               (m.edgeTrims == nullptr || Intrari(m.edgeTrims, sizeof(API_EdgeTrim)) >= n + 1) &&
               (m.sideMaterials == nullptr || BMGetPtrSize(reinterpret_cast<GSPtr>(m.sideMaterials)) >=
                                                  static_cast<Int32>((n + 1) * sizeof(API_OverriddenAttribute)));
    if (!bun) return "conturul plăcii nu se poate citi";
    // The hole runs opposite to the outline.
    std::vector<API_Coord> exterior((*m.coords) + 1, (*m.coords) + (*m.pends)[1]);
    if ((ArieSemnata(exterior) > 0) == (ArieSemnata(gol) > 0)) std::reverse(gol.begin(), gol.end());

    auto coords = BMAllocateTypedHandle<API_Coord>(static_cast<std::size_t>(total));
    auto capete = BMAllocateTypedHandle<Int32>(static_cast<std::size_t>(s + 2));
    API_EdgeTrim** taieturi =
        m.edgeTrims != nullptr ? BMAllocateTypedHandle<API_EdgeTrim>(static_cast<std::size_t>(total)) : nullptr;
    UInt32** varfuri = m.vertexIDs != nullptr ? BMAllocateTypedHandle<UInt32>(static_cast<std::size_t>(total)) : nullptr;
    auto* materiale =
        m.sideMaterials != nullptr
            ? reinterpret_cast<API_OverriddenAttribute*>(BMAllocatePtr(
                  static_cast<Int32>(static_cast<std::size_t>(total) * sizeof(API_OverriddenAttribute)), ALLOCATE_CLEAR, 0))
            : nullptr;
    bool lipsa = coords == nullptr || capete == nullptr || (m.edgeTrims != nullptr && taieturi == nullptr) ||
                 (m.vertexIDs != nullptr && varfuri == nullptr) || (m.sideMaterials != nullptr && materiale == nullptr);
    // Each new block joins the memo at once, so that releasing the memo releases it.
    auto inlocuieste = [](auto**& vechi, auto** nou) {
        if (nou == nullptr) return;
        auto* h = reinterpret_cast<GSHandle>(vechi);
        BMKillHandle(&h);
        vechi = nou;
    };
    if (lipsa) {
        for (GSHandle h : {reinterpret_cast<GSHandle>(coords), reinterpret_cast<GSHandle>(capete),
                           reinterpret_cast<GSHandle>(taieturi), reinterpret_cast<GSHandle>(varfuri)})
            BMKillHandle(&h);
        GSPtr p = reinterpret_cast<GSPtr>(materiale);
        BMKillPtr(&p);
        return "memorie plină";
    }
    std::memcpy(*coords, *m.coords, static_cast<std::size_t>(n + 1) * sizeof(API_Coord));
    for (Int32 i = 0; i < k; ++i) (*coords)[n + 1 + i] = gol[static_cast<std::size_t>(i)];
    (*coords)[n + k + 1] = gol.front();
    std::memcpy(*capete, *m.pends, static_cast<std::size_t>(s + 1) * sizeof(Int32));
    (*capete)[s + 1] = n + k + 1;
    if (taieturi != nullptr) Creste(*m.edgeTrims, *taieturi, n, total);
    if (materiale != nullptr) {
        Creste(m.sideMaterials, materiale, n, total);
        GSPtr p = reinterpret_cast<GSPtr>(m.sideMaterials);
        BMKillPtr(&p);
        m.sideMaterials = materiale;
    }
    if (varfuri != nullptr) {
        UInt32 maxim = 0;
        for (Int32 j = 0; j <= n; ++j) maxim = std::max(maxim, (*varfuri)[j] = (*m.vertexIDs)[j]);
        for (Int32 i = 0; i < k; ++i) (*varfuri)[n + 1 + i] = maxim + 1 + static_cast<UInt32>(i);
        (*varfuri)[n + k + 1] = (*varfuri)[n + 1];
        (*varfuri)[0] = maxim + static_cast<UInt32>(k);
    }
    inlocuieste(m.coords, coords);
    inlocuieste(m.pends, capete);
    inlocuieste(m.edgeTrims, taieturi);
    inlocuieste(m.vertexIDs, varfuri);
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Coord> gol;
    if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 3, &gol); !r.empty()) return r;
    API_Guid placa = APINULLGuid;
    if (std::string r = Placa(operatie, &placa, &op->etaj); !r.empty()) return r;
    std::vector<Inel> inele = Contururi(placa);
    if (inele.empty()) return "conturul plăcii nu se poate citi";
    for (const API_Coord& p : gol)
        if (!Inauntru(inele[0], p))
            return "golul iese din placă (punctul " + raspuns::MetriCuVirgula(p.x, 2) + "; " + raspuns::MetriCuVirgula(p.y, 2) +
                   " e în afara ei)";
    for (std::size_t i = 1; i < inele.size(); ++i) {
        if (inele[i].empty()) continue;
        if (ColtInauntru(gol, inele[i]) != nullptr || ColtInauntru(inele[i], gol) != nullptr)
            return "golul se suprapune cu un gol existent al plăcii (" +
                   raspuns::MetriCuVirgula(std::abs(ArieSemnata(inele[i])), 2) + " m²); mărește-l pe acela sau alege alt loc";
    }
    op->propunere = "Gol în placa " + raspuns::GuidText(placa).substr(0, 8) + " (etajul " + std::to_string(op->etaj) +
                    "): " + raspuns::MetriCuVirgula(std::abs(ArieSemnata(gol)), 2) + " m², " + std::to_string(gol.size()) +
                    " colțuri";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Coord> gol;
    if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 3, &gol); !r.empty()) return r;
    API_Guid placa = APINULLGuid;
    Int16 etaj = 0;
    if (std::string r = Placa(operatie, &placa, &etaj); !r.empty()) return r;
    API_Element el{};
    el.header.guid = placa;
    if (GSErrCode cod = ACAPI_Element_Get(&el); cod != NoError) return Cod(cod);
    constexpr UInt64 kMasca = APIMemoMask_Polygon | APIMemoMask_EdgeTrims | APIMemoMask_SideMaterials;
    API_ElementMemo m{};
    if (GSErrCode cod = ACAPI_Element_GetMemo(placa, &m, kMasca); cod != NoError) {
        ACAPI_DisposeElemMemoHdls(&m);
        return Cod(cod);
    }
    if (std::string r = CuGol(m, el.slab.poly, gol); !r.empty()) {
        ACAPI_DisposeElemMemoHdls(&m);
        return r;
    }
    el.slab.poly.nCoords += static_cast<Int32>(gol.size()) + 1;
    el.slab.poly.nSubPolys += 1;
    API_Element masca{};
    ACAPI_SetMaskField(masca.slab.poly);
    GSErrCode cod = ACAPI_Element_Change(&el, &masca, &m, kMasca, true);
    ACAPI_DisposeElemMemoHdls(&m);
    if (cod != NoError) return Cod(cod);
    op->schimbate.push_back(placa);
    return {};
}

}  // namespace modelare::gol_placa
