// Reading a large project: "elemente" (every kind, at most 2000 records) and "rezumat",
// each beside a floor that makes the same host reads and writes the same JSON directly.
// Time per run and peak heap in bytes ("varf") are reported for 10,000 and 100,000 elements.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Gazda.hpp"
#include "Tipuri.hpp"
#include "Control.hpp"

#include "Comun.hpp"

namespace {

// A project of n elements spread over the kinds the assistant reads, on four stories.
std::string ProiectGenerat(int n) {
    static const char* const modele[] = {
        R"({"tip":"wall","etaj":%d,"begC":[%d,0],"endC":[%d,5],"thickness":0.3,"height":3,"modelElemStructureType":0,"buildingMaterial":1})",
        R"({"tip":"zone","etaj":%d,"roomName":"Camera","roomNoStr":"%d","roomHeight":2.8,"poligon":{"puncte":[[%d,0],[4,0],[4,4],[0,4],[0,0]]}})",
        R"({"tip":"slab","etaj":%d,"thickness":0.2,"level":%d,"poligon":{"puncte":[[%d,0],[9,0],[9,9],[0,9],[0,0]]}})",
        R"({"tip":"door","etaj":%d,"openingBase.width":0.9,"openingBase.height":2.1,"objLoc":%d.5,"lower":%d})",
        R"({"tip":"window","etaj":%d,"openingBase.width":1.2,"openingBase.height":1.4,"objLoc":%d.5,"lower":%d})",
        R"({"tip":"object","etaj":%d,"libInd":1,"pos":[%d,%d],"xRatio":1,"yRatio":1})",
        R"({"tip":"line","etaj":%d,"begC":[%d,0],"endC":[%d,1]})",
        R"({"tip":"hatch","etaj":%d,"fillInd":1,"poligon":{"puncte":[[%d,0],[1,0],[1,%d],[0,0]]}})",
        R"({"tip":"column","etaj":%d,"origoPos":[%d,%d],"height":3})",
        R"({"tip":"beam","etaj":%d,"begC":[%d,0],"endC":[%d,4]})",
    };
    return ProiectDin(modele, n,
                      R"("atribute":{"12":[{"index":1,"nume":"Beton"}],"3":[{"index":1,"nume":"Hasura"}]},)"
                      R"("biblioteca":[{"index":1,"nume":"Scaun"}])");
}

const char* const kElemente =
    R"({"doar_selectia":false,"max":2000,"tipuri":["zone","pereti","usi","ferestre","stalpi","grinzi","plansee",)"
    R"("acoperisuri","scari","balustrade","obiecte","invelitori","hasuri","linii","polilinii","arce"]})";

// Writes an already built document: the JSON writing that any implementation must pay for.
std::string Scrie(const rapidjson::Document& d) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.SetMaxDecimalPlaces(10);
    d.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

void BM_Elemente(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    Masoara(st, [] { return comenzi::Executa("elemente", kElemente).size(); });
}

void BM_ElementePodea(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    rapidjson::Document raspuns;
    raspuns.Parse(comenzi::Executa("elemente", kElemente).c_str());
    Masoara(st, [&] {
        std::size_t scrise = 0;
        for (const tipuri::Tip* t : tipuri::CuParametru()) {
            GS::Array<API_Guid> lista;
            ACAPI_Element_GetElemList(ElemType(t->api), &lista);
            for (const auto& g : lista) {
                API_Elem_Head h{};
                h.guid = g;
                ACAPI_Element_GetHeader(&h);
                if (scrise < 2000 || h.type.typeID == API_ObjectID) {
                    API_Element e{};
                    e.header.guid = g;
                    ACAPI_Element_Get(&e);
                    benchmark::DoNotOptimize(e);
                    ++scrise;
                }
            }
        }
        return Scrie(raspuns).size();
    });
}

void BM_Rezumat(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    Masoara(st, [] { return comenzi::Executa("rezumat", "{}").size(); });
}

void BM_RezumatPodea(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    rapidjson::Document raspuns;
    raspuns.Parse(comenzi::Executa("rezumat", "{}").c_str());
    Masoara(st, [&] {
        API_StoryInfo etaje{};
        ACAPI_ProjectSetting_GetStorySettings(&etaje);
        BMKillTypedHandle(etaje.data);
        for (const tipuri::Tip* t : tipuri::CuParametru()) {
            GS::Array<API_Guid> lista;
            ACAPI_Element_GetElemList(ElemType(t->api), &lista);
            std::size_t n = t->api == API_ZoneID ? std::min<std::size_t>(lista.size(), 2000) : 0;
            if (t->api == API_ObjectID) n = lista.size();
            for (std::size_t i = 0; i < n; ++i) {
                API_Element e{};
                e.header.guid = lista[i];
                ACAPI_Element_Get(&e);
                if (t->api == API_ZoneID) {
                    API_ElementQuantity q{};
                    API_Quantities c{&q, nullptr};
                    API_QuantitiesMask m{};
                    ACAPI_SetMaskField(m.elements.zone);
                    ACAPI_Element_GetQuantities(lista[i], nullptr, &c, &m);
                    benchmark::DoNotOptimize(q);
                }
            }
        }
        return Scrie(raspuns).size();
    });
}

BENCHMARK(BM_Elemente)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementePodea)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rezumat)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RezumatPodea)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
