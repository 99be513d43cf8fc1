/*
 * Checks the record that the elemente command writes for one element, kind by kind, and with it
 * the stories, the selection sentence and the rooms around doors and windows. Element builds a
 * project around the JSON of a single element, asks for it by a fixed GUID and hands back its
 * record alone. The project stays loaded afterwards, so several tests arm a failure with Esueaza
 * and then ask the same project again through Raspuns. Goluri adds a small floor plan around the
 * opening under test. Blocks of host memory are counted at the end of the tests whose reads must
 * release them.
 */
#include <limits>
#include <utility>
#include <vector>

#include "Comenzi/Inregistrari.hpp"
#include "Etaje.hpp"
#include "Selectie.hpp"
#include "Tipuri.hpp"
#include "comun/Proiect.hpp"

using proba::Raspuns;
using proba::Text;

namespace {

// Base for tests of one record. The element passed in must carry the GUID held in kG, or the
// request finds nothing; further elements may stand beside it, as in the floor plan of Goluri.
class Inregistrari : public proba::Test {
protected:
    // The record of the one element of the project whose GUID ends in "01".
    rapidjson::Document Element(const std::string& elemente, const std::string& extra = "", bool tamplarie = false) {
        // The extra text is a run of bare JSON members without outer braces, such as
        // "atribute":{...}. The comma is added only when there is such text, since a leading one
        // would break the JSON.
        proba::Proiect(extra + (extra.empty() ? "" : ",") + R"("elemente":[)" + elemente + "]");
        auto r = Raspuns("elemente", std::string(R"({"guiduri":["00000000-0000-0000-0000-000000000001"],"tamplarie":)") +
                                         (tamplarie ? "true" : "false") + "}");
        // An EXPECT is used because the ASSERT macros return without a value, which does not
        // compile in a function that returns a document.
        EXPECT_EQ(r["elemente"].Size(), 1u);
        rapidjson::Document e;
        // The answer r and the allocator behind its values end with this function, so the record
        // is copied into the allocator of the document that is returned.
        e.CopyFrom(r["elemente"][0], e.GetAllocator());
        return e;
    }
};

// A fragment to paste between other members: it has no braces and no commas of its own.
constexpr const char* kG = R"("guid":"00000000-0000-0000-0000-000000000001")";

// The outer face is written first. The offset of 0.15 is half the thickness, so the faces lie at y
// = 0.15 and y = -0.15, and flipping the wall swaps their order without moving them. A wall of
// 0.04, one with an "angle" other than 0 and one of type 2 get no faces at all.
TEST_F(Inregistrari, PeretiiSiFeteleLor) {
    struct Caz {
        std::string perete;
        const char* fete;  // empty: no faces
    };
    const Caz cazuri[] = {
        {R"("begC":[0,0],"endC":[4,0],"thickness":0.3,"offsetFromOutside":0.15)",
         "[[[0.0,0.15],[4.0,0.15]],[[0.0,-0.15],[4.0,-0.15]]]"},
        {R"("begC":[0,0],"endC":[4,0],"thickness":0.3,"offsetFromOutside":0.15,"flipped":true)",
         "[[[0.0,-0.15],[4.0,-0.15]],[[0.0,0.15],[4.0,0.15]]]"},
        {R"("begC":[0,0],"endC":[0.04,0],"thickness":0.3)", ""},
        {R"("begC":[0,0],"endC":[4,0],"thickness":0.3,"angle":0.5)", ""},
        {R"("begC":[0,0],"endC":[4,0],"thickness":0.3,"type":2)", ""},
    };
    for (const Caz& c : cazuri) {
        // The closing brace and the GUID are added here, so a row holds just the members that make
        // its wall different.
        auto e = Element(std::string(R"({"tip":"wall",)") + kG + "," + c.perete + "}");
        if (*c.fete == '\0')
            EXPECT_FALSE(e.HasMember("fete_m")) << c.perete;
        else
            EXPECT_EQ(Text(e["fete_m"]), c.fete) << c.perete;
    }
}

// Pins the whole record of a wall with its names looked up: layer 2 in attribute table 1,
// composite 1 in table 4. The second classification points to an item the system does not have and
// must vanish from the answer.
TEST_F(Inregistrari, PereteleIntreg) {
    auto e =
        Element(std::string(R"({"tip":"wall",)") + kG + R"(,"strat":2,"renovare":1,"begC":[0,0],"endC":[3,4],"thickness":0.25,
        "height":2.8,"modelElemStructureType":1,"composite":1,"referenceLineLocation":1,"cutie":[0,0,0,3,4,2.8],
        "clasificari":[["00000000-0000-0000-0000-0000000000C1","00000000-0000-0000-0000-0000000000C2"],
                       ["00000000-0000-0000-0000-0000000000C1","00000000-0000-0000-0000-0000000000FF"]]})",
                R"("atribute":{"1":[{"index":2,"nume":"Pereți"}],"4":[{"index":1,"nume":"Zid 25"}]},
        "clasificari":[{"guid":"00000000-0000-0000-0000-0000000000C1","nume":"Clase","articole":[
            {"guid":"00000000-0000-0000-0000-0000000000C2","id":"W","nume":"Perete"}]}])");
    // The length is that of a 3-4-5 triangle. The wall runs along (0.6, 0.8), so its right-hand
    // normal is (0.8, -0.6); times the thickness 0.25 that shifts the second face by (0.2, -0.15),
    // from (0,0) to (0.2,-0.15) and from (3,4) to (3.2,3.85).
    EXPECT_EQ(Text(e), R"({"guid":"00000000-0000-0000-0000-000000000001","tip":"pereti","etaj":0,"strat":"Pereți",)"
                       R"("renovare":"existent","lungime_m":5.0,"grosime_m":0.25,"inaltime_m":2.8,"compozit":"Zid 25",)"
                       R"("inceput":[0.0,0.0],"capat":[3.0,4.0],"fete_m":[[[0.0,0.0],[3.0,4.0]],[[0.2,-0.15],[3.2,3.85]]],)"
                       R"("cutie_m":{"x":[0.0,3.0],"y":[0.0,4.0],"z":[0.0,2.8]},)"
                       R"("clasificari":[{"sistem":"Clase","cod":"W","nume":"Perete"}]})");
}

// The structure type decides which member is written: 0 gives the material, 1 the composite, 2 the
// word "profil", and the 7 gives nothing. For columns and beams the first segment counts: the
// profile in the second one changes nothing, and a first segment of structure 1 yields no material
// although it names one.
TEST_F(Inregistrari, StructuriSiSegmente) {
    const char* atribute = R"("atribute":{"12":[{"index":3,"nume":"Beton"}],"4":[{"index":1,"nume":"C"}]})";
    struct Caz {
        std::string element;
        // The members that follow "renovare", without the comma before them; empty when the record
        // ends there.
        const char* membri;
    };
    const Caz cazuri[] = {
        {R"("tip":"slab","thickness":0.2,"modelElemStructureType":0,"buildingMaterial":3)",
         R"("grosime_m":0.2,"material":"Beton")"},
        {R"("tip":"slab","thickness":0.2,"modelElemStructureType":2)", R"("grosime_m":0.2,"structura":"profil")"},
        {R"("tip":"roof","modelElemStructureType":1,"composite":1)", R"("compozit":"C")"},
        {R"("tip":"shell","modelElemStructureType":7)", ""},
        {R"("tip":"column","height":3,"segmente":[{"structura":0,"material":3},{"structura":2}])",
         R"("inaltime_m":3.0,"material":"Beton")"},
        {R"("tip":"column","height":3)", R"("inaltime_m":3.0)"},
        {R"("tip":"beam","begC":[0,0],"endC":[0,6],"segmente":[{"structura":1,"material":3}])", R"("lungime_m":6.0)"},
    };
    for (const Caz& c : cazuri) {
        // The box is given with its minimum above its maximum, so no "cutie_m" is written and the
        // members under test end the record.
        auto e = Element("{" + std::string(kG) + "," + c.element + R"(,"cutie":[1,1,1,0,0,0]})", atribute);
        std::string t = Text(e);
        // The 16 is the length of "renovare":"nou" with its quotes, so the rest begins at the
        // comma or at the closing brace.
        std::string membri = t.substr(t.find("\"renovare\":\"nou\"") + 16);
        // Drops the comma in front and the brace at the end. For the shell the rest is just "}":
        // the length 1 - 2 wraps round to the largest size_t, which substr takes as "up to the
        // end", and from position 1 that is the empty string.
        membri = membri.substr(membri.empty() ? 0 : 1, membri.size() - 2);
        EXPECT_EQ(membri, c.membri) << c.element;
    }
}

TEST_F(Inregistrari, ContururiDeHasuriSiPolilinii) {
    // One outline with a hole: "capete" closes the first contour at coordinate 5 and the second at
    // coordinate 10, and each contour repeats its first point at its end.
    auto hasura = Element(std::string(R"({"tip":"hatch",)") + kG + R"(,"fillInd":9,"poligon":{"puncte":
        [[0,0],[4,0],[4,4],[0,4],[0,0],[1,1],[2,1],[2,2],[1,2],[1,1]],"capete":[5,10],"arce":[[1,2,0.5]]}})");
    // The repeated closing points are gone from the contours; that they were there is told by
    // "inchis".
    EXPECT_EQ(Text(hasura["contururi"]), "[[[0.0,0.0],[4.0,0.0],[4.0,4.0],[0.0,4.0]],[[1.0,1.0],[2.0,1.0],[2.0,2.0],[1.0,2.0]]]");
    EXPECT_TRUE(hasura["inchis"].GetBool());
    // The hole is subtracted, 4 x 4 - 1 x 1 = 15. The bulge of the one arc is not in this figure;
    // "arce_in_contur" tells the reader that the outline has one.
    EXPECT_EQ(hasura["arie_m2"].GetDouble(), 15.0);
    EXPECT_EQ(hasura["arce_in_contur"].GetInt(), 1);
    EXPECT_STREQ(hasura["hasura"].GetString(), "");  // written even when the fill has no name

    // The last point differs from the first, so the line is open: it has no area, and a contour
    // without arcs does not mention them.
    auto deschisa = Element(std::string(R"({"tip":"polyline",)") + kG + R"(,"poligon":{"puncte":[[0,0],[3,0],[3,4]]}})");
    EXPECT_EQ(Text(deschisa["contururi"]), "[[[0.0,0.0],[3.0,0.0],[3.0,4.0]]]");
    EXPECT_FALSE(deschisa["inchis"].GetBool());
    EXPECT_FALSE(deschisa.HasMember("arie_m2"));
    EXPECT_FALSE(deschisa.HasMember("arce_in_contur"));

    // More coordinates declared than the memo holds: only those held are used.
    auto scurta = Element(std::string(R"({"tip":"polyline",)") + kG +
                          R"(,"poligon":{"puncte":[[0,0],[3,0],[3,4]]},"poly":{"nCoords":9,"nSubPolys":1}})");
    EXPECT_EQ(Text(scurta["contururi"]), "[[[0.0,0.0],[3.0,0.0],[3.0,4.0]]]");

    // A single point is no contour, but the geometry was read, so "inchis" is still answered.
    auto punct = Element(std::string(R"({"tip":"polyline",)") + kG + R"(,"poligon":{"puncte":[[0,0]]}})");
    EXPECT_FALSE(punct.HasMember("contururi"));
    EXPECT_FALSE(punct["inchis"].GetBool());

    // Asks the single-point project again with the memo failing. Now "inchis" is missing too,
    // which separates "not closed" from "could not be read".
    gazda::control::Esueaza("ACAPI_Element_GetMemo", APIERR_GENERAL);
    auto faraMemo = Raspuns("elemente", R"({"guiduri":["00000000-0000-0000-0000-000000000001"]})");
    EXPECT_FALSE(faraMemo["elemente"][0].HasMember("inchis"));
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

TEST_F(Inregistrari, ArceCercuriSiLinii) {
    struct Caz {
        std::string element;
        const char* membri;
    };
    const Caz cazuri[] = {
        {R"("tip":"arc","origC":[1,2],"r":3,"ratio":1,"begAng":0,"endAng":6.283185307179586)",
         R"("centru":[1.0,2.0],"raza_m":3.0,"cerc":true)"},
        {R"("tip":"arc","origC":[1,2],"r":3,"ratio":1,"begAng":0,"endAng":0)", R"("centru":[1.0,2.0],"raza_m":3.0,"cerc":true)"},
        {R"("tip":"circle","origC":[0,0],"r":1,"ratio":1,"begAng":0,"endAng":1)",
         R"("centru":[0.0,0.0],"raza_m":1.0,"cerc":true)"},
        {R"("tip":"arc","origC":[0,0],"r":1,"ratio":0.5,"begAng":0,"endAng":1.5707963267948966)",
         R"("centru":[0.0,0.0],"raza_m":1.0,"unghi_inceput_grade":0.0,"unghi_capat_grade":90.0,"raport_elipsa":0.5)"},
        {R"("tip":"line","begC":[0,0],"endC":[3,4])", R"("inceput":[0.0,0.0],"capat":[3.0,4.0],"lungime_m":5.0)"},
    };
    for (const Caz& c : cazuri) {
        auto e = Element("{" + std::string(kG) + "," + c.element + R"(,"cutie":[1,1,1,0,0,0]})");
        std::string t = Text(e);
        // Looks for the members anywhere first, so that a failure prints the whole record.
        EXPECT_NE(t.find(c.membri), std::string::npos) << t;
        EXPECT_EQ(t.back(), '}');
        // Then demands that they stand right before the closing brace, so nothing unexpected may
        // follow them. This relies on the inverted box given above, which keeps "cutie_m" out.
        EXPECT_EQ(t.substr(t.size() - 1 - std::string(c.membri).size() - 0, std::string(c.membri).size()), c.membri) << t;
    }
}

// A project may hold coordinates at the edge of a double (opened, hotlinked, from a template): every
// read answer stays JSON, a number that cannot be written is null, one too large to round is kept.
TEST_F(Inregistrari, CoordonateLaMargineaUnuiDoubleDauJson) {
    // A double ends near 1.8e308, so these values are valid while simple sums are not: the width
    // of the box is 1.7e308 + 1.7e308 = 3.4e308, already infinite, and so are the length of the
    // line and the right edge of the arc.
    proba::Proiect(R"("elemente":[
        {"tip":"line","guid":"00000000-0000-0000-0000-000000000001","begC":[0,0],"endC":[1.7e308,-1.7e308],
         "cutie":[-1.7e308,0,0,1.7e308,1,1]},
        {"tip":"hatch","guid":"00000000-0000-0000-0000-000000000002","poligon":{"puncte":
         [[0,0],[1.7e308,0],[1.7e308,1.7e308],[0,0]],"capete":[4]}},
        {"tip":"arc","guid":"00000000-0000-0000-0000-000000000003","origC":[1.7e308,0],"r":1.7e308,"ratio":1,
         "begAng":0,"endAng":1}])");
    const std::string toate = R"({"guiduri":["00000000-0000-0000-0000-000000000001","00000000-0000-0000-0000-000000000002",
                                              "00000000-0000-0000-0000-000000000003"]})";
    for (const auto& [comanda, parametri] : std::vector<std::pair<const char*, std::string>>{
             {"elemente", toate}, {"contururi", "{}"}, {"rezumat", "{}"}, {"context", "{}"}, {"cote", "{}"}}) {
        // Calls the dispatcher directly because the raw text is what is being judged; it is parsed
        // below just to see whether it is JSON.
        const std::string text = comenzi::Executa(comanda, parametri);
        rapidjson::Document d;
        d.Parse(text.c_str(), text.size());
        // Names the command that failed and cuts the text, since a whole answer could flood the
        // log.
        EXPECT_FALSE(d.HasParseError()) << comanda << ": " << text.substr(0, 400);
    }
    auto r = Raspuns("elemente", toate);
    // Stops here when an element is missing, because the next line indexes the list.
    ASSERT_EQ(r["elemente"].Size(), 3u);
    const rapidjson::Value& linie = r["elemente"][0];
    EXPECT_EQ(Text(linie["capat"]), "[1.7e308,-1.7e308]");
    EXPECT_TRUE(linie["lungime_m"].IsNull());  // the length overflows: null, never an empty place
}

// The tread width comes from the stair when it has one. When it is 0, the length of the walking
// line is divided by the number of treads, 3 / 12 = 0.25, and "latime_treapta_din" says how the
// figure was obtained.
TEST_F(Inregistrari, ScaraCuLatimeaTreptei) {
    auto e = Element(std::string(R"({"tip":"stair",)") + kG + R"(,"riserHeight":0.17,"treadDepth":0,"treadNum":12,"riserNum":13,
        "flightWidth":1.1,"totalHeight":2.21,"linie_pas":[[0,0],[0,1.5],[0,3]]})");
    EXPECT_STREQ(e["latime_treapta_din"].GetString(), "linia pasului / numarul de trepte");
    EXPECT_EQ(e["latime_treapta_m"].GetDouble(), 0.25);
    // "trepte" counts the risers, 13, not the 12 treads used in the division.
    EXPECT_EQ(e["trepte"].GetInt(), 13);

    // The stair's own 0.28 wins over the 0.25 that the walking line would give, so no source is
    // named.
    auto data =
        Element(std::string(R"({"tip":"stair",)") + kG + R"(,"treadDepth":0.28,"treadNum":12,"linie_pas":[[0,0],[0,3]]})");
    EXPECT_FALSE(data.HasMember("latime_treapta_din"));
    EXPECT_EQ(data["latime_treapta_m"].GetDouble(), 0.28);

    // With no walking line there is nothing to divide: the 0 is written as it is, and again
    // without a source.
    auto faraLinie = Element(std::string(R"({"tip":"stair",)") + kG + R"(,"treadDepth":0,"treadNum":12})");
    EXPECT_FALSE(faraLinie.HasMember("latime_treapta_din"));
    EXPECT_EQ(faraLinie["latime_treapta_m"].GetDouble(), 0.0);
}

TEST_F(Inregistrari, ObiecteCuPiesaDinBiblioteca) {
    const char* biblioteca = R"("biblioteca":[{"index":4,"nume":"Masă"}])";
    auto e = Element(std::string(R"({"tip":"object",)") + kG +
                         R"(,"libInd":4,"pos":[1,2],"angle":0.7853981633974483,"xRatio":1.2,"yRatio":0.8})",
                     biblioteca);
    // The comparison stops before the box, which is not what this test is about. The rotation is
    // turned from radians into degrees, 0.7854 becoming 45, and the ratios are written as the
    // sizes "a_m" and "b_m".
    EXPECT_EQ(
        Text(e).substr(0, Text(e).find(",\"cutie_m\"")),
        R"({"guid":"00000000-0000-0000-0000-000000000001","tip":"obiecte","etaj":0,"strat":"ARCHICAD Layer","renovare":"nou","obiect":"Masă",)"
        R"("pozitie":[1.0,2.0],"rotire_grade":45.0,"a_m":1.2,"b_m":0.8)");
    // Index 9 is not in the library, so the name is left out instead of being written empty, as an
    // unnamed fill is. A lamp goes under "altele" but is still described.
    auto lipsa = Element(std::string(R"({"tip":"lamp",)") + kG + R"(,"libInd":9})", biblioteca);
    EXPECT_STREQ(lipsa["tip"].GetString(), "altele");
    EXPECT_FALSE(lipsa.HasMember("obiect"));
}

// A zone without a category index has no "categorie" member.
TEST_F(Inregistrari, Zone) {
    auto faraCategorie =
        Element(std::string(R"({"tip":"zone",)") + kG + R"(,"roomName":"Hol","roomNoStr":"1","cantitati":{"area":3}})");
    EXPECT_FALSE(faraCategorie.HasMember("categorie"));
    EXPECT_EQ(faraCategorie["arie_m2"].GetDouble(), 3.0);

    // When the quantities cannot be read, the areas are left out and the name and number stay.
    // Properties are switched off in this request so that the record can be compared right up to
    // its closing brace.
    gazda::control::Esueaza("ACAPI_Element_GetQuantities", APIERR_GENERAL);
    auto r = Raspuns("elemente", R"({"guiduri":["00000000-0000-0000-0000-000000000001"],"proprietati":false})");
    std::string t = Text(r["elemente"][0]);
    EXPECT_EQ(t.substr(t.find("\"nume\"")), R"("nume":"Hol","numar":"1"})");
    EXPECT_FALSE(r["elemente"][0].HasMember("arie_m2"));
}

// Covers the limits on properties: at most 40 per element, values cut at 200 bytes, empty and null
// values skipped. Of the 51 defined here, 49 have something to show.
TEST_F(Inregistrari, ProprietatiTaiateSiNumarate) {
    std::string definitii;
    std::string valori;
    for (int i = 0; i < 50; ++i) {
        char g[40];
        // The prefix of 34 characters and two digits make a GUID of 36, which fits the buffer
        // together with its ending zero. With 50 rounds the counter never needs a third digit.
        std::snprintf(g, sizeof g, "00000000-0000-0000-0000-0000000001%02d", i);
        definitii += std::string(i ? "," : "") + R"({"guid":")" + g + R"(","nume":"P)" + std::to_string(i) + R"(","tip":"text"})";
        // Three special values come first: one far too long, one whose last letter takes two bytes
        // and straddles the limit, and an empty one.
        std::string v = i == 0 ? std::string(250, 'a') : i == 1 ? std::string(199, 'b') + "ș" : i == 2 ? "" : "v";
        valori += std::string(i ? "," : "") + "\"" + g + "\":\"" + v + "\"";
    }
    definitii += R"(,{"guid":"00000000-0000-0000-0000-000000000299","nume":"Nula","tip":"text"})";
    // The null value is put first, so it would take the place of P0 if it were not skipped.
    valori = R"("00000000-0000-0000-0000-000000000299":null,)" + valori;
    auto e = Element(std::string(R"({"tip":"line",)") + kG + R"(,"proprietati":{)" + valori + "}}",
                     R"("proprietati":[)" + definitii + "]");
    auto r = Raspuns("elemente", R"({"guiduri":["00000000-0000-0000-0000-000000000001"]})");
    const auto& p = r["elemente"][0]["proprietati"];
    ASSERT_EQ(p.Size(), 40u);
    EXPECT_EQ(std::string(p[0]["valoare"].GetString()), std::string(200, 'a') + "…");
    // The value has 199 + 2 = 201 bytes. Cutting at 200 would leave half of the last letter and
    // invalid UTF-8, so the cut moves back to 199.
    EXPECT_EQ(std::string(p[1]["valoare"].GetString()), std::string(199, 'b') + "…");
    EXPECT_STREQ(p[2]["nume"].GetString(), "P3");  // an empty value is left out
}

// A height needs a story above, so for the top one inaltimeStiuta is false and the height must not
// be used.
TEST_F(Inregistrari, EtajulDeSusNuAreInaltime) {
    proba::Proiect(
        R"("etaje":[{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E1","cota":3.1},{"index":2,"nume":"Pod","cota":6.05}])");
    auto lista = etaje::Etajele();
    ASSERT_EQ(lista.size(), 3u);
    // The project names no active story, and the host then reports story 0.
    EXPECT_EQ(etaje::Activ(), std::optional<Int16>(0));
    EXPECT_TRUE(lista[1].inaltimeStiuta);
    // 6.05 - 3.1 is not exact in binary, hence the tolerance.
    EXPECT_NEAR(lista[1].inaltime, 2.95, 1e-12);
    EXPECT_FALSE(lista[2].inaltimeStiuta);
    // Failure is kept apart from a real result: the list comes back empty, and the active story
    // comes back as no value, because 0 is a valid story. The failure is armed again for the
    // second call since it is used up by the first.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    EXPECT_TRUE(etaje::Etajele().empty());
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    EXPECT_EQ(etaje::Activ(), std::nullopt);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

TEST_F(Inregistrari, RezumatulSelectiei) {
    proba::Proiect(R"("elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001"},
        {"tip":"wall","guid":"00000000-0000-0000-0000-000000000002"},{"tip":"door","guid":"00000000-0000-0000-0000-000000000003"},
        {"tip":"hatch","guid":"00000000-0000-0000-0000-000000000004"},{"tip":"window","guid":"00000000-0000-0000-0000-000000000005"},
        {"tip":"window","guid":"00000000-0000-0000-0000-000000000006"}])");
    // Selects elements by the last digit of their GUID, so it works for one-digit numbers only.
    // Each call replaces the selection, and an empty list clears it.
    auto sel = [](std::initializer_list<int> n) {
        std::vector<API_Guid> g;
        for (int i : n) g.push_back(proba::G(("00000000-0000-0000-0000-00000000000" + std::to_string(i)).c_str()));
        gazda::control::Selecteaza(g);
    };
    // Wall 1 is given twice and counted once, both in the sentence and in the list.
    sel({1, 2, 3, 1});
    EXPECT_EQ(selectie::Rezumat(), "2 pereți, 1 ușă");
    EXPECT_EQ(selectie::Elementele().size(), 3u);
    // A hatch has no noun of its own in the sentence, so it becomes a plain "element".
    sel({4});
    EXPECT_EQ(selectie::Rezumat(), "1 element");
    // No element ends in 9, and it must not show up in the sentence.
    sel({5, 6, 1, 2, 9});
    EXPECT_EQ(selectie::Rezumat(), "2 ferestre, 2 pereți");
    sel({});
    EXPECT_EQ(selectie::Rezumat(), "");
    EXPECT_EQ(tipuri::NumePentruOm("hasuri", 3), "3 elemente");
}

// Doors and windows between rooms.
class Goluri : public Inregistrari {
protected:
    // Two rooms left and right of an inner wall at x = 5, and an outer wall along y = 0.
    std::string Plan(const std::string& gol) {
        // The rooms leave gaps exactly as thick as the walls: from 4.9 to 5.1 around the inner
        // one, and they start at 0.15, half of the outer wall's 0.3. The last two zones have no
        // outline and serve for the labels of rooms lacking a name or a number. The text ends in a
        // comma, so the opening passed in must be an element and not empty.
        return R"({"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[5,0],"endC":[5,8],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A2","begC":[0,0],"endC":[10,0],"thickness":0.3,"referenceLineLocation":1},
            {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000B1","roomName":"Hol","roomNoStr":"1.02","poligon":{"puncte":[[0.15,0.15],[4.9,0.15],[4.9,8],[0.15,8],[0.15,0.15]]}},
            {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000B2","roomName":"Birou","roomNoStr":"1.03","poligon":{"puncte":[[5.1,0.15],[10,0.15],[10,8],[5.1,8],[5.1,0.15]]}},
            {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000B3","roomName":"","roomNoStr":"9"},
            {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000B4","roomName":"Cămară","roomNoStr":""},)" +
               gol;
    }
};

// Two different rooms make an opening interior and one room makes it exterior: the door sits at
// (5,4) between both rooms, the first window at (2,0) touches just one. The same room on both
// sides, or none, gives "necunoscuta", and the same room is listed once. A label is the number, a
// space and the name, so an empty name leaves "9 " with its space, while an empty number leaves
// the name alone.
TEST_F(Goluri, PozitiaIntreIncaperi) {
    struct Caz {
        std::string gol;
        const char* pozitie;
        bool inPerete;  // Archicad gives the box of an opening in a wall: it closes the record
    };
    const Caz cazuri[] = {
        {R"({"tip":"door",)" + std::string(kG) + R"(,"owner":"00000000-0000-0000-0000-0000000000A1","objLoc":4})",
         R"("pozitie":"interioara","intre_incaperi":["1.02 Hol","1.03 Birou"])", true},
        {R"({"tip":"window",)" + std::string(kG) + R"(,"owner":"00000000-0000-0000-0000-0000000000A2","objLoc":2})",
         R"("pozitie":"exterioara","intre_incaperi":["1.02 Hol"])", true},
        {R"({"tip":"window",)" + std::string(kG) +
             R"(,"relatie":{"from":"00000000-0000-0000-0000-0000000000B1","to":"00000000-0000-0000-0000-0000000000B1"}})",
         R"("pozitie":"necunoscuta","aceeasi_zona":true,"intre_incaperi":["1.02 Hol"])", false},
        {R"({"tip":"window",)" + std::string(kG) +
             R"(,"relatie":{"from":"00000000-0000-0000-0000-0000000000B3","to":"00000000-0000-0000-0000-0000000000B4"}})",
         R"("pozitie":"interioara","intre_incaperi":["9 ","Cămară"])", false},
        {R"({"tip":"door",)" + std::string(kG) + "}", R"("pozitie":"necunoscuta","intre_incaperi":[])", false},
    };
    for (const Caz& c : cazuri) {
        std::string t = Text(Element(Plan(c.gol)));
        // Ties the expected members to what must come right after them, so an extra member in
        // between makes the test fail.
        std::string dupa = c.inPerete ? ",\"cutie_m\":{" : "}";
        EXPECT_NE(t.find(std::string("\"parapet_m\":0.0,") + c.pozitie + dupa), std::string::npos) << t;
    }
    // Asks again about the last door, which had neither wall nor rooms. Before, its position was
    // "necunoscuta"; with the relation unreadable the member is missing.
    gazda::control::Esueaza("ACAPI_Element_GetRelations", APIERR_GENERAL);
    auto r = Raspuns("elemente", R"({"guiduri":["00000000-0000-0000-0000-000000000001"]})");
    EXPECT_FALSE(r["elemente"][0].HasMember("pozitie"));
}

// Only chosen parameters are written, each in the form its type asks for. The length 0.068049 is
// rounded to 0.068, the whole number 2.9 loses its fraction and becomes 2, and the material index
// 1 becomes the name "Sticlă". The separator, the list of texts and gs_frame_thk2 are left out,
// the last although its name merely adds a digit to an accepted one.
TEST_F(Goluri, DetaliiDeTamplarie) {
    std::vector<double> v(100);
    std::string valori;
    for (int i = 0; i < 100; ++i) valori += (i ? "," : "") + std::to_string(i * 0.00001);
    std::string gol = R"({"tip":"window",)" + std::string(kG) + R"(,"owner":"00000000-0000-0000-0000-0000000000A2","objLoc":2,
        "openingBase.libInd":2,"openingBase.reflected":true,"id":"F-01","parametri":[
          {"nume":"gs_optype_m","tip":12,"valoare":"Batantă"},{"nume":"gs_frame_thk2","tip":2,"valoare":0.07},
          {"nume":"gs_frame_thk","tip":2,"valoare":0.068049},{"nume":"ifc_sep","tip":14},{"nume":"gs_panes_number","tip":1,"valoare":2.9},
          {"nume":"gs_glass_mat","tip":9,"valoare":1},{"nume":"bThreshold","tip":13,"valoare":true},
          {"nume":"gs_list_grid","tip":2,"dim1":10,"dim2":10,"valoare":[)" +
                      valori + R"(]},
          {"nume":"gs_list_text","tip":12,"dim1":1,"dim2":2,"valoare":["a","b"]},
          {"nume":"gs_optype_big","tip":1,"valoare":1e300}]})";
    // The last argument turns the joinery details on. Table 5 holds the materials, from which the
    // glass gets its name.
    auto e = Element(Plan(gol), R"("biblioteca":[{"index":2,"nume":"Fereastră"}],"atribute":{"5":[{"index":1,"nume":"Sticlă"}]})",
                     true);
    std::string t = Text(e);
    EXPECT_NE(
        t.find(R"("id":"F-01","obiect":"Fereastră","oglindit":true,"o_side":false,"ref_side":false,)"
               R"("perete":"00000000-0000-0000-0000-0000000000A2","grosime_perete_m":0.3,"parametri":{"gs_optype_m":"Batantă",)"
               R"("gs_frame_thk":0.068,"gs_panes_number":2,"gs_glass_mat":"Sticlă","bThreshold":true,"gs_list_grid":[)"),
        std::string::npos)
        << t;
    // The grid has 10 x 10 = 100 values and the answer stops at 64.
    EXPECT_EQ(e["parametri"]["gs_list_grid"].Size(), 64u);
    EXPECT_EQ(e["parametri"]["gs_optype_big"].GetInt64(), std::numeric_limits<Int64>::max());  // held at the edge
    EXPECT_FALSE(e["parametri"].HasMember("gs_list_text"));
    EXPECT_FALSE(e["parametri"].HasMember("gs_frame_thk2"));
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);

    // The owner here is a zone and not a wall, so there is no wall to name. A window without
    // parameters gets no "parametri" member at all, not an empty object.
    auto inPlaca =
        Element(Plan(R"({"tip":"window",)" + std::string(kG) + R"(,"owner":"00000000-0000-0000-0000-0000000000B1"})"), "", true);
    EXPECT_FALSE(inPlaca.HasMember("perete"));
    EXPECT_FALSE(inPlaca.HasMember("parametri"));
}

}  // namespace
