/*
 * Drives the favourites settings section against a simulated project: reading the list, then
 * creating, applying, renaming and deleting favourites. A test builds operations as JSON with Op,
 * puts them in a Cerere, calls Pregateste, checks the proposal text, then calls Aplica and reads
 * the host state back. An empty string from either call means success; any other text is the
 * refusal. Aplica comes after a successful Pregateste, and the host may change in between, which
 * one test uses on purpose.
 */
#include "Cerere.hpp"
#include "Setari/Favorite.hpp"

namespace {

using proba::Cerere;

constexpr const char* kObiect = "AAAAAAAA-0000-0000-0000-000000000001";
constexpr const char* kPerete = "AAAAAAAA-0000-0000-0000-000000000002";

// `rest` is raw JSON members without the surrounding braces, so callers must quote keys and
// strings themselves.
std::string Op(const std::string& actiune, const std::string& rest) { return proba::Setare("favorite", actiune, rest); }

class Favorite : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // The favourite wall is 3.1 high and the placed wall 2.7, so a height read back later
        // shows which of the two it came from. The object has one numeric and one text parameter,
        // to prove that a memo is carried over.
        proba::Proiect(std::string(R"("elemente":[
            {"tip":"object","guid":")") +
                       kObiect +
                       R"(","parametri":[{"nume":"A","tip":2,"valoare":0.9},{"nume":"nota","tip":12,"valoare":"scaun"}]},
            {"tip":"wall","guid":")" +
                       kPerete + R"(","begC":[0,0],"endC":[5,0],"thickness":0.3,"height":2.7}],
            "favorite":[{"nume":"Perete exterior 30","element":{"tip":"wall","thickness":0.3,"height":3.1}},
                        {"nume":"Usa 90","element":{"tip":"door"}}])");
    }
};

TEST_F(Favorite, CitireaListeazaDoarUneltelecuFavorite) {
    // Tools without a favourite are left out of the answer: the project has an object, yet no
    // "obiect" key appears until one is created.
    EXPECT_EQ(proba::Citit("favorite"), R"({"perete":["Perete exterior 30"],"usa":["Usa 90"]})");
    EXPECT_EQ(setari::favorite::Unealta("USA 90"), "usa");
    EXPECT_EQ(setari::favorite::NumeleExact("perete EXTERIOR 30"), "Perete exterior 30");
    // An unknown name comes back unchanged, so a caller can't take the result as proof that the
    // favourite exists.
    EXPECT_EQ(setari::favorite::NumeleExact("nimic"), "nimic");
}

// A favourite made from an element keeps the element's memo, and the same name again in the
// request is refused: the lookup cannot see it yet, the batch can.
TEST_F(Favorite, CreeazaDupaElementCuMemoulLui) {
    Cerere c({Op("creeaza", R"("nume":"Scaun","guid":")" + std::string(kObiect) + "\"")});
    ASSERT_EQ(c.Pregateste(), "");
    // The proposal shows just the first eight characters of the element's GUID.
    EXPECT_EQ(c.op[0].propunere, "Favorită nouă „Scaun” după elementul AAAAAAAA");
    ASSERT_EQ(c.Aplica(), "");
    EXPECT_EQ(proba::Citit("favorite"), R"({"perete":["Perete exterior 30"],"usa":["Usa 90"],"obiect":["Scaun"]})");
    API_Favorite f;
    f.name = GS::UniString("Scaun");
    // Both optional members are filled with empty values before the call, which asks the host to
    // return the element and its memo as well.
    f.element = API_Element{};
    f.memo = API_ElementMemo{};
    ASSERT_EQ(ACAPI_Favorite_Get(&f), NoError);
    ASSERT_NE(f.memo->params, nullptr);
    EXPECT_STREQ((*f.memo->params)[1].name, "nota");
    EXPECT_DOUBLE_EQ((*f.memo->params)[0].value.real, 0.9);
    // The memo's handles belong to the caller after the get, so they are released here.
    ACAPI_DisposeElemMemoHdls(&*f.memo);

    // The two names differ in case alone, so the check inside a request ignores case too; the
    // refusal quotes the second spelling.
    Cerere doua({Op("creeaza", R"("nume":"Masa","guid":")" + std::string(kObiect) + "\""),
                 Op("creeaza", R"("nume":"MASA","guid":")" + std::string(kPerete) + "\"")});
    EXPECT_EQ(doua.Pregateste(), "favorita „MASA” există deja");

    struct Caz {
        std::string op, refuz;
    } cazuri[] = {
        {Op("creeaza", R"("nume":"usa 90","guid":")" + std::string(kObiect) + "\""), "favorita „usa 90” există deja"},
        {Op("creeaza", R"("nume":"X","guid":"nu-e-guid")"), "favorita nouă cere `guid` = elementul din model după care se face"},
        {Op("creeaza", R"("nume":"X","guid":"BBBBBBBB-0000-0000-0000-000000000001")"),
         "favorita nouă cere `guid` = elementul din model după care se face"},
        {Op("creeaza", R"("guid":"x")"), "la favorite dai `nume`"},
        {Op("roteste", R"("nume":"Nimic")"), "nu există favorita „Nimic” (vezi secțiunea favorite)"},
        {Op("roteste", R"("nume":"Usa 90")"), "la favorite, `actiune` e aplica, creeaza, modifica sau sterge"},
        {Op("modifica", R"("nume":"Usa 90")"), "la modificare dai `nume_nou`"},
    };
    // Each case gets its own request, so one refusal can't affect the next. The cases also fix the
    // order of checks: "roteste" on the unknown "Nimic" reports the missing favourite, and the
    // same action on "Usa 90" reports the bad action.
    for (const auto& k : cazuri) EXPECT_EQ(Cerere({k.op}).Pregateste(), k.refuz) << k.op;
}

// Applying a favourite named in another case sets the tool's defaults and makes it active.
TEST_F(Favorite, AplicaSeteazaImpliciteleSiUnealtaActiva) {
    Cerere c({Op("aplica", R"("nume":"PERETE exterior 30")")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Unealta perete cu setările favoritei „Perete exterior 30” (unealta devine activă)");
    ASSERT_EQ(c.Aplica(), "");
    API_Element implicit{};
    implicit.header.type = ElemType(API_WallID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&implicit, nullptr), NoError);
    EXPECT_DOUBLE_EQ(implicit.wall.thickness, 0.3);
    // The height is the telling value here: 3.1 is stored in the favourite alone.
    EXPECT_DOUBLE_EQ(implicit.wall.height, 3.1);
    EXPECT_EQ(gazda::control::UneltaActiva(), API_WallID);

    // Deleted between consent and apply: Archicad's code, and the defaults stay.
    Cerere dupa({Op("aplica", R"("nume":"Usa 90")")});
    ASSERT_EQ(dupa.Pregateste(), "");
    ASSERT_EQ(ACAPI_Favorite_Delete(GS::UniString("Usa 90")), NoError);
    EXPECT_EQ(dupa.Aplica(), "Archicad n-a dat favorita (cod " + std::to_string(APIERR_NOTFOUND) + ")");
    // The wall tool, made active by the first request, must stay active: a failed apply may not
    // switch to the door tool.
    EXPECT_EQ(gazda::control::UneltaActiva(), API_WallID);
}

TEST_F(Favorite, RedenumesteSiSterge) {
    Cerere c({Op("modifica", R"("nume":"usa 90","nume_nou":"Usa 100")"), Op("sterge", R"("nume":"perete exterior 30")")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Favorita „Usa 90” → „Usa 100”");
    // Deletion is marked destructive and renaming is not, so the flag is set per operation, even
    // inside one request.
    EXPECT_FALSE(c.op[0].distructiv);
    EXPECT_EQ(c.op[1].propunere, "ȘTERGE favorita „Perete exterior 30” (elementele desenate cu ea rămân)");
    EXPECT_TRUE(c.op[1].distructiv);
    ASSERT_EQ(c.Aplica(), "");
    // The wall favourite was the last of its tool, so the whole "perete" key disappears along with
    // it.
    EXPECT_EQ(proba::Citit("favorite"), R"({"usa":["Usa 100"]})");
}

}  // namespace
