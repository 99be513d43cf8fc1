/*
 * Tests the fills section: how fills are listed, which requests are refused or proposed, and what
 * copying, modifying and deleting do to the stored attribute. Propune returns the outcome of
 * preparing one item, while Cere runs a whole JSON list through prepare and apply and returns the
 * refusal, its position and one result per applied operation. The fixture's helpers then read the
 * fill back from the host, so flags and line pattern are checked apart from the section's own
 * answers.
 */
#include "Atribute/Atribute.hpp"
#include "Domenii.hpp"
#include "Setari/Hasuri.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class Hasuri : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        // Thirteen fills are needed so that the list of valid names, cut after twelve, has
        // something to drop. Types 0 to 6 each occur, plus 9, which has no name of its own. Flags
        // 15 turns on all four uses, while flags 4 leaves just `desen`.
        proba::Proiect(R"("atribute":{"3":[
            {"index":1,"nume":"Vectoriala","tip":0,"flags":15,"model":[[0.5,45,0],[0.5,135,0]]},
            {"index":2,"nume":"Simbol","tip":1,"flags":4},{"index":3,"nume":"Plina","tip":2,"flags":14},
            {"index":4,"nume":"Goala","tip":3,"flags":8},{"index":5,"nume":"25%","tip":2,"flags":4,"procent":true},
            {"index":6,"nume":"Gradient","tip":4},{"index":7,"nume":"Radial","tip":5},{"index":8,"nume":"Imagine","tip":6},
            {"index":9,"nume":"Ciudata","tip":9},{"index":10,"nume":"H10"},{"index":11,"nume":"H11"},{"index":12,"nume":"H12"},
            {"index":13,"nume":"H13"}]})");
    }
    static API_Attribute Hasura(const char* nume) {
        API_Attribute a{};
        // The helper returns a value, so it can't use a fatal assertion; when the name is missing,
        // the test is marked failed and goes on with whatever the lookup left in the record.
        EXPECT_TRUE(atribute::DupaNumeAfisat(API_FilltypeID, nume, a)) << nume;
        return a;
    }
    // Gives the direction of each pattern line, cut to whole degrees and followed by a space:
    // lines at 45 and 135 give "45 135 ".
    static std::string Model(const char* nume) {
        API_AttributeDefExt d{};
        EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_FilltypeID, Hasura(nume).header.index, &d), NoError);
        std::string r;
        // The number of lines is worked out from the handle's size in bytes divided by the size of
        // one line record.
        auto n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(d.fill_lineItems))) / sizeof(API_FillLine);
        for (std::size_t i = 0; i < n; ++i) r += std::to_string(static_cast<int>((*d.fill_lineItems)[i].lDir)) + " ";
        ACAPI_DisposeAttrDefsHdlsExt(&d);
        return r;
    }
};

TEST_F(Hasuri, CitesteTipulSiFolosirile) {
    auto d = proba::Json(proba::Citeste("hasuri"));
    const char* tipuri[] = {"vectoriala",      "simbol",          "plina",   "goala", "plina",
                            "gradient_liniar", "gradient_radial", "imagine", "alta"};
    // Both the third and the fifth fill read as "plina"; `procent` is what tells them apart. Type
    // 9 falls through to "alta".
    for (rapidjson::SizeType i = 0; i < 9; ++i) EXPECT_STREQ(d["lista"][i]["tip"].GetString(), tipuri[i]) << i;
    EXPECT_EQ(
        proba::Text(d["lista"][0]),
        R"({"nume":"Vectoriala","tip":"vectoriala","taietura":true,"desen":true,"acoperire":true,"cu_scara_planului":true})");
    EXPECT_EQ(
        proba::Text(d["lista"][4]),
        R"({"nume":"25%","tip":"plina","taietura":false,"desen":true,"acoperire":false,"cu_scara_planului":false,"procent":true})");
    // `procent` is left out when it doesn't hold, not written as false, so its mere presence
    // carries the meaning.
    for (rapidjson::SizeType i = 0; i < d["lista"].Size(); ++i) EXPECT_EQ(d["lista"][i].HasMember("procent"), i == 4) << i;
}

TEST_F(Hasuri, RefuzuriSiPropuneri) {
    // Twelve names, then an ellipsis: H13 is the thirteenth and is not shown.
    const std::string merg = "Vectoriala, Simbol, Plina, Goala, 25%, Gradient, Radial, Imagine, Ciudata, H10, H11, H12…";
    struct Caz {
        std::string item;
        std::string rezultat;
    };
    // A result starting with "= " is an accepted proposal, anything else a refusal. Members that
    // don't apply are ignored: `tip` in a copy has no effect, and `taietura` given as the text
    // "da" counts as not given, which leaves that modification with nothing to do.
    const Caz cazuri[] = {
        {R"({"sectiune":"hasuri","actiune":"copiaza"})", "la hașuri dai `nume`"},
        {R"({"sectiune":"hasuri","actiune":"copiaza","nume":"Nou"})",
         "copia cere `din` = numele unei hașuri existente; merg: " + merg},
        {R"({"sectiune":"hasuri","actiune":"copiaza","nume":"Nou","din":"x"})",
         "copia cere `din` = numele unei hașuri existente; merg: " + merg},
        {R"({"sectiune":"hasuri","actiune":"copiaza","nume":"plina","din":"Goala"})", "hașura „plina” există deja"},
        {R"({"sectiune":"hasuri","actiune":"copiaza","nume":"Nou","din":"plina","taietura":false,"tip":3})",
         "= Hașură nouă „Nou”, copie a lui „plina”, tăietură: nu"},
        {R"({"sectiune":"hasuri","actiune":"creeaza","nume":"Plina"})",
         "la hașuri, `actiune` e copiaza, modifica sau sterge (o hașură nouă = copia uneia existente)"},
        {R"({"sectiune":"hasuri","actiune":"creeaza","nume":"Nu-i"})", "nu există hașura „Nu-i”"},
        {R"({"sectiune":"hasuri","actiune":"modifica","nume":"Plina","taietura":"da"})",
         "la modificare dai nume_nou, taietura, desen sau acoperire"},
        {R"({"sectiune":"hasuri","actiune":"modifica","nume":"plina","desen":true,"acoperire":false})",
         "= Hașura „plina”, desen: da, acoperire: nu"},
        {R"({"sectiune":"hasuri","actiune":"modifica","nume":"Plina","nume_nou":"Beton","taietura":true})",
         "= Hașura „Plina” → „Beton”, tăietură: da"},
        {R"({"sectiune":"hasuri","actiune":"sterge","nume":"Goala"})",
         "= ȘTERGE hașura „Goala” (elementele care o folosesc trec pe hașura „Vectoriala”)"},
    };
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(k.item), k.rezultat) << k.item;
}

TEST_F(Hasuri, CopiaPastreazaModelulSiCeNuSeCere) {
    // The second operation names a fill that exists only once the first is applied, so prepare has
    // to know the names planned earlier in the request. It also finds "Nou" when asked for "nou".
    auto c = Cere(
        R"([{"sectiune":"hasuri","actiune":"copiaza","nume":"Nou","din":"Vectoriala","taietura":false,"cu_scara_planului":false},
                      {"sectiune":"hasuri","actiune":"modifica","nume":"nou","nume_nou":"Nou 2","acoperire":false}])");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    API_Attribute nou = Hasura("Nou 2");
    // The source has flags 15. The copy drops `taietura` and the modification drops `acoperire`,
    // which leaves these two. The scale bit survives although the request asked for false, because
    // that member can't be changed here.
    EXPECT_EQ(nou.header.flags, APIFill_ScaleWithPlan | APIFill_ForPoly);
    EXPECT_EQ(nou.filltype.subType, APIFill_Vector);
    EXPECT_EQ(Model("Nou 2"), "45 135 ");
    // The source must keep all its flags: the copy may not write back to the fill it was made
    // from.
    EXPECT_EQ(Hasura("Vectoriala").header.flags, 15);

    // Order matters: the copy that would create "Alta" comes after the operation that needs it.
    // `refuzataLa` counts from 1, so it points to the first operation.
    c = Cere(R"([{"sectiune":"hasuri","actiune":"modifica","nume":"Alta","desen":true},
                 {"sectiune":"hasuri","actiune":"copiaza","nume":"Alta","din":"Plina"}])");
    EXPECT_EQ(c.refuzataLa, 1);
    EXPECT_EQ(c.refuz, "nu există hașura „Alta”");
}

TEST_F(Hasuri, FaraDefinitiiHasuraRamaneNeatinsa) {
    // Without the definitions a fill can't be written back whole, so the modification must stop
    // before it changes anything. The failure is used up by that one call, which lets Model read
    // the pattern again below.
    gazda::control::Esueaza("ACAPI_Attribute_GetDefExt", APIERR_GENERAL);
    auto c = Cere(R"([{"sectiune":"hasuri","actiune":"modifica","nume":"Vectoriala","taietura":false}])");
    EXPECT_EQ(c.aplicate, std::vector<std::string>{"Archicad n-a dat atributul (cod " + std::to_string(APIERR_GENERAL) + ")"});
    EXPECT_EQ(Hasura("Vectoriala").header.flags, 15);
    EXPECT_EQ(Model("Vectoriala"), "45 135 ");

    // Both operations pass prepare because the fill still exists at that point. The deletion then
    // removes it, so the second must look it up again at apply and report it gone.
    c = Cere(
        R"([{"sectiune":"hasuri","actiune":"sterge","nume":"Goala"},{"sectiune":"hasuri","actiune":"modifica","nume":"Goala","desen":true}])");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "hașura nu mai există"}));
}

}  // namespace
