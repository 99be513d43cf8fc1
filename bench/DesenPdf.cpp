// A PDF redraw batch of 2,000 and 20,000 mixed operations (lines, polylines, circles, fills and
// texts), paired with its floor: RapidJSON parsing the same batch, then bare ACAPI_Element_Create
// calls with records and memos made beforehand, in one undoable step. Peak heap ("varf") beside.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include "Acord.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Comun.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Gazda.hpp"

namespace {

// Pens 1, 2 and 3 are black, red and blue, so each colour that Lot writes, in its categories or on
// its circles, has an exact match in the pen table.
const char* const kProiect = R"({"format":"gazda","versiune":29,"etaje":[{"index":0}],"atribute":{
  "3":[{"index":1,"nume":"Plin","tip":2}],
  "9":[{"index":1,"nume":"Model","pe_model":true,"creioane":[[1,[0,0,0],0.18,""],[2,[1,0,0],0.5,""],[3,[0,0,1],0.35,""]]}]}})";

// The proposal's id is spliced into the text as it is, so it must need no JSON escaping. The
// command gets the id of a held proposal, while the floor only parses the batch and can use a
// fixed one.
std::string Lot(int n, const std::string& propunere) {
    std::string s = R"({"cod":"R-1","propunere":")" + propunere +
                    R"(","lot":0,"categorii":[{"id":1,"strat":"VELTO-PDF R-1 - a","culoare":"#000000","grosime_mm":0.18},)"
                    R"({"id":2,"strat":"VELTO-PDF R-1 - b","culoare":"#FF0000","grosime_mm":0.5}],"operatii":[)";
    char b[256];
    for (int i = 0; i < n; ++i) {
        // Lays the elements out 100 to a row, with integer division for the row: operation 257
        // sits at x 57, y 2, and as 257 % 5 is 2 it is a circle.
        double x = i % 100, y = i / 100;
        switch (i % 5) {
            case 0:
                std::snprintf(b, sizeof b, R"({"t":"l","c":1,"p":[%g,%g,%g,%g]})", x, y, x + 0.5, y + 0.5);
                break;
            case 1:
                std::snprintf(b, sizeof b, R"({"t":"p","c":2,"p":[%g,%g,%g,%g,%g,%g,%g,%g],"z":1})", x, y, x + 1, y, x + 1, y + 1,
                              x, y + 1);
                break;
            case 2:
                std::snprintf(b, sizeof b, R"({"t":"o","c":1,"p":[%g,%g,0.25],"col":"#0000FF"})", x, y);
                break;
            case 3:
                std::snprintf(b, sizeof b, R"({"t":"h","c":2,"r":[[%g,%g,%g,%g,%g,%g,%g,%g]]})", x, y, x + 1, y, x + 1, y + 1, x,
                              y + 1);
                break;
            default:
                std::snprintf(b, sizeof b, R"({"t":"x","c":1,"p":[%g,%g],"s":"Camera %d","h":2.5})", x, y, i);
                break;
        }
        if (i) s += ',';
        s += b;
    }
    return s + "]}";
}

// Loading replaces the whole project, so what an earlier run drew does not pile up. A failed load
// aborts, since times taken without the project would mean nothing.
void Proiect() {
    gazda::control::SeteazaFirulPrincipal();
    if (gazda::control::IncarcaProiectDinText(kProiect) != NoError) std::abort();
}

// Records and memos of the same elements, made before the clock runs.
struct Gata {
    std::vector<API_Element> elemente;
    std::vector<API_ElementMemo> memo;
    // Owns the strings; the memos only point into this vector, so it must not grow once those
    // pointers are set.
    std::vector<GS::UniString> texte;
    ~Gata() {
        for (auto& m : memo) {
            // The text belongs to texte, so the pointer is cleared before the memo's handles are
            // disposed; otherwise the same string would be freed twice.
            m.textContent = nullptr;
            ACAPI_DisposeElemMemoHdls(&m);
        }
    }
};

// Builds the unit square through the same helper the command's module offers, filling both the
// memo's coordinates and the polygon's record.
void Inel(API_ElementMemo* m, API_Polygon* p, double x, double y) {
    desen_pdf::Inele({{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}}, true, m, p);
}

// Must mirror Lot in kinds, order and positions, or the floor would create other elements than the
// batch describes.
void Pregateste(int n, Gata* g) {
    g->texte.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double x = i % 100, y = i / 100;
        API_Element e{};
        API_ElementMemo m{};
        API_ElemTypeID tipuri[] = {API_LineID, API_PolyLineID, API_CircleID, API_HatchID, API_TextID};
        e.header.type = ElemType(tipuri[i % 5]);
        // Runs after the type is set, which selects the defaults, and before the geometry is
        // written, which the defaults would overwrite.
        ACAPI_Element_GetDefaults(&e, nullptr);
        switch (i % 5) {
            case 0:
                e.line.begC = {x, y}, e.line.endC = {x + 0.5, y + 0.5};
                break;
            case 1:
                Inel(&m, &e.polyLine.poly, x, y);
                break;
            case 2:
                e.circle.origC = {x, y}, e.circle.r = 0.25, e.circle.ratio = 1;
                break;
            case 3:
                Inel(&m, &e.hatch.poly, x, y);
                break;
            default:
                e.text.loc = {x, y};
                g->texte.push_back(GS::UniString("Camera " + std::to_string(i)));
                break;
        }
        g->elemente.push_back(e);
        // Copies the handles, not what they point to; from here on Gata's copy is the one that
        // frees them.
        g->memo.push_back(m);
    }
    // Text pointers are set in a second pass, once texte has its final content. t follows the
    // order of the pushes, so elements 4, 9 and 14 get strings 0, 1 and 2.
    std::size_t t = 0;
    for (std::size_t i = 0; i < g->memo.size(); ++i)
        if (g->elemente[i].header.type.typeID == API_TextID) g->memo[i].textContent = &g->texte[t++];
}

// The batch through the command, in a project loaded anew with its proposal held, beside the same
// batch parsed and its elements made from the ready records in one undoable step.
void BM_Lot(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Proiect();
    const std::string lotPodea = Lot(n, "a0000000000");
    Gata g;
    Pregateste(n, &g);
    std::string lot;
    st.SetLabel(Mii(n) + " operatii");
    Pereche(st,
            {[&] { return comenzi::Executa("desen_pdf", lot).size(); },
             [&] {
                 Proiect();
                 desen_pdf::Uita();
                 // The batch is rebuilt before each run because it must carry the id of the
                 // proposal just held.
                 lot = Lot(n, acord::Tine("desen_pdf", R"({"cod":"R-1","etaj":0})"));
             }},
            {[&] {
                 rapidjson::Document d;
                 d.Parse(lotPodea.c_str(), lotPodea.size());
                 benchmark::DoNotOptimize(d.IsObject());
                 ACAPI_CallUndoableCommand(GS::UniString("podea"), [&] {
                     for (std::size_t i = 0; i < g.elemente.size(); ++i) {
                         // Create writes into the record it is given, so a copy keeps the prepared
                         // one unchanged for the next run.
                         API_Element e = g.elemente[i];
                         // Lines and circles have neither coordinates nor text in their memo and
                         // are created with a null one.
                         const bool cuMemo = g.memo[i].coords != nullptr || g.memo[i].textContent != nullptr;
                         ACAPI_Element_Create(&e, cuMemo ? &g.memo[i] : nullptr);
                     }
                     return NoError;
                 });
                 return lotPodea.size();
             },
             Proiect},
            {Heap()});
}

// The kinds rotate by five, so the two sizes hold 400 and 4,000 elements of each kind.
BENCHMARK(BM_Lot)->Name("desen_pdf")->Arg(2000)->Arg(20000)->Apply(CaPereche);

}  // namespace

BENCHMARK_MAIN();
