// What moves when an attribute is deleted, as the chat proposal says it and the host does it: the
// elements counted (none where nothing uses it; zones' and labels' parameters too), and every tool
// default, favourite and attribute that moves named; a later deletion of the same request counts
// and names what an earlier one moved onto its attribute, and refuses when nothing would take it.
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "ControlAtribute.hpp"
#include "Raspuns/Eroare.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

constexpr const char* kZ1 = "CCCCCCCC-0000-0000-0000-000000000001";  // zone, its stamp's fill parameter: Beton
constexpr const char* kZ2 = "CCCCCCCC-0000-0000-0000-000000000002";
constexpr const char* kZ3 = "CCCCCCCC-0000-0000-0000-000000000003";
constexpr const char* kE1 = "CCCCCCCC-0000-0000-0000-000000000004";  // label, its line type parameter: Intrerupt

// Three zones of the category "Zi" and the other three unused; a label and a zone naming a line
// type and a fill by their parameters; a composite whose skin line, and a building material whose
// cut fill and surface, name the first of their kinds; a favourite and the Zone tool on "Zi".
std::string Model() {
    return std::string(R"("atribute":{
  "1":[{"index":1,"nume":"\u0001"},{"index":2,"nume":"Pereti"},{"index":3,"nume":"Gol"}],
  "2":[{"index":1,"nume":"Plina","tip":0},{"index":2,"nume":"Intrerupt","tip":1,"liniute":[[3,3]]}],
  "3":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Gresie"}],
  "4":[{"index":1,"nume":"Zid","straturi":[{"material":2,"grosime":0.3}],"linii":[[2,1,0]]}],
  "5":[{"index":1,"nume":"Lemn"},{"index":2,"nume":"Vopsea"},{"index":3,"nume":"Nefolosita"}],
  "7":[{"index":1,"nume":"Zi"},{"index":2,"nume":"Noapte"},{"index":3,"nume":"Baie"},{"index":4,"nume":"Goala"}],
  "12":[{"index":1,"nume":"Beton armat","hasura":1,"suprafata":1},{"index":2,"nume":"Caramida","hasura":2,"suprafata":2}]},
 "favorite":[{"nume":"Camera","element":{"tip":"zone","catInd":1}}],
 "elemente":[
  {"tip":"zone","guid":")") +
           kZ1 + R"(","strat":2,"catInd":1,"parametri":[{"nume":"gs_fill","tip":10,"valoare":1}]},
  {"tip":"zone","guid":")" +
           kZ2 + R"(","strat":2,"catInd":1},
  {"tip":"zone","guid":")" +
           kZ3 + R"(","strat":2,"catInd":1},
  {"tip":"label","guid":")" +
           kE1 + R"(","strat":2,"begC":[1,0],"parametri":[{"nume":"gs_lt","tip":8,"valoare":2}]}])";
}

std::string Setare(const std::string& sectiune, const std::string& nume) {
    return R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":"sterge","nume":")" + nume + "\"}";
}

class CeSeMuta : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        proba::Proiect(Model());
        // The Zone tool places its zones in "Zi".
        API_Element zona{};
        zona.header.type = ElemType(API_ZoneID);
        ASSERT_EQ(ACAPI_Element_GetDefaults(&zona, nullptr), NoError);
        zona.zone.catInd = ACAPI_CreateAttributeIndex(1);
        API_Element masca{};
        ACAPI_SetMaskField(masca.zone.catInd);
        ASSERT_EQ(ACAPI_Element_ChangeDefaults(&zona, nullptr, &masca), NoError);
        model = gazda::control::ProiectCaText();
    }
    // The request proposed in the chat: its answer, or its refusal. Nothing changes.
    std::string Propune(const std::string& operatii) {
        std::string r;
        try {
            r = modificari::Modifica(R"({"acord":"chat","operatii":[)" + operatii + "]}");
        } catch (const raspuns::Eroare& e) {
            r = e.what();
        }
        EXPECT_EQ(gazda::control::ProiectCaText(), model);
        return r;
    }

    std::string model;
};

// One deletion: its sentence and the total the proposal says.
TEST_F(CeSeMuta, FiecareStergereNumesteCeSeMutaSiNumaraCeTrece) {
    struct Caz {
        std::string sectiune, nume;
        std::string fraza;
        std::string total;  // "" when nothing is counted: no line
    };
    const Caz cazuri[] = {
        {"straturi", "Gol", "ȘTERGE stratul „Gol” (e gol)", ""},
        {"suprafete", "Nefolosita", "ȘTERGE suprafața „Nefolosita” (elementele care o folosesc trec pe suprafața „Lemn”)", ""},
        {"categorii_zone", "Goala", "ȘTERGE categoria de zonă „Goala” (nicio zonă nu o folosește)", ""},
        {"categorii_zone", "Zi",
         "ȘTERGE categoria de zonă „Zi” (3 zone trec pe categoria „Noapte”); implicitele uneltei Zonă (încăpere), favorita "
         "„Camera” trec pe categoria „Noapte”",
         "3 elemente șterse sau schimbate"},
        {"linii", "Intrerupt",
         "ȘTERGE tipul de linie „Intrerupt” (elementele care îl folosesc trec pe linia plină „Plina”); compozitul „Zid” trece "
         "pe linia plină „Plina”",
         "1 element șters sau schimbat"},
        {"hasuri", "Beton",
         "ȘTERGE hașura „Beton” (elementele care o folosesc trec pe hașura „Gresie”); materialul „Beton armat” trece pe "
         "hașura „Gresie”",
         "1 element șters sau schimbat"},
        {"suprafete", "Lemn",
         "ȘTERGE suprafața „Lemn” (elementele care o folosesc trec pe suprafața „Vopsea”); materialul „Beton armat” trece pe "
         "suprafața „Vopsea”",
         ""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.sectiune + " " + c.nume);
        auto d = proba::Json(Propune(Setare(c.sectiune, c.nume)));
        ASSERT_TRUE(d.HasMember("schimbari"));
        EXPECT_EQ(std::string(d["schimbari"][0]["descriere"].GetString()), c.fraza);
        EXPECT_EQ(d.HasMember("in_total") ? std::string(d["in_total"].GetString()) : std::string(),
                  c.total.empty() ? "" : "În total: " + c.total + " de ștergeri.");
    }
}

// A later deletion reads the project as the earlier ones leave it: the zones, the favourite and
// the tool moved onto "Noapte" move on with it, counted once in the total; the "da" does exactly
// that. When nothing would take their place, the later deletion is refused at once.
TEST_F(CeSeMuta, OStergereUlterioaraMutaMaiDeparteCeIAMutatAlta) {
    auto d = proba::Json(Propune(Setare("categorii_zone", "Zi") + "," + Setare("categorii_zone", "Noapte")));
    ASSERT_TRUE(d.HasMember("propunere"));
    EXPECT_EQ(std::string(d["schimbari"][1]["descriere"].GetString()),
              "ȘTERGE categoria de zonă „Noapte” (3 zone trec pe categoria „Baie”); implicitele uneltei Zonă (încăpere), "
              "favorita „Camera” trec pe categoria „Baie”");
    EXPECT_EQ(std::string(d["in_total"].GetString()), "În total: 3 elemente șterse sau schimbate de ștergeri.");

    auto f = proba::Trimite("modifica", R"({"propunere":")" + std::string(d["propunere"].GetString()) + "\"}");
    const proba::Rezultat r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_TRUE(proba::Json(r.rezultat)["erori"].Empty()) << r.rezultat;
    for (const char* g : {kZ1, kZ2, kZ3}) {
        API_Element z{};
        z.header.guid = proba::G(g);
        ASSERT_EQ(ACAPI_Element_Get(&z), NoError);
        EXPECT_EQ(atribute::NumeAtributUtf8(API_ZoneCatID, z.zone.catInd), "Baie") << g;
    }
    API_Element implicit{};
    implicit.header.type = ElemType(API_ZoneID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&implicit, nullptr), NoError);
    EXPECT_EQ(atribute::NumeAtributUtf8(API_ZoneCatID, implicit.zone.catInd), "Baie");

    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Propune(Setare("categorii_zone", "Baie") + "," + Setare("categorii_zone", "Noapte") + "," +
                      Setare("categorii_zone", "Zi") + "," + Setare("categorii_zone", "Goala")),
              "operatia 4: nu se poate șterge categoria de zonă „Goala”: o folosesc 3 elemente, implicitele uneltei Zonă "
              "(încăpere), favorita „Camera” și nu rămâne alta care să-i ia locul; nu s-a modificat nimic");
}

// The check after applying reads the parameters of zones and labels too: a host that forgets to
// move them is caught.
TEST_F(CeSeMuta, VerificareaCitesteParametriiZonelorSiEtichetelor) {
    struct Caz {
        std::string sectiune, nume, camp, raspuns;
    };
    const Caz cazuri[] = {
        {"hasuri", "Beton", "parametri.FillPat", "Archicad a șters hașura „Beton”, dar încă o folosește: 1 element"},
        {"linii", "Intrerupt", "parametri.LineTyp",
         "Archicad a șters tipul de linie „Intrerupt”, dar încă îl folosește: 1 element"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.camp);
        SetUp();
        gazda::control::StergereaUitaCampul(c.camp);
        auto d = proba::Json(Setare(c.sectiune, c.nume));
        setari::Op op;
        ASSERT_EQ(setari::Pregateste(d, &op), "");
        std::string raspuns;
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            raspuns = setari::Aplica(d, &op);
            return NoError;
        });
        EXPECT_EQ(raspuns, c.raspuns);
        gazda::control::StergereaUitaCampul("");
    }
}

}  // namespace
