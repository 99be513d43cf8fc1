#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Teren.hpp"
#include "Modificari/Tabel.hpp"
#include "Operatie.hpp"

namespace {

using modelare::teren::Punct3;
using proba::Json;

class Teren : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0)");
    }
};

// What comparing every pair finds: the first pair closer than 1 cm, and a corner's nearest points.
std::optional<std::pair<std::size_t, std::size_t>> PrimaPerecheToate(const std::vector<Punct3>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j)
            if (std::hypot(p[i].x - p[j].x, p[i].y - p[j].y) < 0.01) return std::make_pair(i, j);
    return std::nullopt;
}
std::vector<std::pair<double, double>> Cei6Toate(const std::vector<Punct3>& p, API_Coord c) {
    std::vector<std::pair<double, double>> d;
    for (const Punct3& q : p) d.emplace_back(std::hypot(c.x - q.x, c.y - q.y), q.z);
    std::sort(d.begin(), d.end());
    d.resize(std::min<std::size_t>(6, d.size()));
    return d;
}

// The bucketed searches answer what the plain comparisons answer: spread, clustered, in a line,
// with twins, and asked from far outside the points.
TEST(TerenCautari, CaComparareaTuturorPerechilor) {
    std::mt19937 r(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int runda = 0; runda < 40; ++runda) {
        std::size_t n = 3 + static_cast<std::size_t>(u(r) * 400);
        double lat = runda % 3 == 0 ? 0.2 : (runda % 3 == 1 ? 50 : 5000);
        std::vector<Punct3> p;
        for (std::size_t i = 0; i < n; ++i) {
            double x = u(r) * lat, y = runda % 4 == 0 ? 3.0 : u(r) * lat;             // every fourth round in a line
            if (i > 2 && u(r) < 0.02) x = p[i / 2].x + 0.009 * u(r), y = p[i / 2].y;  // a near twin
            p.push_back(Punct3{x, y, std::round(u(r) * 4)});
        }
        EXPECT_EQ(modelare::teren::PrimaPereche(p), PrimaPerecheToate(p)) << runda;
        modelare::teren::Vecinatate v(p);
        for (int k = 0; k < 20; ++k) {
            API_Coord c{(u(r) * 3 - 1) * lat, (u(r) * 3 - 1) * lat};
            if (k == 0) c = API_Coord{p[0].x, p[0].y};
            if (k == 1) c = API_Coord{1e5, -1e5};
            EXPECT_EQ(v.Cei6(c), Cei6Toate(p, c)) << runda << " " << k;
        }
    }
}

// The mesh as the plain computations make it: every corner's height from all the points sorted by
// distance, the inner points by the even-odd test against every edge, the hull's corners and the
// other points in their order. Near the 100 km limit too, with points on corners, on edges and
// level with corners.
bool InInelSimplu(const std::vector<API_Coord>& c, double px, double py) {
    bool in = false;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        if ((c[i].y > py) != (c[j].y > py) && px < c[i].x + (py - c[i].y) * (c[j].x - c[i].x) / (c[j].y - c[i].y)) in = !in;
    return in;
}
TEST_F(Teren, FormaCaCalcululSimplu) {
    std::mt19937 r(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int runda = 0; runda < 6; ++runda) {
        const double o = runda < 3 ? 0 : 99900;  // the origin of the round
        const bool orar = runda % 2 == 1;
        std::vector<API_Coord> contur;
        for (int i = 0; i < 40; ++i) {
            double a = 2 * 3.14159265358979323846 * (orar ? 40 - i : i) / 40, raza = i % 2 ? 20 : 28;
            contur.push_back(
                API_Coord{o + 30 + std::round(2 * raza * std::cos(a)) / 2, o + 30 + std::round(2 * raza * std::sin(a)) / 2});
        }
        std::vector<Punct3> p;
        for (int i = 0; i < 300; ++i) p.push_back(Punct3{o + u(r) * 60, o + u(r) * 60, std::round(u(r) * 400) / 100});
        p.push_back(Punct3{contur[3].x, contur[3].y, 7});                                              // on a corner
        p.push_back(Punct3{contur[8].x - 5, contur[8].y, 8});                                          // level with a corner
        p.push_back(Punct3{(contur[10].x + contur[11].x) / 2, (contur[10].y + contur[11].y) / 2, 9});  // on an edge
        p.push_back(Punct3{o - 500, o + 30, -1});                                                      // far outside
        for (bool cuContur : {true, false}) {
            std::string json = R"({"tip":"teren","puncte":[)";
            char b[128];
            for (std::size_t i = 0; i < p.size(); ++i) {
                std::snprintf(b, sizeof b, "%s[%.17g,%.17g,%.17g]", i ? "," : "", p[i].x, p[i].y, p[i].z);
                json += b;
            }
            json += "]";
            if (cuContur) {
                json += R"(,"contur":[)";
                for (std::size_t i = 0; i < contur.size(); ++i) {
                    std::snprintf(b, sizeof b, "%s[%.17g,%.17g]", i ? "," : "", contur[i].x, contur[i].y);
                    json += b;
                }
                json += "]";
            }
            modelare::Op op;
            ASSERT_EQ(proba::PregatesteSiAplica(json + "}", &op), "") << runda;
            // The numbers as the request reads them (the text keeps them within a unit in the last place).
            rapidjson::Document cerut = Json(json + "}");
            const rapidjson::Value& pc = cerut["puncte"];
            for (rapidjson::SizeType i = 0; i < p.size(); ++i)
                p[i] = Punct3{pc[i][0].GetDouble(), pc[i][1].GetDouble(), pc[i][2].GetDouble()};
            for (rapidjson::SizeType i = 0; cuContur && i < contur.size(); ++i)
                contur[i] = API_Coord{cerut["contur"][i][0].GetDouble(), cerut["contur"][i][1].GetDouble()};
            proba::Memo m = proba::CitesteMemo(op.create.at(0), APIMemoMask_Polygon | APIMemoMask_MeshLevel);

            std::vector<Punct3> colturi, interioare;
            if (cuContur) {
                for (const API_Coord& c : contur) {
                    auto d = Cei6Toate(p, c);
                    double z = d[0].second, s = 0, w = 0;
                    if (d[0].first >= 1e-6) {
                        for (auto [di, zi] : d) s += 1 / (di * di) * zi, w += 1 / (di * di);
                        z = s / w;
                    }
                    colturi.push_back(Punct3{c.x, c.y, z});
                }
                if (orar) std::reverse(colturi.begin(), colturi.end());
                for (const Punct3& q : p)
                    if (InInelSimplu(contur, q.x, q.y)) interioare.push_back(q);
            } else {
                std::vector<std::size_t> h = modelare::teren::Infasuratoare(p);
                for (std::size_t i : h) colturi.push_back(p[i]);
                for (std::size_t i = 0; i < p.size(); ++i)
                    if (std::find(h.begin(), h.end(), i) == h.end()) interioare.push_back(p[i]);
            }
            ASSERT_EQ(m.coords.size(), colturi.size() + 2) << runda << cuContur;
            for (std::size_t i = 0; i < colturi.size(); ++i) {
                EXPECT_EQ(m.coords[i + 1].x, colturi[i].x) << runda << cuContur << " " << i;
                EXPECT_EQ(m.coords[i + 1].y, colturi[i].y) << runda << cuContur << " " << i;
                EXPECT_EQ(m.cote[i + 1], colturi[i].z) << runda << cuContur << " " << i;
            }
            ASSERT_EQ(m.puncteNivel.size(), interioare.size()) << runda << cuContur;
            for (std::size_t i = 0; i < interioare.size(); ++i) {
                EXPECT_EQ(m.puncteNivel[i].c.x, interioare[i].x) << runda << cuContur << " " << i;
                EXPECT_EQ(m.puncteNivel[i].c.y, interioare[i].y) << runda << cuContur << " " << i;
                EXPECT_EQ(m.puncteNivel[i].c.z, interioare[i].z) << runda << cuContur << " " << i;
            }
        }
    }
}

TEST_F(Teren, TreiPuncteFacUnTriunghi) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"teren","puncte":[[0,0,1],[0,10,3],[10,0,2]]})", &op), "");
    EXPECT_EQ(op.propunere,
              "Teren din 3 puncte topo, etajul 0: 50,00 m², 3 colțuri pe contur (înfășurătoarea punctelor), "
              "0 puncte în interior, cote de la 1,00 la 3,00 m");
    ASSERT_EQ(op.create.size(), 1u);
    API_Element el = proba::Citeste(op.create[0]);
    EXPECT_EQ(el.header.type.typeID, API_MeshID);
    EXPECT_EQ(el.mesh.level, 0);
    EXPECT_EQ(el.mesh.poly.nCoords, 4);
    EXPECT_EQ(el.mesh.levelLines.nCoords, 0);
    proba::Memo m = proba::CitesteMemo(op.create[0], APIMemoMask_Polygon | APIMemoMask_MeshLevel);
    ASSERT_EQ(m.coords.size(), 5u);
    // The hull from the lowest x, then the lowest y, counter-clockwise.
    EXPECT_EQ(m.coords[1].y, 0);
    EXPECT_EQ(m.coords[2].x, 10);
    EXPECT_EQ(m.coords[3].y, 10);
    EXPECT_EQ(m.cote, (std::vector<double>{0, 1, 2, 3, 1}));
    EXPECT_TRUE(m.puncteNivel.empty());
}

// Apply builds the mesh prepare showed the user, from the shape prepare kept: handed other points
// at apply, it still makes the triangle of the proposal; an operation never prepared is refused.
TEST_F(Teren, AplicaFormaPregatita) {
    modelare::Op op;
    ASSERT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"teren","puncte":[[0,0,1],[0,10,3],[10,0,2]]})"), &op), "");
    ASSERT_EQ(proba::AplicaPregatit(R"({"tip":"teren","puncte":[[0,0,0],[4,0,0],[4,4,0],[0,4,0]]})", &op), "");
    ASSERT_EQ(op.create.size(), 1u);
    proba::Memo m = proba::CitesteMemo(op.create[0], APIMemoMask_Polygon | APIMemoMask_MeshLevel);
    EXPECT_EQ(m.cote, (std::vector<double>{0, 1, 2, 3, 1}));

    modelare::Op nepregatit;
    nepregatit.aplicarea = op.aplicarea;
    EXPECT_EQ(proba::AplicaPregatit(R"({"tip":"teren","puncte":[[0,0,1],[0,10,3],[10,0,2]]})", &nepregatit),
              "terenul nu a fost pregătit");
    EXPECT_TRUE(nepregatit.create.empty());
}

TEST_F(Teren, ContururiSiPuncteInterioare) {
    // Without a contour: a point on a hull edge is a level point, not a corner.
    modelare::Op op;
    ASSERT_EQ(
        proba::PregatesteSiAplica(R"({"tip":"teren","puncte":[[0,0,0],[4,0,0],[4,4,0],[0,4,0],[2,0,1],[1,1,2]],"etaj":1})", &op),
        "");
    EXPECT_EQ(op.propunere,
              "Teren din 6 puncte topo, etajul 1: 16,00 m², 4 colțuri pe contur (înfășurătoarea punctelor), "
              "2 puncte în interior, cote de la 0,00 la 2,00 m");
    proba::Memo m = proba::CitesteMemo(op.create.at(0), APIMemoMask_MeshLevel);
    ASSERT_EQ(m.puncteNivel.size(), 2u);
    EXPECT_EQ(m.puncteNivel[0].c.x, 2);
    EXPECT_EQ(m.puncteNivel[1].c.z, 2);
    EXPECT_EQ(m.capeteNivel, (std::vector<Int32>{1, 2}));

    // A 1 m × 1 m contour among the points, given clockwise: corners on a point take its height,
    // the others the mean of the nearest (all five here) weighted by 1/d². By the even-odd rule the
    // point on the corner (0, 0) is inside, the one on (1, 1) is not.
    const std::vector<Punct3> p = {{0, 0, 1}, {2, 0, 2}, {2, 2, 3}, {0, 2, 4}, {1, 1, 5}};
    modelare::Op cu;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"teren","puncte":[[0,0,1],[2,0,2],[2,2,3],[0,2,4],[1,1,5]],
        "contur":[[0,0],[0,1],[1,1],[1,0]]})",
                                        &cu),
              "");
    EXPECT_EQ(cu.propunere,
              "Teren din 5 puncte topo, etajul 0: 1,00 m², 4 colțuri pe contur (conturul dat, cotele colțurilor "
              "din punctele vecine), 1 puncte în interior, cote de la 1,00 la 5,00 m");
    m = proba::CitesteMemo(cu.create.at(0), APIMemoMask_Polygon | APIMemoMask_MeshLevel);
    ASSERT_EQ(m.coords.size(), 6u);
    EXPECT_GT(modelare::ArieSemnata({m.coords[1], m.coords[2], m.coords[3], m.coords[4]}), 0);
    for (std::size_t i = 1; i <= 4; ++i) {
        API_Coord c = m.coords[i];
        double asteptat = 0, s = 0, w = 0;
        auto d = Cei6Toate(p, c);
        if (d[0].first < 1e-6) {
            asteptat = d[0].second;
        } else {
            for (auto [di, z] : d) s += z / (di * di), w += 1 / (di * di);
            asteptat = s / w;
        }
        EXPECT_DOUBLE_EQ(m.cote[i], asteptat) << c.x << " " << c.y;
    }
    EXPECT_EQ(m.coords[4].x, 0);  // stored counter-clockwise from (1, 0): the corner (0, 0) is the last
    EXPECT_EQ(m.coords[4].y, 0);
    EXPECT_EQ(m.cote[4], 1);  // and stands on the first point
    ASSERT_EQ(m.puncteNivel.size(), 1u);
    EXPECT_EQ(m.puncteNivel[0].c.z, 1);
}

TEST_F(Teren, Refuzuri) {
    std::string multe = "[";
    for (int i = 0; i <= 5000; ++i) multe += (i ? ",[" : "[") + std::to_string(i % 100) + "," + std::to_string(i / 100) + ",0]";
    multe += "]";
    struct Caz {
        std::string membri;
        const char* refuz;
    };
    const Caz cazuri[] = {
        {R"("puncte":5)", "dai `puncte`: [[x, y, z], ...] în metri (ridicarea topografică, z față de etaj)"},
        {R"("puncte":[[0,0,0],[1,0],[0,1,0]])", "fiecare punct din `puncte` e [x, y, z] în metri"},
        {R"("puncte":[[0,0,0],[1,0,0]])", "terenul cere cel puțin 3 puncte"},
        {"\"puncte\":" + multe, "cel mult 5000 de puncte o dată"},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,7],[5,0.009,1]])", "punctele 2 și 4 sunt în același loc"},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,7],[5,0.01,1]])", ""},
        {R"("puncte":[[0,0,0],[1,1,0],[2,2,0],[3,3,1]])", "punctele sunt pe o singură linie: nu fac o suprafață"},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,7]],"contur":[[0,0],[0.99,0],[0.99,1],[0,1]])", "`contur` are sub 1 m²"},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,7]],"contur":[[0,0],[1,0],[1,1],[0,1]])", ""},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,7]],"contur":null)", "dai `contur`: [[x, y], ...] în metri"},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,1e6]])", "punctele din `puncte` sunt în metri, cel mult 100 km de la origine"},
        {R"("puncte":[[0,0,0],[5,0,0],[0,5,7]],"etaj":4)", "etajul 4 nu există în model"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"teren",)" + c.membri + "}"), &op), c.refuz)
            << c.membri.substr(0, 80);
    }
}

}  // namespace
