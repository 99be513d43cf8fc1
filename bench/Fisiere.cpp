// The project-file search over a generated tree of 100,000 files in 10,110 folders (one file in
// ten an Archicad project), beside `find` over the same tree, the floor: both report files walked
// per second ("fisiere_pe_s"). The search reports whether its time budget cut a walk ("trunchiat").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Fisiere.hpp"
#include "Platforma.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kFisiere = 100000;

// 10 folders, each with 10, each with 100 leaves of 10 files: 10,110 folders, 100,000 files.
const std::string& Arbore() {
    static const std::string radacina = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string r = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/velto-bench-fisiere";
        if (fs::exists(r + "/gata")) return r;
        fs::remove_all(r);
        static const char* const ext[] = {"pln", "pdf", "dwg", "txt", "jpg", "doc", "xls", "png", "ifc", "zip"};
        int n = 0;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 100; ++c) {
                    const std::string dosar =
                        r + "/Proiecte " + std::to_string(a) + "/an " + std::to_string(b) + "/lucrare " + std::to_string(c);
                    fs::create_directories(dosar);
                    for (int f = 0; f < 10; ++f, ++n) {
                        const std::string p = dosar + "/fisier " + std::to_string(n) + "." + ext[f];
                        close(open(p.c_str(), O_CREAT | O_WRONLY, 0644));
                    }
                }
        close(open((r + "/gata").c_str(), O_CREAT | O_WRONLY, 0644));
        return r;
    }();
    return radacina;
}

void Cauta(benchmark::State& s) {
    const std::string parametri = R"({"dosar":")" + Arbore() + R"("})";
    const fisiere::Sistem sistem = fisiere::SistemulReal();
    bool taiata = false;
    for (auto _ : s) {
        const std::uint64_t t0 = platforma::Ms();
        benchmark::DoNotOptimize(fisiere::Cauta(parametri, L"", sistem));
        taiata = taiata || platforma::Ms() - t0 >= fisiere::BugetMs;
    }
    s.counters["fisiere_pe_s"] = benchmark::Counter(kFisiere, benchmark::Counter::kIsIterationInvariantRate);
    // 1 when a walk ran past the time budget, so it was cut and the rate says nothing.
    s.counters["trunchiat"] = taiata ? 1 : 0;
}

void Find(benchmark::State& s) {
    const std::string comanda = "find '" + Arbore() + "' -type f > /dev/null";
    for (auto _ : s)
        if (std::system(comanda.c_str()) != 0) s.SkipWithError("find a esuat");
    s.counters["fisiere_pe_s"] = benchmark::Counter(kFisiere, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(Find)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cauta)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
