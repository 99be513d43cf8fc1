// "modifica" on a large project: a copy, a rotation and a deletion of 100 and 1,000 walls with
// their doors and windows, and the rooms of one story and of all five traced again, at 10,000 and
// 100,000 elements (cells of four walls with a door and two windows, a room, a slab and an object,
// on five stories). Two pairs:
//   modifica_pregatire  the proposal (the chat road: every operation prepared, the proposal stored
//                       and shown) beside a floor that reads once every element the request names
//                       and every door and window of the project, as any preparation must to know
//                       what goes along with a wall;
//   modifica_aplicare   the dialog road (handed to the main thread as the connection hands it,
//                       prepared, asked, "Modifică" pressed, applied as one undo step, undone after
//                       outside the clock) beside the same reads and the host's own edit or
//                       deletion of the named walls in one undo step: what applying costs the
//                       host at least.
// A deletion names one wall per operation, and a request holds at most 200 operations: 1,000 walls
// go in five requests, each paid for whole by path and floor alike. The floor reads the openings once
// per request, as each request must. Rooms traced again ("reface_incaperi", one operation a story):
// the floor reads every room of the project and the records and contours of those on the stories,
// as the preparation must to know which are automatic; applying, the host traces each again at its
// reference point and deletes the old one, in one undo step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Acord.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Marcaje.hpp"
#include "Modificari/Modifica.hpp"

#include "Comun.hpp"
#include "Predare.hpp"

namespace {

constexpr int kEtaje = 5;
constexpr int kPeCelula = 9;            // four walls, a door, two windows, a zone, a slab, an object
constexpr std::size_t kOperatii = 200;  // in one request
constexpr std::size_t kGuiduri = 500;   // in one copy or rotation

enum Fel { Copiere, Rotire, Stergere, Refacere };
const char* const kFeluri[] = {"copiere", "rotire", "stergere", "refacere"};

// The GUID of a cell's element: `rol` 0-3 its walls, 4 the door, 5-6 the windows, 7-8 the rest.
std::string Guid(int celula, int rol) {
    char b[40];
    std::snprintf(b, sizeof b, "%08X-0000-4000-8000-%012X", rol + 1, celula);
    return b;
}

// n elements in cells of 4 × 4 m, a row of 100 cells per 500 m, the stories one after another.
std::string ProiectGenerat(int n) {
    const int celule = n / kPeCelula, peEtaj = (celule + kEtaje - 1) / kEtaje;
    std::string s = R"({"format":"gazda","versiune":29,"etaje":[)";
    for (int e = 0; e < kEtaje; ++e)
        s += (e ? "," : "") + std::string(R"({"index":)") + std::to_string(e) + R"(,"nume":"E)" + std::to_string(e) +
             R"(","cota":)" + std::to_string(3 * e) + "}";
    s += R"(],"biblioteca":[{"index":1,"nume":"Scaun"}],"elemente":[)";
    s.reserve(static_cast<std::size_t>(n) * 220);
    char b[640];
    for (int c = 0; c < celule; ++c) {
        const int etaj = c / peEtaj, x = (c % peEtaj) % 100 * 5, y = (c % peEtaj) / 100 * 5;
        const int colt[5][2] = {{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}, {x, y}};
        for (int p = 0; p < 4; ++p) {
            std::snprintf(b, sizeof b,
                          R"(%s{"tip":"wall","guid":"%s","etaj":%d,"begC":[%d,%d],"endC":[%d,%d],"thickness":0.3,"height":3})",
                          c || p ? "," : "", Guid(c, p).c_str(), etaj, colt[p][0], colt[p][1], colt[p + 1][0], colt[p + 1][1]);
            s += b;
        }
        std::snprintf(
            b, sizeof b,
            R"(,{"tip":"door","guid":"%s","etaj":%d,"owner":"%s","objLoc":2,"openingBase.width":0.9,"openingBase.height":2.1})"
            R"(,{"tip":"window","guid":"%s","etaj":%d,"owner":"%s","objLoc":2,"openingBase.width":1.2,"openingBase.height":1.4})"
            R"(,{"tip":"window","guid":"%s","etaj":%d,"owner":"%s","objLoc":2,"openingBase.width":1.2,"openingBase.height":1.4})",
            Guid(c, 4).c_str(), etaj, Guid(c, 0).c_str(), Guid(c, 5).c_str(), etaj, Guid(c, 1).c_str(), Guid(c, 6).c_str(), etaj,
            Guid(c, 2).c_str());
        s += b;
        std::snprintf(
            b, sizeof b,
            R"(,{"tip":"zone","guid":"%s","etaj":%d,"roomName":"Camera","roomHeight":2.8,"refPos":[%d,%d],"pos":[%d,%d],)"
            R"("poligon":{"puncte":[[%d,%d],[%d,%d],[%d,%d],[%d,%d],[%d,%d]]}})"
            R"(,{"tip":"slab","etaj":%d,"thickness":0.2,"poligon":{"puncte":[[%d,%d],[%d,%d],[%d,%d],[%d,%d],[%d,%d]]}})"
            R"(,{"tip":"object","etaj":%d,"libInd":1,"pos":[%d.5,%d.5],"xRatio":1,"yRatio":1})",
            Guid(c, 7).c_str(), etaj, x + 2, y + 2, x + 2, y + 2, x, y, x + 4, y, x + 4, y + 4, x, y + 4, x, y, etaj, x, y, x + 4,
            y, x + 4, y + 4, x, y + 4, x, y, etaj, x + 1, y + 1);
        s += b;
    }
    return s + "]}";
}

// One request of a case: its text for "modifica" and the walls it names, or the stories whose
// rooms it traces again.
struct Cerere {
    std::string text;
    std::vector<API_Guid> pereti;
    std::vector<Int16> etaje;
};

// The rooms of the first `cate` stories traced again, in one request.
std::vector<Cerere> CerereDeRefacere(int cate) {
    Cerere c;
    std::string ops;
    for (Int16 e = 0; e < cate; ++e) {
        c.etaje.push_back(e);
        ops += (e ? "," : "") + std::string(R"({"tip":"reface_incaperi","etaj":)") + std::to_string(e) + "}";
    }
    c.text = R"({"operatii":[)" + ops + "]";
    return {c};
}

// The walls of the first cells, `cate` of them, in the requests their kind takes; for rooms traced
// again, the first `cate` stories.
std::vector<Cerere> Cereri(Fel fel, int cate) {
    if (fel == Refacere) return CerereDeRefacere(cate);
    std::vector<std::string> guiduri;
    for (int i = 0; i < cate; ++i) guiduri.push_back(Guid(i / 4, i % 4));
    std::vector<Cerere> r;
    const std::size_t pe = fel == Stergere ? kOperatii : static_cast<std::size_t>(cate);
    for (std::size_t a = 0; a < guiduri.size(); a += pe) {
        Cerere c;
        std::string ops;
        const std::size_t b = std::min(guiduri.size(), a + pe);
        for (std::size_t i = a; i < b; ++i) c.pereti.push_back(GS::Guid(guiduri[i].c_str()).ToAPIGuid());
        if (fel == Stergere) {
            for (std::size_t i = a; i < b; ++i)
                ops += (i > a ? "," : "") + std::string(R"({"tip":"sterge","guid":")") + guiduri[i] + "\"}";
        } else {
            // A copy or rotation names at most 500 elements: 1,000 walls are two operations.
            for (std::size_t i = a; i < b; i += kGuiduri) {
                std::string lista;
                for (std::size_t j = i; j < std::min(b, i + kGuiduri); ++j) lista += (j > i ? ",\"" : "\"") + guiduri[j] + "\"";
                ops += (i > a ? "," : "") +
                       std::string(fel == Copiere ? R"({"tip":"copiaza","dx":0,"dy":1000,"guiduri":[)"
                                                  : R"({"tip":"roteste","unghi":90,"centru":[[0,0]],"guiduri":[)") +
                       lista + "]}";
            }
        }
        c.text = R"({"operatii":[)" + ops + "]";
        r.push_back(std::move(c));
    }
    return r;
}

// The rooms of the request's stories as any preparation must read them: every room of the project,
// and the record and contour of those on the stories.
std::vector<API_Element> Incaperile(const Cerere& c) {
    GS::Array<API_Guid> lista;
    ACAPI_Element_GetElemList(ElemType(API_ZoneID), &lista);
    std::vector<API_Element> r;
    for (const API_Guid& g : lista) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) != NoError) std::abort();
        if (std::find(c.etaje.begin(), c.etaje.end(), e.header.floorInd) == c.etaje.end()) continue;
        API_ElementMemo m{};
        if (ACAPI_Element_GetMemo(g, &m, APIMemoMask_Polygon) != NoError) std::abort();
        benchmark::DoNotOptimize(m.coords);
        ACAPI_DisposeElemMemoHdls(&m);
        r.push_back(e);
    }
    return r;
}

// What any preparation reads: every element the request names, and every door and window of the
// project with the wall it stands in; or the rooms it traces again.
std::size_t Citeste(const Cerere& c) {
    if (!c.etaje.empty()) return Incaperile(c).size();
    std::size_t n = 0;
    for (const API_Guid& g : c.pereti) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) != NoError) std::abort();
        ++n;
    }
    for (API_ElemTypeID tip : {API_DoorID, API_WindowID}) {
        GS::Array<API_Guid> lista;
        ACAPI_Element_GetElemList(ElemType(tip), &lista);
        for (const API_Guid& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) std::abort();
            benchmark::DoNotOptimize(e.window.owner);
            ++n;
        }
    }
    return n;
}

// The host's own share of tracing rooms again: each traced at its reference point, the old ones
// deleted.
GSErrCode Retraseaza(const std::vector<API_Element>& incaperi) {
    GS::Array<API_Guid> vechi;
    for (const API_Element& v : incaperi) {
        API_Element e{};
        e.header.type = ElemType(API_ZoneID);
        e.header.floorInd = v.header.floorInd;
        e.zone.refPos = e.zone.pos = v.zone.refPos;
        if (ACAPI_Element_Create(&e, nullptr) != NoError || e.header.guid == APINULLGuid) std::abort();
        vechi.Push(v.header.guid);
    }
    return ACAPI_Element_Delete(vechi);
}

// The host's own share of applying: the named walls edited (their openings go along) or deleted,
// or the rooms traced again, in one undo step.
void Gazda(Fel fel, const Cerere& c) {
    if (fel == Refacere) {
        const std::vector<API_Element> incaperi = Incaperile(c);
        ACAPI_CallUndoableCommand(GS::UniString("VELTO: modifica"), [&] { return Retraseaza(incaperi); });
        return;
    }
    ACAPI_CallUndoableCommand(GS::UniString("VELTO: modifica"), [&] {
        if (fel == Stergere) return ACAPI_Element_Delete(GS::Array<API_Guid>(c.pereti.begin(), c.pereti.end()));
        GS::Array<API_Neig> lista;
        for (const API_Guid& g : c.pereti) lista.Push(API_Neig{APINeig_Elem, g, 0});
        API_EditPars p{};
        p.withDelete = fel == Rotire;
        p.typeID = fel == Rotire ? APIEdit_Rotate : APIEdit_Drag;
        p.begC = API_Coord3D{1, 0, 0};
        p.endC = fel == Rotire ? API_Coord3D{0, 1, 0} : API_Coord3D{0, 1000, 0};
        return ACAPI_Element_Edit(&lista, p);
    });
}

// `cate`: the walls named, or for rooms traced again the stories, labelled by their rooms.
void Proiect(benchmark::State& st, Fel fel, int cate) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    const long long n = fel == Refacere ? static_cast<long long>(Incaperile(Cereri(fel, cate).front()).size()) : cate;
    st.SetLabel(Mii(n) + (fel == Refacere ? " incaperi, " : " pereti, ") + kFeluri[fel] + ", " + Mii(st.range(0)) + " elemente");
}

// The answer's size, once it says what it should.
std::size_t Verificat(const std::string& raspuns, const char* asteptat) {
    if (raspuns.find(asteptat) != std::string::npos) return raspuns.size();
    std::fprintf(stderr, "modifica: %s\n", raspuns.substr(0, 400).c_str());
    std::abort();
}

// What `pas` returns for every request, summed.
std::size_t Fiecare(const std::vector<Cerere>& cereri, const std::function<std::size_t(const Cerere&)>& pas) {
    std::size_t n = 0;
    for (const Cerere& c : cereri) n += pas(c);
    return n;
}

void UndoDeCate(std::size_t cate) {
    for (std::size_t i = 0; i < cate; ++i)
        if (!gazda::control::Undo()) std::abort();
}

// The chat proposal of every request beside the floor's reads; the proposals and their marks are
// forgotten after, outside the clock.
void BM_Pregatire(benchmark::State& st) {
    const Fel fel = static_cast<Fel>(st.range(2));
    const int pereti = static_cast<int>(st.range(1));
    Proiect(st, fel, pereti);
    const std::vector<Cerere> cereri = Cereri(fel, pereti);
    const auto uita = [] {
        acord::propuneri.clear();
        marcaje::marcajele.clear();
    };
    Pereche(st,
            {[&] {
                 return Fiecare(cereri, [](const Cerere& c) {
                     return Verificat(modificari::Modifica(c.text + R"(,"acord":"chat"})"), R"("propunere")");
                 });
             },
             {},
             uita},
            {[&] { return Fiecare(cereri, Citeste); }}, {Heap()});
}

// The dialog road of every request, each one undo step, beside the floor's reads and the host's
// own edit or deletion; both undone after, outside the clock.
void BM_Aplicare(benchmark::State& st) {
    const Fel fel = static_cast<Fel>(st.range(2));
    const int pereti = static_cast<int>(st.range(1));
    Proiect(st, fel, pereti);
    const std::vector<Cerere> cereri = Cereri(fel, pereti);
    const auto undo = [&] { UndoDeCate(cereri.size()); };
    Pereche(st,
            {[&] {
                 return Fiecare(cereri, [](const Cerere& c) {
                     gazda::control::Apasa(2);  // Modifică
                     return Verificat(PrinPredare("modifica", c.text + "}"), R"("modificat":true)");
                 });
             },
             {},
             undo},
            {[&] {
                 return Fiecare(cereri, [&](const Cerere& c) {
                     const std::size_t n = Citeste(c);
                     Gazda(fel, c);
                     return n;
                 });
             },
             {},
             undo},
            {Heap()});
}

// At 100,000 elements a step may take seconds: one pair a repetition (and the one more an odd count
// adds), no warm-up.
void CaPerecheMare(benchmark::internal::Benchmark* b) {
    RepetitiiDePereche(b);
    b->Iterations(1);
}

void Marimi(benchmark::internal::Benchmark* b, int elemente) {
    for (int fel : {Copiere, Rotire, Stergere})
        for (int pereti : {100, 1000}) b->Args({elemente, pereti, fel});
    for (int etaje : {1, kEtaje}) b->Args({elemente, etaje, Refacere});
}
void Mici(benchmark::internal::Benchmark* b) { Marimi(b, 10000); }
void Mari(benchmark::internal::Benchmark* b) { Marimi(b, 100000); }

}  // namespace

BENCHMARK(BM_Pregatire)->Name("modifica_pregatire")->Apply(Mici)->Apply(CaPereche);
BENCHMARK(BM_Aplicare)->Name("modifica_aplicare")->Apply(Mici)->Apply(CaPereche);
BENCHMARK(BM_Pregatire)->Name("modifica_pregatire")->Apply(Mari)->Apply(CaPerecheMare);
BENCHMARK(BM_Aplicare)->Name("modifica_aplicare")->Apply(Mari)->Apply(CaPerecheMare);

BENCHMARK_MAIN();
