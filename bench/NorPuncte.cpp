// Point clouds: "lista", "histograma", "felii" and "verticale" of "nor_puncte" over one virtual
// cloud of 10 and 100 million points, each paired with a floor that reads the same points of the
// same source (one in three for 100 million, as the command does), applies the same
// transformation and plan box and sums the heights. Peak heap in bytes ("varf") and peak resident
// memory above that at the start ("rezident") are reported beside the times, and each per byte of
// the point records read: the cell tables are mapped pages, which the heap count does not see.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "NorPuncte/Nori.hpp"

#include "Comun.hpp"

namespace {

const char* const kCutie = R"("cutie":[-1,-1,31,31])";

void Norul(UInt32 n) {
    static UInt32 pus = 0;
    if (pus == n) return;
    gazda::control::SeteazaFirulPrincipal();
    auto nor = std::make_shared<gazda::Nor3D>();
    nor->puncte = n;
    nor->samanta = 7;
    const float m[12] = {0.8f, -0.6f, 0, 5, 0.6f, 0.8f, 0, -3, 0, 0, 1, 0.25f};  // a turn, a shift
    std::memcpy(nor->matrice, m, sizeof m);
    gazda::control::SeteazaModel3D({gazda::Element3D{GS::Guid("AAAAAAAA-0000-0000-0000-000000000001").ToAPIGuid(), {nor}}});
    pus = n;
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 where there is none.
double Stare(const std::string& cheie) {
    std::ifstream f("/proc/self/status");
    for (std::string linie; std::getline(f, linie);)
        if (linie.compare(0, cheie.size() + 1, cheie + ":") == 0) return std::stod(linie.substr(cheie.size() + 1)) * 1024;
    return 0;
}

// The peak of resident memory around a step, above the resident memory at its start: the peak
// is reset first (where the system can).
Varf Rezident() {
    static double baza = 0;
    return {"rezident",
            [] {
                std::ofstream("/proc/self/clear_refs") << "5";
                baza = Stare("VmRSS");
            },
            [] { return std::max(0.0, Stare("VmHWM") - baza); }};
}

// The floor: the same points of the same source read, transformed, kept in the plan box and their
// heights summed.
std::size_t Podea() {
    ModelerAPI::Model model;
    ACAPI_Sight_GetSelectedSightModel(&model);
    double suma = 0;
    for (Int32 i = 1; i <= model.GetElementCount(); ++i) {
        ModelerAPI::Element el;
        model.GetElement(i, &el);
        for (Int32 j = 1; j <= el.GetPointCloudCount(); ++j) {
            ModelerAPI::PointCloud nor;
            el.GetPointCloud(j, &nor);
            const ModelerAPI::PointCloudSource* sursa = nor.GetClip()->GetSource();
            float m[12];
            nor.GetDataToTargetCoordSysTransformation(ModelerAPI::CoordinateSystem::World, m);
            double t[12];
            for (int k = 0; k < 12; ++k) t[k] = m[k];
            const UInt32 n = sursa->GetPointCount();
            const UInt64 pas = nor_puncte::Pasul(n);
            const ModelerAPI::PointCloudPoints* p = sursa->AccessPoints();
            unsigned char r[16];
            for (UInt64 k = 0; k < n; k += pas) {
                p->GetPoint(static_cast<UInt32>(k), r);
                float x, y, z;
                std::memcpy(&x, r, 4);
                std::memcpy(&y, r + 4, 4);
                std::memcpy(&z, r + 8, 4);
                const double X = t[0] * x + t[1] * y + t[2] * z + t[3];
                const double Y = t[4] * x + t[5] * y + t[6] * z + t[7];
                if (X < -1 || X > 31 || Y < -1 || Y > 31) continue;
                suma += t[8] * x + t[9] * y + t[10] * z + t[11];
            }
            sursa->ReleasePoints(p);
        }
    }
    benchmark::DoNotOptimize(suma);
    return static_cast<std::size_t>(suma) & 1;
}

// One action beside the floor. The bytes read are the point records the command reads (16 bytes
// each); the peaks are also given per byte read.
void BM_Actiune(benchmark::State& st, const std::string& parametri) {
    const UInt32 n = static_cast<UInt32>(st.range(0));
    Norul(n);
    st.SetLabel(Mii(n) + " puncte");
    const HeapIntreg intreg;
    Pereche(st, {[&] { return comenzi::Executa("nor_puncte", parametri).size(); }}, {Podea}, {Heap(), Rezident()});
    const double citite = 16.0 * static_cast<double>((n + nor_puncte::Pasul(n) - 1) / nor_puncte::Pasul(n));
    if (st.counters.count("varf") != 0) {
        st.counters["varf_pe_octet"] = st.counters["varf"] / citite;
        st.counters["rezident_pe_octet"] = st.counters["rezident"] / citite;
    }
}

const std::string kLista = std::string("{") + kCutie + "}";
const std::string kHistograma = std::string(R"({"actiune":"histograma",)") + kCutie + "}";
const std::string kFelii = std::string(R"({"actiune":"felii","cote":[0.5,1.0,1.5,2.0,2.5],)") + kCutie + "}";
const std::string kVerticale =
    std::string(R"({"actiune":"verticale","linii":[[0,5,30,5],[0,15,30,15],[15,0,15,30]],)") + kCutie + "}";

#define NORI ->Arg(10'000'000)->Arg(100'000'000)->Apply(CaPereche)
BENCHMARK_CAPTURE(BM_Actiune, lista, kLista)->Name("lista") NORI;
BENCHMARK_CAPTURE(BM_Actiune, histograma, kHistograma)->Name("histograma") NORI;
BENCHMARK_CAPTURE(BM_Actiune, felii, kFelii)->Name("felii") NORI;
BENCHMARK_CAPTURE(BM_Actiune, verticale, kVerticale)->Name("verticale") NORI;

}  // namespace

BENCHMARK_MAIN();
