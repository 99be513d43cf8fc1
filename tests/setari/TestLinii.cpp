/*
 * Checks line types from reading to deletion: what the section lists, what a change proposes or
 * refuses, and what the project holds after it is applied. Preparation judges an item against the
 * project and the items before it, while application looks at the line type again, so an accepted
 * item can still be refused there. The tests step between the two stages to change the line type
 * or to make allocations fail. The fixture's three kinds of line (solid, dashed, symbol) matter
 * because new dashes are accepted on a dashed one alone.
 */
#include "Atribute/Atribute.hpp"
#include "Domenii.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/Linii.hpp"

namespace {

using proba::Cere;
using proba::Propune;

// In the fixture, flags 1 reads as this fixed paper scale and flags 0 as the plan scale below. The
// defining scale is listed with the latter.
const std::string kFixa = "\"scara\":\"fixa (mm pe hartie)\"";
const std::string kCuPlanul = "\"scara\":\"cu planul (m la scara de definire)\"";

class Linii : public proba::Test {
protected:
    // The line element uses type 2, the dashed one, so that deleting that type has an element to
    // move.
    void SetUp() override {
        proba::Test::SetUp();
        proba::Proiect(R"("atribute":{"2":[{"index":1,"nume":"Plina","flags":1,"tip":0},
            {"index":2,"nume":"Intrerupta","flags":0,"tip":1,"scara":100,"perioada":3,"liniute":[[2.00049,1],[0.5,0.5]]},
            {"index":3,"nume":"Zigzag","flags":1,"tip":2}]},
            "elemente":[{"tip":"line","guid":"00000000-0000-0000-0000-000000000001","ltypeInd":2}])");
    }
    // The name is matched as displayed, in any case. A failed lookup marks the test as failed but
    // does not stop it, and the record handed back is then of no use.
    static API_Attribute Linia(const char* nume) {
        API_Attribute a{};
        EXPECT_TRUE(atribute::DupaNumeAfisat(API_LinetypeID, nume, a)) << nume;
        return a;
    }
};

// The stored dash of 2.00049 reads as 2.0, so lengths are rounded on output. Dashes are listed for
// the dashed type alone.
TEST_F(Linii, CitestePlinaIntreruptaSimbol) {
    EXPECT_EQ(proba::Citeste("linii"), R"({"lista":[{"nume":"Plina","tip":"plina",)" + kFixa +
                                           R"(},)"
                                           R"({"nume":"Intrerupta","tip":"intrerupta",)" +
                                           kCuPlanul +
                                           R"(,"scara_de_definire":100.0,)"
                                           R"("liniute":[[2.0,1.0],[0.5,0.5]]},{"nume":"Zigzag","tip":"simbol",)" +
                                           kFixa + R"(}]})");
}

TEST_F(Linii, RefuzuriSiPropuneri) {
    std::string multe;
    // 21 pairs, one more than the list may hold.
    for (int i = 0; i < 21; ++i) multe += std::string(i ? "," : "") + R"({"linie_mm":1,"pauza_mm":1})";
    // Both prefixes end in a comma so that a case can append its members. A case with nothing to
    // add cuts that comma off with `substr`, or the JSON would be invalid.
    const std::string c = R"({"sectiune":"linii","actiune":"creeaza","nume":"Nou",)";
    const std::string m = R"({"sectiune":"linii","actiune":"modifica","nume":"intrerupta",)";
    struct Caz {
        std::string item;
        std::string rezultat;
    };
    // A result that starts with "= " is a proposal, any other is a refusal. A dash or a pause may
    // be zero, but not both, and 100.5 mm is too long. The name is looked up before the action is
    // judged: "copiaza" on the unknown "Nu-i" reports the missing line type, and on "Plina" the
    // wrong action.
    const Caz cazuri[] = {
        {R"({"sectiune":"linii","actiune":"creeaza"})", "la linii dai `nume`"},
        {c + R"("liniute":[)" + multe + "]}", "`liniute` e o listă (1-20) de {linie_mm, pauza_mm}"},
        {c + R"("liniute":[]})", "`liniute` e o listă (1-20) de {linie_mm, pauza_mm}"},
        {c + R"("liniute":null})", "`liniute` e o listă (1-20) de {linie_mm, pauza_mm}"},
        {c + R"("liniute":[{"linie_mm":0,"pauza_mm":0}]})",
         "fiecare liniuță are linie_mm și pauza_mm (mm pe hârtie, nu ambândouă zero)"},
        {c + R"("liniute":[{"linie_mm":100.5,"pauza_mm":1}]})",
         "fiecare liniuță are linie_mm și pauza_mm (mm pe hârtie, nu ambândouă zero)"},
        {c + R"("liniute":[{"linie_mm":1}]})", "fiecare liniuță are linie_mm și pauza_mm (mm pe hârtie, nu ambândouă zero)"},
        {c + R"("liniute":[{"linie_mm":0,"pauza_mm":1},{"linie_mm":2,"pauza_mm":1}]})",
         "= Tip de linie nou „Nou”: întreruptă 0,0-1,0 / 2,0-1,0 mm"},
        {c.substr(0, c.size() - 1) + "}", "= Tip de linie nou „Nou”: plină"},
        {R"({"sectiune":"linii","actiune":"creeaza","nume":"PLINA"})", "tipul de linie „PLINA” există deja"},
        {R"({"sectiune":"linii","actiune":"copiaza","nume":"Nu-i"})", "nu există tipul de linie „Nu-i”"},
        {R"({"sectiune":"linii","actiune":"copiaza","nume":"Plina"})", "la linii, `actiune` e creeaza, modifica sau sterge"},
        {m.substr(0, m.size() - 1) + "}", "la modificare dai nume_nou și/sau liniute"},
        {R"({"sectiune":"linii","actiune":"modifica","nume":"Plina","liniute":[{"linie_mm":1,"pauza_mm":1}]})",
         "liniuțe noi merg doar pe o linie întreruptă"},
        {R"({"sectiune":"linii","actiune":"modifica","nume":"Zigzag","liniute":[{"linie_mm":1,"pauza_mm":1}]})",
         "liniuțe noi merg doar pe o linie întreruptă"},
        {m + R"("nume_nou":"Axa","liniute":[{"linie_mm":2,"pauza_mm":0.5}]})",
         "= Tipul de linie „intrerupta” → „Axa”, liniuțe 2,0-0,5 mm"},
        {R"({"sectiune":"linii","actiune":"sterge","nume":"Intrerupta"})",
         "= ȘTERGE tipul de linie „Intrerupta” (elementele care îl folosesc trec pe linia plină „Plina”)"},
    };
    // Proposals leave the project as it was: "Nou" is proposed twice and the second time is not
    // reported as existing.
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(k.item), k.rezultat) << k.item;
}

TEST_F(Linii, CreeazaModificaSiSterge) {
    // The last two items name the types differently: "intrerupta" is found in another case and
    // keeps its stored name, while "Zigzag" is renamed without touching its symbol.
    auto c = Cere(R"([{"sectiune":"linii","actiune":"creeaza","nume":"Nou","liniute":[{"linie_mm":2,"pauza_mm":1}]},
                      {"sectiune":"linii","actiune":"creeaza","nume":"Simpla"},
                      {"sectiune":"linii","actiune":"modifica","nume":"intrerupta","liniute":[{"linie_mm":4,"pauza_mm":1}]},
                      {"sectiune":"linii","actiune":"modifica","nume":"Zigzag","nume_nou":"Zig"}])");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", "", ""}));
    auto d = proba::Json(proba::Citeste("linii"));
    // New dashes are in paper millimetres, so the type changes from plan scale to fixed scale and
    // its defining scale is no longer listed.
    EXPECT_EQ(proba::Text(d["lista"][1]), R"({"nume":"Intrerupta","tip":"intrerupta",)" + kFixa + R"(,"liniute":[[4.0,1.0]]})");
    EXPECT_EQ(proba::Text(d["lista"][2]), R"({"nume":"Zig","tip":"simbol",)" + kFixa + R"(})");
    EXPECT_EQ(proba::Text(d["lista"][3]), R"({"nume":"Nou","tip":"intrerupta",)" + kFixa + R"(,"liniute":[[2.0,1.0]]})");
    EXPECT_EQ(proba::Text(d["lista"][4]), R"({"nume":"Simpla","tip":"plina",)" + kFixa + R"(})");
    API_Attribute a = Linia("Intrerupta");
    // The record must agree with the new dashes: scale 1 instead of 100, a period of 4 + 1 = 5,
    // and one item where there were two.
    EXPECT_DOUBLE_EQ(a.linetype.defineScale, 1.0);
    EXPECT_DOUBLE_EQ(a.linetype.period, 5.0);
    EXPECT_EQ(a.linetype.nItems, 1);

    // The second item deletes what the first one makes, under a name in another case, so
    // preparation has to know of types that are not in the project yet.
    c = Cere(R"([{"sectiune":"linii","actiune":"creeaza","nume":"Scurta"},{"sectiune":"linii","actiune":"sterge","nume":"scurta"},
                 {"sectiune":"linii","actiune":"sterge","nume":"Intrerupta"}])");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(atribute::NumeleAtributelor(API_LinetypeID, 12), "Plina, Zig, Nou, Simpla");
    // This element was on index 2, the type just deleted.
    API_Element e{};
    e.header.guid = GS::Guid("00000000-0000-0000-0000-000000000001").ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(e.line.ltypeInd.value, 1);  // on the solid line now
}

TEST_F(Linii, AplicareaHotarasteDupaCumELiniaAtunci) {
    // A solid line type that only an earlier item makes gets no dashes; one made dashed does.
    auto c = Cere(R"([{"sectiune":"linii","actiune":"creeaza","nume":"A"},
                      {"sectiune":"linii","actiune":"modifica","nume":"A","liniute":[{"linie_mm":1,"pauza_mm":1}]}])");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "liniuțe noi merg doar pe o linie întreruptă"}));
    c = Cere(R"([{"sectiune":"linii","actiune":"creeaza","nume":"B","liniute":[{"linie_mm":1,"pauza_mm":1}]},
                 {"sectiune":"linii","actiune":"modifica","nume":"B","liniute":[{"linie_mm":3,"pauza_mm":1}]}])");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    // The period follows the second item, 3 + 1 = 4, and not the 1 + 1 = 2 it was created with.
    EXPECT_DOUBLE_EQ(Linia("B").linetype.period, 4.0);

    // A dashed line type that became a symbol line after the proposal keeps its symbol.
    auto d =
        proba::Json(R"({"sectiune":"linii","actiune":"modifica","nume":"Intrerupta","liniute":[{"linie_mm":1,"pauza_mm":1}]})");
    // Preparation and application are called separately here, with the same `op`, to leave room
    // for a change between them.
    setari::Op op;
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    API_Attribute a = Linia("Intrerupta");
    a.linetype.type = APILine_SymbolLine;
    // Written straight to the host, past the settings code, so `op` knows nothing of the new kind.
    ASSERT_EQ(ACAPI_Attribute_Modify(&a, nullptr), NoError);
    EXPECT_EQ(setari::Aplica(d, &op), "liniuțe noi merg doar pe o linie întreruptă");
    EXPECT_EQ(Linia("Intrerupta").linetype.type, APILine_SymbolLine);
}

TEST_F(Linii, MemoriePlina) {
    // Taken before any work, so that the last check can show that the failed paths gave back their
    // memory blocks.
    std::size_t blocuri = gazda::control::BlocuriVii();
    // Prepared, then applied with the n-th allocation from then on failing.
    auto aplica = [](const char* item, int alocare) {
        auto d = proba::Json(item);
        setari::Op op;
        EXPECT_EQ(setari::Pregateste(d, &op), "");
        // Armed after preparation, so the count starts with the first allocation made while
        // applying.
        gazda::control::EsueazaAlocarea(alocare);
        std::string r = setari::Aplica(d, &op);
        // Switched off before returning, or the checks that follow would meet failing allocations
        // too.
        gazda::control::EsueazaAlocarea(0);
        return r;
    };
    EXPECT_EQ(aplica(R"({"sectiune":"linii","actiune":"creeaza","nume":"Nou","liniute":[{"linie_mm":2,"pauza_mm":1}]})", 1),
              "memorie plină");
    // the first allocation holds the stored dashes, read
    EXPECT_EQ(
        aplica(R"({"sectiune":"linii","actiune":"modifica","nume":"Intrerupta","liniute":[{"linie_mm":9,"pauza_mm":1}]})", 2),
        "memorie plină");
    // The new dashes would have given 9 + 1 = 10; the old period shows that the stored type was
    // not half changed.
    EXPECT_DOUBLE_EQ(Linia("Intrerupta").linetype.period, 3.0);
    // Still the three types of the fixture: the failed creation left none behind.
    EXPECT_EQ(atribute::Atributele(API_LinetypeID).size(), 3u);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
}

}  // namespace
