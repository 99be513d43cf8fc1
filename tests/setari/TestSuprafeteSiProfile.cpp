/*
 * Checks how surfaces and profiles are read, proposed and changed through JSON settings requests,
 * on the project set up by the Constructii fixture. Item writes one operation as text; Propune
 * answers it with a single string, a proposal or a refusal, while Cere takes a JSON list of
 * operations and reports a refusal for the batch plus one result per operation. The outcome is
 * then confirmed by reading the section back, by Forma for a profile's outline, or by looking the
 * attribute up in the host.
 */
#include "Constructii.hpp"
#include "Raspuns/Raspuns.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class SuprafeteSiProfile : public proba::Constructii {
protected:
    // `rest` goes in as raw JSON members between a comma and the closing brace, so it must bring
    // its own quotes and may not be empty. With "suprafete", "sterge" and "nume":"Sticla" the
    // result is {"sectiune":"suprafete","actiune":"sterge","nume":"Sticla"}.
    static std::string Item(const char* sectiune, const std::string& actiune, const std::string& rest) {
        return std::string(R"({"sectiune":")") + sectiune + R"(","actiune":")" + actiune + "\"," + rest + "}";
    }
    // Gives the outline points of a profile as "x,y" pairs with one decimal. A space follows each
    // pair, the last one too, so expected texts must end with a space.
    static std::string Forma(const char* nume) {
        API_AttributeDefExt d{};
        EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_ProfileID, Atr(API_ProfileID, nume).rec.header.index, &d), NoError);
        std::string r;
        // The handle carries no count, so it is derived from its size in bytes: three points of
        // two doubles take 48 bytes, and 48 / 16 = 3. A null handle counts as zero points and
        // gives an empty text.
        auto n = d.profile_shapeItems == nullptr
                     ? 0
                     : BMGetHandleSize(reinterpret_cast<GSHandle>(d.profile_shapeItems)) / sizeof(API_Coord);
        for (decltype(n) i = 0; i < n; ++i)
            r += raspuns::MetriCuPunct((*d.profile_shapeItems)[i].x, 1) + "," +
                 raspuns::MetriCuPunct((*d.profile_shapeItems)[i].y, 1) + " ";
        // The definition's handles belong to the caller. They are released after the loop, because
        // the points are read straight from them.
        ACAPI_DisposeAttrDefsHdlsExt(&d);
        return r;
    }
};

TEST_F(SuprafeteSiProfile, Citesc) {
    EXPECT_EQ(
        proba::Citeste("suprafete"),
        R"({"lista":[{"nume":"Tencuiala","culoare":"#FFFFFF","transparenta_procent":0,"luciu":500,"textura":"Tencuiala.jpg"},)"
        R"({"nume":"Sticla","culoare":"#0080FF","transparenta_procent":80,"luciu":9000}]})");
    EXPECT_EQ(
        proba::Citeste("profile"),
        R"({"lista":[{"nume":"Cornisa","perete":true,"grinda":false,"stalp":false,"mana_curenta":false,"alte_obiecte":true}]})");
}

TEST_F(SuprafeteSiProfile, RefuzuriLaMarginiSiPropuneri) {
    // `rezultat` holds either outcome: in this table a proposal starts with "= " and a refusal
    // does not.
    struct Caz {
        const char* sectiune;
        std::string actiune, rest, rezultat;
    };
    // Limits are inclusive: transparency 100 and gloss 10000 pass, while 101, 10001 and -1 are
    // refused, and so is the fraction 50.5. An empty colour, or 1 in place of true, counts as not
    // given. An unknown name is reported before a wrong action: "copiaza" on "Nu-i" says the
    // surface is missing, on "Sticla" that the action is wrong.
    const Caz cazuri[] = {
        {"suprafete", "modifica", R"("nume":"sticla","culoare":"00ff80","transparenta_procent":100,"luciu":10000)",
         "= Suprafața „sticla”, culoare 00ff80, transparență 100%, luciu 10000"},
        {"suprafete", "modifica", R"("nume":"Sticla","culoare":"#0F0F")", "`culoare` e #RRGGBB"},
        {"suprafete", "modifica", R"("nume":"Sticla","culoare":"#00FG00")", "`culoare` e #RRGGBB"},
        {"suprafete", "modifica", R"("nume":"Sticla","culoare":"")",
         "la modificare dai nume_nou, culoare, transparenta_procent sau luciu"},
        {"suprafete", "modifica", R"("nume":"Sticla","transparenta_procent":101)", "`transparenta_procent` e de la 0 la 100"},
        {"suprafete", "modifica", R"("nume":"Sticla","transparenta_procent":50.5)", "`transparenta_procent` e de la 0 la 100"},
        {"suprafete", "modifica", R"("nume":"Sticla","luciu":10001)", "`luciu` e de la 0 la 10000 (ca în Archicad)"},
        {"suprafete", "modifica", R"("nume":"Sticla","luciu":-1)", "`luciu` e de la 0 la 10000 (ca în Archicad)"},
        {"suprafete", "modifica", R"("nume":"Sticla","nume_nou":"Geam")", "= Suprafața „Sticla” → „Geam”"},
        {"suprafete", "creeaza", R"("nume":"Nou","transparenta_procent":40)", "= Suprafață nouă „Nou”, transparență 40%"},
        {"suprafete", "creeaza", R"("nume":"STICLA")", "suprafața „STICLA” există deja"},
        {"suprafete", "creeaza", R"("nume":"Nou","din":"x")", "nu există suprafața de pornire „x”"},
        {"suprafete", "sterge", R"("nume":"Sticla")",
         "= ȘTERGE suprafața „Sticla” (elementele care o folosesc trec pe suprafața „Tencuiala”); materialul „Caramida” trece "
         "pe suprafața „Tencuiala”"},
        {"suprafete", "copiaza", R"("nume":"Nu-i")", "nu există suprafața „Nu-i”"},
        {"suprafete", "copiaza", R"("nume":"Sticla")", "la suprafețe, `actiune` e creeaza, modifica sau sterge"},
        {"profile", "modifica", R"("nume":"Cornisa","grinda":false,"stalp":true)",
         "= Profilul „Cornisa”, grinzi: nu, stâlpi: da"},
        {"profile", "modifica", R"("nume":"Cornisa","alte_obiecte":false,"perete":1)",
         "la modificare dai nume_nou, perete, grinda, stalp sau mana_curenta"},
        {"profile", "copiaza", R"("nume":"Nou","din":"x")", "copia cere `din` = numele unui profil existent; merg: Cornisa"},
        {"profile", "copiaza", R"("nume":"cornisa","din":"Cornisa")", "profilul „cornisa” există deja"},
        {"profile", "creeaza", R"("nume":"Cornisa")", "la profile, `actiune` e copiaza, modifica sau sterge"},
        {"profile", "creeaza", R"("nume":"Nu-i")", "nu există profilul „Nu-i”"},
        {"profile", "sterge", R"("nume":"Cornisa")",
         "= ȘTERGE profilul „Cornisa” (elementele care îl folosesc trec pe structură simplă)"},
    };
    // The cases share one project, and later ones still need what earlier ones propose to delete:
    // "copiaza" on "Sticla" comes after its "sterge". Proposing must therefore change nothing.
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(Item(k.sectiune, k.actiune, k.rest)), k.rezultat) << k.rest;
}

TEST_F(SuprafeteSiProfile, CopiilePastreazaTexturaSiForma) {
    // The second operation names the surface that the first one creates, in another letter case,
    // so preparation has to know the names introduced earlier in the same batch.
    auto c = Cere("[" + Item("suprafete", "creeaza", R"("nume":"Alba","culoare":"#FF0000","luciu":20)") + "," +
                  Item("suprafete", "modifica", R"("nume":"alba","transparenta_procent":10)") + "," +
                  Item("profile", "copiaza", R"("nume":"Balustru","din":"cornisa","mana_curenta":true,"perete":false)") + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", ""}));
    auto s = proba::Json(proba::Citeste("suprafete"));
    // No texture was asked for: it comes from the surface the new one starts from. Gloss 20 is
    // from the first operation and transparency 10 from the second, so the later change must keep
    // the earlier values.
    EXPECT_EQ(proba::Text(s["lista"][2]),
              R"({"nume":"Alba","culoare":"#FF0000","transparenta_procent":10,"luciu":20,"textura":"Tencuiala.jpg"})");
    auto p = proba::Json(proba::Citeste("profile"));
    // Members left out of the copy request keep the source's values: `alte_obiecte` stays true as
    // in Cornisa, while `perete` and `mana_curenta` follow the request.
    EXPECT_EQ(proba::Text(p["lista"][1]),
              R"({"nume":"Balustru","perete":false,"grinda":false,"stalp":false,"mana_curenta":true,"alte_obiecte":true})");
    EXPECT_EQ(Forma("Balustru"), "0.0,0.0 0.3,0.0 0.3,0.2 ");
}

// The materials cut with a deleted surface move to another one, and come back with Undo.
TEST_F(SuprafeteSiProfile, MaterialeleSuprafeteiSterseTrecPeAlta) {
    auto c = Cere("[" + Item("suprafete", "sterge", R"("nume":"Sticla")") + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, std::vector<std::string>{""});
    EXPECT_EQ(Atr(API_BuildingMaterialID, "Caramida").rec.buildingMaterial.cutMaterial.value, 1);
    // One Undo must restore the reference from 1 to 2, so the material's change has to belong to
    // the last undoable step.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Atr(API_BuildingMaterialID, "Caramida").rec.buildingMaterial.cutMaterial.value, 2);
}

}  // namespace
