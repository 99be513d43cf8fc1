// The automatic dimensioning of a story: "cotare_plan" prepared and applied on a generated story of
// n orthogonal walls (a grid of rooms, each side in pieces), 0.4 n windows and n / 5 rooms, fresh
// and already dimensioned, beside a floor that reads every wall, opening, zone and dimension of
// the story from the host with their boxes and memos, for 250 and 1,000 walls, each step paired
// with its floor; the apply step's floor also makes as many bare dimensions as it makes. Peak
// heap ("varf") is reported beside the times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Control.hpp"
#include "Gazda.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"

#include "Comun.hpp"

namespace {

constexpr double kCelula = 4.0;
constexpr int kRanduri = 10;

std::string Guid(int i) {
    char b[48];
    std::snprintf(b, sizeof b, "00000000-0000-0000-0000-%012d", i + 1);
    return b;
}

std::string Story(int n) {
    int coloane = n / 50;
    int laturi = kRanduri * (coloane + 1) + (kRanduri + 1) * coloane;
    int bucati = (n + laturi - 1) / laturi;
    double bucata = kCelula / bucati;
    std::string s = R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"P","cota":0}],"elemente":[)";
    char b[512];
    int pereti = 0;
    auto perete = [&](double x1, double y1, double x2, double y2) {
        if (pereti >= n) return;
        std::snprintf(b, sizeof b,
                      R"(%s{"tip":"wall","guid":"%s","begC":[%g,%g],"endC":[%g,%g],"thickness":0.2,"referenceLineLocation":1})",
                      pereti ? "," : "", Guid(pereti).c_str(), x1, y1, x2, y2);
        s += b;
        ++pereti;
    };
    for (int r = 0; r <= kRanduri; ++r)
        for (int c = 0; c < coloane; ++c)
            for (int k = 0; k < bucati; ++k)
                perete(c * kCelula + k * bucata, r * kCelula, c * kCelula + (k + 1) * bucata, r * kCelula);
    for (int c = 0; c <= coloane; ++c)
        for (int r = 0; r < kRanduri; ++r)
            for (int k = 0; k < bucati; ++k)
                perete(c * kCelula, r * kCelula + k * bucata, c * kCelula, r * kCelula + (k + 1) * bucata);
    for (int i = 0; i < n * 2 / 5; ++i) {
        std::snprintf(b, sizeof b, R"(,{"tip":"window","owner":"%s","objLoc":%g,"openingBase.width":%g})",
                      Guid(i * 5 / 2).c_str(), bucata / 2, bucata / 2);
        s += b;
    }
    for (int r = 0; r < kRanduri; ++r)
        for (int c = 0; c < coloane; ++c) {
            double x = c * kCelula + 0.1, y = r * kCelula + 0.1, l = kCelula - 0.2;
            std::snprintf(
                b, sizeof b,
                R"(,{"tip":"zone","manual":true,"roomName":"C%d","poligon":{"puncte":[[%g,%g],[%g,%g],[%g,%g],[%g,%g],[%g,%g]]}})",
                r * coloane + c, x, y, x + l, y, x + l, y + l, x, y + l, x, y);
            s += b;
        }
    return s + "]}";
}

const char* kOperatia = R"({"tip":"cotare_plan","interioare":true,"interior":true,"goluri_interioare":true})";

// The story of n walls, dimensioned once when asked.
void Pregatit(int n, bool cotat) {
    static int incarcat = -1;
    static bool eraCotat = false;
    if (incarcat == n && eraCotat == cotat) return;
    gazda::control::SeteazaFirulPrincipal();
    if (gazda::control::IncarcaProiectDinText(Story(n)) != NoError) std::abort();
    if (cotat) {
        rapidjson::Document d;
        d.Parse(kOperatia);
        modelare::Op op;
        ACAPI_CallUndoableCommand(GS::UniString("VELTO: cote"), [&] {
            if (!modificari::PregatesteModelare(d, &op).empty() || !modelare::Aplica(d, &op).empty()) std::abort();
            return NoError;
        });
    }
    incarcat = n;
    eraCotat = cotat;
}

std::size_t Citeste(API_ElemTypeID tip, UInt64 masca) {
    GS::Array<API_Guid> lista;
    ACAPI_Element_GetElemList(ElemType(tip), &lista);
    std::size_t n = 0;
    for (const auto& g : lista) {
        API_Element e{};
        e.header.guid = g;
        API_Box3D b{};
        if (ACAPI_Element_Get(&e) != NoError || ACAPI_Element_CalcBounds(&e.header, &b) != NoError) continue;
        API_ElementMemo m{};
        if (masca != 0 && ACAPI_Element_GetMemo(g, &m, masca) == NoError) ++n;
        ACAPI_DisposeElemMemoHdls(&m);
    }
    return n + lista.size();
}

// Every wall, opening, zone and dimension of the story with its box and memo.
std::size_t Podea() {
    return Citeste(API_WallID, 0) + Citeste(API_WindowID, 0) + Citeste(API_ZoneID, APIMemoMask_Polygon) +
           Citeste(API_DimensionID, APIMemoMask_DimElems) + Citeste(API_LevelDimensionID, 0);
}

// The operation as a request runs it: prepared, outside the clock for the apply step.
modelare::Op Pregatita(const rapidjson::Document& d) {
    modelare::Op op;
    if (!modificari::PregatesteModelare(d, &op).empty()) std::abort();
    return op;
}

// The floor's share of the apply step: as many bare two-point static dimensions made as the apply
// step makes, in one undoable step.
void CreeazaCote(int cate) {
    ACAPI_CallUndoableCommand(GS::UniString("VELTO: cote"), [&] {
        for (int i = 0; i < cate; ++i) {
            API_Element e{};
            e.header.type = ElemType(API_DimensionID);
            API_ElementMemo m{};
            if (ACAPI_Element_GetDefaults(&e, &m) != NoError) std::abort();
            e.dimension.defStaticDim = true;
            e.dimension.refC = API_Coord{0, -1.0 - i};
            e.dimension.direction = API_Coord{1, 0};
            e.dimension.nDimElem = 2;
            if (m.dimElems != nullptr) BMKillTypedHandle(m.dimElems);
            m.dimElems = BMAllocateTypedHandle<API_DimElem>(2);
            (*m.dimElems)[0].pos = API_Coord{0, -1.0 - i};
            (*m.dimElems)[1].pos = API_Coord{4, -1.0 - i};
            if (ACAPI_Element_Create(&e, &m) != NoError) std::abort();
            ACAPI_DisposeElemMemoHdls(&m);
        }
        return NoError;
    });
}

void Povestea(benchmark::State& st) {
    Pregatit(static_cast<int>(st.range(0)), st.range(1) != 0);
    st.SetLabel(Mii(st.range(0)) + " pereti" + (st.range(1) != 0 ? ", cotat" : ""));
}

// The prepare step beside the floor's reads.
void BM_Pregatire(benchmark::State& st) {
    Povestea(st);
    rapidjson::Document d;
    d.Parse(kOperatia);
    Pereche(st, {[&] { return static_cast<std::size_t>(Pregatita(d).numar); }}, {Podea}, {Heap()});
}

// The apply step, prepared beforehand as a request is and undone after, beside the floor's reads
// and as many bare dimensions made as it makes: what applying costs the host at least.
void BM_Aplicare(benchmark::State& st) {
    Povestea(st);
    rapidjson::Document d;
    d.Parse(kOperatia);
    const int cate = Pregatita(d).numar;
    modelare::Op op;
    const auto undo = [] { gazda::control::Undo(); };
    Pereche(st,
            {[&] {
                 ACAPI_CallUndoableCommand(GS::UniString("VELTO: cote"), [&] {
                     modelare::Aplica(d, &op);
                     return NoError;
                 });
                 return op.create.size();
             },
             [&] { op = Pregatita(d); }, undo},
            {[&] {
                 const std::size_t citite = Podea();
                 if (cate > 0) CreeazaCote(cate);
                 return citite + static_cast<std::size_t>(cate);
             },
             {},
             [&] {
                 if (cate > 0) gazda::control::Undo();
             }},
            {Heap()});
}

}  // namespace

// {walls, already dimensioned}
#define POVESTI ->Args({250, 0})->Args({1000, 0})->Args({250, 1})->Args({1000, 1})->Apply(CaPereche)
BENCHMARK(BM_Pregatire)->Name("cotare_pregatire") POVESTI;
BENCHMARK(BM_Aplicare)->Name("cotare_aplicare") POVESTI;

BENCHMARK_MAIN();
