/*
 * Checks graphical override rules and combinations from request to result. A Cerere holds a list
 * of operations: Pregateste validates them and fills in their proposals, then Aplica carries them
 * out, and an empty string from either means success. Preparation must come first, and the project
 * may change between the two, so applying has to look the rules up again. Results are verified
 * through the section's JSON reading, through the host's own calls, or by comparing the whole
 * project as text.
 */
#include "Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Suprascrieri.hpp"

namespace {

using proba::Cerere;

// kR1 is the one rule the fixture defines. kLipsa is named by the combination "Vechi" but defined
// nowhere, which gives the tests a dangling reference.
constexpr const char* kR1 = "CCCCCCCC-0000-0000-0000-000000000001";
constexpr const char* kLipsa = "CCCCCCCC-0000-0000-0000-0000000000FF";

// Fixes the section name for these tests; `rest` is raw JSON members with their own quotes.
std::string Op(const std::string& actiune, const std::string& rest) { return proba::Setare("suprascrieri", actiune, rest); }

class Suprascrieri : public proba::Test {
protected:
    // The base setup runs first, then the project is loaded: R1 sits in the group "Reguli",
    // "Renovare" is empty, and "Vechi" lists R1 followed by the undefined rule.
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(std::string(R"("suprascrieri":{
            "grupuri":[{"guid":"CCCCCCCC-0000-0000-0000-0000000000A1","nume":"Reguli"},
                       {"guid":"CCCCCCCC-0000-0000-0000-0000000000A2","nume":"Renovare"}],
            "reguli":[{"guid":")") +
                       kR1 + R"(","nume":"R1","grup":"CCCCCCCC-0000-0000-0000-0000000000A1","criteriu":"<pereti/>","creion":5}],
            "combinatii":[{"guid":"CCCCCCCC-0000-0000-0000-0000000000B1","nume":"Vechi","reguli":[")" +
                       kR1 + R"(",")" + kLipsa + R"("]}]})");
    }

    // Turns a combination into its rule names, in the combination's own order: name to record,
    // record to rule ids, id to rule name. An id the host cannot resolve becomes "?" instead of
    // being skipped, so the length still matches the combination.
    static std::vector<std::string> Numele(const std::string& combinatie) {
        API_OverrideCombination c{};
        EXPECT_TRUE(setari::suprascrieri::Combinatia(combinatie, &c)) << combinatie;
        GS::Array<API_Guid> reguli;
        ACAPI_GraphicalOverride_GetOverrideCombination(&c, &reguli);
        std::vector<std::string> r;
        for (const auto& g : reguli) {
            // The record is made anew for each id, so a failed lookup cannot show the name of the
            // rule before it.
            API_OverrideRule x{};
            x.guid = g;
            r.push_back(ACAPI_GraphicalOverride_GetOverrideRuleById(&x) == NoError ? raspuns::Utf8(x.name) : "?");
        }
        return r;
    }
};

// A rule the combination names and the rule list does not give reads "?".
TEST_F(Suprascrieri, CitireaCuRegulaLipsa) {
    EXPECT_EQ(proba::Citit("suprascrieri"),
              R"({"disponibil":true,"combinatii":[{"nume":"Vechi","reguli":["R1","?"]}],"reguli":["R1"],)"
              R"("grupuri_de_reguli":["Reguli","Renovare"]})");
}

// In one request: R2 copied from R1, then C made of R1 and R2, in that order; R2 keeps R1's
// style and criterion and goes into the group asked for.
TEST_F(Suprascrieri, CopiaSiCombinatiaInAceeasiCerere) {
    // The combination can name "r2" because the batch creates it one operation earlier; the order
    // of the two operations matters.
    Cerere c({Op("copiaza_regula", R"("nume":"R2","din":"r1","grup":"renovare")"),
              Op("creeaza_combinatie", R"("nume":"C","reguli":["R1","r2"])")});
    ASSERT_EQ(c.Pregateste(), "");
    // Proposals repeat the spelling of the request ("r1", "r2"), while the names read after
    // applying are the project's own ("R1", "R2").
    EXPECT_EQ(c.op[0].propunere,
              "Regulă de suprascriere nouă „R2”, copie a lui „r1” (stilul și criteriul se ajustează în Archicad)");
    EXPECT_EQ(c.op[1].propunere, "Combinație de suprascrieri nouă „C”: R1, r2");
    ASSERT_EQ(c.Aplica(), "");
    EXPECT_EQ(Numele("C"), (std::vector<std::string>{"R1", "R2"}));
    API_OverrideRule r2{};
    ASSERT_TRUE(setari::suprascrieri::Regula("R2", &r2));
    EXPECT_EQ(raspuns::Utf8(r2.criterionXML), "<pereti/>");
    // Pen 5 comes from the fixture's R1, which shows that the style was copied and not left at its
    // default.
    EXPECT_EQ(r2.style.lineMarkerTextPenIndex, 5);
    API_OverrideRuleGroup g{};
    g.guid = GS::Guid("CCCCCCCC-0000-0000-0000-0000000000A2").ToAPIGuid();
    GS::Array<API_Guid> dinGrup;
    ASSERT_EQ(ACAPI_GraphicalOverride_GetOverrideRuleGroup(&g, &dinGrup), NoError);
    // "renovare" found "Renovare" despite the letter case. That group was empty before, so the
    // copy has to be its single member.
    ASSERT_EQ(dinGrup.GetSize(), 1u);
    EXPECT_EQ(dinGrup[0], r2.guid);

    // Renamed, then deleted: it leaves the combination.
    Cerere apoi({Op("modifica_regula", R"("nume":"R2","nume_nou":"R3")"), Op("sterge_regula", R"("nume":"r3")"),
                 Op("modifica_combinatie", R"("nume":"c","nume_nou":"D")")});
    ASSERT_EQ(apoi.Pregateste(), "nu există regula „r3”");  // a renamed rule is not in the batch
    // The refused request was not applied, so the rule is still called R2 and can be deleted under
    // that name here.
    Cerere sterge({Op("sterge_regula", R"("nume":"r2")"), Op("modifica_combinatie", R"("nume":"c","nume_nou":"D")")});
    ASSERT_EQ(sterge.Pregateste(), "");
    EXPECT_TRUE(sterge.op[0].distructiv);
    EXPECT_EQ(sterge.op[1].propunere, "Combinația de suprascrieri „c” → „D”");
    ASSERT_EQ(sterge.Aplica(), "");
    // Deleting R2 shortens C from R1, R2 to R1, and the second operation then renames C to D.
    EXPECT_EQ(Numele("D"), (std::vector<std::string>{"R1"}));
}

// A rule gone between consent and apply: the combination is not made shorter, nothing changes.
TEST_F(Suprascrieri, RegulaStearsaIntrePregatireSiAplicare) {
    // Both operations pass preparation while R1 exists; the host call below then removes the rule
    // behind the request's back.
    Cerere c({Op("creeaza_combinatie", R"("nume":"C","reguli":["R1"])"),
              Op("modifica_combinatie", R"("nume":"Vechi","reguli":["R1"])")});
    ASSERT_EQ(c.Pregateste(), "");
    ASSERT_EQ(ACAPI_GraphicalOverride_DeleteOverrideRule(GS::Guid(kR1).ToAPIGuid()), NoError);
    // The snapshot is taken after the deletion, so the comparison covers what Aplica does. The
    // first operation would create C, and equal texts prove that no half-made combination is left.
    std::string inainte = gazda::control::ProiectCaText();
    EXPECT_EQ(c.Aplica(), "regula „R1” nu mai există");
    EXPECT_EQ(gazda::control::ProiectCaText(), inainte);
}

TEST_F(Suprascrieri, Refuzuri) {
    // The expected texts also fix the order of the checks. "roteste" on R9 reports the missing
    // rule, on R1 the wrong action; an existing combination name is reported even with an empty
    // rule list. A list entry that is not a string, such as 3, is shown as "?".
    struct Caz {
        std::string op, refuz;
    } cazuri[] = {
        {Op("creeaza_combinatie", R"("nume":"C")"), "dai `reguli`: [\"numele regulii\", ...], în ordine"},
        {Op("creeaza_combinatie", R"("nume":"vechi","reguli":[])"), "combinația „vechi” există deja"},
        {Op("creeaza_combinatie", R"("nume":"C","reguli":["R1",3])"), "nu există regula „?”"},
        {Op("creeaza_combinatie", R"("nume":"C","reguli":["R9"])"), "nu există regula „R9”"},
        {Op("sterge_combinatie", R"("nume":"Nu")"), "nu există combinația „Nu”"},
        {Op("copiaza_regula", R"("nume":"R2","din":"R9")"), "copia cere `din` = numele unei reguli existente"},
        {Op("copiaza_regula", R"("nume":"r1","din":"R1")"), "regula „r1” există deja"},
        {Op("copiaza_regula", R"("nume":"R2","din":"R1","grup":"Altul")"), "nu există grupul de reguli „Altul”"},
        {Op("modifica_regula", R"("nume":"R1")"), "la modificarea regulii dai `nume_nou` (stilul și criteriul: în Archicad)"},
        {Op("roteste", R"("nume":"R9")"), "nu există regula „R9”"},
        {Op("roteste", R"("nume":"R1")"),
         "la suprascrieri, `actiune` e creeaza_combinatie, modifica_combinatie, sterge_combinatie, copiaza_regula, "
         "modifica_regula sau sterge_regula"},
        {Op("sterge_regula", R"("x":1)"), "la suprascrieri dai `nume`"},
    };
    for (const auto& k : cazuri) EXPECT_EQ(Cerere({k.op}).Pregateste(), k.refuz) << k.op;

    // An empty `reguli` list is valid and makes a combination without rules, unlike a missing one,
    // which is refused above. The proposal then ends after the name, with no colon.
    Cerere gol({Op("creeaza_combinatie", R"("nume":"Goala","reguli":[])"), Op("sterge_combinatie", R"("nume":"vechi")")});
    ASSERT_EQ(gol.Pregateste(), "");
    EXPECT_EQ(gol.op[0].propunere, "Combinație de suprascrieri nouă „Goala”");
    EXPECT_EQ(gol.op[1].propunere, "ȘTERGE combinația de suprascrieri „vechi” (regulile rămân)");
    EXPECT_TRUE(gol.op[1].distructiv);
    ASSERT_EQ(gol.Aplica(), "");
    EXPECT_EQ(proba::Citit("suprascrieri"), R"({"disponibil":true,"combinatii":[{"nume":"Goala","reguli":[]}],"reguli":["R1"],)"
                                            R"("grupuri_de_reguli":["Reguli","Renovare"]})");
}

}  // namespace
