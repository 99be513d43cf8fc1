/*
 * Checks how requests on composites are proposed, refused, applied and undone. A request is a JSON
 * array of items: `Propune` gives the text for one item, a refusal or a proposal marked "= ",
 * while `Cere` runs a whole array and reports a refusal or one result per item. After a change the
 * tests read the stored attribute back through `Schelet` and `Atr`, and the elements through
 * `Element`, so they compare what was written and not what was announced. They lean on the
 * composites „Perete 30”, with two skins, and „Gol”, with none, being there before the first
 * request.
 */
#include "Atribute/Atribute.hpp"
#include "Constructii.hpp"

#include "Memo.hpp"
#include "Raspuns/Raspuns.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class Compozite : public proba::Constructii {
protected:
    // `rest` is pasted in as raw JSON members, without outer braces, and must not be empty, or the
    // comma before it would end the object. For example `"nume":"Gol"` with "sterge" gives
    // {"sectiune":"compozite","actiune":"sterge","nume":"Gol"}.
    static std::string Item(const std::string& actiune, const std::string& rest) {
        return R"({"sectiune":"compozite","actiune":")" + actiune + "\"," + rest + "}";
    }
    // Repeats one skin `n` times with a comma before each but the first, so 0 gives "[]" and 2
    // gives "[s,s]". It serves to reach the limit on the number of skins.
    static std::string Straturi(int n, const char* strat) {
        std::string r = "[";
        for (int i = 0; i < n; ++i) r += std::string(i > 0 ? "," : "") + strat;
        return r + "]";
    }
    // The skins as "material:thickness:pen:flags", then the lines as "line type:pen".
    static std::string Schelet(const char* nume) {
        API_AttributeDefExt d{};
        EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, Atr(API_CompWallID, nume).rec.header.index, &d), NoError);
        std::string r;
        // The flags are printed as a decimal sum. In these tests a core skin reads 6 (2 + 4) and a
        // finish skin 36 (32 + 4), so the shared 4 is the part that comes from the host.
        for (std::size_t i = 0; i < memo::Intrari(d.cwall_compItems); ++i) {
            const API_CWallComponent& s = (*d.cwall_compItems)[i];
            r += std::to_string(s.buildingMaterial.value) + ":" + raspuns::MetriCuPunct(s.fillThick, 2) + ":" +
                 std::to_string(s.framePen) + ":" + std::to_string(s.flagBits) + " ";
        }
        r += "|";
        // There is one line more than there are skins, because the outer faces count too: two
        // skins give three entries after the bar.
        for (std::size_t i = 0; i < memo::Intrari(d.cwall_compLItems); ++i)
            r += " " + std::to_string((*d.cwall_compLItems)[i].ltypeInd.value) + ":" +
                 std::to_string((*d.cwall_compLItems)[i].linePen);
        // The definitions belong to the caller and have to be released here; by now `r` holds its
        // own text.
        ACAPI_DisposeAttrDefsHdlsExt(&d);
        return r;
    }
};

TEST_F(Compozite, CitesteStraturileSiFolosirile) {
    auto d = proba::Json(proba::Citeste("compozite"));
    // The total is the sum of the skins, 0.25 + 0.05 = 0.3.
    EXPECT_EQ(proba::Text(d["lista"][0]),
              R"({"nume":"Perete 30","grosime_m":0.3,"perete":true,"placa":false,"acoperis":false,"invelitoare":false,)"
              R"("straturi":[{"material":"Beton armat","grosime_m":0.25,"miez":true,"finisaj":false},)"
              R"({"material":"Caramida","grosime_m":0.05,"miez":false,"finisaj":true}]})");
    // A composite without skins is listed with thickness 0.0 and has no `straturi` member at all,
    // rather than an empty list.
    EXPECT_EQ(proba::Text(d["lista"][1]),
              R"({"nume":"Gol","grosime_m":0.0,"perete":true,"placa":true,"acoperis":false,"invelitoare":false})");
}

TEST_F(Compozite, RefuzuriLaMarginiSiPropuneri) {
    // Expected when the list itself is wrong: 31 skins, an empty list or null. Exactly 30 still
    // passes.
    const std::string lista = "`straturi` e o listă (1-30) de {material, grosime, miez, finisaj}, de la față la spate";
    // Expected when a skin has no thickness or one outside the range. Zero, -0.1 and 3.001 are
    // refused while 3 is accepted, so the range is above 0 and up to 3 metres.
    const std::string grosime = "fiecare strat are `grosime` în metri";
    const char* strat = R"({"material":"Caramida","grosime":0.1,"miez":true})";
    struct Caz {
        std::string actiune, rest, rezultat;
    };
    // Some rows hold less obvious rules. Skins are checked even when the action is a deletion.
    // Names are matched without regard to case, so "caramida" is found and "gol" collides with
    // „Gol”, yet the proposal repeats the material as it was typed. `"perete":0` is not a boolean
    // and counts as no change at all, which is why that row is refused. A proposal without a core
    // skin is accepted, but says so.
    const Caz cazuri[] = {
        {"modifica", R"("nume":"Perete 30","straturi":)" + Straturi(30, strat),
         "= Compozitul „Perete 30”, 30 straturi, 300,0 cm: " +
             [&] {
                 std::string r;
                 // Each skin of 0.1 m is shown as 10,0 cm, and thirty of them make the 300,0 cm in
                 // the heading.
                 for (int i = 0; i < 30; ++i) r += std::string(i > 0 ? " | " : "") + "Caramida 10,0 cm (miez)";
                 return r;
             }() +
             " (pereții și plăcile care îl folosesc își schimbă grosimea)"},
        {"modifica", R"("nume":"Perete 30","straturi":)" + Straturi(31, strat), lista},
        {"modifica", R"("nume":"Perete 30","straturi":[])", lista},
        {"modifica", R"("nume":"Perete 30","straturi":null)", lista},
        {"sterge", R"("nume":"Perete 30","straturi":[{"material":"Caramida"}])", grosime},
        {"modifica", R"("nume":"Perete 30","straturi":[{"material":"caramida","grosime":3}])",
         "= Compozitul „Perete 30”, 1 straturi, 300,0 cm: caramida 300,0 cm (niciun strat marcat miez) (pereții și plăcile "
         "care îl folosesc își schimbă grosimea)"},
        {"modifica", R"("nume":"Perete 30","straturi":[{"material":"Caramida","grosime":3.001}])", grosime},
        {"modifica", R"("nume":"Perete 30","straturi":[{"material":"Caramida","grosime":0}])", grosime},
        {"modifica", R"("nume":"Perete 30","straturi":[{"material":"Caramida","grosime":-0.1}])", grosime},
        {"modifica", R"("nume":"Perete 30","straturi":[{"material":"Lemn","grosime":0.1}])",
         "materialul „Lemn” nu există (numele exact din secțiunea materiale)"},
        {"creeaza", R"("nume":"Nou","straturi":[{"material":"Beton armat","grosime":0.1},{"material":"Caramida","grosime":0.1}])",
         "= Compozit nou „Nou”, 2 straturi, 20,0 cm: Beton armat 10,0 cm | Caramida 10,0 cm (niciun strat marcat miez)"},
        {"creeaza", R"("nume":"Nou")", "compozitul nou cere `straturi` (sau `din` = unul existent de copiat)"},
        {"creeaza", R"("nume":"Nou","din":"x")", "nu există compozitul de pornire „x”"},
        {"creeaza", R"("nume":"Nou","din":"perete 30")", "= Compozit nou „Nou”"},
        {"creeaza", R"("nume":"gol","din":"Perete 30")", "compozitul „gol” există deja"},
        {"modifica", R"("nume":"Perete 30","perete":false)", "= Compozitul „Perete 30”, pereți: nu"},
        {"modifica", R"("nume":"Perete 30","perete":0)",
         "la modificare dai nume_nou, straturi sau utilizările (perete, placa, acoperis, invelitoare)"},
        {"sterge", R"("nume":"Gol")", "= ȘTERGE compozitul „Gol” (elementele care îl folosesc trec pe compozitul „Perete 30”)"},
        {"copiaza", R"("nume":"Gol")", "la compozite, `actiune` e creeaza, modifica sau sterge"},
    };
    // Proposing writes nothing: „Nou” is accepted in several rows without ever being reported as
    // taken. The row's own members are printed on a mismatch, since the loop has one line for all
    // rows.
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(Item(k.actiune, k.rest)), k.rezultat) << k.rest;
}

// Replaces both skins in the reverse order of materials, so that anything carried over by position
// or by material would show up in the result.
TEST_F(Compozite, StraturiNoiPeModelulPrimuluiStratSiGrosimeaElementelor) {
    auto c = Cere("[" +
                  Item("modifica",
                       R"("nume":"Perete 30","placa":true,"straturi":[{"material":"Caramida","grosime":0.1,"finisaj":true},)"
                       R"({"material":"Beton armat","grosime":0.1,"miez":true}])") +
                  "]");
    ASSERT_EQ(c.refuz, "");
    // One entry per item, and an empty string means that the item was applied.
    EXPECT_EQ(c.aplicate, std::vector<std::string>{""});
    // The pen and the host's bit 4 of the first skin; its first line for every line.
    EXPECT_EQ(Schelet("Perete 30"), "2:0.10:7:36 1:0.10:7:6 | 2:4 2:4 2:4");
    atribute::Atribut a = Atr(API_CompWallID, "Perete 30");
    EXPECT_EQ(a.rec.compWall.nComps, 2);
    EXPECT_DOUBLE_EQ(a.rec.compWall.totalThick, 0.2);
    // Only the use named in the request changes: the slab flag is added and the wall flag, which
    // was not mentioned, stays.
    EXPECT_EQ(a.rec.header.flags, APICWall_ForWall | APICWall_ForSlab);
    // Elements that use the composite follow its new total, 0.1 + 0.1 = 0.2, whether wall or slab.
    EXPECT_DOUBLE_EQ(Element("00000000-0000-0000-0000-000000000001").wall.thickness, 0.2);
    EXPECT_DOUBLE_EQ(Element("00000000-0000-0000-0000-000000000002").wall.thickness, 0.25);  // basic: its own
    EXPECT_DOUBLE_EQ(Element("00000000-0000-0000-0000-000000000003").slab.thickness, 0.2);

    // A single undo has to bring back the skins, the lines and the element thicknesses together,
    // so the change must be one undo step.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Schelet("Perete 30"), "1:0.25:7:6 2:0.05:8:36 | 2:4 1:5 1:6");
    EXPECT_DOUBLE_EQ(Element("00000000-0000-0000-0000-000000000001").wall.thickness, 0.3);
    EXPECT_DOUBLE_EQ(Element("00000000-0000-0000-0000-000000000003").slab.thickness, 0.3);
}

TEST_F(Compozite, CopiaDinPastreazaTotIarSursaFaraStraturiERefuzata) {
    auto c = Cere("[" + Item("creeaza", R"("nume":"Copie","din":"Perete 30","invelitoare":true)") + "," +
                  Item("creeaza", R"("nume":"Din gol","din":"Gol","straturi":[{"material":"Caramida","grosime":0.1}])") + "," +
                  Item("modifica", R"("nume":"Gol","straturi":[{"material":"Caramida","grosime":0.1}])") + "]");
    // The request passes the proposal stage. The missing skins of „Gol” are found only on
    // applying, so the messages arrive in `aplicate` and not in `refuz`.
    ASSERT_EQ(c.refuz, "");
    const std::string faraStraturi = "compozitul-sursă n-are straturi de la care să pornească";
    // The items are applied independently: the copy made by the first one stays, and the third
    // still runs after the second has failed.
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", faraStraturi, faraStraturi}));
    EXPECT_EQ(Schelet("Copie"), "1:0.25:7:6 2:0.05:8:36 | 2:4 1:5 1:6");
    // The copy keeps the wall flag of its source and gains the shell flag asked for.
    EXPECT_EQ(Atr(API_CompWallID, "Copie").rec.header.flags, APICWall_ForWall | APICWall_ForShell);
    EXPECT_EQ(Atr(API_CompWallID, "Gol").rec.compWall.nComps, 0);
}

// One request makes a fill, a material cut with it and a composite of that material.
TEST_F(Compozite, HasuraMaterialSiCompozitIntrOSinguraCerere) {
    const std::string hasura = R"({"sectiune":"hasuri","actiune":"copiaza","nume":"Beton 2","din":"Beton"})";
    const std::string material = R"({"sectiune":"materiale","actiune":"creeaza","nume":"Beton nou","hasura":"Beton 2"})";
    const std::string compozit =
        Item("creeaza", R"("nume":"Perete nou","straturi":[{"material":"beton nou","grosime":0.2,"miez":true}])");
    // The order matters, since each item names something that the one before it creates and that
    // the project does not hold yet.
    auto c = Cere("[" + hasura + "," + material + "," + compozit + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", ""}));
    atribute::Atribut m = Atr(API_BuildingMaterialID, "Beton nou");
    EXPECT_EQ(m.rec.buildingMaterial.cutFill, Atr(API_FilltypeID, "Beton 2").rec.header.index);
    EXPECT_EQ(Schelet("Perete nou"), std::to_string(m.rec.header.index.value) + ":0.20:7:6 | 2:4 2:4");

    // Without the fill's item, the material's item is refused.
    c = Cere(R"([{"sectiune":"materiale","actiune":"creeaza","nume":"Beton alt","hasura":"Beton 3"},)" +
             Item("creeaza", R"("nume":"Alt perete","straturi":[{"material":"Beton alt","grosime":0.2}])") + "]");
    // Positions in `refuzataLa` count from 1, so this is the first item.
    EXPECT_EQ(c.refuzataLa, 1);
    EXPECT_EQ(c.refuz, "nu există hașura „Beton 3”");
}

}  // namespace
