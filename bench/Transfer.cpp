// The transfer file: export, import and reading alone of generated floor plans of 10,000 and
// 100,000 2D elements, each paired with its floor. The export's floor reads the same records from
// the host and writes the same document with RapidJSON; the import's floor parses the same file
// and makes the elements with bare ACAPI_Element_Create calls; the reading's floor loads the file
// and parses it; the proposal of a file of many names (layers, line types) stands beside its reading
// alone, and the proposal and the import of a file of each hostile shape beside the file loaded. Peak heap ("varf")
// is reported beside the times, and for the reading and the shapes their peak per byte of the file
// ("varf_pe_octet"), counted over the whole heap (RapidJSON's buffers and documents come from
// malloc, not from new). The benchmarks share the loaded project and the file: run them in their
// listed order, without random interleaving.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Control.hpp"
#include "Efect.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Gazda.hpp"

#include "Comun.hpp"
#include "Forme.hpp"

namespace {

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

std::size_t Marimea(const std::string& cale) {
    return static_cast<std::size_t>(std::ifstream(cale, std::ios::ate | std::ios::binary).tellg());
}

// The export beside the same records read from the host and the same document written with
// RapidJSON into a file.
void BM_Export(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    const rapidjson::Document& d = DocumentulExportat(static_cast<int>(st.range(0)));
    st.SetLabel(Mii(st.range(0)) + " elemente 2D");
    Pereche(
        st, {[] {
            std::string rezumat;
            if (!fisier_transfer::Exporta(Cale(), rezumat).empty()) std::abort();
            return Marimea(Cale());
        }},
        {[&] {
            if (CitesteInregistrarile() == 0) std::abort();
            rapidjson::StringBuffer b;
            rapidjson::Writer<rapidjson::StringBuffer> w(b);
            w.SetMaxDecimalPlaces(10);
            d.Accept(w);
            std::ofstream(Cale() + ".podea", std::ios::binary).write(b.GetString(), static_cast<std::streamsize>(b.GetSize()));
            return b.GetSize();
        }},
        {Heap()});
}

// Exported once from the generated plan, then imported into an empty project made anew before
// each step (a new project starts with no undo steps).

void PregatesteImportul(int n) {
    static int gata = -1;
    if (gata == n) return;
    Incarca(n, ProiectGenerat);
    std::string rezumat;
    if (!fisier_transfer::Exporta(Cale(), rezumat).empty()) std::abort();
    gata = n;
}

// The file read for the import and built into the open project in one undoable step, as the domain does.
void Importat(const std::string& cale) {
    rapidjson::Document d;
    if (!fisier_transfer::Citeste(cale, d, nullptr, fisier_transfer::Pentru::Import).empty()) std::abort();
    std::string rezumat;
    ACAPI_CallUndoableCommand(
        "VELTO: bench", [&]() -> GSErrCode { return fisier_transfer::Importa(d, rezumat).empty() ? NoError : APIERR_GENERAL; });
}

// The import beside the same file parsed and every element made with a bare create call.
void BM_Import(benchmark::State& st) {
    PregatesteImportul(static_cast<int>(st.range(0)));
    const std::size_t octeti = Citit(Cale()).size();
    st.SetLabel(Mii(st.range(0)) + " elemente 2D");
    Pereche(st,
            {[&] {
                 Importat(Cale());
                 return octeti;
             },
             gazda::control::ProiectNou},
            {[] {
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
             },
             gazda::control::ProiectNou},
            {Heap()});
}

// Reading alone, beside the file loaded and parsed: its peak over the whole heap against the
// file's size.
void BM_Citire(benchmark::State& st) {
    PregatesteImportul(static_cast<int>(st.range(0)));
    const std::size_t octeti = Citit(Cale()).size();
    st.SetLabel(Mii(st.range(0)) + " elemente 2D");
    const HeapIntreg intreg;
    Pereche(st, {[&] {
                rapidjson::Document d;
                if (!fisier_transfer::Citeste(Cale(), d).empty()) std::abort();
                return octeti;
            }},
            {[] {
                const std::string text = Citit(Cale());
                rapidjson::Document d;
                d.Parse(text.data(), text.size());
                return text.size();
            }},
            {Heap()});
    if (st.counters.count("varf") != 0) {
        st.counters["varf_pe_octet"] = st.counters["varf"] / static_cast<double>(octeti);
        st.counters["varf_pe_octet_podea"] = st.counters["varf_podea"] / static_cast<double>(octeti);
    }
}

// A file of n layers this project lacks and n elements naming n line types it lacks, each defined
// in the file: what a file of many names asks of the proposal.
std::string FisierCuNume(int n) {
    std::string straturi, linii, elemente;
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        straturi += (i ? "," : "") + std::string(R"({"nume":"Strat )") + k + "\"}";
        linii += (i ? "," : "") + std::string(R"({"nume":"Linie )") + k + R"(","liniute":[[1,1]]})";
        elemente += (i ? "," : "") + std::string(R"({"t":"linie","a":[0,0],"b":[1,0],"linie":"Linie )") + k + "\"}";
    }
    return R"({"format":"velto-transfer","atribute":{"straturi":[)" + straturi + R"(]},"definitii":{"linii":[)" + linii +
           R"(]},"elemente":[)" + elemente + "]}";
}

// The proposal of such a file, with its effect recorded as the consent roads record it, beside the
// file read alone: both in proportion to the file, so their ratio stays as the names grow.
void BM_Propunere(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const std::string cale = Cale() + ".nume";
    static int scris = -1;
    if (scris != n) {
        gazda::control::SeteazaFirulPrincipal();
        gazda::control::ProiectNou();
        std::ofstream(cale, std::ios::binary) << FisierCuNume(n);
        scris = n;
    }
    const std::size_t octeti = Marimea(cale);
    st.SetLabel(Mii(st.range(0)) + " nume");
    Pereche(st, {[&] {
                rapidjson::Document d;
                if (!fisier_transfer::Citeste(cale, d).empty()) std::abort();
                efect::Efect e;
                efect::Inregistrare r(e);
                if (fisier_transfer::Cuprinde(d).atributeNoi != 2 * n) std::abort();
                return octeti;
            }},
            {[&] {
                rapidjson::Document d;
                if (!fisier_transfer::Citeste(cale, d).empty()) std::abort();
                return octeti;
            }});
}

// The file of 8 MB of the hostile shape the benchmark's argument names, written once, its name the label.
std::string FormaScrisa(benchmark::State& st) {
    const std::string fel = kForme[st.range(0)];
    const std::string cale = Cale() + "." + fel;
    static std::string scrisa;
    if (scrisa != fel) {
        gazda::control::SeteazaFirulPrincipal();
        gazda::control::ProiectNou();
        std::ofstream(cale, std::ios::binary) << Forma(fel, std::size_t{8} << 20);
        scrisa = fel;
    }
    st.SetLabel(fel);
    return cale;
}

// A file of 8 MB of each hostile shape (Forme.hpp) read for the proposal as the consent roads read
// it (tested, described, what it would make counted), beside the file read into memory: its peak over
// the whole heap against the file's size ("varf_pe_octet").
void BM_Forme(benchmark::State& st) {
    const std::string cale = FormaScrisa(st);
    const std::size_t octeti = Marimea(cale);
    const HeapIntreg intreg;
    Pereche(st, {[&] {
                rapidjson::Document d;
                if (!fisier_transfer::Citeste(cale, d).empty()) std::abort();
                (void)fisier_transfer::Descrie(d);
                (void)fisier_transfer::Cuprinde(d);
                return octeti;
            }},
            {[&] { return Citit(cale).size(); }}, {Heap()});
    if (st.counters.count("varf") != 0) st.counters["varf_pe_octet"] = st.counters["varf"] / static_cast<double>(octeti);
}

// The live heap a step leaves behind above its start: for an import, what the host keeps of what it
// was handed (the elements built, whose copy of an outline is the host's own).
Varf Pastrat() {
    static long long baza = 0;
    return {"pastrat", [] { baza = vii.load(); }, [] { return static_cast<double>(vii.load() - baza); }};
}

// A file of 8 MB of each hostile shape imported as the domain imports it (read for the import, built
// into an empty project in one undoable step), beside the file read into memory: its peak over the
// whole heap against the file's size ("varf_pe_octet"), and its peak above what the host keeps of
// what it was handed ("peste_gazda_pe_octet"): the import's own cost, the host's copy of an outline
// aside (20 bytes a point, 2.5 times the file of a polyline of two-digit points, whatever the import does).
void BM_ImportForme(benchmark::State& st) {
    const std::string cale = FormaScrisa(st);
    const std::size_t octeti = Marimea(cale);
    const HeapIntreg intreg;
    Pereche(st,
            {[&] {
                 Importat(cale);
                 return octeti;
             },
             gazda::control::ProiectNou},
            {[&] { return Citit(cale).size(); }, gazda::control::ProiectNou}, {Heap(), Pastrat()});
    if (st.counters.count("varf") != 0) {
        st.counters["varf_pe_octet"] = st.counters["varf"] / static_cast<double>(octeti);
        st.counters["peste_gazda_pe_octet"] = (st.counters["varf"] - st.counters["pastrat"]) / static_cast<double>(octeti);
    }
}

}  // namespace

BENCHMARK(BM_Export)->Name("export")->Arg(10000)->Arg(100000)->Apply(CaPereche);
BENCHMARK(BM_Import)->Name("import")->Arg(10000)->Arg(100000)->Apply(CaPereche);
BENCHMARK(BM_Citire)->Name("citire_transfer")->Arg(10000)->Arg(100000)->Apply(CaPereche);
BENCHMARK(BM_Propunere)->Name("propunere_transfer")->Arg(10000)->Arg(100000)->Apply(CaPereche);
BENCHMARK(BM_Forme)->Name("forme_transfer")->DenseRange(0, 3)->Apply(CaPereche);
BENCHMARK(BM_ImportForme)->Name("import_forme")->DenseRange(0, 3)->Apply(CaPereche);

BENCHMARK_MAIN();
