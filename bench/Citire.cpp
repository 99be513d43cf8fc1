// Reading a large project: "elemente" (every kind, at most 2000 records) and "rezumat", each
// paired with a floor that makes the same host reads and writes the same JSON directly, for
// 10,000 and 100,000 elements, with the peak heap in bytes ("varf").
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Tipuri.hpp"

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

// Every element record "elemente" reads, read from the host, and the same answer written again.
std::size_t ElementePodea(const rapidjson::Document& raspuns) {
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
}

// The stories, the records and zone quantities "rezumat" reads, and the same answer written again.
std::size_t RezumatPodea(const rapidjson::Document& raspuns) {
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
}

// The command beside its floor, which writes the command's own answer, parsed once beforehand.
void Comanda(benchmark::State& st, const char* comanda, const char* parametri, std::size_t (*podea)(const rapidjson::Document&)) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    st.SetLabel(Mii(st.range(0)) + " elemente");
    rapidjson::Document raspuns;
    raspuns.Parse(comenzi::Executa(comanda, parametri).c_str());
    Pereche(st, {[&] { return comenzi::Executa(comanda, parametri).size(); }}, {[&] { return podea(raspuns); }}, {Heap()});
}

void BM_Elemente(benchmark::State& st) { Comanda(st, "elemente", kElemente, ElementePodea); }
void BM_Rezumat(benchmark::State& st) { Comanda(st, "rezumat", "{}", RezumatPodea); }

BENCHMARK(BM_Elemente)->Name("elemente")->Arg(10000)->Arg(100000)->Apply(CaPereche);
BENCHMARK(BM_Rezumat)->Name("rezumat")->Arg(10000)->Arg(100000)->Apply(CaPereche);

}  // namespace

BENCHMARK_MAIN();
