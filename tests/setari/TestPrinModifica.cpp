// The attribute domains reached through "modifica", with its consent roads.
#include "Atribute/Atribute.hpp"
#include "Domenii.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

class PrinModifica : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        std::string elemente;
        // The prefix ends in ten digits of the last GUID group, so two more must follow: i = 3
        // gives "03" and i = 11 gives "11". Without the padding the first ten GUIDs would be a
        // digit short.
        for (int i = 0; i < 12; ++i)
            elemente += std::string(i ? "," : "") + R"({"tip":"line","guid":"00000000-0000-0000-0000-0000000001)" +
                        (i < 10 ? "0" : "") + std::to_string(i) + R"(","strat":2})";
        proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"Mobilier"}]},"elemente":[)" + elemente + "]");
        // The plan admits operations of type `setare` and lasts an hour past the test clock, so
        // each request below that names "p1" finds it active.
        plan::Activeaza("p1", "straturile", {"setare"}, {}, 10, proba::acum + std::chrono::hours(1));
    }
    static proba::Rezultat Modifica(const std::string& op) {
        auto f = proba::Trimite("modifica", R"({"plan":"p1","operatii":[{"tip":"setare","sectiune":"straturi",)" + op + "}]}");
        return proba::Asteapta(f);
    }
};

// Hiding a layer runs under the plan with no dialog. Deleting it takes elements along, so the
// plan's consent is not enough and the dialog opens.
TEST_F(PrinModifica, StergereaIntreabaOmulSiSubPlan) {
    auto r = Modifica(R"("actiune":"modifica","nume":"mobilier","ascuns":true)");
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(r.rezultat.rfind(R"({"modificat":true,"facute":1,"in_plan":true,"acord":"plan",)", 0), 0u) << r.rezultat;
    EXPECT_TRUE(gazda::control::Afisari().empty());

    // The button is chosen before the request is sent, because the dialog is answered while the
    // request is being waited for. A refusal still comes back as ok, with a `motiv`, and leaves
    // the 12 lines in place.
    gazda::control::Apasa(1);  // Renunță
    r = Modifica(R"("actiune":"sterge","nume":"Mobilier")");
    ASSERT_TRUE(r.ok) << r.eroare;
    auto d = proba::Json(r.rezultat);
    EXPECT_STREQ(d["motiv"].GetString(), "omul a refuzat in Archicad");
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_NE(gazda::control::Afisari().back().mic.find("ȘTERGE stratul „Mobilier” și cele 12 elemente de pe el"),
              std::string::npos)
        << gazda::control::Afisari().back().mic;
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 12u);

    gazda::control::Apasa(2);  // Modifică
    r = Modifica(R"("actiune":"sterge","nume":"Mobilier")");
    ASSERT_TRUE(r.ok) << r.eroare;
    // The same request, now approved, is credited to the dialog and not to the plan: `in_plan` is
    // false although the request names "p1".
    EXPECT_EQ(r.rezultat.rfind(R"({"modificat":true,"facute":1,"in_plan":false,"acord":"dialog",)", 0), 0u) << r.rezultat;
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
    EXPECT_EQ(atribute::NumeleAtributelor(API_LayerID, 5), "ARCHICAD Layer");
}

}  // namespace
