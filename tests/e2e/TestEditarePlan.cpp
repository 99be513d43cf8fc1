// Editing the plan through the service on the sample project: a merge, a move, a split, a copy
// onto another story and a rotation, each proposed, approved and then undone by one Undo.
#include "Mediu.hpp"

namespace e2e {
namespace {

class EditarePlan : public Mediu {};

// Takes each case through proposal, approval and Undo. The cases share one project, so each relies
// on the Undo before it having restored the model.
TEST_F(EditarePlan, FiecareCuUnUndo) {
    Porneste();
    struct Caz {
        const char* operatie;
        const char* descriere;  // the proposal's beginning
    };
    // The expected beginnings also fix how numbers are written: an angle of -90 in the request
    // reads "-90,00°" in the description, with a decimal comma.
    const Caz cazuri[] = {
        {R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]})", "Unesc „Living” (36,77 m²) cu „Bucătărie”"},
        {R"({"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5})",
         "Mut peretele dintre „Living” și „Bucătărie”"},
        {R"({"tip":"desparte_incapere","incapere":"Living","perete":"orizontal"})",
         "Despart „Living” (36,77 m²) cu un perete orizontal"},
        {R"({"tip":"copiaza","guiduri":["141D0A37-F063-5017-81F8-804DA73E660C","B39784B6-1694-5C42-BC3F-D8164E4DDC2D"],"etaje":[1]})",
         "Copie: 1 pereți, 1 uși pe etajele 1"},
        {R"({"tip":"roteste","guiduri":["0AE6A070-5D55-5DA2-A2AC-B78131576739"],"unghi":-90,"centru":[[2,3]]})",
         "Rotire: 1 stâlpi, -90,00°"},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        const std::string id = "p" + std::to_string(++n);
        // With `acord` set to `chat` the answer carries a proposal id instead of waiting for a
        // dialog, so no button press is prepared in this test.
        serviciu->AdaugaComanda({id, "modifica", R"({"acord":"chat","operatii":[)" + std::string(c.operatie) + "]}"});
        std::string raspuns = Raspunsul(id);
        auto p = Json(raspuns);
        ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat")) << raspuns;
        std::string descriere = p["rezultat"]["schimbari"][0]["descriere"].GetString();
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the description stays free.
        EXPECT_EQ(descriere.rfind(c.descriere, 0), 0u) << descriere;
        // Counted after the proposal, so the +1 below measures the approval alone.
        auto pasi = gazda::control::PasiDeUndo().size();
        // The approval sends only the proposal's id; the operations are not repeated.
        serviciu->AdaugaComanda(
            {"a" + id, "modifica", R"({"propunere":")" + std::string(p["rezultat"]["propunere"].GetString()) + R"("})"});
        raspuns = Raspunsul("a" + id);
        auto d = Json(raspuns);
        ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
        EXPECT_EQ(d["rezultat"]["facute"].GetInt(), 1) << raspuns;
        EXPECT_TRUE(d["rezultat"]["erori"].Empty()) << raspuns;
        // Proves that the approval changed the model; otherwise the equality after Undo would hold
        // even if nothing had happened.
        EXPECT_NE(FaraVedere(gazda::control::ProiectCaText()), model) << c.operatie;
        EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
        EXPECT_TRUE(gazda::control::Undo());
        EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model) << c.operatie;
    }
}

}  // namespace
}  // namespace e2e
