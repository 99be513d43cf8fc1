// "geo", "cote" and "contururi": the georeference, the linear dimensions and the outlines of the plan.
#include <cmath>

#include "Geo.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Raspuns;
using proba::Text;

class Geo : public proba::Test {
protected:
    std::string JurnalNou() const { return urma.Nou(); }
    proba::UrmaJurnalului urma;
};

// Several values carry more decimals than the answer keeps: 0.1234567 comes out as 0.123457 and
// 392000.1234567 as 392000.123457. The north direction is in radians here and in degrees in the
// answer, so M_PI / 2 becomes 90.0.
API_GeoLocation Locatie() {
    API_GeoLocation g{};
    g.place = API_GeoPlace{46.770439, 23.591423, 360.5, M_PI / 2};
    g.surveyPointPosition = API_Coord3D{1.5, -2.25, 0.1234567};
    g.geoReferencingData.projectedCRS = API_ProjectedCRS{
        "EPSG:3844", "Stereo 70", "Dealul Piscului 1970", "Marea Neagra 1975", "Oblique Stereographic", "Zona unica"};
    g.geoReferencingData.mapConversion = API_MapConversion{392000.1234567, 585000.5, 350, 0.999, 0.0447, 0.99961234567};
    return g;
}

API_Tranmat Transformare() {
    API_Tranmat t{};
    double v[12] = {1.0000000004, 0, 0, 392000, 0, 1, 0, 585000, 0.1234567896, 0, 1, 350};
    for (int i = 0; i < 12; ++i) t.tmx[i] = v[i];
    return t;
}

TEST_F(Geo, GeoRaspundeCheileInOrdineRotunjite) {
    gazda::control::SeteazaGeolocatia(Locatie(), Transformare());
    // The parameter is not JSON and the command still answers, while "cote" and "contururi" refuse
    // such text. The comparison is on the whole string, so the order of the keys is checked along
    // with the values.
    std::string r = comenzi::Executa("geo", "ignorat");
    EXPECT_EQ(r, R"({"sistem":{"nume":"EPSG:3844","descriere":"Stereo 70","datum":"Dealul Piscului 1970",)"
                 R"("datum_vertical":"Marea Neagra 1975","proiectie":"Oblique Stereographic","zona":"Zona unica"},)"
                 R"("punct_topo_model":{"x":1.5,"y":-2.25,"z":0.123457},)"
                 R"("punct_topo_real":{"est":392000.123457,"nord":585000.5,"cota":350.0},)"
                 R"("axa_x":{"abscisa":0.999,"ordonata":0.0447},"scara":0.999612,)"
                 R"("loc":{"latitudine":46.770439,"longitudine":23.591423,"altitudine":360.5,"nord_grade":90.0},)"
                 R"("transformare_topo":[1.0,0.0,0.0,392000.0,0.0,1.0,0.0,585000.0,0.12345679,0.0,1.0,350.0]})");
    EXPECT_NE(JurnalNou().find("geo: geolocatie 0, transformare 0"), std::string::npos);
}

TEST_F(Geo, GeoFaraTransformareSeOpresteLaLoc) {
    gazda::control::SeteazaGeolocatia(Locatie(), Transformare());
    // Losing the transformation is not an error for the command. Its key is left out, which makes
    // "loc" the last member, and the code appears only in the log.
    gazda::control::Esueaza("ACAPI_SurveyPoint_GetSurveyPointTransformation", APIERR_GENERAL);
    auto d = Raspuns("geo");
    EXPECT_FALSE(d.HasMember("transformare_topo"));
    EXPECT_STREQ((d.MemberEnd() - 1)->name.GetString(), "loc");
    EXPECT_NE(JurnalNou().find("geo: geolocatie 0, transformare -2130313215"), std::string::npos);
}

TEST_F(Geo, GeoFaraGeolocatieEsueazaCuCodulNegativ) {
    gazda::control::Esueaza("ACAPI_GeoLocation_GetGeoLocation", APIERR_BADPARAMETERS);
    // Without the location there is nothing to answer, so the whole command fails. The code is
    // shown as a signed number, and the log has 0 for the transformation, whose own call did not
    // fail.
    EXPECT_EQ(proba::Eroare("geo"), "Archicad n-a dat georeferentierea proiectului (cod -2130313112)");
    EXPECT_NE(JurnalNou().find("geo: geolocatie -2130313112, transformare 0"), std::string::npos);
}

TEST_F(Geo, GeoNesetatDaValorileGazdei) {
    auto d = Raspuns("geo");
    // Values that were not set are still written, as empty strings and zeros, so a reader finds
    // the same keys in both cases.
    EXPECT_EQ(Text(d["sistem"]), R"({"nume":"","descriere":"","datum":"","datum_vertical":"","proiectie":"","zona":""})");
    EXPECT_EQ(d["scara"].GetDouble(), 0.0);
    EXPECT_EQ(d["transformare_topo"].Size(), 12u);
}

// ---- the plan of "cote" and "contururi" ----

// Story 0: a square zone (5 coordinates), a slab with two holes, a wall, a dimension of three points;
// story 1: a wall and a dimension of one point.
const char* kPlan = R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"elemente":[
 {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A1","etaj":0,"roomName":"Living","roomNoStr":"1.01",
  "poligon":{"puncte":[[0,0],[5,0],[5,4],[0,4],[0,0]]}},
 {"tip":"slab","guid":"00000000-0000-0000-0000-0000000000A2","etaj":0,"thickness":0.2,"level":-0.2,
  "poligon":{"puncte":[[0,0],[10,0],[10,10],[0,10],[0,0],[1,1],[2,1],[2,2],[1,1],[5,5],[6,5],[6,6],[5,5]],
             "capete":[5,9,13],"arce":[[1,2,0.5]]}},
 {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A3","etaj":0,"begC":[0.123456789,0],"endC":[5,0],
  "thickness":0.3,"thickness1":0.25,"offset":0.15,"offsetFromOutside":0.05,"flipped":true,"type":1,
  "referenceLineLocation":1,"angle":0.5},
 {"tip":"dimension","guid":"00000000-0000-0000-0000-0000000000A4","etaj":0,
  "puncte_cota":[{"pos":[0,0]},{"pos":[2.123456,0],"valoare":2.123456,"text":"2,12 m"},{"pos":[5,0],"valoare":2.87654,"text":""}]},
 {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000B3","etaj":1,"begC":[0,0],"endC":[0,3],"thickness":0.2},
 {"tip":"dimension","guid":"00000000-0000-0000-0000-0000000000B4","etaj":1,"puncte_cota":[{"pos":[1,1]}]}
])";

// The zone is stored with 5 coordinates, the last repeating the first. The ring in the answer has
// only the 4 distinct corners, and the reader closes it.
TEST_F(Geo, ConturulZoneiFaraVarfulDeInchidere) {
    proba::Proiect(kPlan);
    auto d = Raspuns("contururi", R"({"tipuri":["zone"]})");
    ASSERT_EQ(d["elemente"].Size(), 1u);
    EXPECT_EQ(Text(d["elemente"][0]),
              R"({"guid":"00000000-0000-0000-0000-0000000000A1","tip":"zone","etaj":0,"nume":"Living","numar":"1.01",)"
              R"("inel":[[0.0,0.0],[5.0,0.0],[5.0,4.0],[0.0,4.0]],"are_arce":false,"goluri":0})");
}

// The contour ends 5, 9 and 13 split the 13 coordinates into the outline and two holes. Only the
// first 5 give the ring, less the closing one, and the hole count is 3 - 1 = 2. The arc is
// reported by the flag alone; its angle is not in the answer.
TEST_F(Geo, PlanseulCuDouaGoluriDaDoarConturulExterior) {
    proba::Proiect(kPlan);
    auto d = Raspuns("contururi", R"({"tipuri":["plansee"]})");
    ASSERT_EQ(d["elemente"].Size(), 1u);
    EXPECT_EQ(Text(d["elemente"][0]),
              R"({"guid":"00000000-0000-0000-0000-0000000000A2","tip":"plansee","etaj":0,"grosime_m":0.2,"nivel_m":-0.2,)"
              R"("inel":[[0.0,0.0],[10.0,0.0],[10.0,10.0],[0.0,10.0]],"are_arce":true,"goluri":2})");
}

TEST_F(Geo, PereteleIsiDaCheile) {
    proba::Proiect(kPlan);
    // The 7 is not a string and is skipped without spoiling the filter. Story 0 then leaves out
    // the second wall, which stands on story 1.
    auto d = Raspuns("contururi", R"({"tipuri":["pereti", 7],"etaj":0})");
    ASSERT_EQ(d["elemente"].Size(), 1u);
    EXPECT_EQ(Text(d["elemente"][0]),
              R"({"guid":"00000000-0000-0000-0000-0000000000A3","tip":"pereti","etaj":0,"inceput":[0.123456789,0.0],)"
              R"("capat":[5.0,0.0],"grosime_m":0.3,"grosime_capat_m":0.25,"offset_m":0.15,"din_exterior_m":0.05,)"
              R"("flipped":true,"geometrie":1,"linie_referinta":1,"unghi":0.5})");
}

TEST_F(Geo, MaxUnuDaZonaSiTaie) {
    proba::Proiect(kPlan);
    // Two elements pass the filters, the zone and the wall of story 0. The zone fills the limit,
    // and the wall left over is what sets "trunchiat".
    auto d = Raspuns("contururi", R"({"max":1,"etaj":0,"tipuri":["zone","pereti"]})");
    ASSERT_EQ(d["elemente"].Size(), 1u);
    EXPECT_STREQ(d["elemente"][0]["tip"].GetString(), "zone");
    EXPECT_TRUE(d["trunchiat"].GetBool());
    std::string j = JurnalNou();
    EXPECT_NE(j.find("contururi: 1 (taiat)\r\n"), std::string::npos) << j;
}

// The filters against the counts they give: all kinds on story 0 are 3, on story 1 one wall;
// all dimensions are 2.
TEST_F(Geo, FiltreleDauNumarul) {
    proba::Proiect(kPlan);
    struct Caz {
        const char* comanda;
        const char* parametri;
        unsigned numar;
        bool trunchiat;
    };
    // A limit below 1 is raised to 1, so 0 and -5 both give one element. A limit that is not an
    // integer, or a kinds filter that is not a list or is empty, is ignored. An unknown kind is
    // different: it matches nothing and gives 0. Cutting is reported only when something was left
    // out, so "cote" with max 0 on story 1 returns its single dimension uncut.
    const Caz cazuri[] = {
        {"contururi", "{}", 4, false},
        {"contururi", R"({"etaj":0})", 3, false},
        {"contururi", R"({"etaj":1})", 1, false},
        {"contururi", R"({"etaj":1.0})", 4, false},    // not an integer: every story
        {"contururi", R"({"etaj":65536})", 0, false},  // beyond the stories, not story 0 cut to 16 bits
        {"contururi", R"({"etaj":65537})", 0, false},
        {"contururi", R"({"etaj":-65536})", 0, false},
        {"cote", R"({"etaj":65537})", 0, false},
        {"contururi", R"({"etaj":7})", 0, false},
        {"contururi", R"({"max":0})", 1, true},
        {"contururi", R"({"max":-5})", 1, true},
        {"contururi", R"({"max":3})", 3, true},
        {"contururi", R"({"max":4})", 4, false},  // exactly max: not cut
        {"contururi", R"({"max":9999})", 4, false},
        {"contururi", R"({"max":2.5})", 4, false},
        {"contururi", R"({"tipuri":"pereti"})", 4, false},
        {"contururi", R"({"tipuri":[]})", 4, false},
        {"contururi", R"({"tipuri":["pereti"]})", 2, false},
        {"contururi", R"({"tipuri":["ferestre"]})", 0, false},
        {"contururi", R"({"tipuri":["zone","plansee"],"etaj":1})", 0, false},
        {"cote", "{}", 2, false},
        {"cote", R"({"etaj":1})", 1, false},
        {"cote", R"({"max":1})", 1, true},
        {"cote", R"({"max":0,"etaj":1})", 1, false},
    };
    for (const Caz& c : cazuri) {
        auto d = Raspuns(c.comanda, c.parametri);
        // The two commands put their results under different keys, and reading the wrong one would
        // look up a missing member.
        const char* lista = std::string(c.comanda) == "cote" ? "cote" : "elemente";
        EXPECT_EQ(d[lista].Size(), c.numar) << c.comanda << " " << c.parametri;
        EXPECT_EQ(d["trunchiat"].GetBool(), c.trunchiat) << c.comanda << " " << c.parametri;
    }
    // A filter with no match still answers with an empty list and the flag, not with an error.
    EXPECT_EQ(Text(Raspuns("contururi", R"({"tipuri":["ferestre"]})")), R"({"elemente":[],"trunchiat":false})");
}

TEST_F(Geo, CoteleCuPuncteValoriSiTexte) {
    proba::Proiect(kPlan);
    auto d = Raspuns("cote");
    ASSERT_EQ(d["cote"].Size(), 2u);
    // A value belongs to the stretch that ends at its point, so three points give two values,
    // 2.123456 and 2.87654 rounded to 2.1235 and 2.8765. Texts go one per point, with null where
    // the text is absent or empty.
    EXPECT_EQ(Text(d["cote"][0]),
              R"({"guid":"00000000-0000-0000-0000-0000000000A4","etaj":0,"puncte":[[0.0,0.0],[2.1235,0.0],[5.0,0.0]],)"
              R"("valori_m":[2.1235,2.8765],"texte":[null,"2,12 m",null]})");
    // A single point closes no stretch: no values, but still one entry among the texts.
    EXPECT_EQ(Text(d["cote"][1]),
              R"({"guid":"00000000-0000-0000-0000-0000000000B4","etaj":1,"puncte":[[1.0,1.0]],"valori_m":[],"texte":[null]})");
    EXPECT_NE(JurnalNou().find("cote: 2\r\n"), std::string::npos);
    // No memory block may remain allocated after the command, so the memos it read have been
    // released.
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

TEST_F(Geo, ElementeleNecititeSuntSarite) {
    proba::Proiect(kPlan);
    // Each failure is tied to one element and happens once: the zone loses its memo and the wall
    // of story 0 cannot be read at all. The slab and the wall of story 1 remain.
    gazda::control::Esueaza("ACAPI_Element_GetMemo", APIERR_GENERAL, 0, 1, proba::G("00000000-0000-0000-0000-0000000000A1"));
    gazda::control::Esueaza("ACAPI_Element_Get", APIERR_GENERAL, 0, 1, proba::G("00000000-0000-0000-0000-0000000000A3"));
    auto d = Raspuns("contururi", R"({"max":2})");
    ASSERT_EQ(d["elemente"].Size(), 2u);
    EXPECT_STREQ(d["elemente"][0]["tip"].GetString(), "plansee");
    EXPECT_STREQ(d["elemente"][1]["tip"].GetString(), "pereti");
    // Skipped elements do not count towards the limit. The two that can be read fill max 2
    // exactly, so nothing is reported as cut.
    EXPECT_FALSE(d["trunchiat"].GetBool());
}

TEST_F(Geo, ParametriiInvalizi) {
    // An empty text, an array, broken JSON and a bare number: parameters must be a JSON object.
    for (const char* p : {"", "[1]", "{nu", "3"}) {
        EXPECT_EQ(proba::Eroare("cote", p), "parametri invalizi") << p;
        EXPECT_EQ(proba::Eroare("contururi", p), "parametri invalizi") << p;
    }
}

// A memo whose counts disagree with its blocks is never read past its end.
TEST_F(Geo, InelulRamaneInBlocuri) {
    struct Caz {
        Int32 coordonate, contururi, arce;
        std::vector<Int32> capete;  // entry 0 included
        const char* inel;
    };
    // With end 4 the ring is entries 1 to 3, since the closing entry is dropped. With end 500 the
    // entry to drop lies beyond the block, so all of entries 1 to 4 stay. When the first contour
    // has no end index, the coordinate count takes its place: 5 drops entry 5, again leaving 1 to
    // 4. An end of 1 or less gives an empty ring.
    const Caz cazuri[] = {
        {4, 1, 0, {0, 4}, "[[0.0,0.0],[1.0,0.0],[1.0,1.0]]"},
        {500, 1, 0, {0, 500}, "[[0.0,0.0],[1.0,0.0],[1.0,1.0],[0.0,0.0]]"},  // counts past the blocks
        {500, 0, 0, {}, "[[0.0,0.0],[1.0,0.0],[1.0,1.0],[0.0,0.0]]"},
        {5, 3, 0, {0, 900, 950}, "[[0.0,0.0],[1.0,0.0],[1.0,1.0],[0.0,0.0]]"},
        {5, 3, 0, {0}, "[[0.0,0.0],[1.0,0.0],[1.0,1.0],[0.0,0.0]]"},  // no end index for the first contour
        {1, 1, 0, {0, 1}, "[]"},
        {-3, -2, 0, {}, "[]"},
        {5, 1, 2, {0, -7}, "[]"},
    };
    for (const Caz& c : cazuri) {
        API_ElementMemo m{};
        // Entry 0 is a filler, because the coordinates of a memo are counted from 1. The block
        // thus has five entries but only four points, whatever count the case claims.
        const std::vector<API_Coord> pcte = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}};
        m.coords = BMAllocateTypedHandle<API_Coord>(pcte.size());
        for (std::size_t i = 0; i < pcte.size(); ++i) (*m.coords)[i] = pcte[i];
        // When the case lists no ends, the handle stays null, which tests a memo that has no such
        // block at all.
        if (!c.capete.empty()) {
            m.pends = BMAllocateTypedHandle<Int32>(c.capete.size());
            for (std::size_t i = 0; i < c.capete.size(); ++i) (*m.pends)[i] = c.capete[i];
        }
        std::string r = raspuns::Obiect([&](raspuns::Scriitor& w) { geo::Inel(w, m, c.coordonate, c.contururi, c.arce); });
        // The answer is already a string of its own, so the memo's blocks can be released before
        // it is parsed.
        ACAPI_DisposeElemMemoHdls(&m);
        auto d = proba::Json(r);
        EXPECT_EQ(Text(d["inel"]), c.inel) << c.coordonate << " " << c.contururi;
        // The hole count follows the stated number of contours even when their ends are unusable:
        // 3 gives 2, while 0 and -2 both give 0 and never a negative number.
        EXPECT_EQ(d["goluri"].GetInt(), std::max(c.contururi, 1) - 1);
        EXPECT_EQ(d["are_arce"].GetBool(), c.arce > 0);
    }
}

}  // namespace
