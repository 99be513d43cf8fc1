// Texts, a label, dimensions, a fill and the automatic dimensioning of a story, asked through the
// service on the sample project in one request: one undoable step that one Undo takes back.
#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kPereteEst = "70CAF00C-357E-5F00-8026-5C9578552002";  // story 0, (10,0)→(10,8)

class CoteSiTexte : public Mediu {};

// Asks for seven operations in one request, compares element counts per type before and after,
// then expects a single Undo to restore all five counts.
TEST_F(CoteSiTexte, PlanCotatPrinModifica) {
    Porneste();
    const API_ElemTypeID tipuri[] = {API_TextID, API_LabelID, API_DimensionID, API_LevelDimensionID, API_HatchID};
    std::size_t inainte[5];
    for (std::size_t i = 0; i < 5; ++i) inainte[i] = gazda::control::Elemente(tipuri[i]).size();
    auto pasi = gazda::control::PasiDeUndo().size();

    gazda::control::Apasa(2);  // "Modifică"
    // In the raw string `\r\n` stays a JSON escape, so the parser, not the compiler, turns it into
    // a line break. `cotare_plan` stands last, which makes its entry in `schimbari` index 6.
    const std::string ops = std::string(R"([
        {"tip":"text","text":"Parter\r\nCasa","punct":[[1,1]],"etaj":0},
        {"tip":"eticheta","guid":")") +
                            kPereteEst + R"(","text":"Zid exterior"},
        {"tip":"cota","puncte":[[0,0],[10,0]],"directie":"x","pozitie":[[0,-4]],"etaj":0},
        {"tip":"cota_grosime","guiduri":[")" +
                            kPereteEst + R"("]},
        {"tip":"cota_nivel","puncte":[[2,2]],"etaj":0},
        {"tip":"umplere","dreptunghi":[[1,1],[3,2]],"etaj":0},
        {"tip":"cotare_plan","etaj":0}])";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto d = Json(raspuns);
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 7) << raspuns;
    EXPECT_TRUE(r["erori"].Empty()) << raspuns;
    ASSERT_EQ(r["schimbari"].Size(), 7u) << raspuns;
    // The size and member are asserted first because indexing a missing entry or member is invalid
    // in RapidJSON.
    ASSERT_TRUE(r["schimbari"][6].HasMember("noi")) << raspuns;
    EXPECT_GT(r["schimbari"][6]["noi"].Size(), 4u) << raspuns;
    // Seven operations still add one undo step, which is why the single Undo below can be expected
    // to take back everything.
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    // Only growth is checked, since `cotare_plan` adds a number of elements that the request does
    // not state; more than 4 are expected in `noi`.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_GT(gazda::control::Elemente(tipuri[i]).size(), inainte[i]) << tipuri[i];

    ASSERT_TRUE(gazda::control::Undo());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(gazda::control::Elemente(tipuri[i]).size(), inainte[i]) << tipuri[i];
}

}  // namespace
}  // namespace e2e
