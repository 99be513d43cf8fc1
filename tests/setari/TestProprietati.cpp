/*
 * Checks how property groups and definitions are read, proposed, refused and applied through
 * settings operations. Each test starts from the same small project and passes one or more
 * operations to a request, which is first prepared and then, where preparing gives no refusal,
 * applied. An empty string means success at both steps, and any other text is the refusal. Results
 * are read back either through the settings listing or straight from the stored definition, where
 * keys, defaults and availability can be seen.
 */
#include "Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Proprietati.hpp"

namespace {

using proba::Cerere;

constexpr const char* kBirou = "DDDDDDDD-0000-0000-0000-000000000002";

// Builds an operation already aimed at the `proprietati` section, so the tests give just the
// action and the remaining members as raw JSON.
std::string Op(const std::string& actiune, const std::string& rest) { return proba::Setare("proprietati", actiune, rest); }

// A chain of 14 classes, L1 to L14, each under the one before.
std::string Lant(int nivel) {
    std::string id = "L" + std::to_string(nivel);
    // The last level has no `copii`, which ends the recursion. Lant(13) therefore gives L13 with
    // L14 inside it, and Lant(1) the whole chain.
    if (nivel == 14) return R"({"id":")" + id + "\"}";
    return R"({"id":")" + id + R"(","copii":[)" + Lant(nivel + 1) + "]}";
}

class Proprietati : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // Two classification systems, one deep and one flat with P and Q side by side, show how
        // far availability reaches. Of the two groups, one belongs to Archicad (`propriu` false)
        // and has no definitions, and the other is the office's own and holds one text property.
        proba::Proiect(std::string(R"("clasificari":[{"nume":"Adanc","articole":[)") + Lant(1) +
                       R"(]},{"nume":"Lat","articole":[{"id":"P"},{"id":"Q"}]}],
            "grupuri_proprietati":[{"guid":"DDDDDDDD-0000-0000-0000-000000000001","nume":"Generale","propriu":false},
                                   {"guid":")" +
                       kBirou + R"(","nume":"Birou","propriu":true}],
            "proprietati":[{"guid":"DDDDDDDD-0000-0000-0000-000000000003","nume":"Cod","tip":"text","grup":")" +
                       kBirou + R"("}])");
    }

    // Finds a stored definition by the name of its group and its own name, in any letter case. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value, so after
    // a failed lookup the caller still gets a definition, one the lookup did not fill.
    static API_PropertyDefinition Definitia(const std::string& grup, const std::string& nume) {
        API_PropertyGroup g{};
        API_PropertyDefinition d;
        EXPECT_TRUE(setari::proprietati::Grupul(grup, &g)) << grup;
        EXPECT_TRUE(setari::proprietati::Definitia(g, nume, &d)) << nume;
        return d;
    }

    static std::vector<std::string> Clasele(const GS::Array<API_Guid>& guiduri) {
        std::vector<std::string> r;
        for (const auto& g : guiduri) {
            API_ClassificationItem c{};
            c.guid = g;
            // A class that cannot be read becomes "?", which keeps its place in the list and makes
            // the comparison with the expected ids fail visibly.
            r.push_back(ACAPI_Classification_GetClassificationItem(c) == NoError ? raspuns::Utf8(c.id) : "?");
        }
        return r;
    }
};

// Group and property names match in any letter case, as "BIROU" and "cod" show, while the value of
// `tip_valoare` must be exact: "Text" is refused. Some refusals quote the name as the request
// wrote it, so „generale” stays in small letters.
TEST_F(Proprietati, CitireaSiGrupulLuiArchicad) {
    EXPECT_EQ(proba::Citit("proprietati"), R"({"grupuri":[{"nume":"Generale","propriu":false},)"
                                           R"({"nume":"Birou","propriu":true,"definitii":[{"nume":"Cod","tip":"text"}]}]})");
    struct Caz {
        std::string op, refuz;
    } cazuri[] = {
        {Op("sterge_grup", R"("nume":"generale")"), "grupul „generale” e al lui Archicad: nu se șterge"},
        {Op("creeaza", R"("nume":"X","grup":"Generale","tip_valoare":"text")"),
         "grupul „Generale” e al lui Archicad: pune definiția într-un grup propriu"},
        {Op("sterge_grup", R"("nume":"Nimic")"), "nu există grupul „Nimic”"},
        {Op("creeaza_grup", R"("nume":"BIROU")"), "grupul „BIROU” există deja"},
        {Op("creeaza", R"("nume":"X","tip_valoare":"text")"),
         "dai `grup` = un grup propriu existent (sau creat mai devreme în aceeași cerere)"},
        {Op("creeaza", R"("nume":"cod","grup":"birou","tip_valoare":"text")"), "proprietatea „cod” există deja în „birou”"},
        {Op("sterge", R"("nume":"Pret","grup":"Birou")"), "nu există proprietatea „Pret” în „Birou”"},
        {Op("creeaza", R"("nume":"X","grup":"Birou","tip_valoare":"Text")"),
         "`tip_valoare` e text, numar, intreg, da_nu, lungime, arie, volum, unghi sau lista"},
        {Op("creeaza", R"("nume":"X","grup":"Birou","tip_valoare":"lista","valori":[])"),
         "o proprietate cu tip_valoare `lista` cere `valori`: [\"...\", ...]"},
        {Op("creeaza", R"("nume":"X","grup":"Birou","tip_valoare":"lista","valori":["a",2])"), "`valori` sunt texte"},
        {Op("roteste", R"("nume":"X","grup":"Birou")"),
         "la proprietati, `actiune` e creeaza_grup, creeaza, sterge sau sterge_grup"},
        {Op("creeaza_grup", R"("descriere":"x")"), "la proprietati dai `nume`"},
    };
    // Each case gets a request of its own that is only prepared, so none of them changes the
    // project for the next.
    for (const auto& k : cazuri) EXPECT_EQ(Cerere({k.op}).Pregateste(), k.refuz) << k.op;

    Cerere c({Op("sterge_grup", R"("nume":"birou")")});
    ASSERT_EQ(c.Pregateste(), "");
    // Deleting a group takes its definitions and their values on elements with it, so the
    // operation must be marked destructive and the proposal must give the count, here 1 for "Cod".
    EXPECT_TRUE(c.op[0].distructiv);
    EXPECT_EQ(c.op[0].propunere,
              "ȘTERGE grupul de proprietăți „birou” cu cele 1 definiții ale lui (și valorile lor de pe elemente)");
    ASSERT_EQ(c.Aplica(), "");
    EXPECT_EQ(proba::Citit("proprietati"), R"({"grupuri":[{"nume":"Generale","propriu":false}]})");
}

// A group, then a list definition in it with "implicit" "b": two fresh keys, the default is the
// key of "b", and the definition is available on every class of levels 1 to 13.
TEST_F(Proprietati, GrupSiListaInAceeasiCerere) {
    // The second operation names a group that does not exist in the project yet when the request
    // is prepared, so preparing has to take earlier operations of the same request into account.
    Cerere c(
        {Op("creeaza_grup", R"("nume":"Faze","descriere":"etape")"),
         Op("creeaza",
            R"("nume":"Faza","grup":"faze","tip_valoare":"lista","valori":["a","b"],"implicit":"b","descriere":"din contract")")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere, "Grup de proprietăți nou „Faze”");
    EXPECT_EQ(c.op[1].propunere, "Proprietate nouă „Faza” în „faze”, valori: 2, tip lista, disponibilă pe toate clasele");
    ASSERT_EQ(c.Aplica(), "");
    API_PropertyDefinition d = Definitia("Faze", "faza");
    EXPECT_EQ(d.collectionType, API_PropertySingleChoiceEnumerationCollectionType);
    ASSERT_EQ(d.possibleEnumValues.GetSize(), 2u);
    const API_Guid& a = d.possibleEnumValues[0].keyVariant.guidValue;
    const API_Guid& b = d.possibleEnumValues[1].keyVariant.guidValue;
    EXPECT_NE(a, APINULLGuid);
    EXPECT_NE(a, b);
    // The default of a list property holds the key of the chosen value, not its text, so it must
    // equal the key generated for "b".
    EXPECT_EQ(d.defaultValue.guidValue, b);
    // L14 is the one class left out: it sits on level 14, one past the deepest level covered. P
    // and Q are on level 1 of the other system, so both are in.
    EXPECT_EQ(Clasele(d.availability), (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10",
                                                                 "L11", "L12", "L13", "P", "Q"}));
    EXPECT_EQ(proba::Citit("proprietati")
                      .find(R"({"nume":"Faze","propriu":true,"definitii":[{"nume":"Faza","tip":"lista",)"
                            R"("descriere":"din contract","valori":["a","b"]}]})") != std::string::npos,
              true);
}

// Defaults by type, and the same new definition twice in one request.
TEST_F(Proprietati, ImpliciteSiDublura) {
    // Each default except the length does not fit its type: text for a number, a fraction for an
    // integer, text for a yes/no, and a value outside the list. None of these is a refusal; the
    // definition is created without that default.
    Cerere c({Op("creeaza", R"("nume":"N","grup":"Birou","tip_valoare":"numar","implicit":"5")"),
              Op("creeaza", R"("nume":"I","grup":"Birou","tip_valoare":"intreg","implicit":2.5)"),
              Op("creeaza", R"("nume":"D","grup":"Birou","tip_valoare":"da_nu","implicit":"da")"),
              Op("creeaza", R"("nume":"L","grup":"Birou","tip_valoare":"lungime","implicit":2.5)"),
              Op("creeaza", R"("nume":"C","grup":"Birou","tip_valoare":"lista","valori":["x","y"],"implicit":"z")")});
    ASSERT_EQ(c.Pregateste(), "");
    ASSERT_EQ(c.Aplica(), "");
    // The unusable defaults fall back to 0, 0 and false, while the length keeps its 2.5.
    EXPECT_EQ(Definitia("Birou", "N").defaultValue.doubleValue, 0);
    EXPECT_EQ(Definitia("Birou", "I").defaultValue.intValue, 0);
    EXPECT_FALSE(Definitia("Birou", "D").defaultValue.boolValue);
    EXPECT_EQ(Definitia("Birou", "L").defaultValue.doubleValue, 2.5);
    EXPECT_EQ(Definitia("Birou", "L").measureType, API_PropertyLengthMeasureType);
    // "z" is neither "x" nor "y", so there is no key to point at and the default stays undefined
    // instead of taking the first value.
    EXPECT_EQ(Definitia("Birou", "C").defaultValue.type, API_PropertyUndefinedValueType);

    // The clash is between two operations of one request and differs in letter case, so it can be
    // found only by comparing with what the request itself is about to create.
    Cerere doua({Op("creeaza_grup", R"("nume":"G")"), Op("creeaza", R"("nume":"P","grup":"G","tip_valoare":"text")"),
                 Op("creeaza", R"("nume":"p","grup":"g","tip_valoare":"numar")")});
    EXPECT_EQ(doua.Pregateste(), "proprietatea „p” există deja în „g”");
    // The group made one operation earlier is recognised, so the refusal is about the missing
    // property and not about a missing group.
    Cerere sterge({Op("creeaza_grup", R"("nume":"G")"), Op("sterge", R"("nume":"P","grup":"G")")});
    EXPECT_EQ(sterge.Pregateste(), "nu există proprietatea „P” în „G”");
}

}  // namespace
