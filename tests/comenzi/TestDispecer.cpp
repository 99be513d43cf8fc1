/*
 * Runs whole commands against a simulated host and compares the JSON they answer with. A test
 * first puts the host in some state, through proba::Proiect with a project written as JSON or
 * through gazda::control, then sends a command with Raspuns, or with Eroare when a refusal is
 * expected. Text turns an answer, or a part of it, back into a string, so those comparisons also
 * pin the order of the members and the way numbers are written. Esueaza has to come before the
 * command it is meant to hit, because it arms a failure for a later host call.
 */
#include "Raspuns/Raspuns.hpp"
#include "comun/Proiect.hpp"

using proba::Eroare;
using proba::Raspuns;
using proba::Text;

namespace {

class Dispecer : public proba::Test {};

// Command names match exactly: a capital letter, a trailing space or the empty string is enough to
// be refused, and a leading underscore alone does not make a name known. The message repeats the
// name unchanged, so for "" it ends right after the colon and the space.
TEST_F(Dispecer, NumeNecunoscuteSuntRefuzateCuNumeleCaAtare) {
    for (const char* nume : {"Context", "context ", "", "Planse", "fisiere", "_altceva", "REZUMAT"})
        EXPECT_EQ(Eroare(nume), std::string("comanda necunoscuta: ") + nume);
}

TEST_F(Dispecer, InfoDaVersiuneaSiProiectul) {
    gazda::control::SeteazaVersiunea(29, 4012, "RO");
    // The parameters are not JSON on purpose: _info answers all the same, while elemente refuses
    // such a text with "parametri invalizi".
    auto r = Raspuns("_info", "nu e json");
    // The raw string needs the delimiter j because the expected text holds a closing parenthesis
    // followed by a quote, which would end a plain R"(...)" early.
    EXPECT_EQ(Text(r), R"j({"proiect":"(proiect nesalvat)","versiune_archicad":"29 (build 4012)","limba":"RO"})j");

    gazda::control::SeteazaProiect("casa", "/p/casa.pln", false);
    EXPECT_STREQ(Raspuns("_info")["proiect"].GetString(), "casa");

    // When the host calls fail, the members stay in place with empty or zero values. An unreadable
    // project gives "", which differs from the "(proiect nesalvat)" of an unsaved one.
    gazda::control::Esueaza("ACAPI_ProjectOperation_Project", APIERR_GENERAL);
    gazda::control::Esueaza("ACAPI_GetReleaseNumber", APIERR_GENERAL);
    EXPECT_EQ(Text(Raspuns("_info")), R"j({"proiect":"","versiune_archicad":"0 (build 0)","limba":""})j");
}

TEST_F(Dispecer, ContextulUnuiProiectNesalvat) {
    auto r = Raspuns("context");
    // Unlike _info, context leaves the name of an unsaved project empty and says so in "nesalvat".
    // A project without a linked file number still gets the member, as null.
    EXPECT_EQ(Text(r), R"({"proiect":{"nume":"","nesalvat":true,"teamwork":false},"dosar_velto":null,)"
                       R"("etaj_activ":{"index":0,"nume":"Parter","cota_m":0.0},)"
                       R"("vedere":{"tip":"plan","nume":"Plan","ref":""},"selectie":{"total":0,"pe_tipuri":{}}})");
}

// The parts of the context are read independently. A failed project call leaves an empty object,
// the story and the view disappear altogether, and the selection is still answered.
TEST_F(Dispecer, ContextulLasaDeoparteCeNuSePoateCiti) {
    gazda::control::Esueaza("ACAPI_ProjectOperation_Project", APIERR_GENERAL);
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    gazda::control::Esueaza("ACAPI_Database_GetCurrentDatabase", APIERR_GENERAL);
    EXPECT_EQ(Text(Raspuns("context")), R"({"proiect":{},"dosar_velto":null,"selectie":{"total":0,"pe_tipuri":{}}})");
}

TEST_F(Dispecer, ContextulNumaraSelectiaPeTipuriInOrdineaNumelor) {
    proba::Proiect(R"("etaje":[{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E","cota":3.2}],"etaj_activ":1,
        "elemente":[
          {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[4,0],"thickness":0.3},
          {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A2","begC":[0,0],"endC":[0,4],"thickness":0.3},
          {"tip":"door","guid":"00000000-0000-0000-0000-0000000000A3"},
          {"tip":"lamp","guid":"00000000-0000-0000-0000-0000000000A4"}],
        "selectie":["00000000-0000-0000-0000-0000000000A3","00000000-0000-0000-0000-0000000000A1",
                    "00000000-0000-0000-0000-0000000000A2","00000000-0000-0000-0000-0000000000A1",
                    "00000000-0000-0000-0000-0000000000A4","00000000-0000-0000-0000-0000000000FF"])");
    auto r = Raspuns("context");
    // A1 is selected twice but "pereti" stays at 2, and FF, which is no element of the project,
    // gets no kind. The kinds therefore add up to 4 while the total is 5, so the total must not be
    // computed as their sum. The lamp has no kind of its own and lands in "altele".
    EXPECT_EQ(Text(r["selectie"]), R"({"total":5,"pe_tipuri":{"altele":1,"pereti":2,"usi":1}})");
    EXPECT_EQ(Text(r["etaj_activ"]), R"({"index":1,"nume":"E","cota_m":3.2})");
}

// An autotext is recognised by its label or by its key, the key without regard to case; one of the
// two is enough. Its value must begin with a capital D, a dash and 1 to 10 digits, followed by the
// end or by a space: "D-9999999999" passes, eleven digits or "D-42a" do not. With "propriu" false
// the entry is passed over, even though label and value would fit.
TEST_F(Dispecer, ContextulCitesteDosarulLegat) {
    struct Caz {
        const char* rinduri;
        // Compared with JSON text, so a found number carries its own quotes and a missing one is
        // the bare word null.
        const char* dosar;
    };
    const Caz cazuri[] = {
        {R"({"eticheta":"Dosar Velto-ai","cheie":"CUSTOM_3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64","valoare":"D-42","propriu":true})",
         R"("D-42")"},
        {R"({"eticheta":"alt nume","cheie":"custom_3f7a9c21-6b4d-4e8a-9d12-7c5b0e3a1f64","valoare":"D-7 dosarul Ionescu","propriu":true})",
         R"("D-7")"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"FACUT_DE_MINA","valoare":"D-9999999999","propriu":true})", R"("D-9999999999")"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"K","valoare":" D-42","propriu":true})", "null"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"K","valoare":"D-12345678901","propriu":true})", "null"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"K","valoare":"d-42","propriu":true})", "null"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"K","valoare":"D-42a","propriu":true})", "null"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"K","valoare":"D-","propriu":true})", "null"},
        {R"({"eticheta":"Dosar Velto-ai","cheie":"PROJECTNAME","valoare":"D-1","propriu":false})", "null"},
    };
    for (const Caz& c : cazuri) {
        // Loading a project has to replace the earlier one: the rows that expect null come after
        // rows with a valid number, which would otherwise still be found.
        proba::Proiect(std::string(R"("autotexte":[)") + c.rinduri + "]");
        EXPECT_EQ(Text(Raspuns("context")["dosar_velto"]), c.dosar) << c.rinduri;
    }
}

// Zones, slabs per story and counts per kind.
TEST_F(Dispecer, RezumatulProiectului) {
    // The first zone has just a polygon, 2 by 3, so its area 6 and perimeter 10 come from the
    // geometry; the second brings its own quantities, picked to show the rounding. The second
    // object has an owner, which keeps it out of the counts.
    proba::Proiect(R"("etaje":[{"index":-1,"nume":"Subsol","cota":-2.5},{"index":0,"nume":"Parter","cota":0}],
        "atribute":{"7":[{"index":1,"nume":"Zi"}]},
        "elemente":[
          {"tip":"zone","guid":"00000000-0000-0000-0000-000000000001","etaj":0,"roomName":"Hol","roomNoStr":"1.01","catInd":1,
           "roomHeight":2.6,"poligon":{"puncte":[[0,0],[2,0],[2,3],[0,3],[0,0]]}},
          {"tip":"zone","guid":"00000000-0000-0000-0000-000000000002","etaj":-1,"roomName":"Boxa","roomNoStr":"","roomHeight":2.2,
           "cantitati":{"area":4.125,"netArea":3.9975,"calcArea":4.0,"perimeter":8.0625}},
          {"tip":"slab","etaj":0,"cantitati":{"grossTopSurf":10.125}},
          {"tip":"slab","etaj":0,"cantitati":{"grossTopSurf":5}},
          {"tip":"slab","etaj":-1,"cantitati":{"grossTopSurf":2.004}},
          {"tip":"object","guid":"00000000-0000-0000-0000-0000000000B1"},
          {"tip":"object","owner":"00000000-0000-0000-0000-0000000000B1"},
          {"tip":"arc"},{"tip":"circle"}])");
    auto r = Raspuns("rezumat", R"({"placi":true})");
    // The height of a story is the distance to the next one up, 0 - (-2.5) = 2.5. The top story
    // has no next one, so the member is missing there instead of being 0.
    EXPECT_EQ(Text(r["etaje"]),
              R"([{"index":-1,"nume":"Subsol","cota_m":-2.5,"inaltime_m":2.5},{"index":0,"nume":"Parter","cota_m":0.0}])");
    // Areas are rounded to two decimals and lengths to three: 4.125 becomes 4.13 and 8.0625
    // becomes 8.063. Without a category index the second zone has no "categorie", yet its empty
    // number is still written. The zones stand in project order, story 0 before story -1.
    EXPECT_EQ(Text(r["zone"]),
              R"([{"etaj":0,"guid":"00000000-0000-0000-0000-000000000001","nume":"Hol","numar":"1.01","categorie":"Zi",)"
              R"("arie_m2":6.0,"arie_neta_m2":6.0,"arie_calculata_m2":6.0,"inaltime_m":2.6,"perimetru_m":10.0},)"
              R"({"etaj":-1,"guid":"00000000-0000-0000-0000-000000000002","nume":"Boxa","numar":"",)"
              R"("arie_m2":4.13,"arie_neta_m2":4.0,"arie_calculata_m2":4.0,"inaltime_m":2.2,"perimetru_m":8.063}])");
    EXPECT_FALSE(r["zone_trunchiat"].GetBool());
    // Areas are summed per story, 10.125 + 5 = 15.125, written as 15.13. Here the stories go
    // upwards, although the project names story 0 first.
    EXPECT_EQ(Text(r["placi_pe_etaje"]), R"([{"etaj":-1,"arie_bruta_m2":2.0},{"etaj":0,"arie_bruta_m2":15.13}])");
    // Kinds with no elements are listed with 0, so a missing kind means something else: its count
    // could not be read.
    EXPECT_EQ(Text(r["numar_pe_tipuri"]),
              R"({"zone":2,"pereti":0,"usi":0,"ferestre":0,"stalpi":0,"grinzi":0,"plansee":3,"acoperisuri":0,"scari":0,)"
              R"("balustrade":0,"obiecte":1,"invelitori":0,"hasuri":0,"linii":0,"polilinii":0,"arce":1})");

    // Without "placi" (or with parameters that are no object) the slab list stays empty.
    for (const char* p : {"{}", "[]", "x", R"({"placi":1})"}) EXPECT_EQ(Text(Raspuns("rezumat", p)["placi_pe_etaje"]), "[]") << p;
}

TEST_F(Dispecer, RezumatulLasaDeoparteCeNuSeCiteste) {
    proba::Proiect(R"("elemente":[{"tip":"zone","roomName":"A"},{"tip":"zone","roomName":"B"},{"tip":"slab"},{"tip":"object"}])");
    // The 0 lets no call through first and the -1 keeps the failure going, so both zone B and the
    // slab are left without quantities.
    gazda::control::Esueaza("ACAPI_Element_GetQuantities", APIERR_GENERAL, 0, -1);
    gazda::control::Esueaza("ACAPI_Element_Get", APIERR_GENERAL);             // the first zone
    gazda::control::Esueaza("ACAPI_Element_GetElemList", APIERR_GENERAL, 2);  // after zones and slabs: "zone" of the counts
    auto r = Raspuns("rezumat", R"({"placi":true})");
    // The project gives these zones no GUID, so the expected text borrows the one from the answer.
    // Zone A is dropped whole because its element could not be read; zone B merely loses its
    // areas.
    EXPECT_EQ(Text(r["zone"]), R"([{"etaj":0,"guid":)" + Text(r["zone"][0]["guid"]) + R"(,"nume":"B","numar":""}])");
    // The slab still brings its story into the list, with an area of 0.0.
    EXPECT_EQ(Text(r["placi_pe_etaje"]), R"([{"etaj":0,"arie_bruta_m2":0.0}])");
    // A count that failed is left out, since a 0 would claim that there are no zones. The kinds
    // after it are still counted.
    EXPECT_FALSE(r["numar_pe_tipuri"].HasMember("zone"));
    EXPECT_EQ(r["numar_pe_tipuri"]["obiecte"].GetInt(), 1);
}

TEST_F(Dispecer, RezumatulTaieZoneleLa2000) {
    std::string zone;
    for (int i = 0; i < 2500; ++i) zone += std::string(i ? "," : "") + R"({"tip":"zone"})";
    proba::Proiect(R"("elemente":[)" + zone + "]");
    auto r = Raspuns("rezumat");
    // The cap holds for the list alone: the count below still says 2500, and the flag tells the
    // reader that the list is cut.
    EXPECT_EQ(r["zone"].Size(), 2000u);
    EXPECT_TRUE(r["zone_trunchiat"].GetBool());
    EXPECT_EQ(r["numar_pe_tipuri"]["zone"].GetInt(), 2500);
}

class Elemente : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E","cota":3}],
            "proprietati":[{"guid":"00000000-0000-0000-0000-00000000FF01","nume":"Cost","tip":"text"}],
            "elemente":[
              {"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","etaj":0,"begC":[0,0],"endC":[1,0],"thickness":0.2,
               "proprietati":{"00000000-0000-0000-0000-00000000FF01":"mare"}},
              {"tip":"wall","guid":"00000000-0000-0000-0000-000000000002","etaj":1,"begC":[0,0],"endC":[2,0],"thickness":0.2},
              {"tip":"line","guid":"00000000-0000-0000-0000-000000000003","etaj":1,"begC":[0,0],"endC":[3,4]},
              {"tip":"object","guid":"00000000-0000-0000-0000-000000000004","etaj":0},
              {"tip":"object","guid":"00000000-0000-0000-0000-000000000005","etaj":0,"owner":"00000000-0000-0000-0000-000000000001"},
              {"tip":"lamp","guid":"00000000-0000-0000-0000-000000000006","etaj":0}])");
    }

    // Shortens an answer to the last digits of its GUIDs, in answer order, such as "1 2 4 3".
    // Index 35 is the last character of a GUID written with 36 characters and no braces.
    static std::string Guiduri(const rapidjson::Document& r) {
        std::string s;
        for (const auto& e : r["elemente"].GetArray()) s += std::string(s.empty() ? "" : " ") + e["guid"].GetString()[35];
        return s;
    }
};

// Parameters that are no JSON object are refused first. After that, without the selection a usable
// kind is needed: "usa" and "Pereti" are not exact kind names and 3 is no string, so that list
// counts as empty, just like an empty list of GUIDs.
TEST_F(Elemente, ParametriInvalizi) {
    struct Caz {
        const char* parametri;
        const char* eroare;
    };
    const Caz cazuri[] = {
        {"[]", "parametri invalizi"},
        {"x", "parametri invalizi"},
        {"", "parametri invalizi"},
        {R"({"doar_selectia":false})", "fara selectie trebuie dat cel putin un tip"},
        {R"({"doar_selectia":false,"tipuri":["usa","Pereti",3]})", "fara selectie trebuie dat cel putin un tip"},
        {R"({"doar_selectia":false,"guiduri":[]})", "fara selectie trebuie dat cel putin un tip"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(Eroare("elemente", c.parametri), c.eroare) << c.parametri;
}

TEST_F(Elemente, SelectiaGoalaNuAreMarquee) {
    EXPECT_EQ(Text(Raspuns("elemente")), R"({"elemente":[],"potrivite":0,"trunchiat":false,"sursa":"selectia"})");
}

// A value of the wrong type is ignored, not refused: "etaj":1.0 filters nothing and "max":"2" cuts
// nothing. Story 65536 must match nothing; squeezed into 16 bits it would become 0 and bring in
// wall 1. A "max" below 1 counts as 1.
TEST_F(Elemente, FiltrulDupaTipuriEtajSiMax) {
    struct Caz {
        const char* parametri;
        const char* guiduri;
        // Matches before "max" cuts the list, so 3 may stand next to a single returned element.
        int potrivite;
        bool trunchiat;
    };
    const Caz cazuri[] = {
        // Kinds in ascending type order whatever the order asked; objects owned by another element are left out.
        {R"({"doar_selectia":false,"tipuri":["linii","obiecte","pereti"]})", "1 2 4 3", 4, false},
        {R"({"doar_selectia":false,"tipuri":["pereti","linii"],"etaj":1})", "2 3", 2, false},
        {R"({"doar_selectia":false,"tipuri":["pereti"],"etaj":1.0})", "1 2", 2, false},
        {R"({"doar_selectia":false,"tipuri":["pereti"],"etaj":65536})", "", 0, false},
        {R"({"doar_selectia":false,"tipuri":["pereti","linii"],"max":0})", "1", 3, true},
        {R"({"doar_selectia":false,"tipuri":["pereti","linii"],"max":-5})", "1", 3, true},
        {R"({"doar_selectia":false,"tipuri":["pereti","linii"],"max":"2"})", "1 2 3", 3, false},
        {R"({"doar_selectia":false,"tipuri":["pereti","linii"],"max":5000})", "1 2 3", 3, false},
    };
    for (const Caz& c : cazuri) {
        auto r = Raspuns("elemente", c.parametri);
        EXPECT_EQ(Guiduri(r), c.guiduri) << c.parametri;
        EXPECT_EQ(r["potrivite"].GetInt(), c.potrivite) << c.parametri;
        EXPECT_EQ(r["trunchiat"].GetBool(), c.trunchiat) << c.parametri;
        EXPECT_STREQ(r["sursa"].GetString(), "filtru");
        EXPECT_FALSE(r.HasMember("marquee"));
    }
}

// Given GUIDs win over "doar_selectia". Texts that are no GUID, numbers and GUIDs without an
// element are skipped silently, braces are accepted, and a GUID given twice is answered twice.
TEST_F(Elemente, GuiduriDateDeAsistent) {
    auto r = Raspuns("elemente", R"({"guiduri":["00000000-0000-0000-0000-000000000003","nu e guid",7,
        "{00000000-0000-0000-0000-000000000003}","00000000-0000-0000-0000-0000000000FF"],"doar_selectia":true})");
    EXPECT_EQ(Guiduri(r), "3 3");
    EXPECT_EQ(r["potrivite"].GetInt(), 2);
    EXPECT_STREQ(r["sursa"].GetString(), "guiduri");
    EXPECT_FALSE(r.HasMember("marquee"));
    // "guiduri" empty falls back to the selection.
    gazda::control::Selecteaza({proba::G("00000000-0000-0000-0000-000000000002")});
    // The same empty list is an error when "doar_selectia" is false; here that member is absent.
    EXPECT_STREQ(Raspuns("elemente", R"({"guiduri":[]})")["sursa"].GetString(), "selectia");
}

// Elements named by GUID carry their properties by default, those found by a filter do not, which
// keeps long lists short. An explicit "proprietati" overrides the default.
TEST_F(Elemente, ProprietatileUrmeazaSelectia) {
    const char* cu = R"({"guiduri":["00000000-0000-0000-0000-000000000001"]})";
    EXPECT_TRUE(Raspuns("elemente", cu)["elemente"][0].HasMember("proprietati"));
    const char* fara = R"({"doar_selectia":false,"tipuri":["pereti"]})";
    EXPECT_FALSE(Raspuns("elemente", fara)["elemente"][0].HasMember("proprietati"));
    const char* cerute = R"({"doar_selectia":false,"tipuri":["pereti"],"proprietati":true})";
    EXPECT_EQ(Text(Raspuns("elemente", cerute)["elemente"][0]["proprietati"]), R"([{"nume":"Cost","valoare":"mare"}])");
}

// A polygon loses its repeated closing point and needs three points after that, so the second row
// gives no marquee. A horizontal box ignores the angle 0.7. The rotated box turns by 90 degrees
// around (0,0), which takes (2,0) to (0,2) and (2,1) to (-1,2).
TEST_F(Elemente, Marquee) {
    gazda::control::Selecteaza({proba::G("00000000-0000-0000-0000-000000000003")});
    struct Caz {
        API_SelTypeID tip;
        std::vector<API_Coord> puncte;
        API_Box box;
        double unghi;
        const char* marquee;  // empty: no member
    };
    const Caz cazuri[] = {
        {API_MarqueePoly,
         {{0, 0}, {4, 0}, {4, 3}, {0, 0}},
         {},
         0,
         R"({"puncte":[[0.0,0.0],[4.0,0.0],[4.0,3.0]],"fel":"poligon"})"},
        {API_MarqueePoly, {{0, 0}, {4, 0}, {0, 0}}, {}, 0, ""},
        {API_MarqueeHorBox, {}, {1, 2, 3, 5}, 0.7, R"({"puncte":[[1.0,2.0],[3.0,2.0],[3.0,5.0],[1.0,5.0]],"fel":"dreptunghi"})"},
        {API_MarqueeRotBox,
         {},
         {0, 0, 2, 1},
         1.5707963267948966,
         R"({"puncte":[[0.0,0.0],[0.0,2.0],[-1.0,2.0],[-1.0,0.0]],"fel":"dreptunghi",)"
         R"("atentie":"marquee rotit: colturile sint socotite din dreptunghi si unghi, verifica-le"})"},
    };
    for (const Caz& c : cazuri) {
        gazda::control::SelecteazaCuMarquee(c.tip, c.puncte, c.box, c.unghi);
        auto r = Raspuns("elemente");
        if (*c.marquee == '\0')
            EXPECT_FALSE(r.HasMember("marquee"));
        else
            EXPECT_EQ(Text(r["marquee"]), c.marquee);
        // The selected line is answered in every row, even where the marquee is dropped.
        EXPECT_EQ(r["elemente"].Size(), 1u);
    }
    // No memory block of the host may stay alive, not even after the row whose marquee was thrown
    // away.
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

// 0.125 and 2.5 are exact in binary, so they are true halves: rounding to even would give 0.12 and
// 2. The comparison is exact, so the result must be the very double that the literal 0.13 stands
// for.
TEST(Rotunjire, JumatatileSeDucDeLaZero) {
    EXPECT_EQ(raspuns::Rotunjeste(0.125, 2), 0.13);
    EXPECT_EQ(raspuns::Rotunjeste(-0.125, 2), -0.13);
    EXPECT_EQ(raspuns::Rotunjeste(2.5, 0), 3.0);
    EXPECT_EQ(raspuns::Rotunjeste(-2.5, 0), -3.0);
    EXPECT_EQ(raspuns::Rotunjeste(1.0004, 3), 1.0);
}

}  // namespace
