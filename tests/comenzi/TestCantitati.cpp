/*
 * Checks the quantity commands `materiale` and `suprafete`: which elements they list and in what
 * order, how limits and filters cut the list, and how the figures are derived and rounded. A test
 * builds a project from JSON, asks for the answer and reads back the kinds or the members. The
 * project must be loaded before elements are selected, since selections are made from its guids,
 * and loading another one starts a new case.
 */
#include <algorithm>

#include "comun/Proiect.hpp"

using proba::Eroare;
using proba::Raspuns;
using proba::Text;

namespace {

class Cantitati : public proba::Test {
protected:
    // n elements of a kind: {"tip":tip, "etaj":etaj, …rest}.
    static std::string Multe(int n, const char* tip, int etaj = 0, const std::string& rest = "") {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += std::string(r.empty() ? "" : ",") + R"({"tip":")" + tip + R"(","etaj":)" + std::to_string(etaj) + rest + "}";
        return r;
    }
    // Reads the kinds in answer order, so the same list serves for checks of order and of counts.
    static std::vector<std::string> Tipuri(const rapidjson::Value& elemente) {
        std::vector<std::string> r;
        for (const auto& e : elemente.GetArray()) r.push_back(e["tip"].GetString());
        return r;
    }
    static int Numar(const std::vector<std::string>& v, const char* tip) {
        return static_cast<int>(std::count(v.begin(), v.end(), tip));
    }
};

// Starts with a comma because Multe pastes it right after the story, inside the element's braces.
const char* const kWall = R"(,"begC":[0,0],"endC":[4,0],"thickness":0.3,"height":3)";

TEST_F(Cantitati, MaterialeOrdineCapSiFiltre) {
    // The slabs are written before the walls, yet the answer starts with walls: the order is by
    // kind, not by position in the project. The door has no place in this list.
    proba::Proiect(R"("etaje":[{"index":0},{"index":1}],"elemente":[)" + Multe(2, "slab") + "," + Multe(3, "wall", 0, kWall) +
                   "," + Multe(1, "wall", 1, kWall) + "," + Multe(2, "beam") + "," + Multe(1, "door") + "]");
    auto r = Raspuns("materiale");
    EXPECT_EQ(Tipuri(r["elemente"]),
              (std::vector<std::string>{"pereti", "pereti", "pereti", "pereti", "plansee", "plansee", "grinzi", "grinzi"}));
    EXPECT_FALSE(r["trunchiat"].GetBool());

    struct Caz {
        const char* parametri;
        int pereti, plansee, grinzi;
        bool trunchiat;
    };
    // There are 4 walls, 2 slabs and 2 beams. A limit of 5 takes the 4 walls and 1 slab; a limit
    // of 4 is complete when walls alone are asked for, but truncated when other kinds remain. A
    // limit of 0 is raised to 1. Values of the wrong type, "50" and 1.0, are ignored as if absent,
    // while a `tipuri` list with no known kind selects nothing.
    const Caz cazuri[] = {
        {R"({"tipuri":["grinzi","pereti"]})", 4, 0, 2, false},
        {R"({"tipuri":["nimic",3]})", 0, 0, 0, false},
        {R"({"max":5})", 4, 1, 0, true},
        {R"({"max":4,"tipuri":["pereti"]})", 4, 0, 0, false},
        {R"({"max":4})", 4, 0, 0, true},
        {R"({"max":0})", 1, 0, 0, true},
        {R"({"max":"50"})", 4, 2, 2, false},
        {R"({"etaj":1,"max":1})", 1, 0, 0, true},  // later kinds still had elements to look at
        {R"({"etaj":65536})", 0, 0, 0, false},     // beyond a story index: nothing, not story 0
        {R"({"etaj":1.0})", 4, 2, 2, false},
    };
    for (const Caz& c : cazuri) {
        auto t = Tipuri(Raspuns("materiale", c.parametri)["elemente"]);
        EXPECT_EQ(Numar(t, "pereti"), c.pereti) << c.parametri;
        EXPECT_EQ(Numar(t, "plansee"), c.plansee) << c.parametri;
        EXPECT_EQ(Numar(t, "grinzi"), c.grinzi) << c.parametri;
        EXPECT_EQ(Raspuns("materiale", c.parametri)["trunchiat"].GetBool(), c.trunchiat) << c.parametri;
    }
    // Valid JSON that is not an object gets the same error as text that is not JSON.
    EXPECT_EQ(Eroare("materiale", "[]"), "parametri invalizi");
    EXPECT_EQ(Eroare("materiale", "x"), "parametri invalizi");
}

TEST_F(Cantitati, MaterialeDinSelectieSiLoturiEsuate) {
    proba::Proiect(R"("elemente":[)" + Multe(1, "wall", 0, kWall) + "," + Multe(1, "door") + "]");
    // An empty selection gives an empty answer; it does not widen to the whole project.
    EXPECT_EQ(Text(Raspuns("materiale", R"({"doar_selectia":true})")), R"({"elemente":[],"trunchiat":false})");
    gazda::control::Selecteaza(gazda::control::Elemente(API_DoorID));
    EXPECT_EQ(Raspuns("materiale", R"({"doar_selectia":true})")["elemente"].Size(), 0u);
    // The door is passed over and the wall answered, so a mixed selection is not an error.
    gazda::control::Selecteaza({gazda::control::Elemente(API_DoorID)[0], gazda::control::Elemente(API_WallID)[0]});
    EXPECT_EQ(Raspuns("materiale", R"({"doar_selectia":true})")["elemente"].Size(), 1u);
    // A batch the host refuses is left out without an error, and `trunchiat` stays false because
    // the limit was not the cause.
    gazda::control::Esueaza("ACAPI_Element_GetMoreQuantities", APIERR_GENERAL);
    EXPECT_EQ(Text(Raspuns("materiale")), R"({"elemente":[],"trunchiat":false})");
}

// Skins matched to the composite parts: by position when free, else the first free skin.
TEST_F(Cantitati, StraturiDinCompozit) {
    const std::string atribute = R"("atribute":{"12":[{"index":1,"nume":"A"},{"index":2,"nume":"B"}],
        "4":[{"index":1,"nume":"ABA","straturi":[{"material":1,"grosime":0.2},{"material":2,"grosime":0.1},{"material":1,"grosime":0.05}]},
             {"index":2,"nume":"BAA","straturi":[{"material":2,"grosime":0.1},{"material":1,"grosime":0.2},{"material":1,"grosime":0.05}]}]})";
    struct Caz {
        int compozit;
        const char* parti;
        const char* grosimi;
    };
    // In the second row, part 1 takes the 0.2 skin by position. Position 2 holds material 2, so
    // the second part falls to the free 0.05 skin, and the last part finds 0.1 the same way. In
    // the fourth row three parts share two skins of material 1, so the third has no thickness.
    const Caz cazuri[] = {
        {1, "1,2,1", "0.2,0.1,0.05"},
        {1, "1,1,2", "0.2,0.05,0.1"},
        {2, "1,1,2", "0.2,0.05,0.1"},  // a skin taken by an earlier part is not given again
        {2, "1,1,1", "0.2,0.05,-"},
    };
    for (const Caz& c : cazuri) {
        std::string parti;
        // Each character other than a comma becomes one part, so the material numbers in the table
        // must stay single digits.
        for (const char* p = c.parti; *p; ++p)
            if (*p != ',') parti += std::string(parti.empty() ? "" : ",") + R"({"material":)" + *p + R"(,"volum":1})";
        proba::Proiect(atribute + R"(,"elemente":[{"tip":"wall","modelElemStructureType":1,"composite":)" +
                       std::to_string(c.compozit) + R"(,"compozite":[)" + parti + "]}]");
        auto r = Raspuns("materiale");
        std::string grosimi;
        // A dash marks a part whose `grosime_m` is missing, which keeps it distinct from a
        // thickness of zero.
        for (const auto& s : r["elemente"][0]["straturi"].GetArray())
            grosimi += std::string(grosimi.empty() ? "" : ",") + (s.HasMember("grosime_m") ? Text(s["grosime_m"]) : "-");
        EXPECT_EQ(grosimi, c.grosimi) << c.compozit << " " << c.parti;
    }
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

// Without parts set by hand the host derives them from the skins, by their thicknesses.
TEST_F(Cantitati, MaterialeStructuriSiRotunjire) {
    proba::Proiect(R"("atribute":{"12":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Vată"}],
        "4":[{"index":1,"nume":"Perete 30","straturi":[{"material":1,"grosime":0.2},{"material":2,"grosime":0.1}]}]},
        "elemente":[{"tip":"wall","begC":[0,0],"endC":[10,0],"height":3,"thickness":0.3,"modelElemStructureType":1,"composite":1},
          {"tip":"wall","modelElemStructureType":2,"buildingMaterial":1,"compozite":[{"material":1,"volum":2.0006,"arie":-0.0006}]},
          {"tip":"wall","modelElemStructureType":0,"buildingMaterial":1},
          {"tip":"wall","modelElemStructureType":1,"composite":9,"compozite":[{"material":1,"volum":1}]},
          {"tip":"column","segmente":[{"structura":0,"material":2,"latime":0.3,"inaltime":0.3}],"height":3}])");
    auto r = Raspuns("materiale");
    auto e = r["elemente"].GetArray();
    // The wall face is 10 x 3 = 30 square metres, and the skins give 30 x 0.2 = 6 and 30 x 0.1 = 3
    // cubic metres.
    EXPECT_EQ(Text(e[0]["straturi"]), R"([{"material":"Beton","volum_m3":6.0,"arie_proiectata_m2":30.0,"grosime_m":0.2},)"
                                      R"({"material":"Vată","volum_m3":3.0,"arie_proiectata_m2":30.0,"grosime_m":0.1}])");
    EXPECT_EQ(Text(e[0]["compozit"]), R"("Perete 30")");
    EXPECT_EQ(Text(e[1]["structura"]), R"("profil")");
    // Volumes and areas are rounded to three decimals, away from zero on both sides: 2.0006 gives
    // 2.001 and -0.0006 gives -0.001.
    EXPECT_EQ(Text(e[1]["straturi"]), R"([{"material":"Beton","volum_m3":2.001,"arie_proiectata_m2":-0.001}])");
    // A wall of plain structure leaves these members out altogether; they are not written empty.
    EXPECT_FALSE(e[2].HasMember("compozit") || e[2].HasMember("structura") || e[2]["straturi"][0].HasMember("grosime_m"));
    EXPECT_EQ(Text(e[3]["compozit"]), R"("")");  // a composite that cannot be read
    EXPECT_FALSE(e[3]["straturi"][0].HasMember("grosime_m"));
    EXPECT_FALSE(e[4].HasMember("compozit") || e[4].HasMember("structura"));
    // The section is 0.3 x 0.3 = 0.09, and over a height of 3 the volume is 0.27.
    EXPECT_EQ(Text(e[4]["straturi"]), R"([{"material":"Vată","volum_m3":0.27,"arie_proiectata_m2":0.09}])");
}

TEST_F(Cantitati, SuprafeteOrdineCapSiObiecte) {
    // The 10 walls, 3 zones and 1 railing make the 14 entries; objects are counted apart, grouped
    // by story and name. The object whose library part has no name and the one owned by another
    // element are in neither list.
    proba::Proiect(
        R"("etaje":[{"index":0},{"index":1}],"biblioteca":[{"index":1,"nume":"Scaun"},{"index":2,"nume":""}],"elemente":[)" +
        Multe(10, "wall", 0, kWall) + "," + Multe(3, "zone") + "," + Multe(1, "railing") + "," +
        Multe(2, "object", 0, R"(,"libInd":1)") + "," + Multe(1, "object", 1, R"(,"libInd":1)") + "," +
        Multe(1, "object", 0, R"(,"libInd":2)") + "," +
        Multe(1, "object", 0, R"(,"libInd":1,"owner":"00000000-0000-0000-0000-0000000000FF")") + "]");
    auto r = Raspuns("suprafete");
    auto t = Tipuri(r["elemente"]);
    EXPECT_EQ(t.size(), 14u);
    // Zones lead and railings close the list, although the walls come first in the project.
    EXPECT_EQ(t.front(), "zone");
    EXPECT_EQ(t.back(), "balustrade");
    EXPECT_EQ(Text(r["obiecte"]), R"([{"etaj":0,"obiect":"Scaun","bucati":2},{"etaj":1,"obiect":"Scaun","bucati":1}])");
    EXPECT_FALSE(r["trunchiat"].GetBool());

    // The limit is spent in that order: the 3 zones first, then 2 of the walls.
    r = Raspuns("suprafete", R"({"max":5})");
    t = Tipuri(r["elemente"]);
    EXPECT_EQ(Numar(t, "zone"), 3);
    EXPECT_EQ(Numar(t, "pereti"), 2);
    EXPECT_EQ(t.size(), 5u);
    EXPECT_TRUE(r["trunchiat"].GetBool());
    // A limit of 0 still lets one element through, as it does for `materiale`.
    EXPECT_EQ(Raspuns("suprafete", R"({"max":0})")["elemente"].Size(), 1u);
    EXPECT_EQ(Raspuns("suprafete", R"({"max":100000})")["elemente"].Size(), 14u);
    // The story filter reaches the object counts too: one of the three chairs stands on story 1,
    // and no element does.
    EXPECT_EQ(Text(Raspuns("suprafete", R"({"etaj":1})")),
              R"({"elemente":[],"obiecte":[{"etaj":1,"obiect":"Scaun","bucati":1}],"trunchiat":false})");
    EXPECT_EQ(Text(Raspuns("suprafete", R"({"doar_selectia":true})")), R"({"elemente":[],"obiecte":[],"trunchiat":false})");
    EXPECT_EQ(Eroare("suprafete", "[]"), "parametri invalizi");
}

// The members of each kind, from the quantities set by hand and from the host's geometry.
TEST_F(Cantitati, SuprafeteMembriiPeTipuri) {
    proba::Proiect(
        R"("atribute":{"7":[{"index":1,"nume":""},{"index":2,"nume":"Zi"}],"12":[{"index":1,"nume":"Beton"}]},"elemente":[
        {"tip":"zone","catInd":1,"roomName":"Hol","roomNoStr":"1","roomHeight":2.5,"poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]}},
        {"tip":"zone","catInd":2,"cantitati":{"area":2.0006,"netArea":-0.0006}},
        {"tip":"column","cantitati":{"crossSectionArea":0.12346},"segmente":[{"structura":2}]},
        {"tip":"beam","cantitati":{"leftSideSurface":1.2,"rightSideSurface":1.3,"leftLength":4.0,"rightLength":4.2},
         "segmente":[{"structura":0,"material":1}]},
        {"tip":"shell","cantitati":{"referenceSurface":5,"oppositeSurface":6},"modelElemStructureType":0,"buildingMaterial":1},
        {"tip":"railing","cantitati":{"length":7.5}}])");
    auto r = Raspuns("suprafete");
    auto e = r["elemente"].GetArray();
    // The room is 4 x 3 = 12 with a perimeter of 14; at a height of 2.5 the walls are 14 x 2.5 =
    // 35 and the volume 12 x 2.5 = 30. The comparison starts at `nume` to skip the members written
    // before it.
    EXPECT_EQ(
        Text(e[0]).substr(Text(e[0]).find("\"nume\"")),
        R"("nume":"Hol","numar":"1","arie_m2":12.0,"arie_neta_m2":12.0,"perimetru_m":14.0,"inaltime_m":2.5,"pereti_m2":35.0,)"
        R"("usi_m2":0.0,"ferestre_m2":0.0,"usi_latime_m":0.0,"ferestre_latime_m":0.0,"volum_m3":30.0})");
    EXPECT_FALSE(e[0].HasMember("categorie"));  // a category without a name
    EXPECT_EQ(Text(e[1]["categorie"]), R"("Zi")");
    // The two figures are joined without a space, so the minus sign belongs to the second: -0.0006
    // rounded to -0.001.
    EXPECT_EQ(Text(e[1]["arie_m2"]) + Text(e[1]["arie_neta_m2"]), "2.001-0.001");
    // The shell comes before the column and the beam here, though it is written after them. Its
    // reference surface is reported as the upper one and the opposite surface as the lower.
    EXPECT_EQ(Text(e[2]["sus_m2"]) + " " + Text(e[2]["jos_m2"]) + " " + Text(e[2]["material"]), R"(5.0 6.0 "Beton")");
    // A cross-section keeps four decimals, 0.12346 becoming 0.1235, where the areas above keep
    // three.
    EXPECT_EQ(Text(e[3]["sectiune_m2"]), "0.1235");
    EXPECT_EQ(Text(e[3]["structura"]), R"("profil")");
    // The side surfaces are added, 1.2 + 1.3 = 2.5, while the length is the greater of the two
    // sides, 4.2.
    EXPECT_EQ(Text(e[4]["laterale_m2"]) + " " + Text(e[4]["lungime_m"]) + " " + Text(e[4]["material"]), R"(2.5 4.2 "Beton")");
    EXPECT_EQ(Text(e[5]).substr(Text(e[5]).find("\"lungime_m\"")), R"("lungime_m":7.5})");
    // The composite, attribute and quantity reads behind this answer must have released their host
    // memory.
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

// The sample project: every kind answers, openings count in their walls and rooms.
TEST_F(Cantitati, ProiectulDeProba) {
    // A failed load has to stop the test here, because the lines below index into the answer and
    // would fail without a clear cause.
    ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
    auto m = Raspuns("materiale");
    EXPECT_EQ(m["elemente"].Size(), 15u);
    EXPECT_EQ(Text(m["elemente"][0]["straturi"][1]["grosime_m"]), "0.25");
    auto s = Raspuns("suprafete");
    double usi = 0;
    for (const auto& e : s["elemente"].GetArray())
        if (std::string(e["tip"].GetString()) == "zone") usi += e["usi_latime_m"].GetDouble();
    // The exact sum belongs to the sample file; what matters is that a door's width reaches at
    // least one room.
    EXPECT_GT(usi, 0);
    EXPECT_EQ(s["obiecte"].Size(), 3u);
}

}  // namespace
