// The "parcela" command over made-up survey plans: the answer, the marking and zoom, the index
// taken from the cache or built again, and the refusals.
#include <rapidjson/document.h>

#include "Parcele/Comanda.hpp"
#include "Raspuns/Eroare.hpp"
#include "comun/JurnalProba.hpp"
#include "parcele/Plan.hpp"

namespace {

using gazda::control::ZoomuriCutie;

// Draws a closed rectangle of `lx` by `ly` with its lower left corner at (x0, y0). The fifth point
// repeats the first, since the index takes only closed outlines as parcels.
std::string Patrat(const char* guid, int strat, double x0, double y0, double lx, double ly) {
    auto n = [](double v) { return std::to_string(v); };
    std::string p = "[[" + n(x0) + "," + n(y0) + "],[" + n(x0 + lx) + "," + n(y0) + "],[" + n(x0 + lx) + "," + n(y0 + ly) +
                    "],[" + n(x0) + "," + n(y0 + ly) + "],[" + n(x0) + "," + n(y0) + "]]";
    return std::string(R"({"tip":"polyline","guid":")") + guid + R"(","strat":)" + std::to_string(strat) +
           R"(,"poligon":{"puncte":)" + p + "}}";
}

// The text goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string Text(int strat, double x, double y, const char* text) {
    return R"({"tip":"text","strat":)" + std::to_string(strat) + R"(,"loc":[)" + std::to_string(x) + "," + std::to_string(y) +
           R"(],"text":")" + text + R"("})";
}

// Layers: 2 "Limite UAT", 3 "Parcele IE".
const char* kStraturi = R"("atribute":{"1":[{"index":2,"nume":"Limite UAT"},{"index":3,"nume":"Parcele IE"}]})";
// The answer's `id` and the list of marked elements are compared with these as text, so they keep
// the full form with capital hex digits.
constexpr const char* kParcela = "00000000-0000-0000-0000-0000000000D1";
constexpr const char* kAlta = "00000000-0000-0000-0000-0000000000D2";

// One UAT, "CLUJ NAPOCA", holding parcel 12345 (20 × 10 m) and another parcel.
std::string PlanCluj() {
    // Returns bare members without the outer braces, so a test can append more of them, as the
    // layout test does with "baze". The three texts and three polylines are the counts that the
    // cache test expects.
    return std::string(kStraturi) + R"(,"elemente":[)" + Patrat("00000000-0000-0000-0000-0000000000C1", 2, 0, 0, 1000, 1000) +
           "," + Text(2, 500, 900, "CLUJ NAPOCA") + "," + Patrat(kParcela, 3, 100, 100, 20, 10) + "," +
           Text(3, 105, 105, "12345") + "," + Patrat(kAlta, 3, 200, 100, 10, 10) + "," + Text(3, 205, 105, "12346") + "]";
}

// Parcel 777 in two UATs.
std::string PlanDouaUat() {
    // The UATs are drawn with Florești first, while the answers list Apahida first, which shows
    // that the names are sorted. Both names contain an "i", which the ambiguous request relies on.
    return std::string(kStraturi) + R"(,"elemente":[)" + Patrat("00000000-0000-0000-0000-0000000000C1", 2, 0, 0, 100, 100) + "," +
           Text(2, 50, 90, "Comuna Florești") + "," + Patrat("00000000-0000-0000-0000-0000000000C2", 2, 200, 0, 100, 100) + "," +
           Text(2, 250, 90, "Comuna Apahida") + "," + Patrat(kParcela, 3, 10, 10, 10, 10) + "," + Text(3, 15, 15, "777") + "," +
           Patrat(kAlta, 3, 210, 10, 10, 10) + "," + Text(3, 215, 15, "777") + "]";
}

// These tests never build the index themselves: the first parcele::Cauta in a test does it, and
// later searches in the same test can take it from the cache. The teardown of the base class
// forgets the index, so the next test starts with a new build.
class ParcelaComanda : public proba::ParceleTest {
protected:
    proba::UrmaJurnalului urma;

    // Parse copies the strings into the document, so the answer text may be a temporary. A refusal
    // leaves parcele::Cauta as an exception and passes through here.
    static rapidjson::Document Cauta(const std::string& parametri) {
        rapidjson::Document d;
        d.Parse(parcele::Cauta(parametri).c_str());
        EXPECT_TRUE(d.IsObject());
        return d;
    }
    // Checks for the member first, because operator[] on a missing one is an assertion failure in
    // rapidjson. An empty result therefore stands for no reason given.
    static std::string Motiv(const rapidjson::Document& d) { return d.HasMember("motiv") ? d["motiv"].GetString() : ""; }
};

TEST_F(ParcelaComanda, GasesteInUatMarcheazaSiFaceZoomCuMargine) {
    proba::Proiect(PlanCluj());
    // Both values are normalised before the search: the prefix "nr. cad." is dropped from the
    // number, and "Municipiul Cluj-Napoca" loses its rank and its hyphen to become "CLUJ NAPOCA".
    rapidjson::Document d = Cauta(R"({"numar":"nr. cad. 12345","uat":"Municipiul Cluj-Napoca"})");
    EXPECT_STREQ(d["numar"].GetString(), "12345");
    EXPECT_STREQ(d["uat_cerut"].GetString(), "CLUJ NAPOCA");
    EXPECT_TRUE(d["uat_gasit"].GetBool());
    ASSERT_EQ(d["gasite"].Size(), 1u);
    const auto& p = d["gasite"][0];
    EXPECT_STREQ(p["id"].GetString(), kParcela);
    EXPECT_STREQ(p["strat"].GetString(), "Parcele IE");
    EXPECT_STREQ(p["uat"].GetString(), "CLUJ NAPOCA");
    EXPECT_STREQ(p["potrivire"].GetString(), "exacta");
    EXPECT_STREQ(p["eticheta"]["text"].GetString(), "12345");
    // For the rectangle from (100,100) to (120,110) the area is 20 × 10 = 200 and the perimeter 2
    // × (20 + 10) = 60. The repeated closing point is not counted as a vertex, and the centre is
    // (100 + 10, 100 + 5).
    EXPECT_DOUBLE_EQ(p["arie"].GetDouble(), 200);
    EXPECT_DOUBLE_EQ(p["perimetru"].GetDouble(), 60);
    EXPECT_EQ(p["varfuri"].GetInt(), 4);
    EXPECT_DOUBLE_EQ(p["centru"][0].GetDouble(), 110);
    EXPECT_DOUBLE_EQ(p["centru"][1].GetDouble(), 105);
    EXPECT_TRUE(d["evidentiat"].GetBool());
    EXPECT_FALSE(d.HasMember("motiv"));
    EXPECT_FALSE(d.HasMember("uat_disponibile"));
    // 20 × 10 m: margins of 3 m and 1.5 m.
    ASSERT_EQ(ZoomuriCutie().size(), 1u);
    // The margin is 15% of each side, taken separately: x runs from 100 - 3 to 120 + 3 and y from
    // 100 - 1.5 to 110 + 1.5.
    const API_Box z = ZoomuriCutie()[0];
    EXPECT_DOUBLE_EQ(z.xMin, 97);
    EXPECT_DOUBLE_EQ(z.xMax, 123);
    EXPECT_DOUBLE_EQ(z.yMin, 98.5);
    EXPECT_DOUBLE_EQ(z.yMax, 111.5);
    EXPECT_EQ(parcele::idx.ultimulMarcaj, std::vector<std::string>{kParcela});
    EXPECT_NE(urma.Nou().find("parcela 12345 / CLUJ NAPOCA: 1 gasite, 0 fara parcela, evidentiat, index nou, "),
              std::string::npos)
        << urma.Nou();

    // The next search marks another parcel and takes the first one's mark away.
    d = Cauta(R"({"numar":12346})");
    // The number came as a JSON integer this time and is searched like the text form. The list of
    // marks lives in the index, so it is replaced and not extended: only the second parcel remains
    // in it.
    EXPECT_TRUE(d["index"]["din_cache"].GetBool());
    EXPECT_EQ(parcele::idx.ultimulMarcaj, std::vector<std::string>{kAlta});
}

TEST_F(ParcelaComanda, IndexulDinCacheSiRefacutCandPlanulSeSchimba) {
    proba::Proiect(PlanCluj());
    rapidjson::Document d = Cauta(R"({"numar":"12345","arata":false})");
    EXPECT_FALSE(d["index"]["din_cache"].GetBool());
    // With `arata` false the parcel is only looked up, and the reason repeats the parameter that
    // stopped the marking.
    EXPECT_EQ(Motiv(d), "arata:false");
    EXPECT_TRUE(ZoomuriCutie().empty());
    EXPECT_EQ(d["index"]["texte"].GetInt(), 3);
    // The UAT outline is counted here too: one UAT and two parcels make three.
    EXPECT_EQ(d["index"]["contururi"].GetInt(), 3);
    EXPECT_EQ(d["index"]["uat_uri"].GetInt(), 1);
    d = Cauta(R"({"numar":"12345","arata":false})");
    EXPECT_TRUE(d["index"]["din_cache"].GetBool());
    const std::string inainte = urma.Nou();
    // The first build is not logged as a rebuild, and the second search did not cause one.
    EXPECT_EQ(inainte.find("refac indexul"), std::string::npos);

    // Adds a fourth text to the plan, so that its element count no longer agrees with the index.
    // The defaults supply a complete element, their memo is freed because the creation does not
    // use it, and the creation has to run inside an undoable command.
    API_Element t{};
    t.header.type = ElemType(API_TextID);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetDefaults(&t, &memo), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return ACAPI_Element_Create(&t, nullptr); }), NoError);
    d = Cauta(R"({"numar":"12345","arata":false})");
    EXPECT_FALSE(d["index"]["din_cache"].GetBool());
    EXPECT_NE(urma.Nou().find("parcela: refac indexul (texte 3 -> 4, polilinii 3 -> 3)"), std::string::npos) << urma.Nou();
    // The counts are unchanged since the last build, so only the parameter can force this one, and
    // the log gives it as the reason.
    d = Cauta(R"({"numar":"12345","arata":false,"reconstruieste":true})");
    EXPECT_NE(urma.Nou().find("parcela: refac indexul (cerut (reconstruieste))"), std::string::npos);
}

TEST_F(ParcelaComanda, UatulCerutSiMotiveleCandNuSeMarcheaza) {
    proba::Proiect(PlanDouaUat());
    struct Caz {
        const char* parametri;
        bool evidentiat;
        const char* motiv;
        std::size_t gasite;
        const char* atentie;  // the last note, "" for none
    };
    // The parcel is marked only when one UAT is left. Without a UAT both hits are listed but
    // neither is marked; an unknown name, or one that fits several UATs such as "i", empties the
    // list, and the last note says where the number does exist.
    const Caz cazuri[] = {
        {R"({"numar":"777"})", false, "mai multe parcele cu acest numar in UAT-uri diferite; spune UAT-ul", 2, ""},
        {R"({"numar":"777","uat":"Florești"})", true, "", 1, ""},
        {R"({"numar":"777","uat":"Turda"})", false, "UAT-ul cerut nu exista in desen", 0,
         "numarul exista in alte UAT-uri: Comuna Apahida, Comuna Florești"},
        {R"({"numar":"778","uat":"Apahida"})", false, "nicio eticheta cu acest numar", 0, ""},
        {R"({"numar":"777","uat":"i"})", false, "UAT-ul cerut nu exista in desen", 0,
         "numarul exista in alte UAT-uri: Comuna Apahida, Comuna Florești"},
    };
    for (const Caz& c : cazuri) {
        rapidjson::Document d = Cauta(c.parametri);
        EXPECT_EQ(d["evidentiat"].GetBool(), c.evidentiat) << c.parametri;
        EXPECT_EQ(Motiv(d), c.motiv) << c.parametri;
        EXPECT_EQ(d["gasite"].Size(), c.gasite) << c.parametri;
        const auto& a = d["atentie"];
        // The "i" request puts a note about the ambiguity before this one, hence the last entry.
        // Testing for empty first keeps Size() - 1 from wrapping round on an unsigned zero.
        EXPECT_EQ(a.Empty() ? std::string() : std::string(a[a.Size() - 1].GetString()), c.atentie) << c.parametri;
    }
    // An ambiguous name lists the candidates; the answer then offers the drawing's UATs.
    rapidjson::Document d = Cauta(R"({"numar":"777","uat":"i"})");
    EXPECT_STREQ(d["atentie"][0].GetString(),
                 "UAT-ul cerut se potriveste cu mai multe din desen (Comuna Apahida, Comuna Florești); spune-l intreg");
    EXPECT_FALSE(d["uat_gasit"].GetBool());
    ASSERT_EQ(d["uat_disponibile"].Size(), 2u);
    EXPECT_STREQ(d["uat_disponibile"][0].GetString(), "Comuna Apahida");
}

TEST_F(ParcelaComanda, EtichetaFaraConturSiRefuzuri) {
    proba::Proiect(std::string(kStraturi) + R"(,"elemente":[)" + Text(3, 5, 5, "42") + "]");
    rapidjson::Document d = Cauta(R"({"numar":"42"})");
    EXPECT_EQ(Motiv(d), "eticheta exista, dar nu sta in niciun contur inchis");
    ASSERT_EQ(d["fara_parcela"].Size(), 1u);
    // The plan has no UAT outline, so the label belongs to none and the field is null. `uat_gasit`
    // is null as well, since no UAT was asked for, which differs from the false given for a name
    // that was not found.
    EXPECT_TRUE(d["fara_parcela"][0]["uat"].IsNull());
    EXPECT_TRUE(d["uat_gasit"].IsNull());

    struct Refuz {
        const char* parametri;
        const char* mesaj;
    };
    // "[]" is valid JSON but not an object, and "{" does not parse; both get the same message. A
    // boolean is neither text nor number and is quoted as empty, while "nr. cad." is quoted as it
    // was typed.
    const Refuz refuzuri[] = {
        {"[]", "parametri invalizi pentru `parcela`"},
        {"{", "parametri invalizi pentru `parcela`"},
        {R"({"numar":true})",
         "lipseste numarul cadastral / topografic (`numar`), sau dupa scoaterea prefixelor (nr., cad., "
         "IE, CF...) nu mai ramine nimic: \"\""},
        {R"({"numar":"nr. cad."})",
         "lipseste numarul cadastral / topografic (`numar`), sau dupa scoaterea prefixelor (nr., "
         "cad., IE, CF...) nu mai ramine nimic: \"nr. cad.\""},
    };
    for (const Refuz& r : refuzuri) {
        try {
            parcele::Cauta(r.parametri);
            // Reached only when nothing was thrown, so a request accepted by mistake fails the
            // test.
            ADD_FAILURE() << r.parametri;
        } catch (const raspuns::Eroare& e) {
            EXPECT_STREQ(e.what(), r.mesaj);
        }
    }
    // Numbers: an integer as written, a fraction cut, one past the 64-bit range in its shortest form.
    EXPECT_STREQ(Cauta(R"({"numar":42.9,"arata":false})")["numar"].GetString(), "42");
    // The search is for 42, whose label lies in no outline, so the list of parcels is empty.
    EXPECT_EQ(Cauta(R"({"numar":42.9,"arata":false})")["gasite"].Size() + 0, 0u);
    const std::string mare = Cauta(R"({"numar":1e300,"arata":false})")["numar"].GetString();
    // The number is put in capitals, so the exponent sign is an "E". Only the start is compared,
    // not how the exponent is written.
    EXPECT_EQ(mare.rfind("1E", 0), 0u) << mare;
}

TEST_F(ParcelaComanda, CautaPePlanSiPuneInapoiBazaCurenta) {
    proba::Proiect(PlanCluj() + R"(,"baze":[{"tip":5,"guid":"00000000-0000-0000-0000-0000000000B3","nume":"Plansa"}])");
    API_DatabaseInfo plansa{};
    plansa.typeID = APIWind_LayoutID;
    plansa.databaseUnId.elemSetId = proba::G("00000000-0000-0000-0000-0000000000B3");
    // Makes the layout current before the search. The parcels are on the floor plan, so the
    // command has to switch there to find one, and then put the layout back.
    ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plansa), NoError);
    rapidjson::Document d = Cauta(R"({"numar":"12345","arata":false})");
    EXPECT_EQ(d["gasite"].Size(), 1u);
    API_DatabaseInfo acum{};
    ASSERT_EQ(ACAPI_Database_GetCurrentDatabase(&acum), NoError);
    EXPECT_EQ(acum.typeID, APIWind_LayoutID);
}

// The parcel is found, but the marking cannot take it (it left the model since the index was
// made): the answer lists it, says why it is not marked, and nothing is marked or zoomed.
TEST_F(ParcelaComanda, MarcajulRefuzatEsteMotivul) {
    proba::Proiect(PlanCluj());
    // Builds the index while the parcel can still be read, without marking it. The failure set
    // next then reaches only the marking.
    rapidjson::Document d = Cauta(R"({"numar":"12345","arata":false})");
    ASSERT_EQ(d["gasite"].Size(), 1u);
    gazda::control::Esueaza("ACAPI_Element_GetHeader", APIERR_BADID, 0, 1, GS::Guid(kParcela).ToAPIGuid());
    d = Cauta(R"({"numar":"12345"})");
    // The index is not rebuilt, because the element counts are the same, so the parcel is still
    // found although its header can no longer be read.
    EXPECT_TRUE(d["index"]["din_cache"].GetBool());
    ASSERT_EQ(d["gasite"].Size(), 1u);
    EXPECT_STREQ(d["gasite"][0]["id"].GetString(), kParcela);
    EXPECT_FALSE(d["evidentiat"].GetBool());
    EXPECT_EQ(Motiv(d), "niciunul dintre elemente nu mai e in model");
    EXPECT_TRUE(ZoomuriCutie().empty());
    EXPECT_TRUE(parcele::idx.ultimulMarcaj.empty());
    gazda::control::FaraEsecuri();
}

}  // namespace
