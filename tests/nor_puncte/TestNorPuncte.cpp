// "nor_puncte": the clouds of the 3D model, listed and analysed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <tuple>

#include "NorPuncte/Nori.hpp"
#include "comun/Predare.hpp"
#include "comun/Proiect.hpp"

namespace {

using gazda::Element3D;
using gazda::Nor3D;
using gazda::PunctNor;
namespace control = gazda::control;

// Puts made-up point clouds into the host double's 3D model, runs the "nor_puncte" command on them
// and compares its JSON replies or error texts. A cloud is given as a list of points, as a
// function of the index, or as a seeded random set with a matrix, depending on whether a test
// needs exact values, huge sizes or bulk. The model and the connection's stop flag are global, so
// the fixture resets both after each test. Several tests also check that point accesses, sights
// and readers are given back, and one drives the grid classes directly, without the command.
const char* const kG1 = "AAAAAAAA-1111-2222-3333-444444444444";
const char* const kG2 = "BBBBBBBB-1111-2222-3333-444444444444";

// The cloud is returned as a shared pointer so that a test can still set flags on it before
// placing it in the model.
std::shared_ptr<Nor3D> Lista(std::vector<PunctNor> puncte) {
    auto n = std::make_shared<Nor3D>();
    n->lista = std::move(puncte);
    return n;
}

// The default colour is neither black nor white, so a cloud built from plain points reports
// "culoare": true.
PunctNor P(float x, float y, float z, UInt32 c = 0x00FF00) { return PunctNor{x, y, z, c}; }

class NorPuncte : public proba::Test {
protected:
    // The model goes first because a cloud's function may hold references to locals of the
    // finished test. A stop flag left set would make the next test's command give up.
    void TearDown() override {
        control::SeteazaModel3D({});
        legatura::opreste = false;
        proba::Test::TearDown();
    }
    // Replaces the whole model, so a test can call it again to start from another cloud.
    static void Model(std::vector<Element3D> e) { control::SeteazaModel3D(std::move(e)); }
    static void UnNor(std::vector<PunctNor> puncte) { Model({Element3D{proba::G(kG1), {Lista(std::move(puncte))}}}); }
    // R expects success and gives the parsed reply; E expects a refusal and gives its text.
    static rapidjson::Document R(const std::string& p) { return proba::Raspuns("nor_puncte", p); }
    static std::string E(const std::string& p) { return proba::Eroare("nor_puncte", p); }
};

// ---- the traversal ----

TEST_F(NorPuncte, UnNorMareSeCitesteCuPas) {
    auto n = std::make_shared<Nor3D>();
    // The points come from a function, so a hundred million of them take no memory.
    n->puncte = 100'000'000;
    UInt64 citite = 0, ultimul = 0;
    n->functie = [&](UInt32 i) {
        ++citite;
        // Keeping the last index shows that stepping reaches the end of the cloud and not just its
        // first part.
        ultimul = i;
        return P(static_cast<float>(i % 7), 0, 1);
    };
    Model({Element3D{proba::G(kG1), {n}}});
    auto d = R(R"({"cutie":[100,100,101,101]})");  // no point kept: the cost is the reading
    const auto& nor = d["nori"][0];
    EXPECT_EQ(nor["puncte"].GetUint64(), 100'000'000u);
    // At most 40 million points are read per cloud: 100 million would need a step of 2.5, rounded
    // up to 3. Indices 0, 3, ... 99,999,999 make 33,333,334 readings.
    EXPECT_EQ(nor["citit_unul_din"].GetUint64(), 3u);
    // Extents are computed from kept points, so with none kept the key is absent.
    EXPECT_FALSE(nor.HasMember("cutie"));
    EXPECT_EQ(citite, 33'333'334u);
    EXPECT_EQ(ultimul, 99'999'999u);
    EXPECT_EQ(control::AccesePuncteDeschise(), 0);
    EXPECT_EQ(nor_puncte::Pasul(40'000'000), 1u);
    EXPECT_EQ(nor_puncte::Pasul(40'000'001), 2u);
    // An empty cloud still gets a step of 1, since a step of zero would never advance.
    EXPECT_EQ(nor_puncte::Pasul(0), 1u);
}

TEST_F(NorPuncte, ListaNorilor) {
    // One red point among black and white ones is enough for the cloud to count as coloured.
    auto rosu = Lista({P(0, 0, 0, 0x000000), P(1, 1, 1, 0xFF0000), P(2, 2, 2, 0xFFFFFF)});
    auto negru = Lista({P(12.3456f, -1.2346f, 0, 0x000000), P(0, 0, 0, 0xFFFFFF)});
    auto faraSursa = Lista({P(0, 0, 0)});
    // The two flagged clouds and the element without clouds must be passed over without an error,
    // leaving two entries out of four clouds.
    faraSursa->faraSursa = true;
    auto faraPuncte = Lista({P(0, 0, 0)});
    faraPuncte->faraPuncte = true;
    Model({Element3D{proba::G(kG1), {rosu, negru}}, Element3D{proba::G(kG2), {faraSursa, faraPuncte}},
           Element3D{proba::G(kG2), {}}});
    // The storey is tied to the element, so both of its clouds report "etaj": 2.
    control::PuneElementNor(proba::G(kG1), 2);
    auto d = R("{}");
    ASSERT_EQ(d["nori"].Size(), 2u);
    // Comparing the text also pins the order of the keys and how the numbers are written.
    EXPECT_EQ(
        proba::Text(d["nori"][0]),
        std::string(R"({"guid":")") + kG1 +
            R"(","puncte":3,"citit_unul_din":1,"culoare":true,"etaj":2,"cutie":{"min":[0.0,0.0,0.0],"max":[2.0,2.0,2.0]}})");
    // Black and white are no colours; extents to the millimetre.
    EXPECT_EQ(
        proba::Text(d["nori"][1]),
        std::string(R"({"guid":")") + kG1 +
            R"(","puncte":2,"citit_unul_din":1,"culoare":false,"etaj":2,"cutie":{"min":[0.0,-1.235,0.0],"max":[12.346,0.0,0.0]}})");
    EXPECT_EQ(control::AccesePuncteDeschise(), 0);
}

TEST_F(NorPuncte, FiltrulIgnoraMarimeaLiterelor) {
    Model({Element3D{proba::G(kG1), {Lista({P(0, 0, 0)})}}, Element3D{proba::G(kG2), {Lista({P(0, 0, 0)})}}});
    std::string mic = kG2;
    for (char& c : mic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto d = R(R"({"nor":")" + mic + R"("})");
    ASSERT_EQ(d["nori"].Size(), 1u);
    // The reply carries the guid in its own upper-case form, not as the request spelled it.
    EXPECT_STREQ(d["nori"][0]["guid"].GetString(), kG2);
    // A guid missing its first letter matches nothing: part of an id is not a filter, and no match
    // is an empty list, not an error.
    EXPECT_EQ(R(R"({"nor":")" + mic.substr(1) + R"("})")["nori"].Size(), 0u);
}

TEST_F(NorPuncte, PunctelePesteMarginiSauNedefiniteSuntSarite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad coordinate, on whichever axis, drops the whole point. Just (1, 2, 3) survives, and
    // the four replies below must agree on that.
    UnNor({P(nan, 0, 1), P(0, nan, 1), P(1, 1, nan), P(inf, 0, 0), P(2e7f, 0, 1), P(0, 0, -2e7f), P(1, 2, 3)});
    auto d = R("{}");
    EXPECT_EQ(proba::Text(d["nori"][0]["cutie"]), R"({"min":[1.0,2.0,3.0],"max":[1.0,2.0,3.0]})");
    d = R(R"({"actiune":"histograma"})");
    EXPECT_EQ(proba::Text(d["numar"]), "[1]");
    d = R(R"({"actiune":"felii","cote":[3]})");
    EXPECT_EQ(proba::Text(d["felii"][0]["xy"]), "[1000,2000]");
    // The line runs along y = 2 from x = 0, so the point lies 1 m along it at height 3 m, written
    // in millimetres as the pair 1000, 3000.
    d = R(R"({"actiune":"verticale","linii":[[0,2,10,2]]})");
    EXPECT_EQ(proba::Text(d["verticale"][0]["sz"]), "[1000,3000]");
}

// ---- the command ----

TEST_F(NorPuncte, ModelulVineDinFereastra3DCandCeleleAlteNuIlDau) {
    UnNor({P(1, 1, 1)});
    // Both earlier routes yield no model, which forces the command to open the 3D window.
    control::SeteazaCalea3D(control::Cale3D::Selectat, {NoError, NoError, true});
    control::SeteazaCalea3D(control::Cale3D::Fereastra, {APIERR_REFUSED});
    control::JurnalApeluri(true);
    // Emptied right before the request, so the counts below belong to this request alone.
    control::GolesteApelurile();
    auto d = R("{}");
    control::JurnalApeluri(false);
    EXPECT_EQ(d["nori"].Size(), 1u);
    // Two changes: to the 3D window and back to the floor plan, where the user was.
    EXPECT_EQ(control::NumarApeluri("ACAPI_Window_ChangeWindow"), 2);
    // A single call means that neither of the failed routes got as far as asking for the model.
    EXPECT_EQ(control::NumarApeluri("EXPGetModel"), 1);
    EXPECT_EQ(control::FereastraCurenta(), APIWind_FloorPlanID);
    EXPECT_EQ(control::SighturiVii(), 0);
    EXPECT_EQ(control::CititoriVii(), 0);
}

TEST_F(NorPuncte, UnCititorNulEEroareaGeneralaACaii) {
    UnNor({P(1, 1, 1)});
    control::SeteazaCalea3D(control::Cale3D::Selectat, {NoError, NoError, true});
    // The route reports NoError yet delivers a null reader, so success has to be judged by the
    // pointer as well as by the code.
    control::SeteazaCalea3D(control::Cale3D::Fereastra, {NoError, NoError, false, false, true});
    EXPECT_EQ(R("{}")["nori"].Size(), 1u);  // the 3D window gave it
    // This is the last route, so its failure is what the user sees. A null reader has no code of
    // its own, and the reply still has to carry an error code instead of NoError.
    control::SeteazaCalea3D(control::Cale3D::Fereastra3D, {NoError, NoError, false, false, true});
    EXPECT_EQ(E("{}"), "Archicad n-a dat modelul 3D (cod -2130313215); deschide o data fereastra 3D (F3) si reincearca");
    EXPECT_EQ(control::ApeluriEXPGetModel(true), 0);
    control::SeteazaCalea3D(control::Cale3D::Fereastra3D, {NoError, NoError, false, true});  // null sight
    EXPECT_EQ(E("{}"), "Archicad n-a dat modelul 3D (cod -2130313215); deschide o data fereastra 3D (F3) si reincearca");
    // The window and the handles must be put back on the failing path too.
    EXPECT_EQ(control::FereastraCurenta(), APIWind_FloorPlanID);
    EXPECT_EQ(control::SighturiVii(), 0);
    EXPECT_EQ(control::CititoriVii(), 0);
}

TEST_F(NorPuncte, Refuzuri) {
    UnNor({P(1, 1, 1)});
    control::JurnalApeluri(true);
    control::GolesteApelurile();
    // Bad parameters are refused before the model is touched, as the zero sight calls below
    // confirm; building a model for a doomed request would be costly.
    EXPECT_EQ(E(R"({"cutie":[1,2,"a",4]})"), "`cutie` = [xmin, ymin, xmax, ymax], in metri");
    EXPECT_EQ(E("[]"), "parametri invalizi");
    EXPECT_EQ(control::NumarApeluri("ACAPI_Sight_GetSelectedSightModel"), 0);
    control::JurnalApeluri(false);
    // Several values sit just past a limit: a line of 0.19 m against a minimum of 0.20, a band
    // 5.01 m wide against 5, and a cap of 999 where 1000 is accepted elsewhere in these tests.
    struct Caz {
        const char* parametri;
        const char* eroare;
    } cazuri[] = {
        {R"({"actiune":"Lista"})", "`actiune` = lista | histograma | felii | verticale"},
        {R"({"actiune":"histograma","pas":0.001})", "`pas` iese din intervalul permis"},
        {R"({"actiune":"histograma","pas":1.0000001})", "`pas` iese din intervalul permis"},
        {R"({"actiune":"felii","cote":["x"]})", "`cote` = lista cotelor (m) la care se taie norul, intre 1 si 60"},
        {R"({"actiune":"felii","cote":[]})", "`cote` = lista cotelor (m) la care se taie norul, intre 1 si 60"},
        {R"({"actiune":"felii","cote":[1],"max_puncte":999})", "`max_puncte` iese din intervalul permis"},
        {R"({"actiune":"verticale","linii":[[0,0,0.19,0]]})", "o linie are sub 20 cm"},
        {R"({"actiune":"verticale","linii":[[0,0,1]]})", "fiecare linie = [x0, y0, x1, y1], in metri"},
        {R"({"actiune":"verticale"})", "`linii` = intre 1 si 40 de linii [x0, y0, x1, y1]"},
        {R"({"actiune":"verticale","linii":[[0,0,1,0]],"banda":[0,5.01]})",
         "`banda` = [de la, pina la] metri fata de linie, cel mult 5 m latime"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(E(c.parametri), c.eroare) << c.parametri;
    // Counts of items: 60 heights and 40 lines pass, one more does not.
    auto cote = [](int n) {
        std::string s;
        // Heights 0 to n-1, so the count is the one thing that can be wrong with the list.
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i);
        return R"({"actiune":"felii","cote":[)" + s + "]}";
    };
    auto linii = [](int n) {
        std::string s;
        // Parallel lines one metre long, well over the minimum length, so just their number is
        // tested.
        for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "[0," + std::to_string(i) + ",1," + std::to_string(i) + "]";
        return R"({"actiune":"verticale","linii":[)" + s + "]}";
    };
    EXPECT_EQ(E(cote(61)), "`cote` = lista cotelor (m) la care se taie norul, intre 1 si 60");
    EXPECT_EQ(E(linii(41)), "`linii` = intre 1 si 40 de linii [x0, y0, x1, y1]");
    // A slice is returned for each height asked for, even where the single point at height 1
    // doesn't reach it.
    EXPECT_EQ(R(cote(60))["felii"].Size(), 60u);
    EXPECT_EQ(R(linii(40))["verticale"].Size(), 40u);
    // "actiune" of another type is "lista"; a "cutie" of three items is ignored.
    EXPECT_EQ(proba::Text(R(R"({"actiune":7,"cutie":[1,2,3]})")["nori"][0]["puncte"]), "1");
}

// ---- the histogram ----

TEST_F(NorPuncte, Histograma) {
    // A height of -0.005 with bands of 0.01 belongs to band -1, so z0 is -0.01. Rounding towards
    // zero would put it in band 0, above the point.
    UnNor({P(0, 0, -0.005f)});
    EXPECT_EQ(
        proba::Text(R(R"({"actiune":"histograma"})")),
        R"({"nori":[{"guid":")" + std::string(kG1) +
            R"(","puncte":1,"citit_unul_din":1,"culoare":true,"cutie":{"min":[0.0,0.0,-0.005],"max":[0.0,0.0,-0.005]}}],"z0":-0.01,"pas":0.01,"numar":[1]})");
    // Bands 0 and 20,000: merged by two.
    UnNor({P(0, 0, 0.005f), P(0, 0, 200.005f), P(0, 0, 200.006f)});
    auto d = R(R"({"actiune":"histograma"})");
    EXPECT_DOUBLE_EQ(d["z0"].GetDouble(), 0);
    EXPECT_DOUBLE_EQ(d["pas"].GetDouble(), 0.02);
    ASSERT_EQ(d["numar"].Size(), 10001u);
    EXPECT_EQ(d["numar"][0].GetUint64(), 1u);
    EXPECT_EQ(d["numar"][10000].GetUint64(), 2u);
    // Bands far apart go beyond the near table: 0 and 100,000 with pas 0.002.
    UnNor({P(0, 0, 0.001f), P(0, 0, 200.001f)});
    d = R(R"({"actiune":"histograma","pas":0.002})");
    EXPECT_DOUBLE_EQ(d["pas"].GetDouble(), 0.016);
    EXPECT_EQ(d["numar"].Size(), 12501u);
    // Nothing kept: only the clouds.
    d = R(R"({"actiune":"histograma","cutie":[50,50,60,60]})");
    EXPECT_FALSE(d.HasMember("z0"));
    EXPECT_FALSE(d.HasMember("numar"));
}

// ---- the grid, slices and profiles ----

TEST_F(NorPuncte, GrilaFeliilor) {
    // Both points fall in the first 0.03 m cell, which answers with their mean and not its centre:
    // x (1 + 29) / 2 = 15 mm, y (2 + 4) / 2 = 3 mm.
    UnNor({P(0.001f, 0.002f, 1), P(0.029f, 0.004f, 1)});
    auto d = R(R"({"actiune":"felii","cote":[1]})");
    EXPECT_EQ(proba::Text(d["felii"][0]), R"({"cota":1.0,"n":1,"xy":[15,3]})");
    EXPECT_EQ(std::string(d["unitate"].GetString()), "mm");
    // 1500 cells against a cap of 1000: the cell doubles.
    std::vector<PunctNor> rand;
    // One point in the middle of each cell along x, so the number of cells equals the number of
    // points.
    for (int i = 0; i < 1500; ++i) rand.push_back(P(0.015f + 0.03f * static_cast<float>(i), 0.015f, 1));
    UnNor(rand);
    d = R(R"({"actiune":"felii","cote":[1],"max_puncte":1000})");
    EXPECT_DOUBLE_EQ(d["pas"].GetDouble(), 0.06);
    // Doubling the cell joins neighbours in pairs: 1500 / 2 = 750, now under the cap.
    EXPECT_EQ(d["felii"][0]["n"].GetUint(), 750u);
    // Exactly at the cap: no doubling.
    d = R(R"({"actiune":"felii","cote":[1],"max_puncte":1500})");
    EXPECT_DOUBLE_EQ(d["pas"].GetDouble(), 0.03);
}

TEST_F(NorPuncte, FeliiSuprapuse) {
    // With a thickness of 0.04 a slice reaches 0.02 to each side. The point at 1.01 is therefore
    // in the slices at 1.00 and at 1.02, while at height 3 the point at 3.019 is in and the one at
    // 3.021 is out.
    UnNor({P(5, 5, 1.01f), P(5, 5, 3.019f), P(6, 6, 3.021f)});
    // The "x" is skipped because valid heights stand beside it; a list holding nothing else is
    // refused.
    auto d = R(R"({"actiune":"felii","cote":[1.00,1.02,3,"x"],"grosime":0.04})");
    ASSERT_EQ(d["felii"].Size(), 3u);
    EXPECT_EQ(d["felii"][0]["n"].GetUint(), 1u);
    EXPECT_EQ(d["felii"][1]["n"].GetUint(), 1u);
    EXPECT_EQ(proba::Text(d["felii"][2]["xy"]), "[5000,5000]");
    EXPECT_DOUBLE_EQ(d["grosime"].GetDouble(), 0.04);
}

// The replies of a random cloud, pinned byte for byte by their hash: a faster grid must give
// the same cells, the same sums and the same order, with and without merging.
TEST_F(NorPuncte, RaspunsurileUnuiNorAleatorRamanNeschimbate) {
    auto n = std::make_shared<Nor3D>();
    n->puncte = 200'000;
    // The seed fixes the random points, without which the pinned hashes below would mean nothing.
    n->samanta = 11;
    // Three rows of four: a turn about the vertical axis (0.8 and 0.6 keep lengths, as their
    // squares add up to 1) and a shift of 5, -3 and 0.25 in the last column.
    const float m[12] = {0.8f, -0.6f, 0, 5, 0.6f, 0.8f, 0, -3, 0, 0, 1, 0.25f};
    std::memcpy(n->matrice, m, sizeof m);
    Model({Element3D{proba::G(kG1), {n}}});
    // Works on the raw reply, not on parsed JSON, so a changed digit or key order shows up too.
    // The length in front tells a reply that grew or shrank from one whose content changed.
    const auto amprenta = [](const std::string& p) {
        const std::string r = comenzi::Executa("nor_puncte", p);
        UInt64 h = 0xCBF29CE484222325ULL;  // FNV-1a
        // Unsigned bytes keep values above 127 from being sign-extended into the hash.
        for (unsigned char ch : r) h = (h ^ ch) * 0x100000001B3ULL;
        return std::to_string(r.size()) + " " + std::to_string(h);
    };
    // Both requests are left without their closing brace, so that the calls below can append a cap
    // and close them.
    const char* const felii = R"({"actiune":"felii","cote":[0.5,0.52,1.5,2.9],"cutie":[-1,-1,31,31])";
    const char* const verticale = R"({"actiune":"verticale","linii":[[0,5,30,5],[15,0,15,30]],"cutie":[-1,-1,31,31])";
    EXPECT_EQ(amprenta(std::string(felii) + R"(,"max_puncte":400000})"), "92518 2873431020459386599");
    EXPECT_EQ(amprenta(std::string(felii) + R"(,"max_puncte":1000})"), "9730 7816965518430010351");
    EXPECT_EQ(amprenta(std::string(verticale) + R"(,"max_puncte":400000})"), "19967 16439941468437283766");
    EXPECT_EQ(amprenta(std::string(verticale) + R"(,"max_puncte":1000})"), "8335 13382939676353898380");
}

// The clouds share the command's deadline: once the connection no longer waits for the answer
// (its deadline passed and the service was told busy, or it stops), the reading of every cloud
// left stops within a few tens of thousands of points, and the access to the points is given back.
TEST_F(NorPuncte, CitireaSeOpresteCindLegaturaNuMaiAsteapta) {
    proba::InstaleazaPredarea();
    // The first pass lets the deadline run out, the second stops the service; both must end the
    // reading in the same way.
    for (const bool oprire : {false, true}) {
        legatura::opreste = false;
        // Shared by the two clouds, so the limit below also fails if the second cloud is read
        // after the first was abandoned.
        UInt64 citite = 0;
        // Declared ahead of the clouds because their function waits on it by reference.
        std::future<proba::Rezultat> f;
        auto norul = [&] {
            auto n = std::make_shared<Nor3D>();
            // Below 40 million, so no point is skipped: unless the reading stops, the two clouds
            // cost 60 million calls.
            n->puncte = 30'000'000;
            n->functie = [&, oprire](UInt32) {
                // Equality makes this happen once, at the 100,000th reading, when the command is
                // well inside the first cloud.
                if (++citite == 100'000) {
                    if (oprire) {
                        // The flag is set before the notification, so that a woken waiter already
                        // finds it true.
                        legatura::opreste = true;
                        legatura::semnal.notify_all();
                    }
                    // The connection's answer comes first, as when the deadline passes mid-reading.
                    EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
                }
                return P(1, 1, 1);
            };
            return n;
        };
        Model({Element3D{proba::G(kG1), {norul(), norul()}}});
        f = proba::Trimite("nor_puncte", R"({"actiune":"felii","cote":[1]})");
        const proba::Rezultat r = proba::Asteapta(f);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.eroare, oprire ? "add-on-ul se opreste" : "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
        // The command checks for a stop once in kPuncteIntreVerificari points, so it may overrun
        // by that many and no more.
        EXPECT_LE(citite, 100'000u + nor_puncte::kPuncteIntreVerificari) << oprire;
        EXPECT_EQ(control::AccesePuncteDeschise(), 0);
    }
}

// The grids stay near their cap while the points come, and end as if fitted after the last one.
TEST(GrilaMarginita, FamiliaRamineLingaPlafonSiIeseLaFel) {
    constexpr UInt64 kPlafon = 1000;
    // Runs the same points through a family of grids, with or without trimming along the way, and
    // returns the final step with the sorted cells. The largest total seen on the way goes out
    // through the pointer.
    auto umple = [&](bool margineste, UInt64* celeMaiMulte) {
        std::vector<nor_puncte::Grila> familie(3);
        double pas = 0.01;
        // The step is passed by pointer because it belongs to the whole family: when cells merge,
        // the caller's later keys must use the larger step.
        nor_puncte::Adaugari adaugari(familie, &pas, kPlafon);
        for (int i = 0; i < 200'000; ++i) {
            // Comes before the key is computed, since trimming may change pas and a key made with
            // the old step would name a different cell.
            if (margineste) adaugari.Margineste();
            // A raster of 997 columns spaced 0.0137 apart, wider than the starting cell, so that
            // cells keep appearing as points arrive.
            const double x = (i % 997) * 0.0137, y = (i / 997) * 0.0093;
            adaugari.Pune(static_cast<std::size_t>(i % 3),
                          nor_puncte::Cheia(nor_puncte::Index(x, pas), nor_puncte::Index(y, pas)), x, y);
            UInt64 total = 0;
            // The cap covers the three grids together, not one at a time.
            for (const auto& g : familie) total += g.size();
            *celeMaiMulte = std::max(*celeMaiMulte, total);
        }
        // Must come before the fit, so that no addition is still pending when the cells are merged
        // and compared.
        adaugari.Goleste();
        pas = nor_puncte::Potriveste(familie, pas, kPlafon);
        std::vector<std::tuple<std::size_t, UInt64, UInt64>> celule;
        for (std::size_t k = 0; k < familie.size(); ++k)
            familie[k].Pentru([&](UInt64 cheie, const nor_puncte::Celula& c) { celule.emplace_back(k, cheie, c.n); });
        // Sorted so that the comparison doesn't depend on the order in which a grid visits its
        // cells.
        std::sort(celule.begin(), celule.end());
        return std::make_pair(pas, celule);
    };
    UInt64 cuMargini = 0, faraMargini = 0;
    const auto a = umple(true, &cuMargini);
    const auto b = umple(false, &faraMargini);
    // Doubled cells are nested: two neighbours merge into the very cell the larger step would have
    // given. Merging early or late therefore ends in the same step, keys and counts.
    EXPECT_EQ(a, b);
    EXPECT_LE(cuMargini, kPlafon + 1024 + 32);
    EXPECT_GT(faraMargini, 100'000u);  // unbounded, the cells follow the points
}

TEST_F(NorPuncte, MarginileBenziiUneiLinii) {
    // For the line along x, the y of a point is its offset from the line. With the default band,
    // 0.15 is too far to the side and x = -0.01 lies before the start.
    UnNor({P(5, 0.05f, 1), P(5, 0.15f, 1.5f), P(10, 0, 1), P(-0.01f, 0, 1), P(5, -0.09f, 2)});
    auto d = R(R"({"actiune":"verticale","linii":[[0,0,10,0],[0,0,3,4]]})");
    EXPECT_EQ(proba::Text(d["banda"]), "[-0.1,0.1]");
    const auto& v = d["verticale"][0];
    EXPECT_DOUBLE_EQ(v["lungime"].GetDouble(), 10.0);
    ASSERT_EQ(v["n"].GetUint(), 3u);  // (5, 0.05), (10, 0) at the end of the line, (5, -0.09)
    EXPECT_DOUBLE_EQ(d["verticale"][1]["lungime"].GetDouble(), 5.0);
    // The ends of the band are put in order, so a reversed pair works. The wider band now takes in
    // the point at 0.15, but still not the one before the start.
    d = R(R"({"actiune":"verticale","linii":[[0,0,10,0]],"banda":[0.3,-0.2]})");
    EXPECT_EQ(proba::Text(d["banda"]), "[-0.2,0.3]");
    EXPECT_EQ(d["verticale"][0]["n"].GetUint(), 4u);
    // A band that isn't a pair is ignored in favour of the default, while a pair that is too wide
    // is refused.
    d = R(R"({"actiune":"verticale","linii":[[0,0,10,0]],"banda":[1]})");
    EXPECT_EQ(proba::Text(d["banda"]), "[-0.1,0.1]");
}

}  // namespace
