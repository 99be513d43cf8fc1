// The parcel index over generated survey plans of 10,000 and 100,000 labels, each inside its own
// closed outline, paired with a floor that reads every text's and polyline's record and memo
// once; and the search of one number with the index taken from the cache. Peak heap in bytes
// ("varf") is reported beside the times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Gazda.hpp"
#include "Parcele/Comanda.hpp"
#include "Parcele/Index.hpp"

#include "Comun.hpp"

namespace {

// Labels "<i>" in squares of 10 m on a grid of 100 per row, on a parcel layer.
std::string Plan(int n) {
    std::string s = R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"P","cota":0}],)"
                    R"("atribute":{"1":[{"index":2,"nume":"Parcele IE"}]},"elemente":[)";
    s.reserve(static_cast<std::size_t>(n) * 220);
    char buf[320];
    for (int i = 0; i < n; ++i) {
        const double x = (i % 100) * 10.0, y = (i / 100) * 10.0;
        std::snprintf(buf, sizeof buf,
                      R"(%s{"tip":"polyline","strat":2,"poligon":{"puncte":[[%g,%g],[%g,%g],[%g,%g],[%g,%g],[%g,%g]]}},)"
                      R"({"tip":"text","strat":2,"loc":[%g,%g],"text":"%d"})",
                      i ? "," : "", x, y, x + 10, y, x + 10, y + 10, x, y + 10, x, y, x + 5, y + 5, 10000 + i);
        s += buf;
    }
    return s + "]}";
}

void Liste(GS::Array<API_Guid>* texte, GS::Array<API_Guid>* polilinii) {
    ACAPI_Element_GetElemList(ElemType(API_TextID), texte);
    ACAPI_Element_GetElemList(ElemType(API_PolyLineID), polilinii);
}

// Every text's and polyline's record and memo, read once.
std::size_t Podea() {
    GS::Array<API_Guid> texte, polilinii;
    Liste(&texte, &polilinii);
    std::size_t n = 0;
    for (const GS::Array<API_Guid>* lista : {&texte, &polilinii})
        for (const API_Guid& g : *lista) {
            API_Element e{};
            e.header.guid = g;
            API_ElementMemo m{};
            ACAPI_Element_Get(&e);
            ACAPI_Element_GetMemo(g, &m, APIMemoMask_Polygon | APIMemoMask_TextContent);
            n += m.coords != nullptr || m.textContent != nullptr;
            ACAPI_DisposeElemMemoHdls(&m);
        }
    return n;
}

void BM_Index(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), Plan);
    st.SetLabel(Mii(st.range(0)) + " etichete");
    Pereche(st, {[] {
                GS::Array<API_Guid> texte, polilinii;
                Liste(&texte, &polilinii);
                parcele::Construieste({}, texte, polilinii);
                return parcele::idx.etichete.size();
            }},
            {Podea}, {Heap()});
    parcele::Uita();
}

void BM_CautareDinCache(benchmark::State& st) {
    Incarca(static_cast<int>(st.range(0)), Plan);
    parcele::Cauta(R"({"numar":"10007","arata":false})");  // builds the index
    Masoara(st, [] { return parcele::Cauta(R"({"numar":"10007","arata":false})").size(); });
    parcele::Uita();
}

BENCHMARK(BM_Index)->Name("index_parcele")->Arg(10'000)->Arg(100'000)->Apply(CaPereche);
BENCHMARK(BM_CautareDinCache)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
