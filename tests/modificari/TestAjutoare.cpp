/*
 * Checks the small helpers that the modification operations lean on: the blank operation record,
 * the wording of error codes and element names, reading keys from a JSON request, and resolving
 * stories and contour corners. Most checks are tables of input and expected text, where an empty
 * text means the input was accepted. The tests that need attributes or stories first load a small
 * project and then query it through the helpers. Host failures are simulated by naming the API
 * call that must fail just before the helper runs.
 */
#include <cstdio>

#include "Etaje.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Operatie.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/Proiect.hpp"

namespace {

using modificari::Operatie;

// Used only by the tests that load a project. The others are plain TESTs under a different suite
// name, because GoogleTest refuses to mix TEST and TEST_F in one suite.
class Ajutoare : public proba::Test {};

TEST(Operatie, RecordulNouSiCopiaIndependenta) {
    Operatie o;
    // 0 is a legitimate number of decimals, so the blank record holds -1, which cannot be mistaken
    // for a requested value.
    EXPECT_EQ(o.zecimale, -1);
    EXPECT_EQ(o.renovare, -1);
    EXPECT_EQ(o.etaj, 0);
    EXPECT_EQ(o.guid, APINULLGuid);
    EXPECT_EQ(o.perete, APINULLGuid);
    EXPECT_EQ(o.tipElement, API_ZombieElemID);
    EXPECT_EQ(o.atribut.value, 0);
    EXPECT_FALSE(o.clic || o.areRenovare || o.setare.inAfaraPasului || o.modelare.inAfaraPasului);
    EXPECT_TRUE(o.descriere.empty() && o.contur.empty() && o.modelare.create.empty());
    EXPECT_EQ(o.modelare.numar, 1);
    EXPECT_EQ(o.proprietate.value.variantStatus, API_VariantStatusNull);
    EXPECT_TRUE(o.proprietate.definition.name.IsEmpty());

    o.contur.assign(150, API_Coord{1, 2});
    o.atentie = std::string(500, 'a');
    o.modelare.create = {GS::Guid::Generate().ToAPIGuid(), GS::Guid::Generate().ToAPIGuid()};
    o.numeZona = GS::UniString("Living");
    // The copy must own its text, corners and lists: each is changed below and the source is then
    // checked for its old value.
    Operatie copie = o;
    copie.atentie += "b";
    copie.modelare.create.push_back(APINULLGuid);
    copie.contur[0].x = 9;
    copie.numeZona = GS::UniString("Baie");
    EXPECT_EQ(o.atentie.size(), 500u);
    EXPECT_EQ(o.modelare.create.size(), 2u);
    EXPECT_EQ(o.contur[0].x, 1);
    EXPECT_EQ(o.numeZona, GS::UniString("Living"));
}

TEST(Ajutor, SfaturiPentruCodurileArchicad) {
    // The last two codes have no advice of their own and must fall back to the bare number, so an
    // unfamiliar failure can still be looked up.
    const std::pair<GSErrCode, const char*> cazuri[] = {
        {-2130312915, "există deja un atribut cu numele ăsta"},
        {-2130312913,
         "elementul e pe un strat BLOCAT: deblochează stratul (operația `strat`, `blocat`: false) sau comută pe o "
         "combinație de straturi în care e deblocat"},
        {-2130312912,
         "elementul e pe un strat ASCUNS: arată stratul (operația `strat`, `ascuns`: false) sau comută combinația "
         "de straturi"},
        {-2130312910, "elementul nu e rezervat de tine (Teamwork)"},
        {-2130312909, "n-ai drept să schimbi asta în proiect (Teamwork: rezervă-l sau cere dreptul)"},
        {-2130313214, "cod -2130313214"},
        {-2130313215, "cod -2130313215"},
    };
    for (const auto& [cod, text] : cazuri) EXPECT_EQ(modificari::Cod(cod), text) << cod;
}

TEST(Ajutor, TexteScurtePentruOm) {
    char printf[32];
    // 2.345 has no exact binary form, so the expected text comes from printf itself instead of
    // assuming which way the tie rounds.
    std::snprintf(printf, sizeof printf, "%.2f", 2.345);
    EXPECT_EQ(raspuns::MetriCuPunct(2.345, 2), printf);
    EXPECT_EQ(raspuns::MetriCuPunct(-0.004, 2), "-0.00");
    EXPECT_EQ(raspuns::MetriCuPunct(1234.5, 2), "1234.50");
    // Only ASCII letters are lowered. The two-byte Ă must come through intact, so matching that
    // relies on this stays case-sensitive for diacritics.
    EXPECT_EQ(modificari::MicAscii("ABC Ăz"), "abc Ăz");
    EXPECT_EQ(modificari::Scurt(APINULLGuid), "00000000…");
    EXPECT_EQ(modificari::Scurt(GS::Guid("1a2b3c4d-0000-0000-0000-000000000000").ToAPIGuid()), "1A2B3C4D…");
    EXPECT_EQ(modificari::NumeElement(API_DoorID), "ușa");
    EXPECT_EQ(modificari::NumeElement(API_ZoneID), "încăperea");
    EXPECT_EQ(modificari::NumeElement(API_HatchID), "elementul");
}

TEST(Ajutor, CheiDinCerere) {
    auto d = proba::Json(R"({"t":"ab","n":5,"u":18446744073709551615,"s":"5","x":null})");
    EXPECT_EQ(raspuns::TextIntreg(d, "t"), "ab");
    EXPECT_EQ(raspuns::TextIntreg(d, "n"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "lipsa"), "");
    EXPECT_EQ(modificari::Num(d, "n", -1), 5);
    // The largest 64-bit unsigned value does not fit a signed integer; it must arrive as a double,
    // rounded the same way as this literal.
    EXPECT_EQ(modificari::Num(d, "u", -1), 18446744073709551615.0);
    EXPECT_EQ(modificari::Num(d, "s", -1), -1);
    EXPECT_EQ(modificari::Num(d, "x", -1), -1);
    // RapidJSON's member lookup requires an object, so an array has to give the fallback before
    // any lookup.
    auto lista = proba::Json("[1]");
    EXPECT_EQ(modificari::Num(lista, "n", 7), 7);

    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    // The explicit length 3 keeps the zero byte inside the string; it must be escaped, not end the
    // text early.
    raspuns::Sir(w, std::string("a\0b", 3));
    EXPECT_EQ(std::string(b.GetString(), b.GetSize()), "\"a\\u0000b\"");
}

TEST_F(Ajutoare, NumeleAtributului) {
    proba::Proiect(R"("atribute":{"12":[{"index":3,"nume":"Cărămidă"}]})");
    EXPECT_EQ(modificari::NumeAtribut(API_BuildingMaterialID, API_AttributeIndex{3}), "„Cărămidă”");
    EXPECT_EQ(modificari::NumeAtribut(API_BuildingMaterialID, API_AttributeIndex{4}), "?");
}

TEST_F(Ajutoare, EtajulCerutSauCelActiv) {
    proba::Proiect(R"("etaje":[{"index":-1,"nume":"Subsol","cota":-3},{"index":0,"nume":"Parter"},
        {"index":1,"nume":"Etaj 1","cota":3.2}],"etaj_activ":1)");
    struct Caz {
        const char* cerere;
        Int16 etaj;
        const char* refuz;
    };
    // Narrowing to 16 bits would turn -65537 into -1, which is the existing Subsol, so
    // out-of-range numbers are clamped to the Int16 limit and refused with the number as it was
    // asked.
    const Caz cazuri[] = {
        {"{}", 1, ""},
        {R"({"etaj":-1})", -1, ""},
        {R"({"etaj":2.0})", 1, ""},  // not an integer: the active story
        {R"({"etaj":"0"})", 1, ""},
        {R"({"etaj":2})", 2, "etajul 2 nu există în model"},
        {R"({"etaj":65536})", INT16_MAX, "etajul 65536 nu există în model"},  // not story 0 after narrowing
        {R"({"etaj":-65537})", INT16_MIN, "etajul -65537 nu există în model"},
        {R"({"etaj":18446744073709551615})", INT16_MAX, "etajul 18446744073709551615 nu există în model"},
    };
    for (const auto& c : cazuri) {
        // 99 is no story here, so a helper that left the output untouched would show up; the
        // output is set even when the request is refused.
        Int16 etaj = 99;
        EXPECT_EQ(etaje::CerutOriceIntregSauActiv(proba::Json(c.cerere), &etaj), c.refuz) << c.cerere;
        EXPECT_EQ(etaj, c.etaj) << c.cerere;
    }
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    Int16 etaj = 99;
    EXPECT_EQ(etaje::CerutOriceIntregSauActiv(proba::Json("{}"), &etaj), "etajul 0 nu există în model");

    auto subsol = modificari::Etaj(-1);
    EXPECT_TRUE(subsol.exista);
    EXPECT_EQ(subsol.nume, "Subsol");
    // Height is the distance to the next story up: 0 - (-3) = 3. The top story has none above it,
    // hence -1 below.
    EXPECT_DOUBLE_EQ(subsol.inaltime, 3);
    EXPECT_EQ(subsol.primul, -1);
    EXPECT_EQ(subsol.ultimul, 1);
    EXPECT_EQ(modificari::Etaj(1).inaltime, -1);
    EXPECT_FALSE(modificari::Etaj(5).exista);
    // The failure has to be armed again, since the earlier one was used up and the queries in
    // between succeeded.
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetStorySettings", APIERR_GENERAL);
    auto nimic = modificari::Etaj(0);
    EXPECT_FALSE(nimic.exista);
    EXPECT_EQ(nimic.ultimul, 0);
    EXPECT_EQ(nimic.inaltime, -1);
}

TEST(Ajutor, ColturileConturului) {
    std::string multe201 = "[", multe200 = "[";
    for (int i = 0; i < 201; ++i) {
        // Alternating y between 0 and 1 keeps neighbours over a metre apart, so no corner is
        // dropped as a repeat and the counts stay exactly 200 and 201.
        std::string p = (i ? "," : "") + std::string("[") + std::to_string(i) + "," + std::to_string(i % 2) + "]";
        multe201 += p;
        if (i < 200) multe200 += p;
    }
    struct Caz {
        std::string cerere;
        const char* refuz;
        std::size_t colturi;
    };
    // Corners about a centimetre apart merge: [4,0.009] is 9 mm from [4,0], which leaves two, and
    // [0.005,0.005] is about 7 mm from the start. A third coordinate is ignored.
    const Caz cazuri[] = {
        {"{}", "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]", 0},
        {R"({"puncte":{"x":1}})", "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]", 0},
        {R"({"puncte":[[0,0],[1,"a"]]})", "un punct nu e [x, y] în metri", 1},
        {R"({"puncte":[[0,0],[200000,0]]})", "coordonatele nu arată a metri", 1},
        {R"({"puncte":[[0,0,9],{"x":4,"y":0},[4,3],[0,3],[0.005,0.005]]})", "", 4},  // closing corner dropped
        {R"({"puncte":[[0,0],[4,0],[4,0.009]]})", "conturul are nevoie de cel puțin 3 colțuri", 2},
        {R"({"puncte":)" + multe201 + "]}", "cel mult 200 colțuri", 201},
        {R"({"puncte":)" + multe200 + "]}", "", 200},
    };
    for (const auto& c : cazuri) {
        std::vector<API_Coord> colturi;
        EXPECT_EQ(raspuns::ColturiContur(proba::Json(c.cerere), &colturi), c.refuz) << c.cerere;
        // After a refusal the list still holds the corners read so far, so callers may use it only
        // when the returned text is empty.
        EXPECT_EQ(colturi.size(), c.colturi) << c.cerere;
    }
}

}  // namespace
