/*
 * Follows building materials through reading, proposing and applying, on the project that the
 * shared fixture sets up. A material points to a fill and a surface by name in the JSON and by
 * index in the host, so names are resolved at preparation and again at apply. Items in one request
 * build on each other: a later one may name a material or fill that an earlier one creates. The
 * tests therefore compare the proposals, the result of each item and the list read back.
 */
#include "Constructii.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class Materiale : public proba::Constructii {
protected:
    // The action goes in as it is, so cases can send a wrong one. `rest` must not be empty,
    // because a comma comes before it.
    static std::string Item(const std::string& actiune, const std::string& rest) {
        return R"({"sectiune":"materiale","actiune":")" + actiune + "\"," + rest + "}";
    }
};

TEST_F(Materiale, CitesteDoarCeAreValoare) {
    // Fields without a value are left out: the second material has no id, description or carbon. A
    // background pen of 0 or -1 is a value and is listed.
    auto d = proba::Json(proba::Citeste("materiale"));
    EXPECT_EQ(proba::Text(d["lista"][0]),
              R"({"nume":"Beton armat","id":"BA-1","descriere":"C25/30","prioritate":800,"hasura":"Beton","creion_hasura":3,)"
              R"("creion_fundal":-1,"suprafata":"Tencuiala","conductivitate_W_mK":2.3,"densitate_kg_m3":2500.0,)"
              R"("caldura_specifica_J_kgK":1000.0,"carbon_inglobat":250.5})");
    EXPECT_EQ(proba::Text(d["lista"][1]),
              R"({"nume":"Caramida","prioritate":500,"hasura":"Caramida","creion_hasura":5,"creion_fundal":0,)"
              R"("suprafata":"Sticla","conductivitate_W_mK":0.8,"densitate_kg_m3":1800.0,"caldura_specifica_J_kgK":840.0})");
}

TEST_F(Materiale, RefuzuriLaMarginiSiPropuneri) {
    // Also the answer when the fields given all count as absent, such as an empty fill name or a
    // null id.
    const std::string nuModifica = "la modificare dai nume_nou sau măcar un câmp (vezi secțiunea materiale)";
    const std::string prioritate = "`prioritate` e de la 0 la 999 (ca în Archicad)";
    struct Caz {
        std::string actiune, rest, rezultat;
    };
    // An empty `id` is a real value and clears the ID, but an empty `hasura` is taken as not
    // given. A description that is not text, here 7, becomes an empty one. Fields are checked
    // whatever the action, so a deletion with priority 5000 is refused. Both ends of a range pass:
    // density 0 and 30000 do, 30000.5 does not. The action must match in case, yet an unknown
    // material is reported before a wrong action.
    const Caz cazuri[] = {
        {"creeaza", R"("nume":"")", "la materiale dai `nume`"},
        {"modifica", R"("nume":"Caramida","prioritate":999)", "= Materialul „Caramida”, prioritatea 999"},
        {"modifica", R"("nume":"Caramida","prioritate":1000)", prioritate},
        {"modifica", R"("nume":"Caramida","prioritate":-1)", prioritate},
        {"modifica", R"("nume":"Caramida","prioritate":2.5)", prioritate},
        {"sterge", R"("nume":"Caramida","prioritate":5000)", prioritate},
        {"modifica", R"("nume":"Caramida","creion_fundal":-1)", "= Materialul „Caramida”, creionul de fundal -1"},
        {"modifica", R"("nume":"Caramida","creion_fundal":-2)", "`creion_fundal` e de la 0 la 255 (-1 = transparent)"},
        {"modifica", R"("nume":"Caramida","creion_hasura":0)", "`creion_hasura` e de la 1 la 255"},
        {"modifica", R"("nume":"Caramida","densitate_kg_m3":0)", "= Materialul „Caramida”, densitatea 0,000"},
        {"modifica", R"("nume":"Caramida","densitate_kg_m3":30000)", "= Materialul „Caramida”, densitatea 30000,000"},
        {"modifica", R"("nume":"Caramida","densitate_kg_m3":30000.5)", "`densitate_kg_m3` e un număr pozitiv"},
        {"modifica", R"("nume":"Caramida","carbon_inglobat":"mult")", "`carbon_inglobat` e un număr pozitiv"},
        {"modifica", R"("nume":"Caramida","hasura":"")", nuModifica},
        {"modifica", R"("nume":"Caramida","id":null)", nuModifica},
        {"modifica", R"("nume":"Caramida","id":"")", "= Materialul „Caramida”, ID „”"},
        {"modifica", R"("nume":"Caramida","hasura":"Nu-i")", "nu există hașura „Nu-i”"},
        {"modifica", R"("nume":"Caramida","suprafata":"Nu-i")", "nu există suprafața „Nu-i”"},
        {"modifica",
         R"("nume":"caramida","nume_nou":"Plina","id":"C","producator":"Fabrica","descriere":7,"prioritate":10,"hasura":"beton",)"
         R"("suprafata":"Sticla","creion_hasura":4,"creion_fundal":2,"conductivitate_W_mK":0.45)",
         "= Materialul „caramida” → „Plina”, ID „C”, producător „Fabrica”, descriere „”, prioritatea 10, hașura „beton”, "
         "suprafața „Sticla”, creionul hașurii 4, creionul de fundal 2, λ 0,450"},
        {"creeaza", R"("nume":"CARAMIDA")", "materialul „CARAMIDA” există deja"},
        {"creeaza", R"("nume":"Nou","din":"x")", "nu există materialul de pornire „x”"},
        {"creeaza", R"("nume":"Nou","din":"beton ARMAT")", "= Material de construcție nou „Nou”, pornind de la „Beton armat”"},
        {"sterge", R"("nume":"Caramida")",
         "= ȘTERGE materialul „Caramida” (elementele și compozitele care îl folosesc trec pe materialul „Beton armat”); "
         "compozitul „Perete 30” trece pe materialul „Beton armat”"},
        {"Sterge", R"("nume":"Caramida")", "la materiale, `actiune` e creeaza, modifica sau sterge"},
        {"Sterge", R"("nume":"Nu-i")", "nu există materialul „Nu-i”"},
    };
    // These are proposals alone, so "Caramida" is still there for the cases after its deletion.
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(Item(k.actiune, k.rest)), k.rezultat) << k.rest;
}

TEST_F(Materiale, NouFaraDinIaPrimulMaterialApoiCampurileDate) {
    // Without `din`, the first material in the project is the starting point. The second item
    // finds the new one as "nou", before it exists in the project, and renames it.
    auto c = Cere("[" + Item("creeaza", R"("nume":"Nou","prioritate":10,"hasura":"Caramida","creion_fundal":-1)") + "," +
                  Item("modifica", R"("nume":"nou","nume_nou":"Nou 2","id":"N","energie_inglobata":12.5)") + "]");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.ops[0].propunere,
              "Material de construcție nou „Nou”, pornind de la „Beton armat”, prioritatea 10, hașura „Caramida”, creionul de "
              "fundal -1");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    auto d = proba::Json(proba::Citeste("materiale"));
    ASSERT_EQ(d["lista"].Size(), 3u);
    // What the items did not give comes from "Beton armat": the description, hatch pen 3, surface,
    // density and carbon. Priority 10 and the fill are the ones asked for, and the energy value
    // was added by the second item.
    EXPECT_EQ(proba::Text(d["lista"][2]),
              R"({"nume":"Nou 2","id":"N","descriere":"C25/30","prioritate":10,"hasura":"Caramida","creion_hasura":3,)"
              R"("creion_fundal":-1,"suprafata":"Tencuiala","conductivitate_W_mK":2.3,"densitate_kg_m3":2500.0,)"
              R"("caldura_specifica_J_kgK":1000.0,"energie_inglobata":12.5,"carbon_inglobat":250.5})");
}

// The fill that an earlier item was to make is missing at apply: the material is refused, and no
// index 0 is written.
TEST_F(Materiale, HasuraNefacutaLaAplicareRefuzaMaterialul) {
    // The fill is first in the request, so its creation is the call that fails. Preparation still
    // accepts the two materials, because it counts on "Beton 2" being made.
    gazda::control::Esueaza("ACAPI_Attribute_CreateExt", APIERR_GENERAL);
    auto c = Cere(R"([{"sectiune":"hasuri","actiune":"copiaza","nume":"Beton 2","din":"Beton"},)" +
                  Item("creeaza", R"("nume":"Nou","hasura":"Beton 2")") + "," +
                  Item("modifica", R"("nume":"Caramida","suprafata":"Sticla","hasura":"Beton 2")") + "]");
    ASSERT_EQ(c.refuz, "");
    // A failed item does not stop the request: the two after it are tried, and each gets its own
    // refusal.
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"Archicad a refuzat (cod " + std::to_string(APIERR_GENERAL) + ")",
                                                    "nu există hașura „Beton 2”", "nu există hașura „Beton 2”"}));
    EXPECT_EQ(proba::Json(proba::Citeste("materiale"))["lista"].Size(), 2u);
    // The brick keeps fill index 2. A name that cannot be resolved drops the whole change, before
    // anything of it is stored.
    EXPECT_EQ(Atr(API_BuildingMaterialID, "Caramida").rec.buildingMaterial.cutFill.value, 2);
}

}  // namespace
