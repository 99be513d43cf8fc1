// Objects placed by clicks, stories, layers, the default fill, attributes of existing elements and
// the georeference, asked through the service on the sample project and agreed in the dialog.
#include "Element.hpp"
#include "Mediu.hpp"
#include "Memory.hpp"
#include "Project.hpp"

namespace e2e {
namespace {

// Runs ten operations as a single request, with the dialog's answer and the two placement clicks
// supplied before the command is sent. The JSON reply is checked first, then the model itself:
// stories, active tool, slab structure and map coordinates. The object count taken at the start
// serves twice, for the one object added and for its removal by Undo.
constexpr const char* kPlaca = "ADD8ABB7-11AB-5B33-802D-11AB8E65C63E";
constexpr const char* kHasura = "9033A3A2-1878-572B-9AFA-3BD34254B07B";
constexpr const char* kStalp = "0AE6A070-5D55-5DA2-A2AC-B78131576739";

class ModificaProiect : public Mediu {};

TEST_F(ModificaProiect, DialogApoiClicuriApoiInModel) {
    Porneste();
    // The rename can still use index 1 after the basement is inserted: a story added below the
    // ground floor takes index -1 and leaves the others' numbers alone.
    const std::string ops = std::string(R"([
        {"tip":"obiect","obiect":"Masă dreptunghiulară","clic":true},
        {"tip":"etaj_nou","nume":"Subsol","inaltime":2.6,"sub":true},
        {"tip":"etaj","index":1,"nume":"Etaj 1"},
        {"tip":"strat","nume":"VELTO-Proba","creeaza":true,"blocat":true},
        {"tip":"strat","nume":"mobilier","ascuns":true},
        {"tip":"hasura_implicita","hasura":"gresie 30x30"},
        {"tip":"material","guid":")") +
                            kStalp + R"(","material":"Cărămidă"},
        {"tip":"compozit","guid":")" +
                            kPlaca + R"(","compozit":"Placă 20"},
        {"tip":"hasura","guid":")" +
                            kHasura + R"(","hasura":"Beton"},
        {"tip":"georeferentiere","x":0,"y":0,"est":500000,"nord":400000}])";
    const auto obiecte = gazda::control::Elemente(API_ObjectID).size();
    gazda::control::Apasa(2);  // Modifică
    gazda::control::Clic(4, 3);
    // This click gives only a direction. From (4, 3) to (5, 3) is along +x, reported as a 90.00°
    // rotation, so an unrotated front points towards -y.
    gazda::control::Clic(5, 3);  // the front faces right
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto d = Json(raspuns);
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 10) << raspuns;
    EXPECT_TRUE(r["erori"].Empty()) << raspuns;
    const std::string obiect = r["schimbari"][0]["descriere"].GetString();
    // rfind with position 0 tests for a prefix, since the text after the parenthesis is not fixed
    // here.
    EXPECT_EQ(obiect.rfind("Obiect nou „Masă dreptunghiulară” (", 0), 0u) << obiect;
    EXPECT_NE(obiect.find("după „da”; ales cu clic: (4.00; 3.00), rotit 90.00°"), std::string::npos) << obiect;
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: 10 modificări");
    EXPECT_EQ(gazda::control::Elemente(API_ObjectID).size(), obiecte + 1);

    API_StoryInfo s{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&s), NoError);
    EXPECT_EQ(s.firstStory, -1);
    EXPECT_EQ(s.lastStory, 1);
    // The array starts at the lowest story, so a story's slot is its index minus firstStory: -1 is
    // slot 0 and 1 is slot 2.
    EXPECT_EQ(GS::UniString((*s.data)[0].uName).ToUtf8(), "Subsol");
    EXPECT_DOUBLE_EQ((*s.data)[0].level, -2.6);
    EXPECT_EQ(GS::UniString((*s.data)[2].uName).ToUtf8(), "Etaj 1");
    // The caller owns the story handle and must free it before s is filled again after the Undo.
    BMKillHandle(reinterpret_cast<GSHandle*>(&s.data));

    EXPECT_EQ(gazda::control::UneltaActiva(), API_HatchID);
    API_Element placa{};
    placa.header.guid = GS::Guid(kPlaca).ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&placa), NoError);
    EXPECT_EQ(placa.slab.modelElemStructureType, API_CompositeStructure);
    EXPECT_DOUBLE_EQ(gazda::control::Geolocatia().geoReferencingData.mapConversion.eastings, 500000);

    // one Undo takes the whole request back
    ASSERT_TRUE(gazda::control::Undo());
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&s), NoError);
    EXPECT_EQ(s.firstStory, 0);
    BMKillHandle(reinterpret_cast<GSHandle*>(&s.data));
    EXPECT_EQ(gazda::control::Elemente(API_ObjectID).size(), obiecte);
}

}  // namespace
}  // namespace e2e
