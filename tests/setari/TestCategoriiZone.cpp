/*
 * Exercises the `categorii_zone` settings section: reading the list, the sentence or refusal an
 * item gets, and what a whole request leaves in the project. `Item` builds the JSON of one
 * operation; `Propune` returns its proposal or refusal, while `Cere` takes an array of items
 * through preparation and application. Items are prepared in order, so a later one sees the names
 * that earlier ones make or take, and a refusal at that stage keeps the whole request from being
 * applied.
 */
#include "Atribute/Atribute.hpp"
#include "Constructii.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/CategoriiZone.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class CategoriiZone : public proba::Constructii {
protected:
    static std::string Item(const std::string& actiune, const std::string& rest) {
        // `rest` is pasted in as raw JSON members, so it needs at least one member and no outer
        // braces.
        return R"({"sectiune":"categorii_zone","actiune":")" + actiune + "\"," + rest + "}";
    }
    static std::string Stampila(const char* nume) {
        API_AttributeDefExt d{};
        EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_ZoneCatID, Atr(API_ZoneCatID, nume).rec.header.index, &d), NoError);
        std::string r;
        // The handle carries no count, so the number of parameters is its byte size divided by the
        // size of one; a null handle means none and gives an empty string.
        auto n = d.zone_addParItems == nullptr
                     ? 0
                     : BMGetHandleSize(reinterpret_cast<GSHandle>(d.zone_addParItems)) / sizeof(API_AddParType);
        for (decltype(n) i = 0; i < n; ++i)
            r += std::string((*d.zone_addParItems)[i].name) + "=" + raspuns::MetriCuPunct((*d.zone_addParItems)[i].value.real, 1);
        // The definition's handles must be released by the caller, and only after their contents
        // are copied into `r`.
        ACAPI_DisposeAttrDefsHdlsExt(&d);
        return r;
    }
};

TEST_F(CategoriiZone, CitesteSiRefuza) {
    EXPECT_EQ(proba::Citeste("categorii_zone"),
              R"({"lista":[{"nume":"Birouri","cod":"B1","culoare":"#FF0000"},{"nume":"Holuri","cod":"H","culoare":"#0000FF"}]})");
    struct Caz {
        std::string actiune, rest, rezultat;
    };
    // A result starting with `= ` is an accepted proposal; the others are refusals. The `altceva`
    // rows fix the order of the checks: a bad colour or an unknown name is reported before the
    // unknown action. Names match in any letter case but are quoted as asked, and a colour is
    // accepted without its `#`.
    const Caz cazuri[] = {
        {"creeaza", R"("nume":"")", "la categorii_zone dai `nume`"},
        {"altceva", R"("nume":"Birouri","culoare":"#12")", "`culoare` e #RRGGBB"},
        {"altceva", R"("nume":"Nu-i")", "nu există categoria „Nu-i”"},
        {"altceva", R"("nume":"Birouri")", "la categorii_zone, `actiune` e creeaza, modifica sau sterge"},
        {"creeaza", R"("nume":"holuri")", "categoria „holuri” există deja"},
        {"creeaza", R"("nume":"Baie","cod":"WC","culoare":"00ff00")", "= Categorie de zonă nouă „Baie”, cod WC, culoare 00ff00"},
        {"modifica", R"("nume":"Birouri")", "la modificare dai nume_nou, cod sau culoare"},
        {"modifica", R"("nume":"Birouri","cod":"B2")", "= Categoria „Birouri”: cod → B2"},
        {"modifica", R"("nume":"Birouri","nume_nou":"Office","culoare":"#00FF00")",
         "= Categoria „Birouri”: nume → „Office” culoare → #00FF00"},
        {"sterge", R"("nume":"birouri")", "= ȘTERGE categoria de zonă „birouri” (4 zone trec pe categoria „Holuri”)"},
        {"sterge", R"("nume":"Holuri")", "= ȘTERGE categoria de zonă „Holuri” (1 zonă trece pe categoria „Birouri”)"},
    };
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(Item(k.actiune, k.rest)), k.rezultat) << k.rest;
}

TEST_F(CategoriiZone, NouaIaStampilaPrimeiSiCodulSeTaieLa255) {
    std::string lung(300, 'x');
    // The second item finds `Baie` although it exists only within this request, and sends a code
    // of 300 characters that is cut to 255 rather than refused.
    auto c = Cere("[" + Item("creeaza", R"("nume":"Baie","culoare":"#00FF00")") + "," +
                  Item("modifica", R"("nume":"baie","cod":")" + lung + "\"") + "," +
                  Item("modifica", R"("nume":"holuri","cod":"H2")") + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", ""}));
    atribute::Atribut baie = Atr(API_ZoneCatID, "Baie");
    EXPECT_EQ(GS::UniString(baie.rec.zoneCat.catCode).GetLength(), 255u);
    EXPECT_EQ(Stampila("Baie"), "inaltime=2.6");
    auto d = proba::Json(proba::Citeste("categorii_zone"));
    EXPECT_EQ(proba::Text(d["lista"][2]), R"({"nume":"Baie","cod":")" + lung.substr(0, 255) + R"(","culoare":"#00FF00"})");
    // Without `nume_nou` the stored name stays as it was written.
    EXPECT_STREQ(d["lista"][1]["nume"].GetString(), "Holuri");

    // A pair of UTF-16 units is never cut in two.
    API_ZoneCatType z{};
    // 254 units plus a character of two make 256. Cutting at 255 would keep half of the pair, so
    // the code ends at 254.
    setari::categorii_zone::PuneCod(z, std::string(254, 'y') + "😀");
    EXPECT_EQ(GS::UniString(z.catCode).GetLength(), 254u);
}

// A name that an earlier item takes by renaming is not written over by a later creation: the
// creation sees it taken already while the request is prepared.
TEST_F(CategoriiZone, CreareaNuSuprascrieOCategorieAparutaIntreTimp) {
    auto c = Cere("[" + Item("modifica", R"("nume":"Holuri","nume_nou":"Baie")") + "," +
                  Item("creeaza", R"("nume":"Baie","cod":"WC")") + "]");
    // Positions count from 1. The refusal at item 2 also holds back the rename of item 1, which is
    // why the list below is unchanged.
    EXPECT_EQ(c.refuzataLa, 2);
    EXPECT_EQ(c.refuz, "categoria „Baie” există deja");
    auto d = proba::Json(proba::Citeste("categorii_zone"));
    EXPECT_EQ(proba::Text(d["lista"]),
              R"([{"nume":"Birouri","cod":"B1","culoare":"#FF0000"},{"nume":"Holuri","cod":"H","culoare":"#0000FF"}])");
}

// A creation with `nume_nou` makes the category under that name: a later item of the request
// finds it there, and not under `nume`; a taken `nume_nou` is refused before anything changes.
TEST_F(CategoriiZone, CreareaCuNumeNouIlNoteazaInLot) {
    EXPECT_EQ(Propune(Item("creeaza", R"("nume":"Baie","nume_nou":"Grup sanitar")")), "= Categorie de zonă nouă „Grup sanitar”");
    EXPECT_EQ(Propune(Item("creeaza", R"("nume":"Baie","nume_nou":"HOLURI")")), "categoria „HOLURI” există deja");
    const std::string creare = Item("creeaza", R"("nume":"Baie","nume_nou":"Grup sanitar","cod":"WC")");
    struct Caz {
        std::string dupa, refuz;
    } const cazuri[] = {
        {Item("modifica", R"("nume":"Baie","cod":"B")"), "nu există categoria „Baie”"},
        {Item("sterge", R"("nume":"baie")"), "nu există categoria „baie”"},
        {Item("creeaza", R"("nume":"grup sanitar")"), "categoria „grup sanitar” există deja"},
        {Item("creeaza", R"("nume":"Dus","nume_nou":"GRUP SANITAR")"), "categoria „GRUP SANITAR” există deja"},
    };
    // Each follow-up is refused, so the creation before it is not applied either and can be
    // repeated in the next round from the same project.
    for (const Caz& k : cazuri) {
        auto r = Cere("[" + creare + "," + k.dupa + "]");
        EXPECT_EQ(r.refuzataLa, 2) << k.dupa;
        EXPECT_EQ(r.refuz, k.refuz) << k.dupa;
    }
    EXPECT_EQ(proba::Json(proba::Citeste("categorii_zone"))["lista"].Size(), 2u);  // nothing was made

    auto c = Cere("[" + creare + "," + Item("modifica", R"("nume":"grup sanitar","culoare":"#00FF00")") + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    auto d = proba::Json(proba::Citeste("categorii_zone"));
    ASSERT_EQ(d["lista"].Size(), 3u);
    EXPECT_EQ(proba::Text(d["lista"][2]), R"({"nume":"Grup sanitar","cod":"WC","culoare":"#00FF00"})");
}

// Both deletions pass preparation; the second finds its category gone only when applied, and
// reports that without undoing the first.
TEST_F(CategoriiZone, StergereaMutaZonele) {
    auto c = Cere("[" + Item("sterge", R"("nume":"Holuri")") + "," + Item("sterge", R"("nume":"Holuri")") + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "categoria nu mai există"}));
    EXPECT_TRUE(c.ops[0].distructiv);
    EXPECT_EQ(Element("00000000-0000-0000-0000-0000000000A5").zone.catInd.value, 1);
}

}  // namespace
