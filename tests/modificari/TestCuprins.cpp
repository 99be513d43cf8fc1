// What a request's operations look up of the project is read once for the request: each look-up of
// the request's index (rooms, slabs by place, walls with their openings and dimensions, the
// building, the level marks) answers what the walk of the model answers outside a request, for the
// first item and for every later one; and a later item after an earlier one deleted what the index
// holds is refused or passed over as the walk's would be.
#include <string>
#include <vector>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Luate.hpp"
#include "Modelare/Cuprins.hpp"
#include "Modificari/Modifica.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using proba::Json;

// An operation prepared as the pipeline prepares it: its sentence or refusal, what it read and
// how much it changes.
struct Pregatit {
    std::string rezultat;
    std::vector<efect::Fapt> citite;
    std::vector<efect::Fapt> schimbate;
    Int32 elemente = 0;
};

Pregatit Pregateste(const std::string& op) {
    modificari::Operatie rec;
    Pregatit p;
    {
        efect::Inregistrare inregistrare(rec.efect);
        const std::string r = modificari::PregatesteTip(Json(op), &rec);
        p.rezultat = r.empty() ? "= " + rec.descriere + " | " + rec.modelare.nota : r;
    }
    p.citite = rec.efect.citite;
    p.schimbate = rec.efect.schimbate;
    p.elemente = rec.efect.elemente;
    return p;
}

void LaFel(const Pregatit& a, const Pregatit& b, const std::string& op) {
    EXPECT_EQ(a.rezultat, b.rezultat) << op;
    EXPECT_EQ(a.citite, b.citite) << op;
    EXPECT_EQ(a.schimbate, b.schimbate) << op;
    EXPECT_EQ(a.elemente, b.elemente) << op;
}

// Each operation prepared outside a request (the walk), then twice inside one (the index, made by
// the first and found by the second): the same every time.
void CaPlimbarea(const std::vector<std::string>& operatii) {
    std::vector<Pregatit> plimbare;
    for (const std::string& op : operatii) plimbare.push_back(Pregateste(op));
    lot::Incepe();
    luate::Incepe();
    modelare::cuprins::Incepe();
    for (int runda = 0; runda < 2; ++runda)
        for (std::size_t i = 0; i < operatii.size(); ++i) LaFel(Pregateste(operatii[i]), plimbare[i], operatii[i]);
    modelare::cuprins::Incheie();
    luate::Incheie();
    lot::Incheie();
}

class Cuprins : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
    }
    void TearDown() override {
        modelare::cuprins::Incheie();
        Test::TearDown();
    }

    // The chat proposal's answer, or its refusal.
    static std::string Propune(const std::string& ops) {
        try {
            return modificari::Modifica(R"({"acord":"chat","operatii":[)" + ops + "]}");
        } catch (const raspuns::Eroare& e) {
            return e.what();
        }
    }
};

TEST_F(Cuprins, PeProiectulDeProbaCaPlimbarea) {
    modelare::Op vedere;
    ASSERT_EQ(proba::RuleazaOperatia(R"({"tip":"sectiune","puncte":[[-2,-3],[12,-3]],"nume":"A-A","id":"1"})", &vedere), "");
    CaPlimbarea({
        R"({"tip":"cotare_plan","etaj":0})",
        R"({"tip":"cotare_plan","etaj":1,"interioare":true,"goluri_interioare":true})",
        R"({"tip":"cotare_plan","etaj":0,"laturi":["sud"],"lanturi":["pereti"],"distanta":2})",
        R"({"tip":"cotare_plan","etaj":5})",
        R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})",
        R"({"tip":"reface_incaperi","etaj":0})",
        R"({"tip":"reface_incaperi","etaj":1,"incaperi":["baie"]})",
        R"({"tip":"reface_incaperi","etaj":1,"incaperi":["2.01"]})",
        R"({"tip":"reface_incaperi","etaj":0,"incaperi":["Dormitor"]})",
        R"({"tip":"desparte_incapere","etaj":0,"incapere":"Living","puncte":[[2.5,0],[2.5,8]]})",
        R"({"tip":"gol_placa","punct_in_placa":[[2,2]],"etaj":0,"puncte":[[1,1],[2,1],[2,2],[1,2]]})",
        R"({"tip":"gol_placa","punct_in_placa":[[2,2]],"etaj":1,"puncte":[[1,1],[2,1],[2,2],[1,2]]})",
        R"({"tip":"gol_placa","punct_in_placa":[[20,2]],"etaj":0,"puncte":[[1,1],[2,1],[2,2],[1,2]]})",
        R"({"tip":"fatade"})",
        R"({"tip":"fatade","departare":7})",
    });
}

// Slabs that overlap (the first in the list's order holds the point), one far larger than the
// others, one with a hole, one of a single corner pair, on two stories: the index's cells find what
// going through every slab of the story finds, at corners, on edges, in the hole and outside all.
TEST_F(Cuprins, PlacileDupaLocCaPlimbarea) {
    std::string elemente;
    auto placa = [&](int n, int etaj, const std::string& puncte, const std::string& capete = "") {
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-0000000001%02d", n);
        elemente += std::string(elemente.empty() ? "" : ",") + R"({"tip":"slab","guid":")" + guid + R"(","etaj":)" +
                    std::to_string(etaj) + R"(,"thickness":0.2,"poligon":{"puncte":[)" + puncte + "]" +
                    (capete.empty() ? "" : R"(,"capete":[)" + capete + "]") + "}}";
    };
    for (int i = 0; i < 12; ++i) {
        const std::string x0 = std::to_string(i * 3), x1 = std::to_string(i * 3 + 2);
        placa(i, 0, "[" + x0 + ",0],[" + x1 + ",0],[" + x1 + ",2],[" + x0 + ",2],[" + x0 + ",0]");
    }
    placa(20, 0, "[1,1],[7,1],[7,5],[1,5],[1,1]");                            // over slabs 0 to 2, after them
    placa(21, 0, "[-500,-500],[500,-500],[500,500],[-500,500],[-500,-500]");  // the site
    placa(22, 1, "[0,0],[10,0],[10,10],[0,10],[0,0],[2,2],[2,8],[8,8],[8,2],[2,2]", "5,10");
    placa(23, 1, "[4,4],[6,4],[6,6],[4,6],[4,4]");  // in the hole of 22
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,"elemente":[)" +
                   elemente + "]");
    std::vector<std::string> operatii;
    const char* const puncte[] = {"[1,1]",  "[0,0]",      "[2,2]",   "[2.5,1]",   "[6.5,1.5]", "[6.5,3]", "[33,1]",
                                  "[35,1]", "[400,-400]", "[600,0]", "[1e300,0]", "[5,5]",     "[3,3]",   "[9,9]"};
    for (int etaj : {0, 1, 2})
        for (const char* p : puncte)
            operatii.push_back(R"({"tip":"gol_placa","punct_in_placa":[)" + std::string(p) + R"(],"etaj":)" +
                               std::to_string(etaj) + R"(,"puncte":[[5.1,5.1],[5.2,5.1],[5.2,5.2]]})");
    CaPlimbarea(operatii);
}

// A later item of the request after an earlier one deleted what the index holds: refused when it
// names it, as the walk's was, and told the same as alone when it only reads round it.
TEST_F(Cuprins, DupaOStergereDinAceeasiCerere) {
    const std::string placa = "ADD8ABB7-11AB-5B33-802D-11AB8E65C63E", living = "C39ED4DA-7F89-5D1B-A372-D4EC14465919",
                      perete = "141D0A37-F063-5017-81F8-804DA73E660C";
    modelare::Op vedere;
    ASSERT_EQ(proba::RuleazaOperatia(R"({"tip":"sectiune","puncte":[[-2,-3],[12,-3]],"nume":"A-A","id":"1"})", &vedere), "");
    struct Caz {
        std::string sterge, apoi, refuz;  // the refusal's start; empty: proposed as alone
    };
    const std::vector<Caz> cazuri = {
        {placa, R"({"tip":"gol_placa","punct_in_placa":[[2,2]],"etaj":0,"puncte":[[1,1],[2,1],[2,2],[1,2]]})",
         "operatia 2: elementul " + placa + " e șters de operatia 1"},
        {living, R"({"tip":"reface_incaperi","etaj":0,"incaperi":["Living"]})",
         "operatia 2: elementul " + living + " e șters de operatia 1"},
        {living, R"({"tip":"desparte_incapere","etaj":0,"incapere":"Living","puncte":[[2.5,0],[2.5,8]]})",
         "operatia 2: elementul " + living + " e șters de operatia 1"},
        {living, R"({"tip":"reface_incaperi","etaj":0})", ""},
        {placa, R"({"tip":"fatade"})", ""},
        {perete, R"({"tip":"cotare_plan","etaj":0})", ""},
        {perete, R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", ""},
        {perete, R"({"tip":"fatade","departare":5})", ""},
    };
    for (const Caz& c : cazuri) {
        const std::string sterge = R"({"tip":"sterge","guid":")" + c.sterge + "\"}";
        const std::string r = Propune(sterge + "," + c.apoi);
        if (!c.refuz.empty()) {
            EXPECT_EQ(r.rfind(c.refuz, 0), 0u) << c.apoi << "\n" << r;
            continue;
        }
        // Proposed: its sentence is the one it has alone.
        const rapidjson::Document impreuna = Json(r), singur = Json(Propune(c.apoi));
        ASSERT_TRUE(impreuna.HasMember("schimbari") && singur.HasMember("schimbari")) << r;
        EXPECT_EQ(proba::Text(impreuna["schimbari"][1]), proba::Text(singur["schimbari"][0])) << c.apoi;
    }
}

}  // namespace
