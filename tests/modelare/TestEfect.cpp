// What every modelling operation says it does when prepared: the stories it acts on, how many
// elements it makes or changes (with what Archicad carries along), whether it deletes, whether it is
// bound to no story, and whether it takes "strat"; then the faults this once got wrong.
#include <map>
#include <string>
#include <vector>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Operatie.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using proba::G;
using proba::Json;

// The sample house: story 0 has Living and Bucătărie parted by a wall at x = 5 with a door; its
// front wall holds a door and a window.
constexpr const char* kFata = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";
constexpr const char* kUsaFata = "372A8717-9B56-5BD0-A5B4-41737E8D29CF";
constexpr const char* kFereastraFata = "3162D257-AB2E-540F-A401-15EFCDF7DEB7";
constexpr const char* kDespartitor = "141D0A37-F063-5017-81F8-804DA73E660C";
constexpr const char* kUsaDespartitor = "B39784B6-1694-5C42-BC3F-D8164E4DDC2D";
constexpr const char* kStalp = "0AE6A070-5D55-5DA2-A2AC-B78131576739";
constexpr const char* kPlaca = "ADD8ABB7-11AB-5B33-802D-11AB8E65C63E";
constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";
constexpr const char* kBucatarie = "056EC21C-28C1-5048-9E72-CE1C28DEE25D";

std::string Sterse(const char* guid) { return std::string("elementul ") + guid; }

// One operation prepared as the pipeline prepares it, its effect recorded; the pipeline's own
// count and stories where the operation left them to it.
struct Pregatit {
    modificari::Operatie rec;
    std::string motiv;
    Int32 elemente = 0;
    std::vector<Int16> etaje;
};

Pregatit Pregateste(const std::string& json) {
    lot::Incepe();
    Pregatit p;
    {
        efect::Inregistrare inregistrare(p.rec.efect);
        p.motiv = modificari::PregatesteTip(Json(json), &p.rec);
    }
    const efect::Efect& e = p.rec.efect;
    p.elemente = e.areElemente ? e.elemente : modificari::Elemente(p.rec);
    if (e.areEtaje)
        p.etaje = e.etaje;
    else if (!e.global)
        p.etaje = modificari::EtajeleAtinse(p.rec);
    return p;
}

// Whether the operation takes a layer for what it makes.
bool IaStrat(const std::string& json) {
    std::string cuStrat = json;
    cuStrat.insert(cuStrat.size() - 1, R"(,"strat":"Nou")");
    Pregatit p = Pregateste(cuStrat);
    EXPECT_EQ(p.motiv, "") << json;
    return modificari::CheiComune(Json(cuStrat), &p.rec).empty();
}

bool Citit(const efect::Efect& e, const std::string& despre, std::string* valoare = nullptr) {
    for (const efect::Fapt& f : e.citite)
        if (f.despre == despre) {
            if (valoare != nullptr) *valoare = f.valoare;
            return true;
        }
    return false;
}

bool Sters(const efect::Efect& e, const std::string& despre) {
    for (const efect::Fapt& f : e.schimbate)
        if (f.despre == despre && f.valoare == "șters") return true;
    return false;
}

class Efect : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
        // A section to put level marks on, and a multi-plane roof on story 1 to change.
        modelare::Op sectiune, acoperis;
        ASSERT_EQ(proba::RuleazaOperatia(R"({"tip":"sectiune","puncte":[[-2,-3],[12,-3]],"nume":"A-A","id":"1"})", &sectiune),
                  "");
        ASSERT_EQ(proba::RuleazaOperatia(R"({"tip":"acoperis_pante","puncte":[[0,0],[10,0],[10,8],[0,8]],"etaj":1})", &acoperis),
                  "");
        ASSERT_EQ(acoperis.create.size(), 1u);
        acoperisul = GS::Guid(acoperis.create[0]).ToUniString().ToUtf8();
    }
    std::string acoperisul;  // the multi-plane roof of story 1, as text
};

// Every row of the table has a small valid sample here, and its effect is what it does: a new row
// without one fails.
TEST_F(Efect, FiecareOperatieSpuneCeFace) {
    struct Asteptat {
        std::string json;
        std::vector<Int16> etaje;
        Int32 elemente;
        bool distructiv;
        bool global;
        bool strat;
        bool faraUndo = false;
    };
    auto Guiduri = [](std::initializer_list<const char*> g) {
        std::string r = "[";
        for (const char* x : g) r += std::string(r.size() > 1 ? "," : "") + "\"" + x + "\"";
        return r + "]";
    };
    const std::map<std::string, Asteptat> probe = {
        {"pereti", {R"({"tip":"pereti","puncte":[[0,-5],[4,-5],[4,-9]],"inchis":false,"etaj":0})", {0}, 2, false, false, true}},
        {"gol_placa",
         {R"({"tip":"gol_placa","guid":")" + std::string(kPlaca) + R"(","puncte":[[1,1],[2,1],[2,2]]})",
          {0},
          1,
          false,
          false,
          false}},
        {"acoperis_pante",
         {R"({"tip":"acoperis_pante","puncte":[[0,0],[10,0],[10,8],[0,8]],"etaj":1,"frontoane":["est"]})",
          {1},
          2,
          false,
          false,
          true}},
        // the front wall copied carries its door and window
        {"copiaza", {R"({"tip":"copiaza","guiduri":)" + Guiduri({kFata}) + R"(,"dy":-12})", {0}, 3, false, false, true}},
        {"multiplica",
         {R"({"tip":"multiplica","guiduri":)" + Guiduri({kFata, kStalp}) + R"(,"dy":-12,"numar":2})",
          {0},
          8,
          false,
          false,
          true}},
        {"oglindeste",
         {R"({"tip":"oglindeste","guiduri":)" + Guiduri({kStalp}) + R"(,"axa":[[0,20],[1,20]],"copie":true})",
          {0},
          1,
          false,
          false,
          true}},
        {"roteste",
         {R"({"tip":"roteste","guiduri":)" + Guiduri({kFata}) + R"(,"unghi":90,"centru":[[0,0]]})", {0}, 3, false, false, false}},
        {"scara_forma", {R"({"tip":"scara_forma","puncte":[[20,0],[24,0]]})", {0}, 1, false, false, true}},
        {"scara_spirala",
         {R"({"tip":"scara_spirala","centru":[[30,30]],"raza":1.5,"unghi":270,"etaj":1})", {1}, 1, false, false, true}},
        {"balustrada", {R"({"tip":"balustrada","puncte":[[0,-3],[5,-3]]})", {0}, 1, false, false, true}},
        {"cota", {R"({"tip":"cota","puncte":[[0,-1],[10,-1]],"pozitie":[[0,-2]]})", {0}, 1, false, false, true}},
        {"cota_grosime",
         {R"({"tip":"cota_grosime","guiduri":)" + Guiduri({kFata, kDespartitor}) + "}", {0}, 2, false, false, true}},
        {"cota_nivel", {R"({"tip":"cota_nivel","puncte":[[1,1],[2,2],[3,3]],"etaj":1})", {1}, 3, false, false, true}},
        {"text", {R"({"tip":"text","text":"A","punct":[[1,1]]})", {0}, 1, false, false, true}},
        {"eticheta", {R"({"tip":"eticheta","guid":")" + std::string(kStalp) + R"("})", {0}, 1, false, false, true}},
        {"sectiune", {R"({"tip":"sectiune","puncte":[[-2,-4],[12,-4]]})", {0}, 1, false, false, true}},
        {"fatada", {R"({"tip":"fatada","puncte":[[-2,-5],[12,-5]]})", {0}, 1, false, false, true}},
        {"fatade", {R"({"tip":"fatade"})", {0}, 4, false, false, true}},
        {"teren", {R"({"tip":"teren","puncte":[[0,0,0],[10,0,0],[10,10,1]]})", {0}, 1, false, false, true}},
        {"perete_cortina", {R"({"tip":"perete_cortina","puncte":[[0,-6],[4,-6]]})", {0}, 1, false, false, true}},
        // the wall, and Living and Bucătărie traced again
        {"muta_perete",
         {R"({"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5})", {0}, 3, true, false, false}},
        // the wall and its door, Bucătărie, and Living traced again
        {"uneste_incaperi", {R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]})", {0}, 4, true, false, false}},
        // a wall and two rooms made, Living deleted
        {"desparte_incapere", {R"({"tip":"desparte_incapere","incapere":"Living"})", {0}, 4, true, false, true}},
        {"reface_incaperi", {R"({"tip":"reface_incaperi","etaj":0})", {0}, 2, true, false, true}},
        {"cartus", {R"({"tip":"cartus"})", {}, 1, false, true, false, true}},
        {"plansa", {R"({"tip":"plansa","nume":"Plan parter"})", {}, 1, false, true, false, true}},
        {"desen",
         {R"({"tip":"desen","plansa":"Plan parter","vedere":{"tip":"etaj","etaj":0},"scara":100})", {}, 1, false, true, false}},
        // the chains and level marks it worked out
        {"cotare_plan", {R"({"tip":"cotare_plan","etaj":1})", {1}, 18, false, false, true}},
        // a level mark for ±0,00, and a mark and its label for each other level
        {"cotare_vedere", {R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", {}, 5, false, true, false}},
        // the roof, and the wall under its new gable raised and trimmed
        {"acoperis_modifica",
         {R"({"tip":"acoperis_modifica","guid":")" + acoperisul + R"(","frontoane":["est"]})", {1}, 2, false, false, false}},
        {"vedere_noua",
         {R"({"tip":"vedere_noua","nume":"Plan nou","vedere":{"tip":"etaj","etaj":0}})", {}, 1, false, true, false, true}},
        {"umplere", {R"({"tip":"umplere","dreptunghi":[[0,0],[1,1]]})", {0}, 1, false, false, true}},
        {"foaie_lucru",
         {R"({"tip":"foaie_lucru","nume":"Detalii","linii":[{"puncte":[[0,0],[1,0]]}]})", {}, 1, false, true, false, true}},
        // the axis line, its bubble and its label
        {"axe", {R"({"tip":"axe","axe":[{"x1":0,"y1":-1,"x2":10,"y2":-1,"eticheta":"A"}]})", {0}, 3, false, false, true}},
    };
    std::size_t randuri = 0;
    for (const modificari::Tip& rand : modificari::Toate()) {
        if (rand.modelarePregateste == nullptr) continue;
        ++randuri;
        const auto caz = probe.find(rand.nume);
        ASSERT_NE(caz, probe.end()) << "operația " << rand.nume << " n-are o probă aici";
        const Asteptat& a = caz->second;
        Pregatit p = Pregateste(a.json);
        ASSERT_EQ(p.motiv, "") << rand.nume;
        const efect::Efect& e = p.rec.efect;
        EXPECT_EQ(p.etaje, a.etaje) << rand.nume;
        EXPECT_EQ(p.elemente, a.elemente) << rand.nume;
        EXPECT_EQ(e.distructiv, a.distructiv) << rand.nume;
        EXPECT_EQ(e.global, a.global) << rand.nume;
        EXPECT_EQ(e.faraUndo, a.faraUndo) << rand.nume;
        EXPECT_EQ(IaStrat(a.json), a.strat) << rand.nume;
        // What deletes names what.
        if (a.distructiv) {
            EXPECT_FALSE(e.schimbate.empty()) << rand.nume;
        }
    }
    EXPECT_EQ(randuri, probe.size());
}

// A wall with a door and a window multiplied: each copy of the wall carries both.
TEST_F(Efect, MultiplicareaNumaraUsileSiFerestrele) {
    Pregatit p = Pregateste(R"({"tip":"multiplica","guiduri":[")" + std::string(kFata) + R"("],"dy":-12,"numar":20})");
    ASSERT_EQ(p.motiv, "");
    EXPECT_EQ(p.elemente, 60);
    std::string numar;
    EXPECT_TRUE(Citit(p.rec.efect, "numărul elementelor din peretele " + std::string(kFata), &numar));
    EXPECT_EQ(numar, "2");
    // Listed with its wall, an opening is not counted twice.
    p = Pregateste(R"({"tip":"copiaza","guiduri":[")" + std::string(kFata) + R"(",")" + kUsaFata + R"("],"dx":20})");
    EXPECT_EQ(p.elemente, 3);
    // Onto another story each copy is made by itself: the door goes only with its wall.
    p = Pregateste(R"({"tip":"copiaza","guiduri":[")" + std::string(kFata) + R"(",")" + kUsaDespartitor + R"("],"etaje":[1]})");
    EXPECT_EQ(p.elemente, 1);
    EXPECT_EQ(p.etaje, std::vector<Int16>{1});
    EXPECT_TRUE(Citit(p.rec.efect, "etajul 1"));
}

// The room operations that delete or rebuild rooms and walls say so, naming what goes.
TEST_F(Efect, OperatiileCuIncaperiSterg) {
    Pregatit p = Pregateste(R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]})");
    ASSERT_EQ(p.motiv, "");
    EXPECT_TRUE(p.rec.efect.distructiv);
    for (const char* g : {kDespartitor, kUsaDespartitor, kBucatarie, kLiving}) EXPECT_TRUE(Sters(p.rec.efect, Sterse(g))) << g;
    EXPECT_EQ(p.rec.efect.cuEl, (std::vector<efect::Insotit>{{API_DoorID, raspuns::GuidDinText(kUsaDespartitor)}}));

    p = Pregateste(R"({"tip":"reface_incaperi","etaj":0,"incaperi":["Living"]})");
    ASSERT_EQ(p.motiv, "");
    EXPECT_TRUE(Sters(p.rec.efect, Sterse(kLiving)));
    EXPECT_FALSE(Sters(p.rec.efect, Sterse(kBucatarie)));
    EXPECT_EQ(p.elemente, 1);
    // A room that is not there is refused before the user agrees.
    EXPECT_EQ(Pregateste(R"({"tip":"reface_incaperi","etaj":0,"incaperi":["Hol"]})").motiv,
              "pe etajul 0 nu e încăperea „Hol” (sunt: Living, Bucătărie)");

    p = Pregateste(R"({"tip":"muta_perete","guid":")" + std::string(kDespartitor) + R"(","distanta":0.5})");
    ASSERT_EQ(p.motiv, "");
    EXPECT_TRUE(Sters(p.rec.efect, Sterse(kLiving)));
    EXPECT_TRUE(Sters(p.rec.efect, Sterse(kBucatarie)));
    EXPECT_TRUE(Citit(p.rec.efect, Sterse(kDespartitor)));

    // What one item deletes, a later one of the same request may not read.
    EXPECT_EQ(
        proba::Eroare("modifica", R"({"acord":"chat","operatii":[{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]},
        {"tip":"desparte_incapere","incapere":"Bucătărie"}]})"),
        "operatia 2: elementul " + std::string(kBucatarie) + " e șters de operatia 1; nu s-a modificat nimic");
}

// A room found by its name is noted by its GUID: two rooms that swap names since the proposal do not
// read the same.
TEST_F(Efect, IncapereaDupaNumeIsiNoteazaGuidul) {
    Pregatit p = Pregateste(R"({"tip":"desparte_incapere","incapere":"living"})");
    ASSERT_EQ(p.motiv, "");
    std::string guid;
    ASSERT_TRUE(Citit(p.rec.efect, "încăperea „living”", &guid));
    EXPECT_EQ(guid, kLiving);
    EXPECT_TRUE(Citit(Pregateste(R"({"tip":"desparte_incapere","incapere":"1.02"})").rec.efect, "încăperea nr. 1.02", &guid));
    EXPECT_EQ(guid, kBucatarie);

    // Living and Bucătărie swap names.
    for (const auto& [g, nume] : {std::pair{kLiving, "Bucătărie"}, std::pair{kBucatarie, "Living"}}) {
        API_Element z = proba::Citeste(G(g));
        GS::UniString u(nume);
        for (UInt32 i = 0; i <= u.GetLength(); ++i) z.zone.roomName[i] = i < u.GetLength() ? u[i] : 0;
        API_Element masca{};
        ACAPI_SetMaskField(masca.zone.roomName);
        ACAPI_CallUndoableCommand(GS::UniString("nume"), [&] { return ACAPI_Element_Change(&z, &masca, nullptr, 0, true); });
    }
    Pregatit dupa = Pregateste(R"({"tip":"desparte_incapere","incapere":"living"})");
    ASSERT_EQ(dupa.motiv, "");
    EXPECT_NE(efect::Diferenta(p.rec.efect, dupa.rec.efect), "");
}

// Layouts, masters, worksheets and views are noted by what they were when read.
TEST_F(Efect, PlanseleSiVederileSeNoteaza) {
    std::string v;
    Pregatit p = Pregateste(R"({"tip":"desen","plansa":"Plan parter","vedere":{"tip":"sectiune","nume":"a-a"}})");
    ASSERT_EQ(p.motiv, "");
    EXPECT_TRUE(Citit(p.rec.efect, "planșa „Plan parter”", &v));
    EXPECT_EQ(v, "lipsă");
    EXPECT_TRUE(Citit(p.rec.efect, "vederea sectiune „a-a”", &v));
    EXPECT_EQ(v.size(), 36u);
    p = Pregateste(R"({"tip":"cartus","nume":"A3"})");
    EXPECT_TRUE(Citit(p.rec.efect, "masterul „A3”", &v));
    EXPECT_EQ(v, "lipsă");
    p = Pregateste(R"({"tip":"foaie_lucru","nume":"Detalii","linii":[{"puncte":[[0,0],[1,0]]}]})");
    EXPECT_TRUE(Citit(p.rec.efect, "foaia de lucru „Detalii”"));
    p = Pregateste(R"({"tip":"vedere_noua","nume":"Plan nou","vedere":{"tip":"etaj","etaj":0}})");
    EXPECT_TRUE(Citit(p.rec.efect, "vederea „Plan nou” din View Map", &v));
    EXPECT_EQ(v, "lipsă");
    EXPECT_TRUE(Citit(p.rec.efect, "vederea etajului 0"));
}

// A turn in place changes elements, makes none: no layer for them; a turned copy takes one.
TEST_F(Efect, RotireaPeLocRefuzaStratul) {
    const std::string pe = R"({"tip":"roteste","guiduri":[")" + std::string(kStalp) + R"("],"unghi":90,"centru":[[0,0]])";
    EXPECT_FALSE(IaStrat(pe + "}"));
    EXPECT_TRUE(IaStrat(pe + R"(,"copie":true})"));
    EXPECT_FALSE(IaStrat(R"({"tip":"oglindeste","guiduri":[")" + std::string(kStalp) + R"("],"axa":[[0,0],[1,0]]})"));
    modelare::Op op;
    ASSERT_EQ(modificari::PregatesteModelare(Json(pe + "}"), &op), "");
    EXPECT_FALSE(op.noi);
}

}  // namespace
