// Level marks on sections, worksheet drawings and grid axes.
#include <cmath>

#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "Navigator/Vederi.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using proba::Json;

class Desene : public proba::Test {
protected:
    void Incarca(const std::string& etaje, const std::string& pereti) {
        proba::Proiect(
            R"("etaje":)" + etaje + R"(,"elemente":)" + pereti +
            R"(,"atribute":{"2":[{"index":1,"nume":"Solid"},{"index":2,"nume":"Axis"},{"index":3,"nume":"CENTER 2"}]})");
    }
    void SetUp() override {
        Test::SetUp();
        Incarca(R"([{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":2.8}])",
                R"([{"tip":"wall","begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1},
                    {"tip":"wall","etaj":1,"begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1}])");
    }

    static std::string Ruleaza(const std::string& json, modelare::Op* op) { return proba::RuleazaOperatia(json, op); }

    // A section in front of the building (y = -3, looking north) or looking away from it.
    static void Sectiune(bool spreCladire = true) {
        modelare::Op op;
        ASSERT_EQ(Ruleaza(std::string(R"({"tip":"sectiune","puncte":[[-2,-3],[12,-3]],"nume":"A-A","id":"1","priveste":")") +
                              (spreCladire ? "stanga" : "dreapta") + "\"}",
                          &op),
                  "");
    }

    // The elements of a type in a database of a kind (the first of that kind), and their records.
    static std::vector<API_Element> In(API_DatabaseTypeID tip, API_ElemTypeID element) {
        GS::Array<API_DatabaseUnId> ids;
        if (tip == APIWind_SectionID)
            ACAPI_Database_GetSectionDatabases(&ids);
        else if (tip == APIWind_WorksheetID)
            ACAPI_Database_GetWorksheetDatabases(&ids);
        API_DatabaseInfo inainte{}, info{};
        ACAPI_Database_GetCurrentDatabase(&inainte);
        info.typeID = tip;
        if (tip != APIWind_FloorPlanID) {
            if (ids.empty()) return {};
            info.databaseUnId = ids[0];
        }
        ACAPI_Database_ChangeCurrentDatabase(&info);
        GS::Array<API_Guid> lista;
        ACAPI_Element_GetElemList(ElemType(element), &lista);
        std::vector<API_Element> r;
        for (const auto& g : lista) {
            API_Element e{};
            e.header.guid = g;
            ACAPI_Element_Get(&e);
            r.push_back(e);
        }
        ACAPI_Database_ChangeCurrentDatabase(&inainte);
        return r;
    }
};

TEST_F(Desene, CoteDeNivelPeDouaEtaje) {
    Sectiune();
    const auto pasi = gazda::control::PasiDeUndo().size();
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", &op), "");
    EXPECT_TRUE(op.inAfaraPasului);
    EXPECT_EQ(op.propunere, "Cote de nivel pe „1 A-A”: ±0,00, Etaj 1 +2,80, cornișă +5,60");
    auto cote = In(APIWind_SectionID, API_LevelDimensionID);
    ASSERT_EQ(cote.size(), 3u);
    EXPECT_EQ(op.create.size(), 3u);
    EXPECT_DOUBLE_EQ(cote[2].levelDimension.dimVal, 5.6);
    EXPECT_DOUBLE_EQ(cote[0].levelDimension.loc.x, 2.0 - 1.0);  // the building starts 2 m along the line
    EXPECT_EQ(In(APIWind_SectionID, API_TextID).size(), 2u);
    EXPECT_TRUE(In(APIWind_FloorPlanID, API_LevelDimensionID).empty());
    EXPECT_TRUE(In(APIWind_FloorPlanID, API_TextID).empty());
    ASSERT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: cote de nivel");
    EXPECT_EQ(gazda::control::BazaCurenta().typeID, APIWind_FloorPlanID);
}

// Terrain meshes: the mean height of the points within 3 m of the building (of all points when
// none is), above the mesh's story and own level; CTA by an ID that begins with it or says AMENAJ.
TEST_F(Desene, CoteDeTerenDupaPuncteleDeLangaCladire) {
    const std::string pereti =
        R"([{"tip":"wall","begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1},
            {"tip":"wall","etaj":1,"begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1},)";
    Incarca(R"([{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":2.8}])", pereti + R"(
            {"tip":"mesh","id":"cta-1","poligon":{"puncte":[[-1,-1],[11,-1],[11,1],[-1,1],[-1,-1]]},"memo_colturi":{"cote":[0,-0.5,-0.5,-0.5,-0.5,-0.5]}},
            {"tip":"mesh","id":"Teren CTA","poligon":{"puncte":[[-2,-2],[12,-2],[50,50],[-2,50],[-2,-2]]},"memo_colturi":{"cote":[0,-1,-1,5,5,-1]}},
            {"tip":"mesh","id":"amenajare","etaj":1,"level":0.2,"poligon":{"puncte":[[100,0],[110,0],[110,10],[100,0]]},
             "memo_colturi":{"cote":[0,1,3,2,1]}},
            {"tip":"mesh","id":"gol"}])");
    Sectiune();
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", &op), "");
    EXPECT_EQ(op.propunere,
              "Cote de nivel pe „1 A-A”: teren natural (CTN) -1,00, teren amenajat (CTA) -0,50, ±0,00, "
              "Etaj 1 +2,80, teren amenajat (CTA) +5,00, cornișă +5,60");
    EXPECT_EQ(In(APIWind_SectionID, API_LevelDimensionID).size(), 6u);
}

TEST_F(Desene, CoteApropiateAlterneazaColoanele) {
    Incarca(R"([{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"A","cota":0.3},{"index":2,"nume":"B","cota":0.5}])",
            R"([{"tip":"wall","etaj":1,"begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.7,"referenceLineLocation":1},
                {"tip":"wall","etaj":2,"begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.5,"referenceLineLocation":1}])");
    Sectiune();
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"},"departare":0.5})", &op), "");
    auto cote = In(APIWind_SectionID, API_LevelDimensionID);
    ASSERT_EQ(cote.size(), 4u);
    const double x0 = 2.0 - 0.5, x1 = x0 - 6.0;
    const double asteptat[] = {x0, x1, x0, x0};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(cote[i].levelDimension.loc.x, asteptat[i]) << i;
}

TEST_F(Desene, CoteRefuzate) {
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"sectiune","puncte":[[-2,-30],[12,-30]],"priveste":"dreapta","nume":"Goala"})", &op), "");
    struct Caz {
        const char* json;
        const char* eroare;
    };
    const Caz cazuri[] = {
        {R"({"tip":"cotare_vedere","vedere":{"tip":"etaj","etaj":0}})",
         "pregatire: cotele de nivel se pun pe o secțiune sau o fațadă; pe planuri e `cotare_plan`"},
        {R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"Goala"},"departare":10.5})",
         "pregatire: `departare` (m la stânga desenului) e între 0,2 și 10"},
        {R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"Goala"}})",
         "vederea e goală (niciun element tăiat sau văzut)"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op o;
        EXPECT_EQ(Ruleaza(c.json, &o), c.eroare) << c.json;
        EXPECT_TRUE(o.create.empty());
    }
}

TEST_F(Desene, ComandaRefuzataSauCotaRefuzataSubAmbeleReguli) {
    Sectiune();
    gazda::control::Esueaza("ACAPI_CallUndoableCommand", APIERR_GENERAL);
    modelare::Op refuzat;
    EXPECT_EQ(Ruleaza(R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", &refuzat),
              "Archicad a refuzat (cod -2130313215)");
    for (bool anuleaza : {false, true}) {
        SCOPED_TRACE(anuleaza);
        gazda::control::AnuleazaPasulEsuat(anuleaza);
        // The second mark (Etaj 1) is refused: the first stays only when the host keeps the step.
        gazda::control::Esueaza("ACAPI_Element_Create", APIERR_LAYERLOCKED, 1);
        modelare::Op op;
        EXPECT_EQ(Ruleaza(R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", &op),
                  "cota Etaj 1 refuzată (Archicad a refuzat (cod -2130312913))");
        EXPECT_EQ(op.create.size(), anuleaza ? 0u : 1u);
        for (const auto& g : op.create) EXPECT_TRUE(gazda::control::ExistaElementul(g));
        if (!anuleaza) gazda::control::Undo();
    }
    gazda::control::AnuleazaPasulEsuat(false);
    // A refused label is told, not passed over.
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_LAYERLOCKED, 2);
    modelare::Op op;
    EXPECT_EQ(Ruleaza(R"({"tip":"cotare_vedere","vedere":{"tip":"sectiune","nume":"A-A"}})", &op), "");
    EXPECT_EQ(op.nota, "o etichetă de cotă n-a putut fi scrisă");
}

TEST_F(Desene, FoaieNouaCuDesenInPasulEi) {
    const auto pasi = gazda::control::PasiDeUndo().size();
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"foaie_lucru","nume":"Detalii","numar":"D1",
        "linii":[{"puncte":[[0,0],[1,0]]},{"puncte":[[0,0],[1,0],[1,1]],"inchis":true}],
        "texte":[{"punct":[[0,0]],"text":"Nod 1"}]})",
                      &op),
              "");
    EXPECT_EQ(op.propunere, "Foaie de lucru nouă „Detalii” (nr. D1): 2 linii, un text");
    EXPECT_EQ(op.nota, "foaia nouă rămâne în Navigator și după Undo (Undo șterge doar desenul din ea)");
    EXPECT_EQ(op.create.size(), 3u);
    EXPECT_EQ(In(APIWind_WorksheetID, API_LineID).size(), 1u);
    auto poli = In(APIWind_WorksheetID, API_PolyLineID);
    ASSERT_EQ(poli.size(), 1u);
    EXPECT_EQ(poli[0].polyLine.poly.nCoords, 4);
    ASSERT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: desen în foaia de lucru");
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(In(APIWind_WorksheetID, API_LineID).empty());
    API_NavigatorItem v{};
    EXPECT_EQ(navigator::Vederea(Json(R"({"vedere":{"tip":"foaie_lucru","nume":"D1 Detalii"}})"), &v), "");

    // The same name again draws into it.
    modelare::Op din;
    ASSERT_EQ(
        modificari::PregatesteModelare(Json(R"({"tip":"foaie_lucru","nume":"Det*","linii":[{"puncte":[[0,0],[2,0]]}]})"), &din),
        "");
    EXPECT_EQ(din.propunere, "În foaia de lucru existentă „Det*”: o linie");
}

TEST_F(Desene, AxeLaScara50) {
    gazda::control::SeteazaScaraDesenului(50);
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":10,"y2":0,"eticheta":"A","capete":"ambele"}]})", &op), "");
    EXPECT_EQ(op.propunere, "Axe pe etajul 0: un ax (A) (linie de ax, bulină 8 mm pe hârtie, eticheta)");
    EXPECT_EQ(op.numar, 5);
    ASSERT_EQ(op.create.size(), 5u);
    auto linii = In(APIWind_FloorPlanID, API_LineID);
    ASSERT_EQ(linii.size(), 1u);
    EXPECT_EQ(linii[0].line.ltypeInd, API_AttributeIndex{3});  // CENTER 2 comes before Axis
    auto cercuri = In(APIWind_FloorPlanID, API_CircleID);
    ASSERT_EQ(cercuri.size(), 2u);
    EXPECT_DOUBLE_EQ(cercuri[0].circle.r, 0.2);
    EXPECT_DOUBLE_EQ(cercuri[0].circle.origC.x, -0.2);
    EXPECT_DOUBLE_EQ(cercuri[1].circle.origC.x, 10.2);
    auto texte = In(APIWind_FloorPlanID, API_TextID);
    ASSERT_EQ(texte.size(), 2u);
    EXPECT_EQ(texte[0].text.anchor, 4);
    EXPECT_DOUBLE_EQ(texte[0].text.size, 3.5);
}

TEST_F(Desene, AlTreileaTextRefuzat) {
    const char* cerere = R"({"tip":"foaie_lucru","nume":"Detalii","linii":[{"puncte":[[0,0],[1,0]]}],
        "texte":[{"punct":[[0,0]],"text":"a"},{"punct":[[0,1]],"text":"b"},{"punct":[[0,2]],"text":"c"}],
        "axe":[{"x1":0,"y1":0,"x2":0,"y2":5,"eticheta":"1"}]})";
    for (bool anuleaza : {false, true}) {
        SCOPED_TRACE(anuleaza);
        proba::Proiect("");
        gazda::control::AnuleazaPasulEsuat(anuleaza);
        gazda::control::Esueaza("ACAPI_Element_Create", APIERR_LAYERLOCKED, 3);
        modelare::Op op;
        EXPECT_EQ(Ruleaza(cerere, &op), "textul nu s-a putut scrie (Archicad a refuzat (cod -2130312913))");
        EXPECT_EQ(op.create.size(), anuleaza ? 0u : 3u);
        EXPECT_TRUE(In(APIWind_WorksheetID, API_CircleID).empty());
        EXPECT_EQ(In(APIWind_WorksheetID, API_TextID).size(), anuleaza ? 0u : 2u);
    }
}

TEST_F(Desene, DesenulSeCitesteCuAtentie) {
    struct Caz {
        const char* json;
        const char* eroare;
    };
    const Caz cazuri[] = {
        {R"({"tip":"axe","linii":[{"puncte":[[0,0],[1,0]]}]})",
         "dai `axe`: [{\"x1\", \"y1\", \"x2\", \"y2\", \"eticheta\"}, ...]"},
        {R"({"tip":"foaie_lucru","numar":"1"})", "dai `nume` (numele foii de lucru, cel mult 120 de caractere)"},
        {R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":0.009,"y2":0}]})", "un ax are capetele prea aproape"},
        {R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":1e300,"y2":0}]})", "un ax e mai departe de 100 km de origine"},
        {R"({"tip":"foaie_lucru","nume":"X","axe":[{"x1":0,"y1":-100001,"x2":1,"y2":0}]})",
         "un ax e mai departe de 100 km de origine"},
        {R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":1,"y2":0,"eticheta":"ABCDEFG"}]})",
         "eticheta unui ax are cel mult 6 caractere (A, B, 1, 2, A'...)"},
        {R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":1,"y2":0,"capete":"Ambele"}]})",
         "`capete` e inceput, capat sau ambele (unde stau bulinele)"},
        {R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":1,"y2":0}],"tip_linie":"Punctata"})",
         "tipul de linie „Punctata” nu există în proiect"},
        {R"({"tip":"foaie_lucru","nume":"X","linii":[{"puncte":[[0,0],[1,0]],"inchis":true}]})",
         "o linie închisă are cel puțin 3 puncte"},
        {R"({"tip":"foaie_lucru","nume":"X","texte":[{"punct":[[0,0]],"text":"a","marime":50.5}]})",
         "`marime` e în mm pe hârtie (0-50)"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(c.json), &op), c.eroare) << c.json;
    }
    // A line type that an earlier item of the request makes is accepted.
    lot::Noteaza(lot::Linii, "Punctata");
    modelare::Op op;
    EXPECT_EQ(modificari::PregatesteModelare(
                  Json(R"({"tip":"axe","axe":[{"x1":0,"y1":0,"x2":1,"y2":0}],"tip_linie":"punctata"})"), &op),
              "");
    lot::Incepe();
}

}  // namespace
