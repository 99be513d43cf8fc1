/*
 * Checks the `clasificari` section on a project whose class tree is known: what the reading lists,
 * what the proposals say, and where classes stand after a request. A `Cerere` holds the items of
 * one request; `Pregateste` checks them in order and fills each `op`, and `Aplica` then changes
 * the project. Both return an empty string on success and the reason otherwise. `Parintele` reads
 * the tree back to find under which class an id ended up.
 */
#include "Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Clasificari.hpp"

namespace {

using proba::Cerere;

std::string Op(const std::string& actiune, const std::string& rest) { return proba::Setare("clasificari", actiune, rest); }

class Clasificari : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("clasificari":[{"nume":"Clase Velto","versiune":"1.0","articole":[
            {"id":"B","nume":"Cladire","copii":[{"id":"B-1","nume":"Structura","copii":[{"id":"B-1.1","nume":"Pereti",
              "copii":[{"id":"B-1.1.a","nume":"Zidarie"},{"id":"B-1.1.b","nume":"Beton"}]}]}]}]}])");
    }

    // id → parent's id ("" at the root), for every class of the first system.
    static std::string Parintele(const std::string& id) {
        // Besides the empty string for a root, the result is `(lipsa)` for a class that is not
        // found, so the two outcomes cannot be confused.
        API_ClassificationSystem s{};
        API_ClassificationItem c{};
        EXPECT_TRUE(setari::clasificari::Sistemul("", &s));
        if (!setari::clasificari::Clasa(s, id, &c)) return "(lipsa)";
        GS::Array<API_ClassificationItem> radacini;
        ACAPI_Classification_GetClassificationSystemRootItems(s.guid, radacini);
        for (const auto& r : radacini)
            if (r.guid == c.guid) return "";
        // The parent is found from above: the walk looks at the children of each class, then goes
        // down into them. It is a `std::function` because the lambda must call itself. Classes are
        // compared by guid, since `id` may differ from the stored one in letter case.
        std::function<std::string(const GS::Array<API_ClassificationItem>&)> cauta = [&](const auto& lista) -> std::string {
            for (const auto& x : lista) {
                GS::Array<API_ClassificationItem> copii;
                ACAPI_Classification_GetClassificationItemChildren(x.guid, copii);
                for (const auto& k : copii)
                    if (k.guid == c.guid) return raspuns::Utf8(x.id);
                // An empty result from the recursion means only that this branch does not hold the
                // class, so the search goes on with the next one.
                if (std::string r = cauta(copii); !r.empty()) return r;
            }
            return "";
        };
        return cauta(radacini);
    }
};

// B-1.1 stands on the third level, so its two classes, B-1.1.a and B-1.1.b, are not listed and
// appear only as `subclase` 2.
TEST_F(Clasificari, CitireaListeazaTreiNiveluriSiNumaraAlPatrulea) {
    EXPECT_EQ(proba::Citit("clasificari"),
              R"({"sisteme":[{"nume":"Clase Velto","versiune":"1.0","clase":[{"id":"B","nume":"Cladire","clase":[)"
              R"({"id":"B-1","nume":"Structura","clase":[{"id":"B-1.1","nume":"Pereti","subclase":2}]}]}]}]})");
}

// A-01, then A-01.1 under it, in one request; the sentences quote the id as asked.
TEST_F(Clasificari, ClasaSiSubclasaInAceeasiCerere) {
    // Items 2 and 3 depend on classes that exist only within the request: A-01.1 goes under the
    // A-01 of item 1, and item 3 then changes A-01.1. Preparation must therefore count classes not
    // yet in the project.
    Cerere c({Op("creeaza", R"("id":"A-01","nume":"Arhitectura")"), Op("creeaza", R"("id":"A-01.1","parinte":"a-01")"),
              Op("modifica", R"("id":"A-01.1","descriere":"fatade")"), Op("creeaza", R"("id":"B-1.2","parinte":"b-1")")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Clasă nouă „A-01 Arhitectura” în „Clase Velto”, la rădăcină");
    EXPECT_EQ(c.op[1].propunere, "Clasă nouă „A-01.1” în „Clase Velto”, sub „a-01”");
    EXPECT_EQ(c.op[2].propunere, "Clasa „A-01.1”: descriere → „fatade”");
    ASSERT_EQ(c.Aplica(), "");
    EXPECT_EQ(Parintele("A-01"), "");
    EXPECT_EQ(Parintele("a-01.1"), "A-01");
    EXPECT_EQ(Parintele("B-1.2"), "B-1");
    // last among its siblings
    EXPECT_NE(proba::Citit("clasificari").find(R"({"id":"B-1.1","nume":"Pereti","subclase":2},{"id":"B-1.2","nume":""})"),
              std::string::npos);

    Cerere sterge({Op("sterge", R"("sistem":"clase velto","id":"b-1")")});
    ASSERT_EQ(sterge.Pregateste(), "");
    EXPECT_TRUE(sterge.op[0].distructiv);
    EXPECT_EQ(sterge.op[0].propunere,
              "ȘTERGE clasa „b-1” din „Clase Velto” și clasele de sub ea (elementele rămân neclasificate)");
    ASSERT_EQ(sterge.Aplica(), "");
    // This class was two levels below the deleted one, so its absence shows that the whole branch
    // went, while B above it stays at the root.
    EXPECT_EQ(Parintele("B-1.1.a"), "(lipsa)");
    EXPECT_EQ(Parintele("B"), "");
}

// A parent deleted between consent and apply: no class is made at the root instead.
TEST_F(Clasificari, ParinteStersIntrePregatireSiAplicare) {
    Cerere c({Op("creeaza", R"("id":"B-1.1.c","parinte":"B-1.1")")});
    ASSERT_EQ(c.Pregateste(), "");
    API_ClassificationSystem s{};
    API_ClassificationItem p{};
    ASSERT_TRUE(setari::clasificari::Sistemul("", &s));
    ASSERT_TRUE(setari::clasificari::Clasa(s, "B-1.1", &p));
    ASSERT_EQ(ACAPI_Classification_DeleteClassificationItem(p.guid), NoError);
    EXPECT_EQ(c.Aplica(), "clasa-părinte nu mai există");
    EXPECT_EQ(Parintele("B-1.1.c"), "(lipsa)");
}

// 450 classes: 400 written, "trunchiat", and a class whose children the cap left out counts them.
TEST_F(Clasificari, PatruSuteDeClaseSiTrunchiat) {
    std::string copii;
    for (int i = 0; i < 448; ++i) copii += std::string(i ? "," : "") + R"({"id":"C)" + std::to_string(i) + "\"}";
    proba::Proiect(R"("clasificari":[{"nume":"Mare","articole":[{"id":"R","copii":[)" + copii +
                   R"(]},{"id":"S","copii":[{"id":"S1"}]}]},{"nume":"Al doilea","articole":[{"id":"X"}]}])");
    auto d = proba::Raspuns("setari", R"({"sectiune":"clasificari"})");
    const auto& c = d["clasificari"];
    ASSERT_TRUE(c.HasMember("trunchiat"));
    EXPECT_TRUE(c["trunchiat"].GetBool());
    // R takes one place of the 400 and its children the other 399, out of their 448, so S is left
    // out of the first system. The second system is still listed, with no classes.
    EXPECT_EQ(c["sisteme"][0]["clase"][0]["clase"].Size(), 399u);
    EXPECT_EQ(c["sisteme"][0]["clase"].Size(), 1u);
    EXPECT_EQ(proba::Text(c["sisteme"][1]), R"({"nume":"Al doilea","versiune":"","clase":[]})");

    // With two systems in the project `sistem` is required; the other tests can omit it because
    // theirs has one.
    Cerere doua({Op("creeaza", R"("sistem":"Mare","id":"Z")")});
    EXPECT_EQ(doua.Pregateste(), "");
    EXPECT_EQ(Cerere({Op("creeaza", R"("id":"Z")")}).Pregateste(),
              "dai `sistem` = numele exact al sistemului de clasificare (vezi secțiunea clasificari)");
}

TEST_F(Clasificari, Refuzuri) {
    // An unknown id is reported before an unknown action, as the two `roteste` rows show, and a
    // `nume` of null counts as not given.
    struct Caz {
        std::string op, refuz;
    } cazuri[] = {
        {Op("creeaza", R"("sistem":"Altul","id":"A")"),
         "dai `sistem` = numele exact al sistemului de clasificare (vezi secțiunea clasificari)"},
        {Op("creeaza", R"("nume":"fara id")"), "dai `id`-ul clasei (de pildă „A-01”)"},
        {Op("creeaza", R"("id":"b-1.1.A")"), "clasa „b-1.1.A” există deja în „Clase Velto”"},
        {Op("creeaza", R"("id":"N","parinte":"Q")"), "nu există clasa-părinte „Q”"},
        {Op("modifica", R"("id":"Q","nume":"x")"), "nu există clasa „Q” în „Clase Velto”"},
        {Op("roteste", R"("id":"Q")"), "nu există clasa „Q” în „Clase Velto”"},
        {Op("roteste", R"("id":"B")"), "la clasificari, `actiune` e creeaza, modifica sau sterge"},
        {Op("modifica", R"("id":"B","nume":null)"), "la modificare dai nume și/sau descriere"},
    };
    for (const auto& k : cazuri) EXPECT_EQ(Cerere({k.op}).Pregateste(), k.refuz) << k.op;
    Cerere doua({Op("creeaza", R"("id":"N")"), Op("creeaza", R"("id":"n")")});
    EXPECT_EQ(doua.Pregateste(), "clasa „n” există deja în „Clase Velto”");
}

}  // namespace
