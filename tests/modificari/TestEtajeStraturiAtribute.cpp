// The kinds that place library objects, add and change stories, hide, lock and make layers, pick
// the active layer combination and the default fill, give existing elements another attribute and
// tie the project to the national grid: what their prepare steps accept and say, and what
// applying them leaves in the model.
#include <cmath>

#include "Modificari/Aplicare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modificari/Cazuri.hpp"

namespace {

using proba::G;
using proba::Json;

// Each guid starts with a different group of eight digits because the prepared sentences quote
// only that part, as in "Peretele 11111111…". A wrong element therefore shows at once in an
// expected text.
constexpr const char* kPerete = "11111111-0000-4000-8000-000000000001";  // story 0
constexpr const char* kPlaca = "22222222-0000-4000-8000-000000000002";   // story 1
constexpr const char* kStalp = "33333333-0000-4000-8000-000000000003";   // three segments
constexpr const char* kGrinda = "44444444-0000-4000-8000-000000000004";
constexpr const char* kHasura = "55555555-0000-4000-8000-000000000005";
constexpr const char* kZona = "66666666-0000-4000-8000-000000000006";
constexpr const char* kAcoperis = "77777777-0000-4000-8000-000000000007";

// Fixture for a small project that has one case ready for each rule below. A test either calls
// Verifica, which only prepares operations and compares the texts, or Aplica, which prepares and
// then writes them, and reads the result back through Citeste, Atribut or Etaje.
class TipuriProprii : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // Stories lie 3 m apart from -3 to 6, so a story's height comes out as 3.00 and the top
        // one has none. Attribute names repeat on purpose: "Beton" and "BETON", "lemn" and "Lemn"
        // differ only in case, and "Lemn" is a building material but not a fill. The library has
        // an object, a lamp and a door, and the layer "Cote" starts both hidden and locked.
        proba::Proiect(std::string(R"("etaje":[{"index":-1,"nume":"Subsol","cota":-3},{"index":0,"nume":"Parter","cota":0},
            {"index":1,"nume":"Etaj 1","cota":3},{"index":2,"nume":"Pod","cota":6}],"etaj_activ":0,
            "atribute":{"1":[{"index":2,"nume":"Mobilier"},{"index":3,"nume":"Cote","flags":3,"grup":4}],
                        "3":[{"index":1,"nume":"Plin"},{"index":2,"nume":"Gresie"}],
                        "4":[{"index":1,"nume":"Perete 30"}],
                        "6":[{"index":1,"nume":"Plan parter"},{"index":2,"nume":"Totul"}],
                        "12":[{"index":1,"nume":"Beton"},{"index":2,"nume":"BETON"},{"index":3,"nume":"Cărămidă"},
                              {"index":4,"nume":"lemn"},{"index":5,"nume":"Lemn"}]},
            "biblioteca":[{"index":1,"nume":"Masă 120","tip":4,"a":1.2,"b":0.8},
                          {"index":2,"nume":"Lustră","tip":5,"a":0.5,"b":0.5},
                          {"index":3,"nume":"Ușă simplă","tip":3,"a":0.8,"b":2.05}],
            "elemente":[
              {"tip":"wall","guid":")") +
                       kPerete + R"(","begC":[0,0],"endC":[5,0],"thickness":0.3,"modelElemStructureType":1,"composite":1},
              {"tip":"slab","guid":")" +
                       kPlaca + R"(","etaj":1,"thickness":0.2,"poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]}},
              {"tip":"column","guid":")" +
                       kStalp + R"(","origoPos":[1,1],"height":3,"nSegments":3,
               "segmente":[{"structura":2,"material":0},{"structura":2,"material":0},{"structura":0,"material":1}]},
              {"tip":"beam","guid":")" +
                       kGrinda + R"(","begC":[0,0],"endC":[3,0]},
              {"tip":"hatch","guid":")" +
                       kHasura + R"(","fillInd":1,"poligon":{"puncte":[[0,0],[1,0],[1,1],[0,0]]}},
              {"tip":"roof","guid":")" +
                       kAcoperis + R"(","thickness":0.2,"poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]}},
              {"tip":"zone","guid":")" +
                       kZona + R"(","roomName":"Hol"}])");
        // The snapshot must be taken after the project is installed, since Verifica compares the
        // model with it. A test that changes the project outside Aplica and then calls Verifica
        // has to take it again.
        model = gazda::control::ProiectCaText();
    }

    using Caz = proba::CazPregatire;
    // Each case prepared on a fresh record: the refusal, or the sentence it wrote; nothing changes.
    void Verifica(const std::vector<Caz>& cazuri) { proba::VerificaPregatirea(cazuri, model); }
    // Prepares and applies the operations as one agreed request; the answer.
    static rapidjson::Document Aplica(const std::vector<std::string>& ops) {
        // All operations are prepared before the first is applied, so each one is worded against
        // the project as it stood before the request. The later ones must then follow what the
        // earlier ones moved. The list gets its full size up front so that each operation fills
        // its own slot.
        std::vector<modificari::Operatie> lista(ops.size());
        // EXPECT is used because ASSERT can only stand in a function returning void. A refused
        // preparation is thus reported with its operation, and the request is still sent on.
        for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(modificari::PregatesteTip(Json(ops[i]), &lista[i]), "") << ops[i];
        return Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    }
    // Reads the element afresh from the model, so a test sees what was stored and not what an
    // operation meant to store. A failed read is reported, and the caller then gets a record
    // holding little more than the guid.
    static API_Element Citeste(const char* guid) {
        API_Element e{};
        e.header.guid = G(guid);
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e;
    }
    // Gives each story as its index and "name level", the level in whole centimetres: 3 m becomes
    // "Etaj 1 300". Rounding to an integer lets the lists be compared exactly, with no floating
    // point tolerance.
    static std::vector<std::pair<Int16, std::string>> Etaje() {
        API_StoryInfo s{};
        EXPECT_EQ(ACAPI_ProjectSetting_GetStorySettings(&s), NoError);
        std::vector<std::pair<Int16, std::string>> r;
        // The array starts at 0 whatever the lowest story is, so the bound is a difference and
        // includes the last one. With stories from -1 to 2 it is 3, and i runs from 0 to 3 over
        // four entries, while the real number comes from the entry's own index.
        for (Int16 i = 0; i <= s.lastStory - s.firstStory; ++i)
            r.emplace_back((*s.data)[i].index, GS::UniString((*s.data)[i].uName).ToUtf8() + " " +
                                                   std::to_string(static_cast<int>(std::lround((*s.data)[i].level * 100))));
        // The story list arrives in a handle that the caller must release. This comes after the
        // loop because the names and levels are read from it there.
        BMKillHandle(reinterpret_cast<GSHandle*>(&s.data));
        return r;
    }
    // Reads one attribute by type and index. No name buffer is passed, so callers check flags and
    // values here; a test that needs the name makes its own read.
    static API_Attribute Atribut(API_AttrTypeID tip, Int32 index) {
        API_Attribute a{};
        a.header.typeID = tip;
        a.header.index = API_AttributeIndex{index};
        EXPECT_EQ(ACAPI_Attribute_Get(&a), NoError);
        return a;
    }
    // Builds an operation on one element. The last argument is raw JSON members without braces,
    // and it must hold at least one, because a comma is already written before it.
    static std::string Pe(const char* tip, const char* guid, const std::string& membri) {
        return std::string(R"({"tip":")") + tip + R"(","guid":")" + guid + "\"," + membri + "}";
    }

    // The whole project as text, the state that preparing operations has to leave untouched.
    std::string model;
};

// Covers placing a library part: the part's kind chooses between object and lamp, and doors are
// sent to their own operation. The anchor, size, level and story are each tried at or past their
// limits.
TEST_F(TipuriProprii, Obiect) {
    // Only the JSON value true asks for a click. The text "true" and the number 1 do not count, so
    // those operations still need both x and y, and an x alone is not enough.
    const std::string lipsa = "la obiect dai x, y (în metri) sau `clic`: true (omul arată locul în Archicad după „da”)";
    // A size of 50 m passes and 50.5 is refused, as is a negative one. Zero means not given: with
    // "latime":50 and "adancime":0 the depth stays the library's 0.80.
    const std::string marime = "lățimea sau adâncimea nu arată a metri";
    // The level is limited to what looks like metres: -100 is accepted and -100.5 refused. An
    // accepted level does not appear in the sentence.
    const std::string nivel = "nivelul (față de etaj) nu arată a metri";
    // An expected text that begins with "= " is the sentence of an accepted operation; without it,
    // the text is the refusal. An empty anchor counts as none and gives the insertion point, while
    // "Colt" is refused because anchors are matched with their case.
    Verifica({
        {R"({"tip":"obiect","obiect":"Masă 120","x":3,"y":4.5,"ancora":"centru","rotire_grade":90})",
         "= Obiect nou „Masă 120” (1.20 × 0.80 m), etajul 0, mijlocul în (3.00; 4.50), rotit 90.00°"},
        {R"({"tip":"obiect","obiect":"Lustră","x":1,"y":1,"etaj":1})",
         "= Lampă nou „Lustră” (0.50 × 0.50 m), etajul 1, punctul de inserare în (1.00; 1.00)"},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"ancora":"spate","latime":2,"rotire_grade":-90})",
         "= Obiect nou „Masă 120” (2.00 × 0.80 m), etajul 0, mijlocul spatelui în (0.00; 0.00), rotit -90.00°"},
        {R"({"tip":"obiect","obiect":"Masă 120","clic":true,"rotire_grade":45})",
         "= Obiect nou „Masă 120” (1.20 × 0.80 m), etajul 0; locul și direcția le arăți cu clic în Archicad, după „da”"},
        {R"({"tip":"obiect","obiect":"Ușă simplă","x":0,"y":0})",
         "„Ușă simplă” e usa; ușile și ferestrele se pun cu operația usa / fereastra, cu `obiect`"},
        {R"({"tip":"obiect","obiect":"Masă 120","clic":"true"})", lipsa},
        {R"({"tip":"obiect","obiect":"Masă 120","clic":1,"x":1})", lipsa},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"ancora":""})",
         "= Obiect nou „Masă 120” (1.20 × 0.80 m), etajul 0, punctul de inserare în (0.00; 0.00)"},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"ancora":"Colt"})", "`ancora` e colt, centru sau spate"},
        {R"({"tip":"obiect","obiect":"Masă 120","x":100001,"y":0})", "coordonatele nu arată a metri"},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"latime":50,"adancime":0})",
         "= Obiect nou „Masă 120” (50.00 × 0.80 m), etajul 0, punctul de inserare în (0.00; 0.00)"},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"latime":50.5})", marime},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"adancime":-1})", marime},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"nivel":-100})",
         "= Obiect nou „Masă 120” (1.20 × 0.80 m), etajul 0, punctul de inserare în (0.00; 0.00)"},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"nivel":-100.5})", nivel},
        {R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0,"etaj":7})", "etajul 7 nu există în model"},
    });
    // When the part's parameters cannot be read, the operation is still accepted, and the sentence
    // shows 0.00 × 0.00 in place of the library's 1.20 × 0.80.
    gazda::control::Esueaza("ACAPI_LibraryPart_GetParams", APIERR_GENERAL);
    Verifica({{R"({"tip":"obiect","obiect":"Masă 120","x":0,"y":0})",
               "= Obiect nou „Masă 120” (0.00 × 0.00 m), etajul 0, punctul de inserare în (0.00; 0.00)"}});
}

// Both operations look alike, but the library part decides the element type, so the table is found
// among the objects and the lamp in a list of its own. One of each also shows that nothing was
// placed twice.
TEST_F(TipuriProprii, ObiectulSiLampaStauUndeSeCere) {
    auto d = Aplica(
        {R"({"tip":"obiect","obiect":"Masă 120","x":3,"y":4,"etaj":1})", R"({"tip":"obiect","obiect":"Lustră","x":1,"y":2})"});
    EXPECT_EQ(d["facute"].GetInt(), 2) << proba::Text(d);
    auto obiecte = gazda::control::Elemente(API_ObjectID);
    auto lampi = gazda::control::Elemente(API_LampID);
    ASSERT_EQ(obiecte.size(), 1u);
    ASSERT_EQ(lampi.size(), 1u);
    // The guid of a new element is known only from the list, as an API value and not as text, so
    // the element is read directly here and not through Citeste.
    API_Element o{};
    o.header.guid = obiecte[0];
    ASSERT_EQ(ACAPI_Element_Get(&o), NoError);
    EXPECT_EQ(o.header.floorInd, 1);
    // 1 is the index of "Masă 120" in the project's library, which proves that the name was
    // resolved to the right part.
    EXPECT_EQ(o.object.libInd, 1);
    EXPECT_DOUBLE_EQ(o.object.pos.x, 3);
    EXPECT_DOUBLE_EQ(o.object.pos.y, 4);
}

// Covers the wording and limits of adding and editing a story. Without "fata_de" a new story goes
// above the highest, or below the lowest when "sub" is true; "sub":1 is not true, so that story
// goes above.
TEST_F(TipuriProprii, EtajNouSiEtaj) {
    // Both ends are allowed: 1 and 30 pass, 0.99 and 30.01 do not. A height written as text is
    // refused as well.
    const std::string inaltimeNou = "la etaj_nou dai `inaltime` în metri (între 1 și 30)";
    // The index must be a whole JSON number: "1" and 1.5 get this answer, while a valid number
    // with no such story gets another. 40000 does not fit the 16 bits of a story index, and its
    // refusal still names it whole, not wrapped to -25536.
    const std::string index = "la etaj dai `index` (din velto_archicad_rezumat)";
    // A height outside the range refuses the whole operation, even when the name beside it is
    // good: -2 with "nume":"A" changes nothing.
    const std::string inaltime = "înălțimea etajului nu arată a metri (între 1 și 30)";
    // Zero height, an empty name and a level given as text all count as not given. When nothing
    // else is left, the operation has nothing to do and gets this answer.
    const std::string nimic = "la etaj dai `nume`, `inaltime` și/sau `cota`";
    // The letter takes two bytes in UTF-8 but one UTF-16 unit, so this name has 200 bytes and
    // counts as 100.
    std::string doiOctetiX100;
    for (int i = 0; i < 100; ++i) doiOctetiX100 += "ă";
    // One character over the limit of 255. Its substr(1) has exactly 255 and is the longest name
    // accepted.
    std::string lung(256, 'n');
    const std::string prealung = "`nume` are 256 de caractere: Archicad păstrează cel mult 255 într-un nume de etaj";
    // A story's present height is the distance to the one above, so "Etaj 1" at 3 under "Pod" at 6
    // shows 3.00. "Pod" has nothing above it, and its old height is written as "?". Levels are
    // limited too: -1000 passes and 1000.5 does not.
    Verifica({
        {R"({"tip":"etaj_nou","nume":"Mansardă","inaltime":3})",
         "= Etaj nou „Mansardă”, deasupra etajului 2 („Pod”), înălțime 3.00 m"},
        {R"({"tip":"etaj_nou","nume":"Subsol 2","inaltime":2.5,"sub":true})",
         "= Etaj nou „Subsol 2”, sub etajului -1 („Subsol”), înălțime 2.50 m"},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":1,"fata_de":2.0})",
         "= Etaj nou „X”, deasupra etajului 2 („Pod”), înălțime 1.00 m"},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":30,"fata_de":0,"sub":1})",
         "= Etaj nou „X”, deasupra etajului 0 („Parter”), înălțime 30.00 m"},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":0.99})", inaltimeNou},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":30.01})", inaltimeNou},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":"3"})", inaltimeNou},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":3,"fata_de":5})", "etajul 5 nu există în model"},
        {R"({"tip":"etaj_nou","nume":"X","inaltime":3,"fata_de":40000})", "etajul 40000 nu există în model"},
        {R"({"tip":"etaj_nou","nume":")" + doiOctetiX100 + R"(","inaltime":3,"fata_de":0})",
         "= Etaj nou „" + doiOctetiX100 + "”, deasupra etajului 0 („Parter”), înălțime 3.00 m"},
        // a name is held to what a story keeps, in UTF-16 units, not bytes
        {R"({"tip":"etaj_nou","nume":")" + doiOctetiX100 + R"(x","inaltime":3})",
         "= Etaj nou „" + doiOctetiX100 + "x”, deasupra etajului 2 („Pod”), înălțime 3.00 m"},
        {R"({"tip":"etaj_nou","nume":")" + lung + R"(","inaltime":3})", prealung},
        {R"({"tip":"etaj_nou","nume":5,"inaltime":3})", "la etaj_nou dai `nume`"},
        {R"({"tip":"etaj","index":1,"nume":"Mansardă","inaltime":2.8,"cota":6})",
         "= Etajul 1 („Etaj 1”): nume → „Mansardă”, înălțime 3.00 → 2.80 m, cota → 6.00 m"},
        {R"({"tip":"etaj","index":0,"cota":0})", "= Etajul 0 („Parter”): cota → 0.00 m"},
        {R"({"tip":"etaj","index":2,"inaltime":3})", "= Etajul 2 („Pod”): înălțime ? → 3.00 m"},
        {R"({"tip":"etaj","index":0,"cota":-1000,"inaltime":1})",
         "= Etajul 0 („Parter”): înălțime 3.00 → 1.00 m, cota → -1000.00 m"},
        {R"({"tip":"etaj","index":0,"cota":1000.5})", "cota etajului nu arată a metri"},
        {R"({"tip":"etaj","index":0,"cota":"5"})", nimic},
        {R"({"tip":"etaj","index":0,"inaltime":0,"nume":""})", nimic},
        {R"({"tip":"etaj","index":0,"inaltime":-2,"nume":"A"})", inaltime},
        {R"({"tip":"etaj","index":0,"inaltime":31})", inaltime},
        {R"({"tip":"etaj","index":"1","nume":"A"})", index},
        {R"({"tip":"etaj","index":1.5,"nume":"A"})", index},
        {R"({"tip":"etaj","nume":"A"})", index},
        {R"({"tip":"etaj","index":9,"nume":"A"})", "etajul 9 nu există în model"},
        // a name the story cannot hold whole is refused, not cut
        {R"({"tip":"etaj","index":0,"nume":")" + lung + R"("})", prealung},
        {R"({"tip":"etaj","index":0,"nume":")" + lung.substr(1) + R"("})",
         "= Etajul 0 („Parter”): nume → „" + lung.substr(1) + "”"},
    });
}

// Stories inserted below and above renumber the others and the elements on them; the edits change
// only what was asked, and one Undo takes all back.
TEST_F(TipuriProprii, EtajeleSeRenumeroteaza) {
    // Garaj goes 2.5 m below Subsol at -3, which gives -5.50. Mezanin takes 3.00 and lifts Etaj 1
    // to 5 and Pod to 8. Tehnic then takes the 5.00 of Etaj 1, which rises to 7, with Pod at 10.
    auto d = Aplica({R"({"tip":"etaj_nou","nume":"Garaj","inaltime":2.5,"sub":true})",
                     R"({"tip":"etaj_nou","nume":"Mezanin","inaltime":2,"fata_de":0})",
                     R"({"tip":"etaj_nou","nume":"Tehnic","inaltime":2,"fata_de":1,"sub":true})"});
    EXPECT_EQ(d["facute"].GetInt(), 3) << proba::Text(d);
    using E = std::vector<std::pair<Int16, std::string>>;
    // Garaj below the lowest; Mezanin above 0 pushes the stories above it up by 2 m; the third one
    // goes below story 1 as the user saw it ("Etaj 1"), followed through the request's own
    // insertions. Story 0 stays.
    EXPECT_EQ(Etaje(), (E{{-2, "Garaj -550"},
                          {-1, "Subsol -300"},
                          {0, "Parter 0"},
                          {1, "Mezanin 300"},
                          {2, "Tehnic 500"},
                          {3, "Etaj 1 700"},
                          {4, "Pod 1000"}}));
    // The slab was on story 1 and two stories were inserted beneath its own, so it must now read 3
    // to stay on "Etaj 1". Garaj takes a number below the lowest, so it does not shift the wall on
    // story 0.
    EXPECT_EQ(Citeste(kPlaca).header.floorInd, 3);
    EXPECT_EQ(Citeste(kPerete).header.floorInd, 0);
    // A single Undo must be enough for three insertions. Comparing the whole project text also
    // checks that the elements got their old story numbers back.
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);

    // This starts from the restored project. A height of 4 for story 1 puts Pod at 3 + 4 = 7.
    // Subsol then goes from -3 to -4, and the same -1 m moves Parter to -1, story 1 to 2 and Pod
    // to 6.
    d = Aplica({R"({"tip":"etaj","index":1,"nume":"Etajul întâi","inaltime":4})", R"({"tip":"etaj","index":-1,"cota":-4})"});
    EXPECT_EQ(d["facute"].GetInt(), 2) << proba::Text(d);
    // a new level moves the story with those above it
    EXPECT_EQ(Etaje(), (E{{-1, "Subsol -400"}, {0, "Parter -100"}, {1, "Etajul întâi 200"}, {2, "Pod 600"}}));
}

// A rename that Archicad refuses leaves the height and the level as they were.
TEST_F(TipuriProprii, EtajulSeOpresteLaPrimulRefuz) {
    // The operation asks for a name, a height and a level at once, so the full list is kept to
    // show that none of the three got through. An operation stopped in this way is not counted in
    // "facute".
    auto inainte = Etaje();
    gazda::control::Esueaza("ACAPI_ProjectSetting_ChangeStorySettings", APIERR_NOTRESERVED);
    auto d = Aplica({R"({"tip":"etaj","index":1,"nume":"X","inaltime":4,"cota":2})"});
    EXPECT_EQ(d["facute"].GetInt(), 0) << proba::Text(d);
    EXPECT_EQ(Etaje(), inainte);
}

// Covers changing and creating layers. The name is found whatever its case, and the sentence
// quotes it as the request wrote it. A state the layer already has is accepted and shown as
// "ascuns → ascuns".
TEST_F(TipuriProprii, Strat) {
    // Only true and false count as states, so "ascuns":"da" is the same as none. "creeaza" on a
    // layer that already exists adds nothing, and without a state the operation is refused.
    const std::string stari = "la strat dai `ascuns` și/sau `blocat` (sau `creeaza` pentru unul nou)";
    // Names of 200 and 201 characters both pass, since the limit is 255; the one of 256 is
    // refused.
    std::string n200(200, 's');
    Verifica({
        {R"({"tip":"strat","nume":"MOBILIER","ascuns":true,"blocat":true})",
         "= Stratul „MOBILIER”: vizibil → ascuns, deblocat → blocat"},
        {R"({"tip":"strat","nume":"Cote","blocat":false})", "= Stratul „Cote”: blocat → deblocat"},
        {R"({"tip":"strat","nume":"Cote","ascuns":true})", "= Stratul „Cote”: ascuns → ascuns"},
        {R"({"tip":"strat","nume":"Mobilier","creeaza":true})", stari},
        {R"({"tip":"strat","nume":"Mobilier","ascuns":"da"})", stari},
        {R"({"tip":"strat","nume":"Nou","creeaza":true})", "= Strat nou „Nou”"},
        {R"({"tip":"strat","nume":"Nou","creeaza":true,"ascuns":false,"blocat":true})", "= Strat nou „Nou”, blocat"},
        {R"({"tip":"strat","nume":"Nou","ascuns":true})",
         "stratul „Nou” nu există; dă `creeaza`: true ca să-l fac (numele exacte: velto_archicad_atribute)"},
        {R"({"tip":"strat","nume":")" + n200 + R"(","creeaza":true})", "= Strat nou „" + n200 + "”"},
        {R"({"tip":"strat","nume":")" + n200 + R"(s","creeaza":true})", "= Strat nou „" + n200 + "s”"},
        {R"({"tip":"strat","nume":")" + std::string(256, 's') + R"(","creeaza":true})",
         "`nume` are 256 de caractere: Archicad păstrează cel mult 255 într-un nume de atribut"},
        {R"({"tip":"strat","ascuns":true})", "la strat dai `nume`"},
    });
}

// The same request creates one layer and edits another, which shows both what a new layer starts
// with and that an edit keeps everything it was not asked to change.
TEST_F(TipuriProprii, StratulNouAreGrupulDeIntersectie) {
    auto d = Aplica(
        {R"({"tip":"strat","nume":"Nou","creeaza":true,"ascuns":true})", R"({"tip":"strat","nume":"cote","ascuns":false})"});
    EXPECT_EQ(d["facute"].GetInt(), 2) << proba::Text(d);
    API_Attribute nou{};
    GS::Array<API_Attribute> straturi;
    // The index of the new layer is not known in advance, so it is searched for by name. The list
    // supplies the indexes, and each layer is read again with a buffer for its name.
    ASSERT_EQ(ACAPI_Attribute_GetAttributesByType(API_LayerID, straturi), NoError);
    bool gasit = false;
    for (const auto& s : straturi) {
        GS::UniString n;
        API_Attribute a{};
        a.header.typeID = API_LayerID;
        a.header.index = s.header.index;
        a.header.uniStringNamePtr = &n;
        ASSERT_EQ(ACAPI_Attribute_Get(&a), NoError);
        // The name buffer lives only for this turn of the loop. The pointer is cleared before the
        // record is copied into nou, which would otherwise keep the address of a destroyed string.
        a.header.uniStringNamePtr = nullptr;
        if (n.ToUtf8() == "Nou") nou = a, gasit = true;
    }
    ASSERT_TRUE(gasit);
    // The mask leaves out any other flags. The request asked only for hidden, so the new layer
    // must not be locked.
    EXPECT_EQ(nou.header.flags & (APILay_Hidden | APILay_Locked), APILay_Hidden);
    // The new layer must have intersection group 1, although the request says nothing about it.
    EXPECT_EQ(nou.layer.conClassId, 1);
    API_Attribute cote = Atribut(API_LayerID, 3);
    EXPECT_EQ(cote.header.flags & (APILay_Hidden | APILay_Locked), APILay_Locked);  // only what was asked
    // 4 is the group "Cote" has in the project, so showing the layer did not reset it.
    EXPECT_EQ(cote.layer.conClassId, 4);
}

// Each name is looked up only among attributes of its own type. "Lemn" exists as a building
// material, yet as a fill it is reported missing.
TEST_F(TipuriProprii, CombinatieSiHasuraImplicita) {
    Verifica({
        {R"({"tip":"combinatie_straturi","nume":"plan PARTER"})", "= Combinația de straturi activă → „plan PARTER”"},
        {R"({"tip":"combinatie_straturi","nume":"Fațade"})",
         "combinația de straturi „Fațade” nu există în proiect (numele exacte: velto_archicad_atribute cu tipuri "
         "[\"combinatii_straturi\"])"},
        {R"({"tip":"combinatie_straturi"})", "dă `nume`: numele exact din proiect"},
        {R"({"tip":"hasura_implicita","hasura":"gresie"})",
         "= Unealta Fill: hașura implicită → „gresie” (unealta devine activă)"},
        {R"({"tip":"hasura_implicita","hasura":5})", "dă `hasura`: numele exact din proiect"},
        {R"({"tip":"hasura_implicita","hasura":"Lemn"})",
         "hașura „Lemn” nu există în proiect (numele exacte: velto_archicad_atribute cu tipuri [\"hasuri\"])"},
    });
    // Both names resolve to index 2 of their own type, "Totul" and "Gresie", not to the first
    // entry, so a default of 1 could not pass by chance.
    auto d = Aplica({R"({"tip":"combinatie_straturi","nume":"totul"})", R"({"tip":"hasura_implicita","hasura":"Gresie"})"});
    EXPECT_EQ(d["facute"].GetInt(), 2) << proba::Text(d);
    EXPECT_TRUE(Atribut(API_LayerCombID, 2).layerComb.inEffect);
    API_Element fill{};
    fill.header.type = ElemType(API_HatchID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&fill, nullptr), NoError);
    EXPECT_EQ(fill.hatch.fillInd.value, 2);
    // Setting the default fill also selects the Fill tool, as the sentence shown before the "da"
    // announces.
    EXPECT_EQ(gazda::control::UneltaActiva(), API_HatchID);
}

// The tool may become active only once the default is written. If writing it fails, the operation
// is not counted and the active tool stays as it was.
TEST_F(TipuriProprii, HasuraImplicitaRefuzataNuActiveazaUnealta) {
    gazda::control::Esueaza("ACAPI_Element_ChangeDefaults", APIERR_NOACCESS);
    auto d = Aplica({R"({"tip":"hasura_implicita","hasura":"Gresie"})"});
    EXPECT_EQ(d["facute"].GetInt(), 0) << proba::Text(d);
    EXPECT_EQ(gazda::control::UneltaActiva(), API_ZombieElemID);
}

// A name that several attributes answer to, ignoring case, is refused with them unless one is
// spelled exactly so.
TEST_F(TipuriProprii, NumeCuMaiMultePotriviri) {
    // "beton" and "LEMN" each equal no name exactly and match two when case is ignored, so both
    // candidates are listed. "BETON" also matches two but is spelled like one of them, and that
    // one is taken.
    Verifica({
        {Pe("material", kPerete, R"("material":"beton")"),
         "numele „beton” se potrivește cu mai multe: „Beton”, „BETON”; scrie-l exact ca în proiect"},
        {Pe("material", kPerete, R"("material":"BETON")"),
         "= Peretele 11111111…: material de construcție → „BETON” (structură simplă)"},
        {Pe("material", kPerete, R"("material":"LEMN")"),
         "numele „LEMN” se potrivește cu mai multe: „lemn”, „Lemn”; scrie-l exact ca în proiect"},
    });
}

// Covers which elements can take a fill, a material or a composite. The order of the checks
// matters, because it decides which reason the user reads when several things are wrong.
TEST_F(TipuriProprii, AtributeleElementelor) {
    // For a fill, the name is looked up before the element's kind: on the same wall, "Lemn" is
    // reported missing and only the existing "Plin" gets this explanation. On a slab the cut is
    // recognised as "taietura"; "Taietura" and "tăietura" lead to the cover fill.
    const std::string taiata =
        "hașura la tăietură a pereților, plăcilor și stâlpilor vine din MATERIALUL lor de construcție: schimbă `material` (sau "
        "alege un material care are hașura dorită). Direct se schimbă hașura elementelor Fill (Hașură) și hașura de acoperire a "
        "plăcilor";
    // For a material, the kind is checked before the name. The zone gets this answer although its
    // name is empty, while the beam, which can have a material, is asked for the name.
    const std::string tipuri = "materialul și compozitul se schimbă la pereți, plăci, acoperișuri, învelitori, stâlpi și grinzi";
    // Here too the kind goes first: the beam is refused for being a beam, not because "Nu există"
    // is missing from the project.
    const std::string faraCompozit = "stâlpii și grinzile n-au compozit: se schimbă `material` (pe toate segmentele)";
    const std::string hasuraLipsa =
        "hașura „Lemn” nu există în proiect (numele exacte: velto_archicad_atribute cu tipuri [\"hasuri\"])";
    Verifica({
        {Pe("hasura", kPerete, R"("hasura":"Plin")"), taiata},
        {Pe("hasura", kPerete, R"("hasura":"Lemn")"), hasuraLipsa},
        {Pe("hasura", kPlaca, R"("hasura":"Plin","unde":"taietura")"), taiata},
        {Pe("hasura", kPlaca, R"("hasura":"plin","unde":"Taietura")"), "= Placa 22222222…: hașura de acoperire → „plin”"},
        {Pe("hasura", kPlaca, R"("hasura":"Plin","unde":"tăietura")"), "= Placa 22222222…: hașura de acoperire → „Plin”"},
        {Pe("hasura", kHasura, R"("hasura":"Gresie")"), "= Hașura 55555555…: → „Gresie”"},
        {Pe("material", kStalp, R"("material":"Cărămidă")"),
         "= Stâlpul 33333333…: material de construcție → „Cărămidă” (structură simplă, toate segmentele)"},
        {Pe("compozit", kGrinda, R"("compozit":"Nu există")"), faraCompozit},
        {Pe("compozit", kAcoperis, R"("compozit":"perete 30")"), "= Acoperișul 77777777…: compozit → „perete 30”"},
        {Pe("compozit", kPerete, R"("compozit":"Perete 40")"),
         "compozitul „Perete 40” nu există în proiect (numele exacte: velto_archicad_atribute cu tipuri [\"compozite\"])"},
        {Pe("material", kZona, R"("material":"")"), tipuri},
        {Pe("material", kHasura, R"("material":"Beton")"), tipuri},
        {Pe("material", kGrinda, R"("material":"")"), "dă `material`: numele exact din proiect"},
        {R"({"tip":"material","material":"Beton"})", "operația material cere `guid`-ul elementului"},
    });
}

TEST_F(TipuriProprii, AtributeleSeScriuInElemente) {
    // The slab is the target of two separate operations, a composite and a cover fill. Both must
    // be found at the end, so the second write may not bring back the values from before the
    // first.
    auto d = Aplica({Pe("material", kStalp, R"("material":"Cărămidă")"), Pe("material", kPerete, R"("material":"BETON")"),
                     Pe("compozit", kPlaca, R"("compozit":"Perete 30")"), Pe("hasura", kPlaca, R"("hasura":"Gresie")"),
                     Pe("hasura", kHasura, R"("hasura":"Gresie")")});
    EXPECT_EQ(d["facute"].GetInt(), 5) << proba::Text(d);
    // A column's material is kept per segment in the memo, not in the element record. The mask
    // asks for the segments alone.
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(G(kStalp), &memo, APIMemoMask_ColumnSegment), NoError);
    // The segments start out different, the third with another structure and material. All three
    // must end up simple with material 3, "Cărămidă", as the prepared sentence promised.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(memo.columnSegments[i].assemblySegmentData.modelElemStructureType, API_BasicStructure) << i;
        EXPECT_EQ(memo.columnSegments[i].assemblySegmentData.buildingMaterial.value, 3) << i;
    }
    // The memo owns the memory of the segments it was filled with, so it is released once they
    // have been checked.
    ACAPI_DisposeElemMemoHdls(&memo);
    API_Element w = Citeste(kPerete);
    // The project gives this wall a composite. Writing the material index alone would leave the
    // composite in use, so the structure type has to change with it.
    EXPECT_EQ(w.wall.modelElemStructureType, API_BasicStructure);
    EXPECT_EQ(w.wall.buildingMaterial.value, 2);
    API_Element s = Citeste(kPlaca);
    EXPECT_EQ(s.slab.modelElemStructureType, API_CompositeStructure);
    EXPECT_EQ(s.slab.composite.value, 1);
    // The slab needs the switch as well as the index: a cover fill index is not used while
    // useFloorFill is off.
    EXPECT_TRUE(s.slab.useFloorFill);
    EXPECT_EQ(s.slab.floorFillInd.value, 2);
    EXPECT_EQ(Citeste(kHasura).hatch.fillInd.value, 2);
}

// Covers the input of the georeference and the sentence about it. "cota" is optional and is shown
// only when it is a number, so "10" as text is left out without a refusal.
TEST_F(TipuriProprii, Georeferentiere) {
    const std::string lipsa =
        "la georeferentiere dai x, y (punctul din model, în metri) și est, nord (coordonatele lui Stereo '70)";
    // The limits themselves are accepted: Est 100000 and 900000, Nord 200000 and 800000. A
    // hundredth of a metre beyond is refused, as with 99999.99 and 800000.01. The hint about the
    // order of the axes appears only when a value leaves its range.
    const std::string afara =
        "Est/Nord nu cad în România în Stereo '70 (Est 100.000–900.000, Nord 200.000–800.000); verifică ordinea: în inventarul "
        "topografic X e NORDUL, Y e ESTUL";
    Verifica({
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":500000,"nord":400000})",
         "= Georeferențiere: punctul (0.00; 0.00) din model = Est 500000.00, Nord 400000.00 (Stereo '70, EPSG:3844), axa X "
         "rotită "
         "0.00°"},
        {R"({"tip":"georeferentiere","x":1,"y":2,"est":100000,"nord":800000,"cota":"10","rotatie_grade":-15})",
         "= Georeferențiere: punctul (1.00; 2.00) din model = Est 100000.00, Nord 800000.00 (Stereo '70, EPSG:3844), axa X "
         "rotită -15.00°"},
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":900000,"nord":200000,"cota":85.5})",
         "= Georeferențiere: punctul (0.00; 0.00) din model = Est 900000.00, Nord 200000.00, cotă 85.50 (Stereo '70, "
         "EPSG:3844), axa X rotită 0.00°"},
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":300000,"nord":600000})",
         "= Georeferențiere: punctul (0.00; 0.00) din model = Est 300000.00, Nord 600000.00 (Stereo '70, EPSG:3844), axa X "
         "rotită 0.00°"},
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":99999.99,"nord":400000})", afara},
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":900001,"nord":400000})", afara},
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":500000,"nord":800000.01})", afara},
        {R"({"tip":"georeferentiere","x":"12","y":0,"est":500000,"nord":400000})", lipsa},
        {R"({"tip":"georeferentiere","x":0,"y":0,"est":500000})", lipsa},
    });
    API_GeoLocation g{};
    // Half a thousandth of a millimetre counts as no georeference, so the sentence must not say
    // that something is replaced.
    g.geoReferencingData.mapConversion.northings = 0.0000005;
    gazda::control::SeteazaGeolocatia(g, API_Tranmat{});
    // Setting the location changed the project, so the snapshot is renewed; otherwise Verifica
    // would take this change for one made by the preparation.
    model = gazda::control::ProiectCaText();
    Verifica({{R"({"tip":"georeferentiere","x":0,"y":0,"est":500000,"nord":400000})",
               "= Georeferențiere: punctul (0.00; 0.00) din model = Est 500000.00, Nord 400000.00 (Stereo '70, EPSG:3844), axa "
               "X rotită 0.00°"}});
    // One coordinate that is really set is enough for the warning. The sentence then gives both
    // old values, with the tiny northing rounded to 0.00.
    g.geoReferencingData.mapConversion.eastings = 1.5;
    gazda::control::SeteazaGeolocatia(g, API_Tranmat{});
    model = gazda::control::ProiectCaText();
    Verifica({{R"({"tip":"georeferentiere","x":0,"y":0,"est":500000,"nord":400000})",
               "= Georeferențiere: punctul (0.00; 0.00) din model = Est 500000.00, Nord 400000.00 (Stereo '70, EPSG:3844), axa "
               "X rotită 0.00°; ÎNLOCUIEȘTE Est 1.50, Nord 0.00"}});
}

// An older georeference is in place first, with a height and a map zone, to show which of its
// values are overwritten and which remain.
TEST_F(TipuriProprii, PunctulDeReferintaSeSeteaza) {
    API_GeoLocation vechi{};
    vechi.geoReferencingData.mapConversion.orthogonalHeight = 70;
    vechi.geoReferencingData.projectedCRS.mapZone = GS::UniString("zona");
    gazda::control::SeteazaGeolocatia(vechi, API_Tranmat{});
    auto d = Aplica({R"({"tip":"georeferentiere","x":10,"y":20,"est":500000,"nord":400000,"rotatie_grade":90,"cota":"5"})"});
    EXPECT_EQ(d["facute"].GetInt(), 1) << proba::Text(d);
    API_GeoLocation g = gazda::control::Geolocatia();
    EXPECT_DOUBLE_EQ(g.surveyPointPosition.x, 10);
    EXPECT_DOUBLE_EQ(g.surveyPointPosition.y, 20);
    const API_MapConversion& c = g.geoReferencingData.mapConversion;
    EXPECT_DOUBLE_EQ(c.eastings, 500000);
    EXPECT_DOUBLE_EQ(c.northings, 400000);
    EXPECT_DOUBLE_EQ(c.orthogonalHeight, 70);  // a "cota" that is no number keeps the height
    // The rotation is stored as the direction of the X axis: 90° gives the cosine 0 and the sine
    // 1. A tolerance is needed because the cosine of a right angle computed in floating point is
    // not exactly zero.
    EXPECT_NEAR(c.xAxisAbscissa, 0, 1e-12);
    EXPECT_NEAR(c.xAxisOrdinate, 1, 1e-12);
    EXPECT_DOUBLE_EQ(c.scale, 1);
    EXPECT_EQ(g.geoReferencingData.projectedCRS.name.ToUtf8(), "EPSG:3844");
    // The vertical datum is written even though this request changed no height.
    EXPECT_EQ(g.geoReferencingData.projectedCRS.verticalDatum.ToUtf8(), "Marea Neagra 1975");
    // The zone is not part of the request, so it must survive; the new values are laid over the
    // old record and do not replace it whole.
    EXPECT_EQ(g.geoReferencingData.projectedCRS.mapZone.ToUtf8(), "zona");
}

// A property name that definitions of two groups answer to is refused with the groups, never
// written to the first; "grup" picks one.
TEST_F(TipuriProprii, ProprietateInDouaGrupuri) {
    // Replaces the fixture's project with one where a single wall has both properties, with the
    // values 1 and 2, so the old value in the sentence tells which definition was chosen.
    proba::Proiect(std::string(R"("grupuri_proprietati":[{"guid":"00000000-0000-0000-0000-0000000000F1","nume":"Costuri"},
                                  {"guid":"00000000-0000-0000-0000-0000000000F2","nume":"Deviz"}],
        "proprietati":[{"guid":"00000000-0000-0000-0000-00000000FF01","nume":"Cost","tip":"real","grup":"00000000-0000-0000-0000-0000000000F1"},
                       {"guid":"00000000-0000-0000-0000-00000000FF02","nume":"cost","tip":"real","grup":"00000000-0000-0000-0000-0000000000F2"}],
        "elemente":[{"tip":"wall","guid":")") +
                   kPerete + R"(","begC":[0,0],"endC":[5,0],"thickness":0.3,
                     "proprietati":{"00000000-0000-0000-0000-00000000FF01":1,"00000000-0000-0000-0000-00000000FF02":2}}])");
    model = gazda::control::ProiectCaText();
    // Unlike with attributes, exact spelling does not settle it: "Cost" is written just like the
    // first definition and is still refused. A group that matches neither gets the same answer,
    // while "deviz" finds "Deviz" whatever the case and reads the old value 2.
    const std::string doua = "proprietatea „Cost” e în mai multe grupuri („Costuri”, „Deviz”); dă și `grup` cu numele grupului";
    Verifica({
        {Pe("proprietate", kPerete, R"("proprietate":"Cost","valoare":5)"), doua},
        {Pe("proprietate", kPerete, R"("proprietate":"Cost","valoare":5,"grup":"Altul")"), doua},
        {Pe("proprietate", kPerete, R"("proprietate":"Cost","valoare":5,"grup":"deviz")"),
         "= Cost: „2” → „5.000000” (11111111…)"},
    });
}

}  // namespace
