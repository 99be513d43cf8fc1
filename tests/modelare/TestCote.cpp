// Dimension chains, dimensions across walls and level marks.
#include <cmath>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cota.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"

namespace {

using proba::Json;

constexpr const char* kSud = "00000000-0000-0000-0000-0000000000A1";
constexpr const char* kEst = "00000000-0000-0000-0000-0000000000A2";
constexpr const char* kSus = "00000000-0000-0000-0000-0000000000A3";
constexpr const char* kScurt = "00000000-0000-0000-0000-0000000000A4";
constexpr const char* kText = "00000000-0000-0000-0000-0000000000B1";

class Cote : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // Two walls meeting at (5, 0), one on the story above, one of no length, and a text.
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"elemente":[
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[5,0],"thickness":0.3,"referenceLineLocation":1},
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A2","begC":[5,0],"endC":[5,3],"thickness":0.3,"referenceLineLocation":1},
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A3","etaj":1,"begC":[0,4],"endC":[5,4],"thickness":0.3},
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A4","begC":[8,8],"endC":[8,8],"thickness":0.3},
            {"tip":"text","guid":"00000000-0000-0000-0000-0000000000B1","loc":[1,1]}])");
    }
    static std::string Ghid(std::initializer_list<const char*> g) {
        std::string r = R"("guiduri":[)";
        for (const char* x : g) r += std::string(r.back() == '[' ? "" : ",") + "\"" + x + "\"";
        return r + "]";
    }
};

// Points in any order make one static chain, ordered along x, on the line through the position.
TEST_F(Cote, LantStaticOrdonat) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota","puncte":[[5,0],[0,0],[2,0]],"directie":"x","pozitie":[[0,-1]]})", &op),
              "");
    EXPECT_EQ(op.propunere, "Lanț de cote, etajul 0: 3 puncte (static), orizontal, prin (0,00; -1,00)");
    ASSERT_EQ(op.create.size(), 1U);
    API_Element e = proba::Citeste(op.create[0]);
    const API_DimensionType& d = e.dimension;
    EXPECT_TRUE(d.defStaticDim);
    EXPECT_EQ(d.nDimElem, 3);
    EXPECT_EQ(d.direction.x, 1.0);
    // the tool's look, with the settings a new chain starts from 0
    EXPECT_EQ(d.dimAppear, 1);
    EXPECT_EQ(d.textPos + d.textWay + d.markerPlace, 0);
    EXPECT_FALSE(d.usedIn3D || d.horizontalText);
    auto p = proba::PuncteCota(op.create[0]);
    ASSERT_EQ(p.size(), 3U);
    const double x[] = {0, 2, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(p[i].pos.x, x[i]);
        EXPECT_DOUBLE_EQ(p[i].pos.y, -1);
        EXPECT_DOUBLE_EQ(p[i].base.loc.x, x[i]);
        EXPECT_EQ(p[i].base.guid, APINULLGuid);
        EXPECT_TRUE(p[i].fixedPos);
        EXPECT_EQ(p[i].witnessForm, 3);
        EXPECT_EQ(p[i].witnessVal, 0.5);
    }
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

// Two walls at a corner: the corner once, the far end merged with it along the first wall, and
// the corner tied to the first wall's end.
TEST_F(Cote, LantLegatDePereti) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota",)" + Ghid({kSud, kEst}) + R"(,"pozitie":[[0,-1]]})", &op), "");
    EXPECT_EQ(op.propunere, "Lanț de cote, etajul 0: 2 puncte, legat de 2 pereți, aliniat, prin (0,00; -1,00)");
    API_Element e = proba::Citeste(op.create.at(0));
    EXPECT_FALSE(e.dimension.defStaticDim);
    auto p = proba::PuncteCota(op.create[0]);
    ASSERT_EQ(p.size(), 2U);
    EXPECT_EQ(p[0].base.guid, proba::G(kSud));
    EXPECT_EQ(p[0].base.inIndex, 1);
    EXPECT_EQ(p[1].base.guid, proba::G(kSud));
    EXPECT_EQ(p[1].base.inIndex, 2);
    EXPECT_EQ(p[1].base.typeID, API_WallID);
    EXPECT_FALSE(p[1].base.line);
    EXPECT_DOUBLE_EQ(p[1].pos.x, 5);  // where Archicad puts it on the line
    EXPECT_DOUBLE_EQ(p[1].pos.y, -1);
}

TEST_F(Cote, RefuzurileLantului) {
    struct Caz {
        std::string membri, refuz;
    };
    // n points at `distincte` places 1 cm apart, the rest repeating them
    auto multe = [](int n, int distincte) {
        std::string r = R"("puncte":[)";
        for (int i = 0; i < n; ++i) r += (i ? "," : "") + std::string("[") + std::to_string((i % distincte) * 0.01) + ",0]";
        return r + "]";
    };
    const Caz cazuri[] = {
        {R"("puncte":[[0,0],[3,0],[3,0.0005]],"directie":"x")", ""},
        {R"("puncte":[[0,0],[1,1],[4,0]])", ""},
        {R"("puncte":[[1,1],[1,1]])", "punctele cad toate în același loc pe direcția cotei: alege altă `directie`"},
        {R"("puncte":[[0,0],[0,3]],"directie":"x")",
         "punctele cad toate în același loc pe direcția cotei: alege altă `directie`"},
        {R"("puncte":[[0,0],[1,0]],"directie":"X")",
         "`directie` e x (orizontală), y (verticală) sau aliniat (de-a lungul primelor puncte / primului perete)"},
        {R"("puncte":[[0,0]])", "`puncte` cere cel puțin 2 puncte (sau `guiduri` de pereți, pentru o cotă legată de ei)"},
        {R"("selectia":false)", "dai `guiduri` (din velto_archicad_elemente / schimbari) sau `selectia`: true, cu ceva selectat"},
        {Ghid({kSud, kText}), std::string("elementul ") + kText + " nu e un perete"},
        {Ghid({kSud, kSus}), "pereții sunt pe etaje diferite: o cotă legată de ei se pune pe un singur etaj"},
        {multe(200, 200), ""},
        {multe(300, 200), ""},  // merged down to 200 along the chain
        {multe(201, 201), "cel mult 200 de puncte pe un lanț"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"cota","pozitie":[[0,-1]],)" + c.membri + "}"), &op), c.refuz)
            << c.membri.substr(0, 60);
    }
    modelare::Op op;
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"cota","puncte":[[0,0],[1,0]]})"), &op),
              "dai `pozitie`: [[x, y]], un punct prin care trece linia de cotă (de pildă la 1,5 m în afara fațadei)");
    // "aliniat" follows the first and the last point given, not the second
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota","puncte":[[0,0],[1,1],[4,0]],"pozitie":[[0,-1]]})", &op), "");
    EXPECT_EQ(proba::Citeste(op.create.at(0)).dimension.direction.y, 0.0);
    EXPECT_EQ(proba::PuncteCota(op.create[0]).size(), 3U);
}

TEST_F(Cote, LantStaticDirectSiRefuzuriAleLuiArchicad) {
    API_Guid g{};
    EXPECT_EQ(modelare::LantStatic({{1, 1}, {1, 1}}, {0, 0}, {1, 0}, 0, &g), "un singur punct pe direcția cotei");
    EXPECT_EQ(g, APINULLGuid);
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL);
    modelare::Op op;
    EXPECT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota","puncte":[[0,0],[3,0]],"pozitie":[[0,-1]]})", &op),
              "Archicad a refuzat (cod -2130313215)");
    EXPECT_TRUE(op.create.empty());
    gazda::control::EsueazaAlocarea(2);  // after the tool's own points
    EXPECT_EQ(modelare::LantStatic({{0, 0}, {3, 0}}, {0, -1}, {1, 0}, 0, &g), "memorie plină");
    EXPECT_EQ(g, APINULLGuid);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

// One dimension across each wall, tied to its two sides; a wall of no length is measured across y.
TEST_F(Cote, GrosimiDePereti) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota_grosime",)" + Ghid({kSud, kScurt}) + "}", &op), "");
    EXPECT_EQ(op.propunere, "Cote pe grosimea a 2 pereți (la mijlocul fiecăruia, legate de ei)");
    EXPECT_EQ(op.numar, 2);
    ASSERT_EQ(op.create.size(), 2U);
    API_Element e = proba::Citeste(op.create[0]);
    EXPECT_DOUBLE_EQ(e.dimension.refC.x, 2.5);
    EXPECT_DOUBLE_EQ(e.dimension.direction.y, 1);
    auto p = proba::PuncteCota(op.create[0]);
    ASSERT_EQ(p.size(), 2U);
    EXPECT_EQ(p[0].base.inIndex, 11);
    EXPECT_EQ(p[1].base.inIndex, 21);
    EXPECT_TRUE(p[0].base.line);
    EXPECT_NEAR(p[0].pos.y - p[1].pos.y, 0.3, 1e-12);  // Archicad measures the thickness
    EXPECT_EQ(proba::Citeste(op.create[1]).dimension.direction.y, 1.0);

    // the second refused: the first stays, the note says it; all refused: Archicad's refusal
    modelare::Op unul;
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 1);
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota_grosime",)" + Ghid({kSud, kEst}) + "}", &unul), "");
    EXPECT_EQ(unul.create.size(), 1U);
    EXPECT_EQ(unul.nota, "1 cote refuzate (cod -2130313215)");
    modelare::Op niciunul;
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 0, -1);
    EXPECT_EQ(proba::PregatesteSiAplica(R"({"tip":"cota_grosime",)" + Ghid({kSud}) + "}", &niciunul),
              "Archicad a refuzat (cod -2130313215)");
}

TEST_F(Cote, CoteDeNivelCuUnaRefuzata) {
    const std::string json = R"({"tip":"cota_nivel","puncte":[[1,1],[2,2],[3,3]]})";
    modelare::Op op;
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL, 1);
    ASSERT_EQ(proba::PregatesteSiAplica(json, &op), "");
    EXPECT_EQ(op.propunere,
              "3 cote de nivel pe etajul 0 (cota o măsoară Archicad: față plăcii sau a elementului de sub punct, altfel nivelul "
              "etajului)");
    EXPECT_EQ(op.numar, 3);
    ASSERT_EQ(op.create.size(), 2U);
    EXPECT_EQ(op.nota, "1 cote de nivel refuzate (cod -2130313215)");
    EXPECT_DOUBLE_EQ(proba::Citeste(op.create[1]).levelDimension.loc.x, 3);

    modelare::Op toate;
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_BADPARAMETERS, 0, -1);
    EXPECT_EQ(proba::PregatesteSiAplica(json, &toate), "Archicad a refuzat (cod -2130313112)");
    EXPECT_TRUE(toate.create.empty());
}

}  // namespace
