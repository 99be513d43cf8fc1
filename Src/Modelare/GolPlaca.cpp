/*
 * Cuts a polygonal hole into one slab, in two steps that read the same request. The prepare step
 * reads the hole's corners, finds the slab and refuses a hole with a corner outside the outline or
 * one that overlaps an existing hole, then writes the proposal. The apply step finds the slab
 * again, rebuilds its memo with the hole as one more contour and hands record and memo to Archicad
 * together. A slab is found by GUID or by a point, through a grid index when one is at hand, else
 * by reading the story's slabs. Errors travel as text, and an empty string means success.
 */
#include "Modelare/GolPlaca.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cuprins.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::gol_placa {

namespace {

using Inel = std::vector<API_Coord>;

// The even-odd rule, arc edges taken as their chords.
bool Inauntru(const Inel& inel, API_Coord p) {
    // With no corners `j` starts at a wrapped value, but the loop body never runs and the return
    // gives false.
    bool in = false;
    const std::size_t n = inel.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const API_Coord& a = inel[i];
        const API_Coord& b = inel[j];
        // The two height tests differ only when the edge crosses the point's level, so `b.y - a.y`
        // is never zero here. In the square (0,0) (4,0) (4,4) (0,4) the point (1,1) has one
        // crossing to its right, at x = 4, so `in` flips once and ends true.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return n > 0 && in;
}

// How many whole entries of `marime` bytes the handle's block holds; a null handle counts as none,
// so callers can compare without a null test of their own.
Int32 Intrari(const void* h, std::size_t marime) {
    return h == nullptr ? 0 : BMGetHandleSize(reinterpret_cast<GSHandle>(const_cast<void*>(h))) / static_cast<Int32>(marime);
}

// Whether the contour ends describe contours of the coordinates: 0 first, each end after the one
// before and inside the block. Nothing is read from a memo that fails this.
bool CapeteBune(const API_ElementMemo& m, Int32 contururi) {
    Int32 puncte = Intrari(m.coords, sizeof(API_Coord));
    // `n` contours need `n + 1` ends, because entry 0 is the 0 before the first contour. The size
    // is tested before the entry is read.
    if (contururi < 1 || Intrari(m.pends, sizeof(Int32)) < contururi + 1 || (*m.pends)[0] != 0) return false;
    // Coordinates are numbered from 1 with entry 0 unused, so the last usable index is `puncte -
    // 1` and an end equal to `puncte` is already outside.
    for (Int32 r = 1; r <= contururi; ++r)
        if ((*m.pends)[r] <= (*m.pends)[r - 1] || (*m.pends)[r] >= puncte) return false;
    return true;
}

// The slab's contours: the outline first, then its holes, each without its closing corner.
std::vector<Inel> Contururi(const API_Guid& placa) {
    // Stays empty when the memo can't be read or its ends are inconsistent; callers take that as
    // an unreadable slab.
    std::vector<Inel> r;
    API_ElementMemo m{};
    if (ACAPI_Element_GetMemo(placa, &m, APIMemoMask_Polygon) == NoError && m.coords != nullptr && m.pends != nullptr) {
        Int32 c = Intrari(m.pends, sizeof(Int32));
        if (c >= 2 && CapeteBune(m, c - 1))
            for (Int32 k = 1; k < c; ++k) {
                Inel inel;
                // A contour runs from the entry after the previous end to its own end, where the
                // first corner is repeated. With ends {0, 5, 9} the outline is entries 1 to 4 and
                // the hole 6 to 8.
                for (Int32 i = (*m.pends)[k - 1] + 1; i <= (*m.pends)[k] - 1; ++i) inel.push_back((*m.coords)[i]);
                r.push_back(std::move(inel));
            }
    }
    // Reached on failure as well, so whatever the read left in the memo is released.
    ACAPI_DisposeElemMemoHdls(&m);
    return r;
}

// A slab of a story: its header and its outline.
struct PlacaCitita {
    API_Elem_Head cap{};
    Inel contur;
};

// The slabs of every story whose outline has three corners or more, in Archicad's list order.
std::map<Int16, std::vector<PlacaCitita>> PlacileEtajelor(std::optional<Int16> doar) {
    std::map<Int16, std::vector<PlacaCitita>> r;
    GS::Array<API_Guid> placi;
    ACAPI_Element_GetElemList(ElemType(API_SlabID), &placi);
    for (const API_Guid& g : placi) {
        PlacaCitita p;
        p.cap.guid = g;
        // The story is compared before the contours are read, which spares a memo read for each
        // slab of another story.
        if (ACAPI_Element_GetHeader(&p.cap) != NoError || (doar && p.cap.floorInd != *doar)) continue;
        std::vector<Inel> inele = Contururi(g);
        if (inele.empty() || inele[0].size() < 3) continue;
        p.contur = std::move(inele[0]);
        r[p.cap.floorInd].push_back(std::move(p));
    }
    return r;
}

// The first slab of the story whose outline holds the point, read from the model.
std::optional<PlacaCitita> Cauta(Int16 etaj, API_Coord punct) {
    std::map<Int16, std::vector<PlacaCitita>> placi = PlacileEtajelor(etaj);
    // Indexing adds an empty list for a story without slabs, so the loop has nothing to try and
    // the answer is none. The slab is moved out because the map dies with this call.
    for (PlacaCitita& p : placi[etaj])
        if (Inauntru(p.contur, punct)) return std::move(p);
    return std::nullopt;
}

// The request's slabs, each story's in a grid of cells about as wide as its slabs are (their
// median): a point is tried only against the slabs whose box, widened by a hair against rounding,
// meets its cell, in the list's order. A slab that would fill many cells, or whose box is no
// number, is tried at every point.
class PlaciPeLoc {
public:
    // The first call reads the slabs of all stories and builds a grid for each; later calls answer
    // from those grids without going back to the model.
    std::optional<PlacaCitita> Cuprinde(Int16 etaj, API_Coord punct) {
        if (!citite) {
            for (auto& [e, placi] : PlacileEtajelor(std::nullopt)) etaje[e].Construieste(std::move(placi));
            citite = true;
        }
        auto it = etaje.find(etaj);
        if (it == etaje.end()) return std::nullopt;
        return it->second.Cuprinde(punct);
    }

private:
    struct Grila {
        static constexpr double kCeluleMulte = 64;
        // Below this limit a double holds whole numbers exactly and the cast to a 64-bit integer
        // can't overflow.
        static constexpr double kDeparte = 1e15;  // cells further off are not numbered

        std::vector<PlacaCitita> placi;
        double latura = 1;
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> celule;  // slabs by cell, ascending
        std::vector<std::size_t> peste;                                      // slabs tried everywhere, ascending

        // Needs at least one corner, which holds because slabs with fewer than three are left out
        // on reading. The margin grows with the coordinates: a box from 0 to 10 is widened by
        // 0.000011 on each side.
        static API_Box Cutia(const Inel& contur) {
            API_Box b{contur[0].x, contur[0].y, contur[0].x, contur[0].y};
            for (const API_Coord& c : contur) {
                b.xMin = std::min(b.xMin, c.x), b.yMin = std::min(b.yMin, c.y);
                b.xMax = std::max(b.xMax, c.x), b.yMax = std::max(b.yMax, c.y);
            }
            const double marja = 1e-6 * (1 + std::max({std::abs(b.xMin), std::abs(b.xMax), std::abs(b.yMin), std::abs(b.yMax)}));
            b.xMin -= marja, b.yMin -= marja, b.xMax += marja, b.yMax += marja;
            return b;
        }

        static bool Finita(const API_Box& b) {
            return std::isfinite(b.xMin) && std::isfinite(b.yMin) && std::isfinite(b.xMax) && std::isfinite(b.yMax);
        }

        // The cell's number along one axis; none that far off.
        std::optional<std::int64_t> Pe(double v) const {
            // Rounds down, not toward zero, so cells keep one width across the origin: with a side
            // of 5, -0.1 falls in cell -1 and 0.1 in cell 0.
            const double t = std::floor(v / latura);
            // Written as a negation so that a NaN, which fails every comparison, also gets no
            // cell.
            if (!(std::abs(t) < kDeparte)) return std::nullopt;
            return static_cast<std::int64_t>(t);
        }

        // Two different cells may share a key. That costs extra tries but no wrong answer, since
        // the outline itself is tested afterwards.
        static std::uint64_t Cheie(std::int64_t x, std::int64_t y) {
            return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(y);
        }

        void Construieste(std::vector<PlacaCitita> toate) {
            placi = std::move(toate);
            std::vector<API_Box> cutii;
            std::vector<double> marimi;
            for (const PlacaCitita& p : placi) {
                cutii.push_back(Cutia(p.contur));
                const API_Box& b = cutii.back();
                if (Finita(b)) marimi.push_back(std::max(b.xMax - b.xMin, b.yMax - b.yMin));
            }
            if (!marimi.empty()) {
                // The median keeps one huge slab from stretching the cells: sizes 4, 20 and 6 give
                // a side of 6. For an even count it is the upper of the two middle values.
                std::nth_element(marimi.begin(), marimi.begin() + static_cast<std::ptrdiff_t>(marimi.size() / 2), marimi.end());
                latura = marimi[marimi.size() / 2];
            }
            // `Pe` divides by the side, so it must be positive and finite; the difference of two
            // huge finite coordinates can still be infinite.
            if (!std::isfinite(latura) || !(latura > 0)) latura = 1;
            for (std::size_t i = 0; i < placi.size(); ++i) {
                const API_Box& b = cutii[i];
                const auto x0 = Pe(b.xMin), x1 = Pe(b.xMax), y0 = Pe(b.yMin), y1 = Pe(b.yMax);
                // The cell numbers are tested before they are dereferenced, and the product is
                // taken in doubles because it could overflow an integer. With a side of 6, a slab
                // 60 by 60 spans at least 11 by 11 cells, over the limit of 64, and goes to
                // `peste`.
                if (!Finita(b) || !x0 || !x1 || !y0 || !y1 ||
                    static_cast<double>(*x1 - *x0 + 1) * static_cast<double>(*y1 - *y0 + 1) > kCeluleMulte) {
                    peste.push_back(i);
                    continue;
                }
                // Slabs are visited in rising index, so every cell's list comes out sorted, as the
                // merge in `Cuprinde` requires.
                for (std::int64_t y = *y0; y <= *y1; ++y)
                    for (std::int64_t x = *x0; x <= *x1; ++x) celule[Cheie(x, y)].push_back(i);
            }
        }

        std::optional<PlacaCitita> Cuprinde(API_Coord p) const {
            std::vector<std::size_t> incercate = peste;
            const auto x = Pe(p.x), y = Pe(p.y);
            // A point too far off to have a cell is tried against `peste` alone. That is enough,
            // because a slab whose box reaches that far has no cell numbers either.
            if (x && y)
                if (auto it = celule.find(Cheie(*x, *y)); it != celule.end()) {
                    incercate.insert(incercate.end(), it->second.begin(), it->second.end());
                    // Merging the two sorted lists restores the list order, so overlapping slabs
                    // give the same first match as `Cauta`. With {2} in `peste` and {0, 5} in the
                    // cell, the order tried is 0, 2, 5.
                    std::inplace_merge(incercate.begin(), incercate.begin() + static_cast<std::ptrdiff_t>(peste.size()),
                                       incercate.end());
                }
            for (std::size_t i : incercate)
                if (Inauntru(placi[i].contur, p)) return placi[i];
            return std::nullopt;
        }
    };

    // A flag of its own, since a model without slabs leaves `etaje` empty even after it has been
    // read.
    bool citite = false;
    std::map<Int16, Grila> etaje;
};

// The slab named by "guid", else the first of the story ("etaj") whose outline holds "punct_in_placa".
std::string Placa(const rapidjson::Value& o, API_Guid* placa, Int16* etaj) {
    // A GUID wins over a point: when it is given but names no slab, the answer is an error and the
    // point is not tried. On success both outputs are set, the story then coming from the slab
    // itself.
    std::string guid = raspuns::TextPanaLaZero(o, "guid");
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
    std::optional<PlacaCitita> gasita;
    // Without an index the single story is read afresh.
    if (PlaciPeLoc* index = cuprins::Al<PlaciPeLoc>())
        gasita = index->Cuprinde(*etaj, punct.front());
    else
        gasita = Cauta(*etaj, punct.front());
    if (!gasita) return "pe etajul " + std::to_string(*etaj) + " nicio placă nu cuprinde punctul dat";
    *placa = gasita->cap.guid;
    efect::Element(gasita->cap.guid, &gasita->cap);
    return {};
}

// The first corner of `a` inside `b`, if any.
const API_Coord* ColtInauntru(const Inel& a, const Inel& b) {
    // The pointer leads into `a` and is valid only while `a` lives unchanged.
    for (const API_Coord& p : a)
        if (Inauntru(b, p)) return &p;
    return nullptr;
}

// A per-corner part grown by the hole: entries up to `n` as they were, the first edge's after.
template <class T>
void Creste(const T* vechi, T* nou, Int32 n, Int32 total) {
    // `vechi` must hold at least `n + 1` entries and `nou` `total`. The bytes are copied as they
    // are, so `T` must be a plain record.
    std::memcpy(nou, vechi, static_cast<std::size_t>(n + 1) * sizeof(T));
    for (Int32 j = n + 1; j < total; ++j) nou[j] = vechi[1];
}

// The slab's memo with the hole as a new contour; "" or the error, the memo released on error.
std::string CuGol(API_ElementMemo& m, const API_Polygon& poli, std::vector<API_Coord> gol) {
    // The total counts the unused entry 0, the old coordinates, the hole's corners and its closing
    // corner. A four-corner outline (n = 5) with a triangular hole (k = 3) gives 10 entries: the
    // hole at 6 to 8, its closing corner at 9, and ends {0, 5, 9}.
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
    // Equal signs of the two areas mean the same direction, so the hole is turned round whichever
    // way the request listed it.
    if ((ArieSemnata(exterior) > 0) == (ArieSemnata(gol) > 0)) std::reverse(gol.begin(), gol.end());

    // Every new block is allocated before the memo is touched, so running out of memory leaves the
    // old blocks whole for the caller to release.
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
    // A missing optional block counts as a failure only if the memo had the old one.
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
        // These blocks don't belong to the memo yet, so releasing the memo would not free them.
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
        // Side materials sit behind a plain pointer, not a handle, so they are swapped here by
        // hand, after the old entries have been copied.
        Creste(m.sideMaterials, materiale, n, total);
        GSPtr p = reinterpret_cast<GSPtr>(m.sideMaterials);
        BMKillPtr(&p);
        m.sideMaterials = materiale;
    }
    if (varfuri != nullptr) {
        UInt32 maxim = 0;
        // Entry 0 takes part in the maximum too, so the new corner numbers start above every
        // number in the block.
        for (Int32 j = 0; j <= n; ++j) maxim = std::max(maxim, (*varfuri)[j] = (*m.vertexIDs)[j]);
        // With a maximum of 4 and three corners the hole gets 5, 6 and 7, its closing corner
        // repeats 5, and entry 0 becomes 7, the new highest number.
        for (Int32 i = 0; i < k; ++i) (*varfuri)[n + 1 + i] = maxim + 1 + static_cast<UInt32>(i);
        (*varfuri)[n + k + 1] = (*varfuri)[n + 1];
        (*varfuri)[0] = maxim + static_cast<UInt32>(k);
    }
    // The swaps come last because they free the old blocks, which the copies above still read.
    inlocuieste(m.coords, coords);
    inlocuieste(m.pends, capete);
    inlocuieste(m.edgeTrims, taieturi);
    inlocuieste(m.vertexIDs, varfuri);
    return {};
}

}  // namespace

// Leaves the model unchanged. The story found is kept in `op->etaj`, which the proposal names.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Coord> gol;
    if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 3, &gol); !r.empty()) return r;
    API_Guid placa = APINULLGuid;
    if (std::string r = Placa(operatie, &placa, &op->etaj); !r.empty()) return r;
    // Read again even after a search by point, because the search keeps only the outline and the
    // existing holes are needed here.
    std::vector<Inel> inele = Contururi(placa);
    if (inele.empty()) return "conturul plăcii nu se poate citi";
    for (const API_Coord& p : gol)
        if (!Inauntru(inele[0], p))
            return "golul iese din placă (punctul " + raspuns::MetriCuVirgula(p.x, 2) + "; " + raspuns::MetriCuVirgula(p.y, 2) +
                   " e în afara ei)";
    for (std::size_t i = 1; i < inele.size(); ++i) {
        if (inele[i].empty()) continue;
        // Tested both ways: a new hole drawn right around an old one has no corner inside it, but
        // the old one's corners are inside the new.
        if (ColtInauntru(gol, inele[i]) != nullptr || ColtInauntru(inele[i], gol) != nullptr)
            return "golul se suprapune cu un gol existent al plăcii (" +
                   raspuns::MetriCuVirgula(std::abs(ArieSemnata(inele[i])), 2) + " m²); mărește-l pe acela sau alege alt loc";
    }
    op->propunere = "Gol în placa " + raspuns::GuidText(placa).substr(0, 8) + " (etajul " + std::to_string(op->etaj) +
                    "): " + raspuns::MetriCuVirgula(std::abs(ArieSemnata(gol)), 2) + " m², " + std::to_string(gol.size()) +
                    " colțuri";
    return {};
}

// The slab is looked up anew from the request, because the prepare step does not store its GUID in
// `op`.
std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Coord> gol;
    if (std::string r = raspuns::PuncteInMetri(operatie, "puncte", 3, &gol); !r.empty()) return r;
    API_Guid placa = APINULLGuid;
    Int16 etaj = 0;
    if (std::string r = Placa(operatie, &placa, &etaj); !r.empty()) return r;
    API_Element el{};
    el.header.guid = placa;
    if (GSErrCode cod = ACAPI_Element_Get(&el); cod != NoError) return Cod(cod);
    // The same mask serves reading and writing, so the per-corner blocks that `CuGol` lengthens go
    // back along with the longer polygon.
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
    // Raised only now, because `CuGol` checks the memo against the old counts. The extra one is
    // the closing corner: a triangular hole takes 5 coordinates to 9.
    el.slab.poly.nCoords += static_cast<Int32>(gol.size()) + 1;
    el.slab.poly.nSubPolys += 1;
    API_Element masca{};
    ACAPI_SetMaskField(masca.slab.poly);
    GSErrCode cod = ACAPI_Element_Change(&el, &masca, &m, kMasca, true);
    // Released before the result is looked at, so both outcomes free the memo.
    ACAPI_DisposeElemMemoHdls(&m);
    if (cod != NoError) return Cod(cod);
    op->schimbate.push_back(placa);
    return {};
}

}  // namespace modelare::gol_placa
