// Quantities of a large project: "materiale" and "suprafete" at their largest cap, each paired
// with a floor that only reads from the host what the command reads: every element's record and
// its quantities, in the same batches; for 10,000 and 100,000 elements, with the peak heap in
// bytes ("varf").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Comun.hpp"
#include "Control.hpp"
#include "Gazda.hpp"

namespace {

// A project of n elements over ten kinds on four stories; walls and slabs are composites.
std::string ProiectGenerat(int n) {
    // ProiectDin picks the template by i % 10 and fills its three %d with i % 4, i and i + 1, so
    // each template must take exactly three integers, the story first. Element 13 is a door on
    // story 1 with objLoc 13.5 and lower 14.
    static const char* const modele[] = {
        R"({"tip":"wall","etaj":%d,"begC":[%d,0],"endC":[%d,5],"thickness":0.37,"height":3,"modelElemStructureType":1,"composite":1})",
        R"({"tip":"zone","etaj":%d,"roomName":"Camera","roomNoStr":"%d","roomHeight":2.8,"poligon":{"puncte":[[%d,0],[4,0],[4,4],[0,4],[0,0]]}})",
        R"({"tip":"slab","etaj":%d,"thickness":0.2,"level":%d,"modelElemStructureType":1,"composite":2,"poligon":{"puncte":[[%d,0],[9,0],[9,9],[0,9],[0,0]]}})",
        R"({"tip":"door","etaj":%d,"openingBase.width":0.9,"openingBase.height":2.1,"objLoc":%d.5,"lower":%d})",
        R"({"tip":"window","etaj":%d,"openingBase.width":1.2,"openingBase.height":1.4,"objLoc":%d.5,"lower":%d})",
        R"({"tip":"object","etaj":%d,"libInd":1,"pos":[%d,%d],"xRatio":1,"yRatio":1})",
        R"({"tip":"wall","etaj":%d,"begC":[%d,0],"endC":[%d,3],"thickness":0.15,"height":3,"modelElemStructureType":0,"buildingMaterial":2})",
        R"({"tip":"railing","etaj":%d,"height":1.1,"nVertices":%d,"cantitati":{"length":%d}})",
        R"({"tip":"column","etaj":%d,"origoPos":[%d,%d],"height":3,"segmente":[{"structura":0,"material":1,"latime":0.3,"inaltime":0.3}]})",
        R"({"tip":"beam","etaj":%d,"begC":[%d,0],"endC":[%d,4],"segmente":[{"structura":0,"material":1,"latime":0.25,"inaltime":0.4}]})",
    };
    // The indexes used by the templates must exist here. The layers add up to the thickness of the
    // elements that use them: composite 1 gives 0.02 + 0.25 + 0.1 = 0.37 for the walls, composite
    // 2 gives 0.15 + 0.05 = 0.2 for the slabs.
    return ProiectDin(
        modele, n,
        R"("atribute":{"12":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Cărămidă"},{"index":3,"nume":"Tencuială"},)"
        R"({"index":4,"nume":"Vată"}],"7":[{"index":1,"nume":"Zi"}],)"
        R"("4":[{"index":1,"nume":"Perete 37","straturi":[{"material":3,"grosime":0.02},{"material":2,"grosime":0.25},)"
        R"({"material":4,"grosime":0.1}]},{"index":2,"nume":"Placa","straturi":[{"material":1,"grosime":0.15},)"
        R"({"material":3,"grosime":0.05}]}]},)"
        R"("biblioteca":[{"index":1,"nume":"Scaun"}])");
}

// The floor: each kind's records read up to the cap, then their quantities in batches of 200.
std::size_t Citeste(std::initializer_list<API_ElemTypeID> tipuri, std::size_t cap, bool cuCompozite) {
    // The cap is shared by all the kinds in the list, so their order decides what is read. With
    // 100,000 elements and a cap of 20,000, the two wall templates alone give 20,000 records, and
    // the later kinds are listed but not read.
    std::size_t citite = 0;
    for (API_ElemTypeID t : tipuri) {
        GS::Array<API_Guid> lista;
        ACAPI_Element_GetElemList(ElemType(t), &lista);
        std::vector<API_Element> elemente;
        for (const auto& g : lista) {
            // citite grows only after a kind is finished, so the records of the current kind are
            // added here.
            if (citite + elemente.size() >= cap) break;
            API_Element e{};
            e.header.guid = g;
            ACAPI_Element_Get(&e);
            elemente.push_back(e);
        }
        for (std::size_t i = 0; i < elemente.size(); i += 200) {
            // The last batch takes what is left: 450 records go as 200, 200 and 50.
            std::size_t n = std::min<std::size_t>(200, elemente.size() - i);
            GS::Array<API_Guid> guiduri;
            // Both vectors get their full size at once because cantitati stores pointers into
            // them; growing them inside the loop would move the entries and leave those pointers
            // dangling.
            std::vector<API_ElementQuantity> q(n);
            std::vector<GS::Array<API_CompositeQuantity>> c(n);
            GS::Array<API_Quantities> cantitati;
            for (std::size_t k = 0; k < n; ++k) {
                guiduri.Push(elemente[i + k].header.guid);
                // A null second pointer asks for no composite quantities, which spares the surface
                // floor that work.
                cantitati.Push(API_Quantities{&q[k], cuCompozite ? &c[k] : nullptr});
            }
            API_QuantityPar par{};
            par.minOpeningSize = 0.00001;
            API_QuantitiesMask masca{};
            ACAPI_SetQuantitiesMaskFull(masca);
            ACAPI_Element_GetMoreQuantities(&guiduri, &par, &cantitati, &masca);
            // Keeps the compiler from treating the results as unused.
            benchmark::DoNotOptimize(q.data());
        }
        citite += elemente.size();
    }
    return citite;
}

std::size_t MaterialePodea() {
    return Citeste({API_WallID, API_SlabID, API_RoofID, API_ShellID, API_ColumnID, API_BeamID}, 20000, true);
}

// With 10,000 elements the listed kinds give 7,000 records, below the cap. With 100,000, zones,
// walls and slabs give 10,000 + 20,000 + 10,000 and fill it exactly.
std::size_t SuprafetePodea() {
    std::size_t n = Citeste(
        {API_ZoneID, API_WallID, API_SlabID, API_RoofID, API_ShellID, API_ColumnID, API_BeamID, API_RailingID}, 40000, false);
    // Objects are read outside the cap and without quantities, and they are not part of the
    // returned count.
    GS::Array<API_Guid> obiecte;
    ACAPI_Element_GetElemList(ElemType(API_ObjectID), &obiecte);
    for (const auto& g : obiecte) {
        API_Element e{};
        e.header.guid = g;
        ACAPI_Element_Get(&e);
        benchmark::DoNotOptimize(e);
    }
    return n;
}

// The project is loaded before Pereche starts measuring, and a second run with the same size
// reuses it. The lambda captures by reference, which holds because Pereche finishes before this
// function returns.
void Comanda(benchmark::State& st, const char* comanda, const char* parametri, std::size_t (*podea)()) {
    Incarca(static_cast<int>(st.range(0)), ProiectGenerat);
    st.SetLabel(Mii(st.range(0)) + " elemente");
    Pereche(st, {[&] { return comenzi::Executa(comanda, parametri).size(); }}, {podea}, {Heap()});
}

// The "max" sent here must equal the cap inside the paired floor, 20,000 here and 40,000 below;
// otherwise the two sides would read different amounts.
void BM_Materiale(benchmark::State& st) { Comanda(st, "materiale", R"({"max":20000})", MaterialePodea); }
void BM_Suprafete(benchmark::State& st) { Comanda(st, "suprafete", R"({"max":40000})", SuprafetePodea); }

BENCHMARK(BM_Materiale)->Name("materiale")->Arg(10000)->Arg(100000)->Apply(CaPereche);
BENCHMARK(BM_Suprafete)->Name("suprafete")->Arg(10000)->Arg(100000)->Apply(CaPereche);

}  // namespace

BENCHMARK_MAIN();
