/*
 * Tests the pen sets: reading them, proposing and applying changes, and creating and deleting
 * whole sets. Without `set`, a change goes to the set in use on the model. `Propune` and `Cere`
 * cover the usual path of a request, while the last test calls `setari::Pregateste` and
 * `setari::Aplica` itself, so that it can alter the project between proposal and application.
 * `Pixuri` reads the pens straight from the attribute, which shows exact widths that the JSON
 * answer rounds.
 */
#include "Atribute/Atribute.hpp"
#include "Domenii.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/Creioane.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class Creioane : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        // One set in use on the model, one on layouts and one not in use, which is the only one
        // that may be deleted. The pens of „Standard” are numbered 1, 2 and 5, so position and pen
        // number differ.
        proba::Proiect(R"("atribute":{"9":[
            {"index":1,"nume":"Standard","pe_model":true,
             "creioane":[[1,[0,0,0],0.35,"Contur"],[2,[1,0.5,0],0.1236,"Rosu"],[5,[0,0,1],0.5,"x"]]},
            {"index":2,"nume":"Planse","pe_plansa":true,"creioane":[[1,[0,0,0],0.18,""]]},
            {"index":3,"nume":"Vechi","creioane":[[5,[0,0,0],0.25,"v"]]}]})");
    }

    // The pens of a set: [index, colour, width, description] each.
    static std::string Pixuri(API_AttributeIndex set) {
        API_AttributeDefExt d{};
        EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_PenTableID, set, &d), NoError);
        std::string r;
        // The pens may be absent, in which case the result is an empty text.
        if (d.penItems != nullptr)
            for (const API_Pen& p : *d.penItems)
                r += "[" + std::to_string(p.index) + " " + raspuns::CuloareHex(p.rgb) + " " + std::to_string(p.width) + " " +
                     p.description + "]";
        // The pens are released only after their text has been copied into `r`.
        ACAPI_DisposeAttrDefsHdlsExt(&d);
        return r;
    }
    // An unknown name fails the test but still returns a zeroed record, since a function with a
    // result cannot use ASSERT.
    static API_Attribute Set(const char* nume) {
        API_Attribute a{};
        EXPECT_TRUE(atribute::DupaNumeAfisat(API_PenTableID, nume, a)) << nume;
        return a;
    }
};

TEST_F(Creioane, CitesteSeturileSiCreioaneleSetuluiDePeModel) {
    // Widths are rounded to three decimals, 0.1236 to 0.124, and a colour share of 0.5 becomes 0.5
    // × 255 = 127.5, rounded to 128, which is 80 in hex. Pens are listed for the model's set
    // alone.
    EXPECT_EQ(proba::Citeste("creioane"),
              R"({"seturi":[{"nume":"Standard","activ_pe_model":true,"activ_pe_plansa":false},)"
              R"({"nume":"Planse","activ_pe_model":false,"activ_pe_plansa":true},)"
              R"({"nume":"Vechi","activ_pe_model":false,"activ_pe_plansa":false}],"setul_citit":"Standard",)"
              R"("creioane":[[1,"#000000",0.35,"Contur"],[2,"#FF8000",0.124,"Rosu"],[5,"#0000FF",0.5,"x"]]})");

    // No set in use on the model: the sets alone, and a change without `set` has nothing to change.
    proba::Proiect(R"("atribute":{"9":[{"index":1,"nume":"Standard","creioane":[[1,[0,0,0],0.35,""]]}]})");
    EXPECT_EQ(proba::Citeste("creioane"), R"({"seturi":[{"nume":"Standard","activ_pe_model":false,"activ_pe_plansa":false}]})");
    EXPECT_EQ(Propune(R"({"sectiune":"creioane","actiune":"modifica","creioane":[{"index":1,"grosime_mm":1}]})"),
              "nu găsesc setul de creioane activ pe model");
    // The set is looked up before the needs of the action are checked. With a set in use on the
    // model, the same deletion is refused for lacking `set` instead.
    EXPECT_EQ(Propune(R"({"sectiune":"creioane","actiune":"sterge"})"), "nu găsesc setul de creioane activ pe model");
}

TEST_F(Creioane, RefuzuriSiPropuneri) {
    const std::string m = R"({"sectiune":"creioane","actiune":"modifica",)";
    struct Caz {
        std::string item;
        std::string rezultat;
    };
    // Pen numbers go from 1 to 255 and must be written as integers, so 3.0 is refused. Widths go
    // from 0 to 5, both included. An empty colour or a null description counts as not given, but
    // an empty description is a real change that clears the text. The action must match in case
    // while set names need not, and a colour may come without #. A new set without `din` copies
    // the one in use on the model.
    const Caz cazuri[] = {
        {R"({"sectiune":"creioane","actiune":"Modifica"})", "la creioane, `actiune` e modifica, creeaza sau sterge"},
        {m + R"("set":"nu-i","creioane":[]})", "nu există setul de creioane „nu-i”; merg: Standard, Planse, Vechi"},
        {m + R"("creioane":[]})", "la modificare dai `creioane`: [{index, culoare, grosime_mm, descriere}]"},
        {m + R"("creioane":{"index":1}})", "la modificare dai `creioane`: [{index, culoare, grosime_mm, descriere}]"},
        {m + R"("creioane":[{"index":0,"grosime_mm":1}]})", "fiecare creion are `index` de la 1 la 255"},
        {m + R"("creioane":[{"index":256,"grosime_mm":1}]})", "fiecare creion are `index` de la 1 la 255"},
        {m + R"("creioane":[{"index":3.0,"grosime_mm":1}]})", "fiecare creion are `index` de la 1 la 255"},
        {m + R"("creioane":[{"index":1,"culoare":"#12345"}]})", "`culoare` e #RRGGBB"},
        {m + R"("creioane":[{"index":1,"grosime_mm":5.01}]})", "`grosime_mm` e în milimetri pe hârtie, între 0 și 5"},
        {m + R"("creioane":[{"index":1,"grosime_mm":-0.1}]})", "`grosime_mm` e în milimetri pe hârtie, între 0 și 5"},
        {m + R"("creioane":[{"index":1,"grosime_mm":"1"}]})", "`grosime_mm` e în milimetri pe hârtie, între 0 și 5"},
        {m + R"("creioane":[{"index":7}]})", "creionul 7: dai culoare, grosime_mm sau descriere"},
        {m + R"("creioane":[{"index":7,"culoare":"","descriere":null}]})", "creionul 7: dai culoare, grosime_mm sau descriere"},
        {m + R"("creioane":[{"index":7,"descriere":5}]})", "creionul 7: `descriere` e un text"},
        {m + R"("set":"standard","creioane":[{"index":1,"culoare":"ff0000","grosime_mm":0},{"index":2,"grosime_mm":5,"descriere":""}]})",
         "= Setul de creioane „Standard”: creionul 1 ff0000 0,00 mm; creionul 2 5,00 mm „”"},
        {R"({"sectiune":"creioane","actiune":"creeaza"})", "setul nou cere `nume`"},
        {R"({"sectiune":"creioane","actiune":"creeaza","nume":"PLANSE"})", "setul „PLANSE” există deja"},
        {R"({"sectiune":"creioane","actiune":"creeaza","nume":"Nou","din":"x"})",
         "nu există setul de creioane „x”; merg: Standard, Planse, Vechi"},
        {R"({"sectiune":"creioane","actiune":"creeaza","nume":"Nou"})", "= Set de creioane nou „Nou”, copie a lui „Standard”"},
        {R"({"sectiune":"creioane","actiune":"sterge","set":"standard"})", "setul „Standard” e folosit acum: nu se șterge"},
        {R"({"sectiune":"creioane","actiune":"sterge","set":"Planse"})", "setul „Planse” e folosit acum: nu se șterge"},
        {R"({"sectiune":"creioane","actiune":"sterge"})", "la ștergere dai `set` (numele)"},
        {R"({"sectiune":"creioane","actiune":"sterge","set":"vechi"})", "= ȘTERGE setul de creioane „Vechi”"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(Propune(c.item), c.rezultat) << c.item;
}

TEST_F(Creioane, ModificaCreioaneleSiTotulSauNimic) {
    auto c = Cere(R"([{"sectiune":"creioane","actiune":"modifica",
        "creioane":[{"index":1,"culoare":"ff0000"},{"index":5,"grosime_mm":0.25,"descriere":""}]}])");
    ASSERT_EQ(c.aplicate, std::vector<std::string>{""});
    // Members that were not given stay as they are: pen 1 keeps its width and text, pen 5 its
    // colour. Pen 2 still has 0.1236, so the rounded width shown on reading is not written back.
    EXPECT_EQ(Pixuri(Set("Standard").header.index), "[1 #FF0000 0.350000 Contur][2 #FF8000 0.123600 Rosu][5 #0000FF 0.250000 ]");

    // A pen the set lacks fails the item and leaves the pens before it alone.
    std::string inainte = Pixuri(Set("Standard").header.index);
    // Pen 9 is a valid number, so the proposal passes and its absence is noticed only on applying.
    // Pen 1 comes first in the list, and its width of 2 must not be saved.
    c = Cere(
        R"([{"sectiune":"creioane","actiune":"modifica","creioane":[{"index":1,"grosime_mm":2},{"index":9,"grosime_mm":2}]}])");
    EXPECT_EQ(c.aplicate, std::vector<std::string>{"creionul 9 nu e în set"});
    EXPECT_EQ(Pixuri(Set("Standard").header.index), inainte);

    // Definitions that Archicad does not give: refused, nothing written.
    gazda::control::Esueaza("ACAPI_Attribute_GetDefExt", APIERR_GENERAL);
    c = Cere(R"([{"sectiune":"creioane","actiune":"modifica","creioane":[{"index":1,"grosime_mm":2}]}])");
    EXPECT_EQ(c.aplicate, std::vector<std::string>{"Archicad n-a dat atributul (cod " + std::to_string(APIERR_GENERAL) + ")"});
    EXPECT_EQ(Pixuri(Set("Standard").header.index), inainte);
}

TEST_F(Creioane, DescriereaPe8BitiSeNoteazaCandSePierde) {
    // Three characters over the limit of 127, so the stored text has to be shorter than the one
    // sent.
    std::string lunga(130, 'a');
    auto c = Cere(R"([{"sectiune":"creioane","actiune":"modifica","creioane":[
        {"index":1,"descriere":"Perete exterior"},{"index":2,"descriere":"Ușă în față"},{"index":5,"descriere":")" +
                  lunga + R"("}]}])");
    ASSERT_EQ(c.aplicate, std::vector<std::string>{""});
    // Pen 1 fits as sent and gets no note. For pen 2 the letters ș, ă and ț lose their marks while
    // î survives. The note quotes the stored text, so the user sees the loss.
    EXPECT_EQ(c.ops[0].nota,
              "creionul 2: descrierea s-a scris „Usa în fata” (Archicad o ține pe 8 biți, cel mult 127 de caractere); "
              "creionul 5: descrierea s-a scris „" +
                  std::string(127, 'a') + "” (Archicad o ține pe 8 biți, cel mult 127 de caractere)");
    // Reading back gives the same shortened texts as the note, which confirms that they were
    // really stored.
    EXPECT_NE(proba::Citeste("creioane")
                  .find(R"([1,"#000000",0.35,"Perete exterior"],[2,"#FF8000",0.124,"Usa în fata"],[5,"#0000FF",0.5,")" +
                        std::string(127, 'a') + "\"]"),
              std::string::npos)
        << proba::Citeste("creioane");
}

TEST_F(Creioane, UnSetNouSeSchimbaInAceeasiCerere) {
    auto c = Cere(R"([{"sectiune":"creioane","actiune":"creeaza","nume":"Nou","din":"Planse"},
                      {"sectiune":"creioane","actiune":"modifica","set":"nou","creioane":[{"index":1,"grosime_mm":1}]}])");
    ASSERT_EQ(c.refuz, "");
    // The set is not in the project at this stage, so the proposal shows the name as typed, „nou”.
    // For an existing set it shows the stored spelling.
    EXPECT_EQ(c.ops[1].propunere, "Setul de creioane „nou”: creionul 1 1,00 mm");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    API_Attribute nou = Set("Nou");
    EXPECT_FALSE(nou.penTable.inEffectForModel);
    EXPECT_FALSE(nou.penTable.inEffectForLayout);  // the source is in use on layouts; its copy is not
    EXPECT_EQ(Pixuri(nou.header.index), "[1 #000000 1.000000 ]");
    // The copy has pens of its own: changing pen 1 in „Nou” to 1 mm leaves 0.18 in the source.
    EXPECT_EQ(Pixuri(Set("Planse").header.index), "[1 #000000 0.180000 ]");

    // The other way round the change names a set that does not exist yet; a deletion never looks
    // at what the request creates.
    c = Cere(R"([{"sectiune":"creioane","actiune":"modifica","set":"Altul","creioane":[{"index":1,"grosime_mm":1}]},
                 {"sectiune":"creioane","actiune":"creeaza","nume":"Altul"}])");
    EXPECT_EQ(c.refuzataLa, 1);
    // The names on offer include „Nou”, created by the earlier request, but not „Altul”, which
    // only a later item would create.
    EXPECT_EQ(c.refuz, "nu există setul de creioane „Altul”; merg: Standard, Planse, Vechi, Nou");
    c = Cere(
        R"([{"sectiune":"creioane","actiune":"creeaza","nume":"Altul"},{"sectiune":"creioane","actiune":"sterge","set":"Altul"}])");
    // The creation is fine by itself; the deletion, second in the list, is what gets refused.
    EXPECT_EQ(c.refuzataLa, 2);
}

TEST_F(Creioane, StergereaVerificaDinNouLaAplicare) {
    auto d = proba::Json(R"({"sectiune":"creioane","actiune":"sterge","set":"Vechi"})");
    setari::Op op;
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    // A deletion is flagged as destructive already at the proposal.
    EXPECT_TRUE(op.distructiv);
    // Between the proposal and the consent the set came into use on layouts.
    API_Attribute vechi = Set("Vechi");
    // The flag is changed in the record and written without definitions, as only the state of use
    // matters here.
    vechi.penTable.inEffectForLayout = true;
    ASSERT_EQ(ACAPI_Attribute_Modify(&vechi, nullptr), NoError);
    // The answer given at the proposal is not relied on: applying looks at the set again and finds
    // it in use.
    EXPECT_EQ(setari::Aplica(d, &op), "setul „Vechi” e folosit acum: nu se șterge");
    // Applying also checks the request itself, so a missing `set` or an unknown action is refused
    // even with an `op` prepared earlier.
    EXPECT_EQ(setari::Aplica(proba::Json(R"({"sectiune":"creioane","actiune":"sterge"})"), &op),
              "la ștergere dai `set` (numele)");
    EXPECT_EQ(setari::Aplica(proba::Json(R"({"sectiune":"creioane","actiune":"goleste","set":"Vechi"})"), &op),
              "la creioane, `actiune` e modifica, creeaza sau sterge");
    // None of the three refusals may have removed a set.
    EXPECT_EQ(atribute::Atributele(API_PenTableID).size(), 3u);

    vechi.penTable.inEffectForLayout = false;
    ASSERT_EQ(ACAPI_Attribute_Modify(&vechi, nullptr), NoError);
    // Once the set is out of use again, the same request and `op` go through, so a refused attempt
    // does not use them up.
    EXPECT_EQ(setari::Aplica(d, &op), "");
    EXPECT_EQ(atribute::NumeleAtributelor(API_PenTableID, 12), "Standard, Planse");
}

}  // namespace
