/*
 * Exercises reading and changing the project's autotext fields through whole requests. A request
 * is first prepared, which gives a refusal or a proposal text, and then applied, which writes the
 * fields and leaves a note when just part of them got through. The fixture loads four fields, and
 * writes within a test stay in place for its later checks. Written values are read back from the
 * host, so a test does not rest on the reply alone. Injected read failures cover both steps.
 */
#include "Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/InfoProiect.hpp"

namespace {

using proba::Cerere;

// `rest` is pasted in raw after a comma, so it must hold at least one JSON member, without the
// closing brace.
std::string Op(const std::string& rest) {
    return R"({"tip":"setare","sectiune":"info_proiect","actiune":"modifica",)" + rest + "}";
}

// Looks the field up afresh by key or label. A missing field gives "(lipsa)", which keeps it apart
// from a field that exists with an empty value.
std::string Valoarea(const std::string& nume) {
    setari::info_proiect::Campuri c;
    EXPECT_EQ(ACAPI_AutoText_GetAutoTexts(&c, APIAutoText_All), NoError);
    GS::UniString cheie, eticheta, valoare;
    return setari::info_proiect::Gaseste(c, nume, &cheie, &eticheta, &valoare) ? raspuns::Utf8(valoare) : "(lipsa)";
}

class InfoProiect : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // The order counts: the read test takes index 1 for the client and index 3 for the custom
        // field. The `rezervat` entry is the one whose writes come back with APIERR_NOTRESERVED.
        proba::Proiect(R"("autotexte":[{"eticheta":"Numele proiectului","cheie":"PROJECTNAME","valoare":"Casa"},
            {"eticheta":"Client","cheie":"CLIENT_FULLNAME","valoare":""},
            {"eticheta":"Numar","cheie":"PROJECTNUMBER","valoare":"7","rezervat":true},
            {"eticheta":"Faza","cheie":"CUSTOM_1","valoare":"DTAC","propriu":true}])");
    }
};

// By key and by label; the proposal quotes the labels as the project holds them.
TEST_F(InfoProiect, ScrisDupaCheieSiDupaEticheta) {
    // The label "Client" is found as "client", while a key must match in case: `Refuzuri` has
    // "projectname" turned down.
    Cerere c({Op(R"("valori":{"PROJECTNAME":"Vila","client":"Ionescu"})")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Project Info: Numele proiectului: „Casa” → „Vila”; Client: „” → „Ionescu”");
    ASSERT_EQ(c.Aplica(), "");
    EXPECT_EQ(c.op[0].nota, "");
    EXPECT_EQ(Valoarea("PROJECTNAME"), "Vila");
    EXPECT_EQ(Valoarea("CLIENT_FULLNAME"), "Ionescu");

    // One of three refused (a reserved field): written, with a note.
    Cerere trei({Op(R"("valori":{"Faza":"PT","PROJECTNUMBER":"8"},"campuri_noi":[{"eticheta":"Beneficiar","valoare":"SC X"}])")});
    ASSERT_EQ(trei.Ruleaza(), "");
    // The total counts changed and new fields together: two values plus one new field make 3.
    EXPECT_EQ(trei.op[0].nota, "s-au scris 2 din 3 câmpuri (cod " + std::to_string(APIERR_NOTRESERVED) + ")");
    EXPECT_EQ(Valoarea("beneficiar"), "SC X");
    EXPECT_EQ(Valoarea("Faza"), "PT");

    // With no field written at all, the result is a refusal carrying the code, not a note.
    Cerere niciunul({Op(R"("valori":{"PROJECTNUMBER":"8"})")});
    EXPECT_EQ(niciunul.Ruleaza(), "Project Info nu s-a putut modifica (cod " + std::to_string(APIERR_NOTRESERVED) +
                                      "); într-un proiect Teamwork, rezervă întâi Project Info");
}

// A long value reads as 400 bytes and "…", cut on a character boundary; custom fields are marked.
TEST_F(InfoProiect, ValoareLungaTaiataPeCaracter) {
    std::string lunga = "x" + std::string();
    for (int i = 0; i < 250; ++i) lunga += "ă";  // byte 400 falls inside an "ă"
    ASSERT_EQ(ACAPI_AutoText_SetAnAutoText(GS::UniString("CLIENT_FULLNAME"), raspuns::Uni(lunga)), NoError);
    auto d = proba::Raspuns("setari", R"({"sectiune":"info_proiect"})");
    const auto& c = d["info_proiect"]["campuri"];
    ASSERT_EQ(c.Size(), 4u);
    std::string citit = c[1]["valoare"].GetString();
    // The text has 1 + 250 * 2 = 501 bytes, and the two-byte letters start at odd offsets. A cut
    // at 400 would split the letter at 399-400, so it moves back to 399: the "x" and 199 letters.
    EXPECT_EQ(citit, lunga.substr(0, 399) + "…");
    EXPECT_EQ(proba::Text(c[3]), R"({"eticheta":"Faza","cheie":"CUSTOM_1","valoare":"DTAC","propriu":true})");
    EXPECT_FALSE(c[0].HasMember("propriu"));
}

// A new field found no more after it was made: its value was not written, and the note says so.
TEST_F(InfoProiect, RecitireaEsuataDupaCampNou) {
    Cerere c({Op(R"("valori":{"Faza":"PT"},"campuri_noi":[{"eticheta":"Beneficiar","valoare":"SC X"}])")});
    // Preparation must come before the failure is armed, as it reads the autotexts too and would
    // use up the one call allowed to pass.
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Project Info: Faza: „DTAC” → „PT”; câmp nou „Beneficiar” = „SC X”");
    // the first read of apply, then the re-read after the new field
    gazda::control::Esueaza("ACAPI_AutoText_GetAutoTexts", APIERR_GENERAL, 1);
    ASSERT_EQ(c.Aplica(), "");
    // The code is 0 because no write returned an error; just the count shows that a field was left
    // out.
    EXPECT_EQ(c.op[0].nota, "s-au scris 1 din 2 câmpuri (cod 0)");
    // Empty and not "(lipsa)": the field itself was made and stays in the project without its
    // value.
    EXPECT_EQ(Valoarea("Beneficiar"), "");
}

TEST_F(InfoProiect, Refuzuri) {
    struct Caz {
        std::string op, refuz;
    } cazuri[] = {
        {R"({"tip":"setare","sectiune":"info_proiect","actiune":"sterge"})",
         "la info_proiect, `actiune` e modifica (cu `valori` și/sau `campuri_noi`)"},
        {Op(R"("valori":{})"), "la info_proiect dai `valori` și/sau `campuri_noi`"},
        {Op(R"("valori":null)"), "`valori` e {\"eticheta sau cheia\": \"valoarea\"}"},
        {Op(R"("valori":{"Client":5})"), "valoarea lui „Client” e text"},
        {Op(R"("valori":{"projectname":"x"})"),
         "Project Info n-are câmpul „projectname” (vezi secțiunea info_proiect; unul nou merge în `campuri_noi`)"},
        {Op(R"("campuri_noi":{})"), "`campuri_noi` e o listă de {eticheta, valoare}"},
        {Op(R"("campuri_noi":[{"valoare":"x"}])"), "fiecare câmp nou are `eticheta`"},
        {Op(R"("campuri_noi":[{"eticheta":"CLIENT"}])"), "câmpul „CLIENT” există deja: scrie-l prin `valori`"},
        {Op(R"("campuri_noi":[{"eticheta":"Nou"},{"eticheta":"NOU","valoare":"b"}])"),
         "câmpul nou „NOU” apare de două ori în cerere"},
    };
    for (const auto& k : cazuri) EXPECT_EQ(Cerere({k.op}).Pregateste(), k.refuz) << k.op;
    // Armed after the loop, so that the failure meets this request and not one of the cases above.
    gazda::control::Esueaza("ACAPI_AutoText_GetAutoTexts", APIERR_GENERAL);
    EXPECT_EQ(Cerere({Op(R"("valori":{"Client":"x"})")}).Pregateste(), "Archicad n-a dat Project Info");
}

}  // namespace
