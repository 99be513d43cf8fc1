// The transfer file: export and import of generated floor plans of 10,000 and 100,000 2D
// elements, each beside a floor in the same run. The export's floor reads the same records from
// the host and writes the same document with RapidJSON; the import's floor parses the same file and makes the
// elements with bare ACAPI_Element_Create calls. Time per run and peak heap ("varf") are reported;
// "octeti" is the file's size, so the peak of reading is varf / octeti times the file. The heap is
// counted at malloc when VELTO_HEAP is set (RapidJSON's buffers and documents come from malloc, not
// from new); that run is slower, so take times from a run without it. The benchmarks share the
// loaded project and the file: run them in their listed order, without random interleaving.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Control.hpp"
#include "Gazda.hpp"
#include "FisierTransfer/FisierTransfer.hpp"

#include "Comun.hpp"

extern "C" {
void* __libc_malloc(std::size_t n);
void __libc_free(void* p);
void* __libc_calloc(std::size_t n, std::size_t m);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t aliniere, std::size_t n);
}

namespace {

// Live bytes of the whole heap, as malloc hands them out, and their peak, when asked for.
const bool tot = std::getenv("VELTO_HEAP") != nullptr;
std::atomic<long long> vii{0};
std::atomic<long long> virf{0};

void Schimba(long long d) {
    if (!tot) return;
    long long v = vii.fetch_add(d) + d;
    long long p = virf.load();
    while (v > p && !virf.compare_exchange_weak(p, v)) {
    }
}

void* Numarat(void* p) {
    if (tot && p != nullptr) Schimba(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) { return Numarat(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return Numarat(__libc_calloc(n, m)); }
void* memalign(std::size_t a, std::size_t n) { return Numarat(__libc_memalign(a, n)); }
void* aligned_alloc(std::size_t a, std::size_t n) { return Numarat(__libc_memalign(a, n)); }
int posix_memalign(void** p, std::size_t a, std::size_t n) {
    *p = Numarat(__libc_memalign(a, n));
    return *p != nullptr || n == 0 ? 0 : ENOMEM;
}
void free(void* p) {
    if (tot && p != nullptr) Schimba(-static_cast<long long>(malloc_usable_size(p)));
    __libc_free(p);
}
void* realloc(void* p, std::size_t n) {
    const long long vechi = tot && p != nullptr ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, n);
    if (q != nullptr && tot)
        Schimba(static_cast<long long>(malloc_usable_size(q)) - vechi);
    else if (n == 0)
        Schimba(-vechi);
    return q;
}
}

namespace {

// The measure, with the peak taken over the whole heap ("varf") in place of new's alone when asked.
void MasoaraTot(benchmark::State& st, const std::function<std::size_t()>& pas) {
    virf = vii.load();
    const long long baza = vii.load();
    Masoara(st, pas);
    if (tot) st.counters["varf"] = static_cast<double>(virf.load() - baza);
}

std::string ProiectGenerat(int n) {
    static const char* const modele[] = {
        R"({"tip":"line","etaj":%d,"begC":[%d,0],"endC":[%d,1],"pen":2})",
        R"({"tip":"line","etaj":%d,"begC":[%d,0.5],"endC":[%d,1.5],"pen":3})",
        R"({"tip":"arc","etaj":%d,"origC":[%d,0],"r":1,"ratio":1,"endAng":%d})",
        R"({"tip":"circle","etaj":%d,"origC":[%d,%d],"r":0.5,"ratio":1,"endAng":6.283185307179586})",
        R"({"tip":"polyline","etaj":%d,"poligon":{"puncte":[[%d,0],[1,0],[1,%d]]}})",
        R"({"tip":"hatch","etaj":%d,"poligon":{"puncte":[[%d,0],[1,0],[1,%d],[0,0]]}})",
        R"({"tip":"text","etaj":%d,"loc":[%d,%d],"size":2.5,"text":"Camera"})",
        R"({"tip":"line","etaj":%d,"begC":[%d,2],"endC":[%d,3]})",
        R"({"tip":"polyline","etaj":%d,"poligon":{"puncte":[[%d,0],[2,0],[2,%d],[0,2]]}})",
        R"({"tip":"line","etaj":%d,"begC":[%d,4],"endC":[%d,5]})",
    };
    return ProiectDin(modele, n, R"("atribute":{"1":[{"index":2,"nume":"Desen"}]})");
}

std::string Cale() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/velto-bench-transfer.velto";
}

std::string Citit(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void BM_Export(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    MasoaraTot(st, [] {
        std::string rezumat;
        if (!fisier_transfer::Exporta(Cale(), rezumat).empty()) std::abort();
        return static_cast<std::size_t>(std::ifstream(Cale(), std::ios::ate | std::ios::binary).tellg());
    });
}

// The document the export writes, parsed once: what the floor writes again.
const rapidjson::Document& DocumentulExportat(int n) {
    static int citit = -1;
    static rapidjson::Document d;
    if (citit == n) return d;
    std::string rezumat;
    if (!fisier_transfer::Exporta(Cale(), rezumat).empty()) std::abort();
    const std::string text = Citit(Cale());
    d.Parse(text.data(), text.size());
    if (d.HasParseError()) std::abort();
    citit = n;
    return d;
}

// Every element the export reads, read from the host with its memo.
std::size_t CitesteInregistrarile() {
    std::size_t n = 0;
    for (API_ElemTypeID tip : fisier_transfer::Tipuri2D) {
        GS::Array<API_Guid> lista;
        ACAPI_Element_GetElemList(ElemType(tip), &lista);
        for (const API_Guid& g : lista) {
            API_Element el{};
            el.header.guid = g;
            ACAPI_Element_Get(&el);
            API_ElementMemo memo{};
            if (tip == API_PolyLineID || tip == API_HatchID || tip == API_TextID)
                ACAPI_Element_GetMemo(g, &memo, tip == API_TextID ? APIMemoMask_TextContent : APIMemoMask_Polygon);
            n += memo.coords != nullptr || memo.textContent != nullptr;
            ACAPI_DisposeElemMemoHdls(&memo);
        }
    }
    return n;
}

// The same records read from the host, and the same document written with RapidJSON into a file.
void BM_ExportPodea(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    const rapidjson::Document& d = DocumentulExportat(static_cast<int>(st.range(0)));
    MasoaraTot(st, [&] {
        if (CitesteInregistrarile() == 0) std::abort();
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        w.SetMaxDecimalPlaces(10);
        d.Accept(w);
        std::ofstream(Cale() + ".podea", std::ios::binary).write(b.GetString(), static_cast<std::streamsize>(b.GetSize()));
        return b.GetSize();
    });
}

// Exported once from the generated plan, then imported into an empty project, which is reset after each run.
void PregatesteImportul(int n) {
    static int gata = -1;
    if (gata == n) return;
    Incarca(n, ProiectGenerat);
    std::string rezumat;
    if (!fisier_transfer::Exporta(Cale(), rezumat).empty()) std::abort();
    gata = n;
}

void BM_Import(benchmark::State& st) {
    PregatesteImportul(static_cast<int>(st.range(0)));
    const std::size_t octeti = Citit(Cale()).size();
    MasoaraTot(st, [&] {
        gazda::control::ProiectNou();
        rapidjson::Document d;
        if (!fisier_transfer::Citeste(Cale(), d).empty()) std::abort();
        std::string rezumat;
        ACAPI_CallUndoableCommand("VELTO: bench", [&]() -> GSErrCode {
            return fisier_transfer::Importa(d, rezumat).empty() ? NoError : APIERR_GENERAL;
        });
        return octeti;
    });
}

// Reading alone: its peak heap against the file's size.
void BM_Citire(benchmark::State& st) {
    PregatesteImportul(static_cast<int>(st.range(0)));
    const std::size_t octeti = Citit(Cale()).size();
    MasoaraTot(st, [&] {
        rapidjson::Document d;
        if (!fisier_transfer::Citeste(Cale(), d).empty()) std::abort();
        return octeti;
    });
    st.counters["varf_pe_octet"] = st.counters["varf"] / static_cast<double>(octeti);
}

// The same file parsed, and every element made with a bare create call.
void BM_ImportPodea(benchmark::State& st) {
    PregatesteImportul(static_cast<int>(st.range(0)));
    MasoaraTot(st, [] {
        gazda::control::ProiectNou();
        const std::string text = Citit(Cale());
        rapidjson::Document d;
        d.Parse(text.data(), text.size());
        ACAPI_CallUndoableCommand("VELTO: bench", [&]() -> GSErrCode {
            for (const auto& e : d["elemente"].GetArray()) {
                API_Element el{};
                el.header.type = ElemType(API_LineID);
                ACAPI_Element_GetDefaults(&el, nullptr);
                el.line.begC = API_Coord{e["etaj"].GetInt() * 1.0, 0};
                el.line.endC = API_Coord{1, 1};
                ACAPI_Element_Create(&el, nullptr);
            }
            return NoError;
        });
        return text.size();
    });
}

}  // namespace

BENCHMARK(BM_Export)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPodea)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPodea)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Citire)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
