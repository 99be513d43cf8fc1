// The terrain mesh: "teren" with 5 000 survey points, over a given 400-corner contour and over the
// points' hull, prepared and applied against the host, beside a floor that only sorts the points
// and builds their hull, paired in the same iterations; and the parts of one run alone. Before
// measuring, the searches are checked against comparing every pair (the same first pair named,
// the same six nearest points at every contour corner). Peak heap in bytes ("varf") is reported
// beside the times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "Control.hpp"
#include "Gazda.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Teren.hpp"
#include "Modificari/Tabel.hpp"

#include "Comun.hpp"

namespace {

using modelare::teren::Punct3;

constexpr int kPuncte = 5000;
constexpr int kColturi = 400;
constexpr double kPi = 3.14159265358979323846;

std::vector<Punct3> Puncte() {
    std::mt19937 r(11);
    std::uniform_real_distribution<double> u(0, 500);
    std::vector<Punct3> p;
    for (int i = 0; i < kPuncte; ++i) p.push_back(Punct3{u(r), u(r), u(r) / 100});
    return p;
}

std::vector<API_Coord> Contur() {
    std::vector<API_Coord> c;
    for (int i = 0; i < kColturi; ++i) {
        double a = 2 * kPi * i / kColturi, raza = 180 + 40 * std::sin(7 * a);
        c.push_back(API_Coord{250 + raza * std::cos(a), 250 + raza * std::sin(a)});
    }
    return c;
}

std::string Operatia(bool cuContur) {
    std::string s = R"({"tip":"teren","puncte":[)";
    char b[96];
    bool primul = true;
    for (const Punct3& p : Puncte()) {
        std::snprintf(b, sizeof b, "%s[%.17g,%.17g,%.17g]", primul ? "" : ",", p.x, p.y, p.z);
        s += b;
        primul = false;
    }
    s += "]";
    if (cuContur) {
        s += R"(,"contur":[)";
        primul = true;
        for (const API_Coord& c : Contur()) {
            std::snprintf(b, sizeof b, "%s[%.17g,%.17g]", primul ? "" : ",", c.x, c.y);
            s += b;
            primul = false;
        }
        s += "]";
    }
    return s + "}";
}

void Proiectul() {
    static bool gata = false;
    if (gata) return;
    gazda::control::SeteazaFirulPrincipal();
    if (gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"P","cota":0}]})") !=
        NoError)
        std::abort();
    gata = true;
}

// The answers of the bucketed searches against comparing every pair, on these points and on the
// same points with a few put within 1 cm of others.
void Verifica() {
    std::vector<Punct3> p = Puncte();
    std::vector<API_Coord> contur = Contur();
    modelare::teren::Vecinatate v(p);
    int la = 0;
    for (const API_Coord& c : contur) {
        std::vector<std::pair<double, double>> toate;
        for (const Punct3& q : p) toate.emplace_back(std::hypot(c.x - q.x, c.y - q.y), q.z);
        std::sort(toate.begin(), toate.end());
        toate.resize(6);
        if (v.Cei6(c) == toate) ++la;
    }
    auto perecheToate = [](const std::vector<Punct3>& x) -> std::optional<std::pair<std::size_t, std::size_t>> {
        for (std::size_t i = 0; i < x.size(); ++i)
            for (std::size_t j = i + 1; j < x.size(); ++j)
                if (std::hypot(x[i].x - x[j].x, x[i].y - x[j].y) < 0.01) return std::make_pair(i, j);
        return std::nullopt;
    };
    bool faraDubluri = modelare::teren::PrimaPereche(p) == perecheToate(p);
    std::vector<Punct3> dubluri = p;
    dubluri[4000] = Punct3{p[3000].x + 0.004, p[3000].y, 1};
    dubluri[2500] = Punct3{p[4500].x, p[4500].y - 0.006, 2};
    auto prima = modelare::teren::PrimaPereche(dubluri);
    bool cuDubluri = prima == perecheToate(dubluri);
    std::printf(
        "verificare: %d din %d colturi cu aceiasi 6 vecini; prima pereche %s (fara dubluri), %s: %zu si %zu (cu dubluri)\n", la,
        kColturi, faraDubluri ? "aceeasi" : "ALTA", cuDubluri ? "aceeasi" : "ALTA", prima ? prima->first + 1 : 0,
        prima ? prima->second + 1 : 0);
    if (la != kColturi || !faraDubluri || !cuDubluri) std::abort();
}

// The request over the contour or over the hull, parsed.
rapidjson::Document Cererea(bool cuContur) {
    static const std::string text[2] = {Operatia(false), Operatia(true)};
    rapidjson::Document d;
    d.Parse(text[cuContur ? 1 : 0].c_str());
    return d;
}

// The operation prepared and applied against the host (undone after each step), beside the
// floor: the points' hull alone.
void BM_Teren(benchmark::State& st) {
    Proiectul();
    const bool cuContur = st.range(0) != 0;
    const rapidjson::Document d = Cererea(cuContur);
    const std::vector<Punct3> p = Puncte();
    st.SetLabel(Mii(kPuncte) +
                (cuContur ? " puncte, contur de " + std::to_string(kColturi) : std::string(" puncte, infasuratoare")));
    Pereche(st,
            {[&] {
                 modelare::Op op;
                 if (!modificari::PregatesteModelare(d, &op).empty()) std::abort();
                 std::string r;
                 ACAPI_CallUndoableCommand(GS::UniString("VELTO: teren"), [&] {
                     r = modelare::Aplica(d, &op);
                     return NoError;
                 });
                 if (!r.empty() || op.create.size() != 1) std::abort();
                 return op.propunere.size();
             },
             {},
             [] { gazda::control::Undo(); }},
            {[&] {
                std::vector<std::size_t> lant = modelare::teren::Infasuratoare(p);
                benchmark::DoNotOptimize(lant.data());
                return lant.size();
            }},
            {Heap()});
}

// The parts of one run: prepare alone, and the host's creation of the same mesh alone (the
// element and memo that apply hands it, made ready once).
void BM_Pregateste(benchmark::State& st, bool cuContur) {
    Proiectul();
    const rapidjson::Document d = Cererea(cuContur);
    Masoara(st, [&] {
        modelare::Op op;
        if (!modificari::PregatesteModelare(d, &op).empty()) std::abort();
        return op.propunere.size();
    });
}

void BM_GazdaCreeaza(benchmark::State& st, bool cuContur) {
    Proiectul();
    rapidjson::Document d;
    d.Parse(Operatia(cuContur).c_str());
    modelare::Op op;
    API_Element el{};
    API_ElementMemo memo{};
    ACAPI_CallUndoableCommand(GS::UniString("VELTO: teren"), [&] {
        if (!modificari::PregatesteModelare(d, &op).empty() || !modelare::Aplica(d, &op).empty()) std::abort();
        el.header.guid = op.create.at(0);
        if (ACAPI_Element_Get(&el) != NoError ||
            ACAPI_Element_GetMemo(el.header.guid, &memo, APIMemoMask_Polygon | APIMemoMask_MeshLevel) != NoError)
            std::abort();
        return NoError;
    });
    gazda::control::Undo();
    Masoara(st, [&] {
        API_Element nou = el;
        GSErrCode cod = NoError;
        ACAPI_CallUndoableCommand(GS::UniString("VELTO: teren"), [&] { return cod = ACAPI_Element_Create(&nou, &memo); });
        if (cod != NoError) std::abort();
        st.PauseTiming();
        gazda::control::Undo();
        st.ResumeTiming();
        return static_cast<std::size_t>(nou.mesh.levelLines.nCoords);
    });
    ACAPI_DisposeElemMemoHdls(&memo);
}

void BM_PrimaPereche(benchmark::State& st) {
    const std::vector<Punct3> p = Puncte();
    Masoara(st, [&] { return modelare::teren::PrimaPereche(p).has_value() ? 1u : 0u; });
}
void BM_Cei6(benchmark::State& st) {
    const std::vector<Punct3> p = Puncte();
    const std::vector<API_Coord> c = Contur();
    Masoara(st, [&] {
        modelare::teren::Vecinatate v(p);
        std::size_t n = 0;
        for (const API_Coord& k : c) n += v.Cei6(k).size();
        return n;
    });
}
BENCHMARK(BM_PrimaPereche)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cei6)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Teren)->Name("teren")->Arg(1)->Arg(0)->Apply(CaPereche);
BENCHMARK_CAPTURE(BM_Pregateste, PeContur, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pregateste, PeInfasuratoare, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GazdaCreeaza, PeContur, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GazdaCreeaza, PeInfasuratoare, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Proiectul();
    Verifica();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
