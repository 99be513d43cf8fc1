// The automatic dimensioning of a story plan.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"

namespace {

using proba::Json;

// A wall drawn counter-clockwise round the house: its body lies inside its reference line.
std::string Perete(const std::string& guid, double x1, double y1, double x2, double y2, int etaj = 0) {
    auto n = [](double v) { return std::to_string(v); };
    return R"({"tip":"wall","guid":"00000000-0000-0000-0000-0000000000)" + guid + R"(","etaj":)" + std::to_string(etaj) +
           R"(,"begC":[)" + n(x1) + "," + n(y1) + R"(],"endC":[)" + n(x2) + "," + n(y2) + R"(],"thickness":0.3})";
}

std::string Zona(double x0, double y0, double x1, double y1) {
    auto p = [](double x, double y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; };
    return R"({"tip":"zone","manual":true,"roomName":"Living","poligon":{"puncte":[)" + p(x0, y0) + "," + p(x1, y0) + "," +
           p(x1, y1) + "," + p(x0, y1) + "," + p(x0, y0) + "]}}";
}

// A 10 × 8 house, a 1.2 m window 3 m along its south wall, and (unless left out) one 5 × 4 room.
std::string Casa(bool cuCamera = true, const std::string& altele = "") {
    return R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"elemente":[)" + Perete("A1", 0, 0, 10, 0) + "," +
           Perete("A2", 10, 0, 10, 8) + "," + Perete("A3", 10, 8, 0, 8) + "," + Perete("A4", 0, 8, 0, 0) + "," +
           R"({"tip":"window","owner":"00000000-0000-0000-0000-0000000000A1","objLoc":3,"openingBase.width":1.2})" +
           (cuCamera ? "," + Zona(0.3, 0.3, 5.3, 4.3) : "") + altele + "]";
}

std::size_t Numar(API_ElemTypeID tip) {
    GS::Array<API_Guid> l;
    ACAPI_Element_GetElemList(ElemType(tip), &l);
    return l.size();
}

class CotarePlan : public proba::Test {};

// By hand: south has its openings, walls and overall chains; north, west and east their walls
// chains and one chain reaching both corners (the overall one repeats it); the room its two
// chains and one level mark. Applied, exactly those; once more, nothing new; one Undo, all gone.
TEST_F(CotarePlan, CasaCuOFereastraSiOCamera) {
    proba::Proiect(Casa());
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cotare_plan"})", &op), "");
    EXPECT_EQ(op.propunere, "Cotarea etajului 0: 9 lanțuri exterioare, cotele a 1 încăperi, o cotă de nivel (cote statice)");
    EXPECT_EQ(op.numar, 12);
    EXPECT_EQ(op.nota, "");
    EXPECT_EQ(op.create.size(), 12U);
    EXPECT_EQ(Numar(API_DimensionID), 11U);
    EXPECT_EQ(Numar(API_LevelDimensionID), 1U);

    // the south openings chain: both ends of the facade and the window's jambs, 1 m out
    API_Element e = proba::Citeste(op.create[0]);
    EXPECT_TRUE(e.dimension.defStaticDim);
    EXPECT_DOUBLE_EQ(e.dimension.refC.y, -1.0);
    API_ElementMemo m{};
    ASSERT_EQ(ACAPI_Element_GetMemo(op.create[0], &m, APIMemoMask_DimElems), NoError);
    std::vector<double> x;
    for (const auto& p : proba::Bloc(m.dimElems)) x.push_back(p.pos.x);
    ACAPI_DisposeElemMemoHdls(&m);
    EXPECT_EQ(x, (std::vector<double>{0, 2.4, 3.6, 10}));
    API_Element nivel = proba::Citeste(op.create.back());
    EXPECT_DOUBLE_EQ(nivel.levelDimension.loc.x, 4.5);
    EXPECT_DOUBLE_EQ(nivel.levelDimension.loc.y, 3.7);

    modelare::Op din_nou;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cotare_plan"})", &din_nou), "");
    EXPECT_EQ(din_nou.propunere, "Etajul 0: nimic nou de cotat");
    EXPECT_EQ(din_nou.nota, "15 cote existau deja pe etaj (aceleași puncte): nu s-au pus din nou");
    EXPECT_EQ(din_nou.numar, 0);
    EXPECT_TRUE(din_nou.create.empty());

    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Numar(API_DimensionID), 0U);
    EXPECT_EQ(Numar(API_LevelDimensionID), 0U);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

TEST_F(CotarePlan, NimicDeCotat) {
    struct Caz {
        std::string proiect, json, propunere, nota;
    };
    const std::string oblici = R"("elemente":[)" + Perete("A1", 0, 0, 3, 3) + "," + Perete("A2", 3, 3, 6, 0) + "]";
    const std::string nimic = "Etajul 0: nimic de cotat (niciun perete drept ortogonal)";
    const std::string fara = "etajul 0 nu are pereți drepți ortogonali: nu s-a cotat";
    const Caz cazuri[] = {
        {oblici, R"({"tip":"cotare_plan"})", nimic, fara},
        {Casa(false), R"({"tip":"cotare_plan","laturi":[]})", nimic, fara},
        {Casa(false), R"({"tip":"cotare_plan","lanturi":[]})", nimic, fara},
    };
    for (const Caz& c : cazuri) {
        proba::Proiect(c.proiect);
        modelare::Op op;
        ASSERT_EQ(proba::PregatesteSiAplica(c.json, &op), "") << c.json;
        EXPECT_EQ(op.propunere, c.propunere) << c.json;
        EXPECT_EQ(op.nota, c.nota) << c.json;
        EXPECT_EQ(op.numar, 0);
        EXPECT_TRUE(op.create.empty());
    }
}

TEST_F(CotarePlan, RefuzurileCererii) {
    proba::Proiect(Casa());
    struct Caz {
        std::string membri, refuz;
    };
    const std::string distanta = "`distanta` (m de la fațadă la primul lanț) e între 0,2 și 10";
    const std::string pas = "`pas` (m între lanțuri) e între 0,2 și 5";
    const Caz cazuri[] = {
        {R"("distanta":0.2,"pas":5)", ""},
        {R"("distanta":10,"pas":0.2)", ""},
        {R"("distanta":0.19)", distanta},
        {R"("distanta":10.01)", distanta},
        {R"("distanta":"1")", distanta},
        {R"("pas":5.01)", pas},
        {R"("lanturi":["goluri","x"])", "`lanturi` = [\"goluri\", \"pereti\", \"gabarit\"]"},
        {R"("laturi":["sud",1])", "`laturi` = [\"sud\", \"nord\", \"vest\", \"est\"] (sudul = y mic)"},
        {R"("laturi":"sud")", ""},
        {R"("etaj":4)", "etajul 4 nu există în model"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"cotare_plan",)" + c.membri + "}"), &op), c.refuz) << c.membri;
    }
}

// A wall at 0.05° still runs along x; one at 45°, one of 5 mm and a curved one are skipped and said.
TEST_F(CotarePlan, PeretiSaritiSiAproapeOrizontali) {
    double dy = 10 * std::tan(0.05 * M_PI / 180);
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}],"elemente":[)" + Perete("A1", 0, 0, 10, dy) + "," +
                   Perete("A2", 0, 2, 3, 5) + "," + Perete("A3", 0, 6, 0.005, 6) + "," +
                   R"({"tip":"wall","begC":[0,9],"endC":[4,9],"thickness":0.3,"angle":0.5}])");
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cotare_plan","laturi":["sud"],"lanturi":["goluri"],"nivel":false})", &op), "");
    EXPECT_EQ(op.propunere, "Cotarea etajului 0: 1 lanțuri exterioare (cote statice)");
    EXPECT_EQ(op.nota, "3 pereți oblici sau curbi săriți: le cotezi cu `cota`");
}

// A facade wall set back behind another that covers at most 5 cm of it still faces the side.
TEST_F(CotarePlan, FatadaRetrasa) {
    for (double inceput : {5.95, 5.94}) {
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"}],"elemente":[)" + Perete("A1", 0, 0, 6, 0) + "," +
                       Perete("A2", inceput, 2, 10, 2) + "," +
                       R"({"tip":"window","owner":"00000000-0000-0000-0000-0000000000A2","objLoc":2,"openingBase.width":1})" +
                       "]");
        modelare::Op op;
        ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cotare_plan","laturi":["sud"],"lanturi":["goluri"],"nivel":false})", &op),
                  "");
        ASSERT_EQ(op.create.size(), 1U);
        EXPECT_EQ(proba::Citeste(op.create[0]).dimension.nDimElem, inceput == 5.95 ? 6 : 2) << inceput;
    }
}

// A level mark 0.49 from one on the story is already there; 0.5 away it is placed.
TEST_F(CotarePlan, CotaDeNivelLangaUnaExistenta) {
    for (double departe : {0.49, 0.5}) {
        proba::Proiect(Casa(true, R"(,{"tip":"leveldim","loc":[4.5,)" + std::to_string(3.7 + departe) + "]}"));
        modelare::Op op;
        ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cotare_plan","laturi":[],"interior":false})", &op), "");
        EXPECT_EQ(op.create.size(), departe < 0.5 ? 0U : 1U) << departe;
        EXPECT_EQ(op.propunere,
                  departe < 0.5 ? "Etajul 0: nimic nou de cotat" : "Cotarea etajului 0: o cotă de nivel (cote statice)");
    }
}

// Refused chains and level marks go into the note after what the proposal noted.
TEST_F(CotarePlan, RefuzurileLuiArchicadInNota) {
    proba::Proiect(Casa(true, "," + Perete("A5", 20, 0, 23, 3)));
    modelare::Op op;
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 1);         // the second chain
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_BADPARAMETERS, 10);  // the level mark
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cotare_plan"})", &op), "");
    EXPECT_EQ(op.create.size(), 10U);
    EXPECT_EQ(op.nota,
              "1 pereți oblici sau curbi săriți: le cotezi cu `cota`; lanțuri refuzate: pereți sud: Archicad a refuzat (cod "
              "-2130313215); 1 cote de nivel refuzate: Archicad a refuzat (cod -2130313112)");
    gazda::control::FaraEsecuri();
    proba::Proiect(Casa(true, "," + Perete("A5", 20, 0, 23, 3)));
    modelare::Op niciuna;
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, -1);
    std::string r = proba::PregatesteSiAplica(R"({"tip":"cotare_plan"})", &niciuna);
    EXPECT_EQ(r.rfind("goluri sud: Archicad a refuzat (cod -2130313215); pereți sud: ", 0), 0U) << r;
    EXPECT_LE(r.size(), 299U + 80U);
    EXPECT_TRUE(niciuna.create.empty());
}

// An irregular plan of pieced walls: uneven cells, set-back and overhanging pieces, openings on
// outer and inner walls, rooms, an oblique wall and a level mark of the story's own. Every chain and
// mark placed (their points, line and direction, in order) is pinned, fresh and run once more.
std::string PlanNeregulat() {
    std::uint32_t stare = 12345;
    auto aleator = [&](int n) {
        stare = stare * 1103515245u + 12345u;
        return static_cast<int>((stare >> 16) % static_cast<std::uint32_t>(n));
    };
    char b[256];
    std::string s = R"("etaje":[{"index":0,"nume":"Parter"}],"elemente":[)";
    int pereti = 0;
    auto perete = [&](double x1, double y1, double x2, double y2, double grosime) {
        std::snprintf(
            b, sizeof b,
            R"(%s{"tip":"wall","guid":"00000000-0000-0000-0000-%012d","begC":[%.3f,%.3f],"endC":[%.3f,%.3f],"thickness":%.2f})",
            pereti ? "," : "", pereti + 1, x1, y1, x2, y2, grosime);
        s += b;
        ++pereti;
    };
    std::vector<double> xs{0}, ys{0};
    for (int i = 0; i < 6; ++i) xs.push_back(xs.back() + 2.5 + aleator(30) * 0.1);
    for (int i = 0; i < 5; ++i) ys.push_back(ys.back() + 3 + aleator(20) * 0.1);
    for (std::size_t r = 0; r < ys.size(); ++r)
        for (std::size_t c = 0; c + 1 < xs.size(); ++c) {
            double y = ys[r] + (r == 0 && c == 2 ? 0.6 : 0) + (aleator(7) == 0 ? 0.01 : 0);
            double mijloc = xs[c] + (xs[c + 1] - xs[c]) * (0.3 + aleator(5) * 0.1);
            perete(xs[c], y, mijloc, y, r == 0 || r + 1 == ys.size() ? 0.3 : 0.15);
            perete(mijloc, y, xs[c + 1], y, r == 0 || r + 1 == ys.size() ? 0.3 : 0.15);
        }
    for (std::size_t c = 0; c < xs.size(); ++c)
        for (std::size_t r = 0; r + 1 < ys.size(); ++r) {
            if (c != 0 && c + 1 != xs.size() && aleator(4) == 0) continue;
            perete(xs[c], ys[r], xs[c], ys[r + 1], c == 0 || c + 1 == xs.size() ? 0.3 : 0.12);
        }
    perete(xs.back() + 1, 0, xs.back() + 3, 2, 0.2);
    const int laZid = pereti - 1;
    for (int i = 0; i < 40; ++i) {
        std::snprintf(b, sizeof b,
                      R"(,{"tip":"%s","owner":"00000000-0000-0000-0000-%012d","objLoc":%.2f,"openingBase.width":%.2f})",
                      i % 3 == 0 ? "door" : "window", aleator(laZid) + 1, 0.4 + aleator(8) * 0.1, 0.6 + aleator(4) * 0.1);
        s += b;
    }
    for (std::size_t r = 0; r + 1 < ys.size(); ++r)
        for (std::size_t c = 0; c + 1 < xs.size(); c += 2) {
            std::snprintf(
                b, sizeof b,
                R"(,{"tip":"zone","manual":true,"roomName":"C%zu","poligon":{"puncte":[[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f]]}})",
                r * 10 + c, xs[c] + 0.1, ys[r] + 0.1, xs[c + 1] - 0.1, ys[r] + 0.1, xs[c + 1] - 0.1, ys[r + 1] - 0.1, xs[c] + 0.1,
                ys[r + 1] - 0.1, xs[c] + 0.1, ys[r] + 0.1);
            s += b;
        }
    return s + R"(,{"tip":"leveldim","loc":[1.5,2]}])";
}

// What the run placed, in order, as text.
std::string Plasate(const modelare::Op& op) {
    std::string s;
    char b[96];
    for (const API_Guid& g : op.create) {
        API_Element e = proba::Citeste(g);
        if (e.header.type.typeID == API_LevelDimensionID) {
            std::snprintf(b, sizeof b, "N %.4f %.4f\n", e.levelDimension.loc.x, e.levelDimension.loc.y);
            s += b;
            continue;
        }
        std::snprintf(b, sizeof b, "L %.4f %.4f %.4f %.4f:", e.dimension.refC.x, e.dimension.refC.y, e.dimension.direction.x,
                      e.dimension.direction.y);
        s += b;
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_DimElems), NoError);
        for (const auto& p : proba::Bloc(m.dimElems)) {
            std::snprintf(b, sizeof b, " %.4f,%.4f", p.pos.x, p.pos.y);
            s += b;
        }
        ACAPI_DisposeElemMemoHdls(&m);
        s += "\n";
    }
    return s;
}

std::uint64_t Amprenta(const std::string& s) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

TEST_F(CotarePlan, PlanNeregulatFixat) {
    struct Caz {
        const char* json;
        std::size_t plasate;
        std::uint64_t amprenta;
        const char* propunere;
        const char* nota;
        const char* propunereaDoua;
        const char* notaDoua;
    };
    const Caz cazuri[] = {
        {R"({"tip":"cotare_plan"})", 57, 6761624237293892236ULL,
         "Cotarea etajului 0: 12 lanțuri exterioare, cotele a 15 încăperi, cotele de nivel ale pardoselilor (15) (cote statice)",
         "1 pereți oblici sau curbi săriți: le cotezi cu `cota`", "Etajul 0: nimic nou de cotat",
         "57 cote existau deja pe etaj (aceleași puncte): nu s-au pus din nou"},
        {R"({"tip":"cotare_plan","interioare":true,"interior":true,"goluri_interioare":true})", 89, 15390982573732569842ULL,
         "Cotarea etajului 0: 12 lanțuri exterioare, 8 lanțuri interioare prin pereți (deschideri și grosimi), șpaleții a 24 "
         "pereți "
         "interiori cu goluri, cotele a 15 încăperi, cotele de nivel ale pardoselilor (15) (cote statice)",
         "1 pereți oblici sau curbi săriți: le cotezi cu `cota`", "Etajul 0: nimic nou de cotat",
         "89 cote existau deja pe etaj (aceleași puncte): nu s-au pus din nou"},
    };
    for (const Caz& c : cazuri) {
        proba::Proiect(PlanNeregulat());
        modelare::Op op;
        ASSERT_EQ(proba::PregatesteSiAplica(c.json, &op), "") << c.json;
        const std::string plasate = Plasate(op);
        EXPECT_EQ(op.create.size(), c.plasate) << c.json;
        EXPECT_EQ(Amprenta(plasate), c.amprenta) << c.json << "\n" << plasate;
        EXPECT_EQ(op.propunere, c.propunere) << c.json;
        EXPECT_EQ(op.nota, c.nota) << c.json;
        modelare::Op doua;
        ASSERT_EQ(proba::PregatesteSiAplica(c.json, &doua), "") << c.json;
        EXPECT_EQ(doua.propunere, c.propunereaDoua) << c.json;
        EXPECT_EQ(doua.nota, c.notaDoua) << c.json;
        EXPECT_TRUE(doua.create.empty()) << c.json;
    }
}

}  // namespace
