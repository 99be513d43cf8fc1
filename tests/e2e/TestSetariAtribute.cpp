/*
 * Runs settings requests end to end against a project file written as JSON into the profile
 * folder. Each test writes its file, starts the host on it, then sends "setari" to read or
 * "modifica" to change and parses the answer found under the command's id. The button for a dialog
 * is chosen before the command that opens it is sent. Results are checked from several sides: the
 * JSON answer, a second read, the dialog text and the elements left in the project.
 */
#include "Mediu.hpp"

namespace e2e {
namespace {

// A project with every kind of attribute the five attribute domains read and change.
constexpr const char* kProiect = R"({"format":"gazda","versiune":29,"nume":"Atribute",
  "atribute":{
    "1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Mobilier","flags":2}],
    "2":[{"index":1,"nume":"Plina","flags":1},{"index":2,"nume":"Linii","tip":1,"flags":1,"liniute":[[1,1]]}],
    "3":[{"index":1,"nume":"Beton","tip":0,"flags":7,"model":[[0.5,45,0]]},{"index":2,"nume":"25%","tip":2,"flags":4,"procent":true}],
    "6":[{"index":1,"nume":"Tot","activa":true,"stari":{"1":[0,1],"2":[0,1],"3":[2,1]}}],
    "9":[{"index":1,"nume":"Standard","pe_model":true,"creioane":[[1,[0,0,0],0.25,"Contur"],[2,[1,0,0],0.5,""]]}]},
  "elemente":[{"tip":"line","guid":"00000000-0000-0000-0000-000000000001","strat":3},
              {"tip":"line","guid":"00000000-0000-0000-0000-000000000002","strat":3}]})";

class SetariAtribute : public Mediu {
protected:
    // The stream is a temporary, so it is closed at the end of its statement and the file is
    // complete before the host opens it.
    void PornesteCuAtribute() {
        std::filesystem::path cale = profil / "atribute.pln";
        std::ofstream(cale) << kProiect;
        Porneste(cale.string());
    }
    // Asks for the five attribute sections in one command. The id pairs the command with its
    // answer, so each call needs its own. ASSERT cannot be used in a function that returns a
    // value, so a bad answer is recorded here and the caller has to stop before indexing into it.
    rapidjson::Document Citeste(const std::string& id) {
        serviciu->AdaugaComanda({id, "setari", R"({"sectiuni":["creioane","straturi","combinatii_straturi","linii","hasuri"]})"});
        std::string r = Raspunsul(id);
        auto d = Json(r);
        EXPECT_TRUE(d.IsObject() && d.HasMember("rezultat")) << r;
        return d;
    }
};

// "setari" reads the five domains; one agreed "modifica" changes them all; a deletion is asked.
TEST_F(SetariAtribute, CitesteSiSchimbaCeleCinciDomenii) {
    PornesteCuAtribute();
    auto d = Citeste("s1");
    ASSERT_TRUE(d.HasMember("rezultat"));
    // A reference into `d`, which must stay alive while `r` is used.
    const auto& r = d["rezultat"];
    std::vector<std::string> chei;
    for (const auto& m : r.GetObject()) chei.emplace_back(m.name.GetString());
    // The vectors compare in order: sections come back as they were requested, not in the order of
    // the project's attribute keys, with the preferences flag last.
    EXPECT_EQ(chei, (std::vector<std::string>{"creioane", "straturi", "combinatii_straturi", "linii", "hasuri",
                                              "preferintele_se_scriu"}));
    EXPECT_STREQ(r["creioane"]["setul_citit"].GetString(), "Standard");
    // The project lists two layers, yet three are counted, so the layer created below is expected
    // at position 3.
    EXPECT_EQ(r["straturi"]["numar"].GetInt(), 3);
    EXPECT_TRUE(r["combinatii_straturi"]["lista"][0]["activa"].GetBool());
    // Position 1 is "Linii", whose single pair [1,1] gives one dash entry.
    EXPECT_EQ(r["linii"]["lista"][1]["liniute"].Size(), 1u);
    EXPECT_TRUE(r["hasuri"]["lista"][1]["procent"].GetBool());

    gazda::control::Apasa(2);  // "Modifică"
    // The order of operations matters: "Fara mobilier" has to be created before it can be
    // activated. The lookups are loose on purpose: "Mob*" is a pattern for layer names, and
    // "beton" must find the fill "Beton".
    const std::string ops = R"([
      {"tip":"setare","sectiune":"creioane","actiune":"modifica","creioane":[{"index":2,"culoare":"#00FF00","grosime_mm":0.7}]},
      {"tip":"setare","sectiune":"straturi","actiune":"creeaza","nume":"Cote","blocat":true},
      {"tip":"setare","sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Fara mobilier","straturi":{"Mob*":"ascuns"}},
      {"tip":"setare","sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Fara mobilier"},
      {"tip":"setare","sectiune":"linii","actiune":"creeaza","nume":"Axa","liniute":[{"linie_mm":6,"pauza_mm":1},{"linie_mm":1,"pauza_mm":1}]},
      {"tip":"setare","sectiune":"hasuri","actiune":"copiaza","nume":"Beton 2","din":"beton","taietura":false}])";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto m = Json(raspuns);
    ASSERT_TRUE(m.IsObject() && m.HasMember("rezultat")) << raspuns;
    EXPECT_TRUE(m["rezultat"]["modificat"].GetBool()) << raspuns;
    // One count for each of the six operations, activation included.
    EXPECT_EQ(m["rezultat"]["facute"].GetInt(), 6) << raspuns;
    EXPECT_TRUE(m["rezultat"]["erori"].Empty()) << raspuns;

    auto dupa = Citeste("s2");
    const auto& a = dupa["rezultat"];
    // A pen row starts with its index, then colour and width in millimetres, so [1][1] is the
    // colour of pen 2.
    EXPECT_STREQ(a["creioane"]["creioane"][1][1].GetString(), "#00FF00");
    EXPECT_EQ(a["creioane"]["creioane"][1][2].GetDouble(), 0.7);
    EXPECT_STREQ(a["straturi"]["lista"][3]["nume"].GetString(), "Cote");
    EXPECT_TRUE(a["straturi"]["lista"][3]["blocat"].GetBool());
    // Activating the new combination must also switch off "Tot", which was active in the first
    // read.
    EXPECT_FALSE(a["combinatii_straturi"]["lista"][0]["activa"].GetBool());
    EXPECT_TRUE(a["combinatii_straturi"]["lista"][1]["activa"].GetBool());
    // The pattern "Mob*" was resolved to the actual layer name.
    EXPECT_STREQ(a["combinatii_straturi"]["lista"][1]["ascunse"][0].GetString(), "Mobilier");
    // The request gave no line kind; supplying dashes is what makes the line read as "intrerupta".
    EXPECT_STREQ(a["linii"]["lista"][2]["tip"].GetString(), "intrerupta");
    // The copy takes the one value the request overrides, while `desen`, which the request leaves
    // out, reads true.
    EXPECT_FALSE(a["hasuri"]["lista"][2]["taietura"].GetBool());
    EXPECT_TRUE(a["hasuri"]["lista"][2]["desen"].GetBool());

    // A deletion is put to the user; refused, nothing goes.
    gazda::control::Apasa(1);  // "Renunță"
    serviciu->AdaugaComanda(
        {"m2", "modifica",
         R"({"plan":"p1","operatii":[{"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":"Mobilier"}]})"});
    auto s = Json(Raspunsul("m2"));
    // A refusal by the user is still a "rezultat" with a reason in `motiv`, not an "eroare".
    ASSERT_TRUE(s.IsObject() && s.HasMember("rezultat"));
    EXPECT_STREQ(s["rezultat"]["motiv"].GetString(), "omul a refuzat in Archicad");
    // The count of 2 comes from the two lines on layer index 3, "Mobilier".
    EXPECT_NE(gazda::control::Afisari().back().mic.find("ȘTERGE stratul „Mobilier” și cele 2 elemente de pe el"),
              std::string::npos);
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 2u);
}

// A layer's deletion through the real add-on: the dialog counts what stands on the layer in a
// worksheet too, and the door set in its wall from another layer; exactly those go, and Undo
// brings them all back.
TEST_F(SetariAtribute, StergereaStratuluiNumaraFoileDeLucruSiUsileDinPereti) {
    std::filesystem::path cale = profil / "pereti.pln";
    // Layer 2 holds the wall (1) and, inside the worksheet, a line (4) and a text (5). The door
    // (2) is on layer 3 but owned by the wall. The line (3) shares the door's layer and has no
    // owner, so it is the control that must survive.
    std::ofstream(cale) << R"({"format":"gazda","versiune":29,"nume":"Pereti",
      "atribute":{"1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Usi"}]},
      "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","strat":2,"begC":[0,0],"endC":[5,0],
                   "thickness":0.3,"height":3},
                  {"tip":"door","guid":"00000000-0000-0000-0000-000000000002","strat":3,
                   "owner":"00000000-0000-0000-0000-000000000001","objLoc":1},
                  {"tip":"line","guid":"00000000-0000-0000-0000-000000000003","strat":3}],
      "baze":[{"tip":12,"guid":"00000000-0000-0000-0000-000000000010","nume":"Detalii",
               "elemente":[{"tip":"line","guid":"00000000-0000-0000-0000-000000000004","strat":2},
                           {"tip":"text","guid":"00000000-0000-0000-0000-000000000005","strat":2}]}]})";
    Porneste(cale.string());
    // Taken once the project is loaded and before any change, so that Undo can be compared with
    // the whole project text.
    const std::string inainte = gazda::control::ProiectCaText();
    gazda::control::Apasa(2);  // "Modifică"
    serviciu->AdaugaComanda(
        {"m1", "modifica", R"({"operatii":[{"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":"Pereti"}]})"});
    auto m = Json(Raspunsul("m1"));
    ASSERT_TRUE(m.IsObject() && m.HasMember("rezultat"));
    EXPECT_TRUE(m["rezultat"]["modificat"].GetBool());
    EXPECT_TRUE(m["rezultat"]["erori"].Empty());
    // The numbers add up as 1 wall + 2 worksheet elements = 3 on the layer, and 3 + 1 door = 4 in
    // total.
    EXPECT_NE(gazda::control::Afisari().back().mic.find(
                  "ȘTERGE stratul „Pereti” și cele 3 elemente de pe el (2 sunt în foi de lucru, detalii, secțiuni, fațade sau "
                  "planșe), cu o ușă sau fereastră dintr-un perete al lui; în total 4 elemente"),
              std::string::npos)
        << gazda::control::Afisari().back().mic;
    // Each digit completes the last group of a GUID, giving the four elements that the dialog
    // announced.
    for (const char* g : {"1", "2", "4", "5"})
        EXPECT_FALSE(gazda::control::ExistaElementul(
            GS::Guid((std::string("00000000-0000-0000-0000-00000000000") + g).c_str()).ToAPIGuid()));
    EXPECT_TRUE(gazda::control::ExistaElementul(GS::Guid("00000000-0000-0000-0000-000000000003").ToAPIGuid()));
    // A single Undo has to be enough, for the worksheet's elements as well as the main ones.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
}

}  // namespace
}  // namespace e2e
