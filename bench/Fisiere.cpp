// The project-file search over a generated tree of 100,000 files in 10,110 folders (one file in
// ten an Archicad project), paired with `find` over the same tree, the floor; both rates are
// reported in files walked per second ("fisiere_pe_s", "fisiere_pe_s_podea"), and whether the
// search's time budget cut a walk ("trunchiat").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Fisiere.hpp"
#include "Pereche.hpp"
#include "Platforma/Platforma.hpp"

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

// The process kept on the processor it runs on while it lives, and `find`, which inherits it,
// with it: left to the scheduler, `find` lands on whichever processor is free, loaded or not by
// the machine's neighbours, and the pair's ratio swings by a third between runs.
class PeUnProcesor {
public:
    PeUnProcesor() {
        const int cpu = sched_getcpu();
        if (cpu < 0 || sched_getaffinity(0, sizeof inainte_, &inainte_) != 0) return;
        cpu_set_t unul;
        CPU_ZERO(&unul);
        CPU_SET(cpu, &unul);
        pus_ = sched_setaffinity(0, sizeof unul, &unul) == 0;
    }
    ~PeUnProcesor() {
        if (pus_) sched_setaffinity(0, sizeof inainte_, &inainte_);
    }
    PeUnProcesor(const PeUnProcesor&) = delete;
    PeUnProcesor& operator=(const PeUnProcesor&) = delete;

private:
    cpu_set_t inainte_{};
    bool pus_ = false;
};

// The search beside `find` over the same tree, on one processor; both rates in files walked per
// second.
void BM_Cautare(benchmark::State& st) {
    const PeUnProcesor pe;
    const std::string parametri = R"({"dosar":")" + Arbore() + R"("})";
    const fisiere::Sistem sistem = fisiere::SistemulReal();
    const std::string comanda = "find '" + Arbore() + "' -type f > /dev/null";
    st.SetLabel(Mii(kFisiere) + " fisiere");
    bool taiata = false, esuat = false;
    Pereche(st, {[&] {
                const std::uint64_t t0 = platforma::Ms();
                const std::size_t n = fisiere::Cauta(parametri, L"", sistem).size();
                taiata = taiata || platforma::Ms() - t0 >= fisiere::BugetMs;
                return n;
            }},
            {[&] {
                esuat = esuat || std::system(comanda.c_str()) != 0;
                return std::size_t{0};
            }});
    if (esuat) st.SkipWithError("find a esuat");
    if (st.counters.count("drum_ms") != 0) {
        st.counters["fisiere_pe_s"] = 1000 * kFisiere / st.counters["drum_ms"];
        st.counters["fisiere_pe_s_podea"] = 1000 * kFisiere / st.counters["podea_ms"];
    }
    // 1 when a walk ran past the time budget, so it was cut and the rate says nothing.
    st.counters["trunchiat"] = taiata ? 1 : 0;
}

// A walk takes about half a second: three seconds give each repetition a few pairs.
BENCHMARK(BM_Cautare)->Name("cautare_fisiere")->Apply(CaPereche)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
