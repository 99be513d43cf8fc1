/*
 * Tests the layer combinations section, `combinatii_straturi`, from reading through proposals to
 * applied states. The fixture loads a few layers and two combinations, and `Stari` with `Text`
 * turn a stored combination into a short string to compare. `Cere` prepares and applies items,
 * direct calls to `setari::Aplica` meet a project that changed after preparation, and `PrinCerere`
 * sends operations through the `modifica` command and only collects their sentences. The last
 * tests use it for what holds over a whole request: how often layers are read, how many keys are
 * accepted and which names a later item sees.
 */
#include <functional>

#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Domenii.hpp"
#include "Raspuns/Eroare.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/Combinatii.hpp"

namespace {

using proba::Cere;
using proba::Propune;

class Combinatii : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        // An entry of `stari` maps a layer index to its flags and intersection group. Flag 1 is
        // hidden, 2 locked and 16 wireframe, so the 3 of A-Mobilier in Plan is hidden and locked,
        // and the 17 of Cote is hidden and wireframe. The built-in layer has index 1. Plan leaves
        // out layers 4 and 5 and names a 9 that no layer has; the expected results depend on these
        // gaps.
        proba::Proiect(R"("atribute":{
            "1":[{"index":2,"nume":"A-Mobilier","flags":1,"grup":3},{"index":3,"nume":"a-pereti","flags":2},
                 {"index":4,"nume":"Cote","flags":17},{"index":5,"nume":"Text"}],
            "6":[{"index":1,"nume":"Plan","activa":true,"stari":{"1":[0,1],"2":[3,7],"3":[16,1],"9":[1,1]}},
                 {"index":2,"nume":"Prezentare","stari":{"2":[0,1],"3":[1,1],"4":[1,1]}}]})");
    }
    static setari::combinatii::Tabel Stari(const char* nume) {
        API_Attribute a{};
        EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerCombID, nume, a)) << nume;
        return setari::combinatii::Citite(a.header.index);
    }
    // Writes one `index:flags/group` per layer, each followed by a space, so the expected strings
    // end in a space too.
    static std::string Text(const setari::combinatii::Tabel& t) {
        std::string r;
        for (const auto& [i, s] : t) r += std::to_string(i) + ":" + std::to_string(s.flags) + "/" + std::to_string(s.grup) + " ";
        return r;
    }
};

TEST_F(Combinatii, CitesteStareaFiecaruiStrat) {
    // Plan has 2 visible layers, the built-in one and a-pereti: being wireframe does not hide a
    // layer. Cote and Text, which Plan does not list, are in neither count, and neither is entry
    // 9. Group 1 is not shown, so only the 7 of A-Mobilier appears.
    EXPECT_EQ(proba::Citeste("combinatii_straturi"),
              R"({"numar":2,"lista":[{"nume":"Plan","activa":true,"vizibile":2,"ascunse":["A-Mobilier"],)"
              R"("blocate":["A-Mobilier"],"wireframe":["a-pereti"],"grupuri_intersectie":{"A-Mobilier":7}},)"
              R"({"nume":"Prezentare","activa":false,"vizibile":1,"ascunse":["a-pereti","Cote"],"blocate":[],"wireframe":[]}]})");

    std::string multe;
    for (int i = 1; i <= 150; ++i)
        multe += std::string(i > 1 ? "," : "") + R"({"index":)" + std::to_string(i) + R"(,"nume":"C)" + std::to_string(i) + "\"}";
    proba::Proiect(R"("atribute":{"6":[)" + multe + "]}");
    auto d = proba::Json(proba::Citeste("combinatii_straturi"));
    // `numar` counts all the combinations while `lista` stops at 100, so a reader can tell that
    // some are left out.
    EXPECT_EQ(d["numar"].GetInt(), 150);
    EXPECT_EQ(d["lista"].Size(), 100u);
}

TEST_F(Combinatii, RefuzuriSiPropuneri) {
    // The prefix ends in a comma so that a case can add its members; the case without any cuts
    // that comma off again before closing the object.
    const std::string c = R"({"sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Nou",)";
    struct Caz {
        std::string item;
        std::string rezultat;
    };
    // In the case with two patterns `a-*` hides A-Mobilier and a-pereti, then `A-MOB*` shows
    // A-Mobilier again: 3 changes are counted for 2 layers, and the later member wins. Modifying
    // `plan` from Prezentare gives 3 visible because layers 1 and 5, which Prezentare does not
    // list, come in as visible.
    const Caz cazuri[] = {
        {R"({"sectiune":"combinatii_straturi","actiune":"sterge"})", "la combinații dai `nume`"},
        {R"({"sectiune":"combinatii_straturi","actiune":"copiaza","nume":"Plan"})",
         "la combinații, `actiune` e creeaza, modifica, activeaza sau sterge"},
        {R"({"sectiune":"combinatii_straturi","actiune":"sterge","nume":"Nu-i"})", "nu există combinația „Nu-i”"},
        {R"({"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Nu-i"})", "nu există combinația „Nu-i”"},
        {R"({"sectiune":"combinatii_straturi","actiune":"modifica","nume":"Nu-i"})", "nu există combinația „Nu-i”"},
        {R"({"sectiune":"combinatii_straturi","actiune":"creeaza","nume":"plan"})",
         "combinația „plan” există deja: folosește actiune modifica"},
        {c + R"("din":"x"})", "nu există combinația „x” (din `din`)"},
        {c + R"("restul":"Ascuns"})", "`restul` e vizibil, ascuns, blocat sau wireframe"},
        {c + R"("straturi":["A-*"]})", "`straturi` e un obiect {\"nume sau tipar\": \"vizibil|ascuns|blocat|wireframe\"}"},
        {c + R"("straturi":{"Cote":"ascuns "}})",
         "starea stratului „Cote” e vizibil, ascuns, blocat, wireframe sau ascuns_blocat"},
        {c + R"("straturi":{"Cote":1}})", "starea stratului „Cote” e vizibil, ascuns, blocat, wireframe sau ascuns_blocat"},
        {c + R"("straturi":{"Q*":"ascuns"}})", "niciun strat nu se potrivește cu „Q*”"},
        // the layers' own states: Cote and A-Mobilier hidden
        {c.substr(0, c.size() - 1) + "}", "= Combinație de straturi nouă „Nou”: 3 straturi vizibile, 2 ascunse"},
        {c + R"("nume_nou":"Altul","straturi":{"a-*":"ascuns","A-MOB*":"vizibil"}})",
         "= Combinație de straturi nouă „Nou” → „Altul”: 3 straturi vizibile, 2 ascunse (3 schimbate de cerere)"},
        {R"({"sectiune":"combinatii_straturi","actiune":"modifica","nume":"plan","din":"Prezentare"})",
         "= Combinația de straturi „plan”: 3 straturi vizibile, 2 ascunse"},
        {R"({"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"prezentare"})",
         "= Combinația de straturi activă → „prezentare”"},
        {R"({"sectiune":"combinatii_straturi","actiune":"sterge","nume":"Plan"})",
         "= ȘTERGE combinația de straturi „Plan” (straturile rămân)"},
    };
    for (const Caz& k : cazuri) EXPECT_EQ(Propune(k.item), k.rezultat) << k.item;
}

TEST_F(Combinatii, RestulSiTiparele) {
    auto c = Cere(R"([{"sectiune":"combinatii_straturi","actiune":"modifica","nume":"plan","restul":"ascuns",
                       "straturi":{"A-*":"vizibil"}}])");
    ASSERT_EQ(c.aplicate, std::vector<std::string>{""});
    // Only layers matched by `straturi` count as changed: A-Mobilier and a-pereti make 2, though
    // `restul` also sets the other three. In the stored table layers 4 and 5 gain entries and the
    // 9 without a layer is gone.
    EXPECT_EQ(c.ops[0].propunere, "Combinația de straturi „plan”: 2 straturi vizibile, 3 ascunse (2 schimbate de cerere)");
    // A-Mobilier and a-pereti visible, unlocked, not wireframe, their groups kept; the rest hidden.
    EXPECT_EQ(Text(Stari("Plan")), "1:1/1 2:0/7 3:0/1 4:1/1 5:1/1 ");
    EXPECT_EQ(atribute::NumeleAtributelor(API_LayerCombID, 5), "Plan, Prezentare");  // the name as stored
}

TEST_F(Combinatii, OCombinatieNouaSeActiveazaInAceeasiCerere) {
    auto c = Cere(R"([{"sectiune":"straturi","actiune":"creeaza","nume":"A-Nou","ascuns":true},
                      {"sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Lucru","straturi":{"a-nou":"blocat"}},
                      {"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"LUCRU"}])");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", ""}));
    // A new combination starts from the layers' own flags and groups, such as 1 and 3 for
    // A-Mobilier. A named state replaces the flags instead of adding to them: A-Nou is created
    // hidden, yet `blocat` leaves 2, not 3.
    EXPECT_EQ(Text(Stari("Lucru")), "1:0/1 2:1/3 3:2/1 4:17/1 5:0/1 6:2/1 ");
    auto d = proba::Json(proba::Citeste("combinatii_straturi"));
    EXPECT_FALSE(d["lista"][0]["activa"].GetBool());
    EXPECT_TRUE(d["lista"][2]["activa"].GetBool());
    API_Attribute nou{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "A-Nou", nou));
    EXPECT_EQ(nou.header.flags, 2);  // the layers take the current combination's states

    c = Cere(R"([{"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Alta"},
                 {"sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Alta"}])");
    // The creation stands after the activation, and an item sees only what comes before it, so
    // item 1 is refused.
    EXPECT_EQ(c.refuzataLa, 1);
    EXPECT_EQ(c.refuz, "nu există combinația „Alta”");

    // Made under its new name, a later item finds it under that name.
    c = Cere(R"([{"sectiune":"combinatii_straturi","actiune":"creeaza","nume":"X","nume_nou":"Y"},
                 {"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Y"}])");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    c = Cere(R"([{"sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Z","nume_nou":"W"},
                 {"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Z"}])");
    EXPECT_EQ(c.refuzataLa, 2);
}

TEST_F(Combinatii, AplicareaGasesteCeSaSchimbat) {
    auto d = proba::Json(R"({"sectiune":"combinatii_straturi","actiune":"sterge","nume":"Prezentare"})");
    setari::Op op;
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    EXPECT_TRUE(op.distructiv);
    ASSERT_EQ(setari::Aplica(d, &op), "");
    // Applying the same operation twice acts as a combination deleted after preparation: applying
    // looks it up again and answers with a sentence when it is missing.
    EXPECT_EQ(setari::Aplica(d, &op), "combinația nu mai există");
    EXPECT_EQ(setari::Aplica(proba::Json(R"({"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Prezentare"})"), &op),
              "combinația nu mai există");
    gazda::control::Esueaza("ACAPI_Navigator_ChangeCurrLayerComb", APIERR_GENERAL);
    EXPECT_EQ(setari::Aplica(proba::Json(R"({"sectiune":"combinatii_straturi","actiune":"activeaza","nume":"Plan"})"), &op),
              "Archicad a refuzat (cod " + std::to_string(APIERR_GENERAL) + ")");
    EXPECT_EQ(setari::combinatii::FaCurenta(API_AttributeIndex{1}), NoError);
}

// The request proposed in the chat through the pipeline, as the service asks it: each operation's
// sentence on a line of its own, or the refusal.
std::string PrinCerere(const std::string& operatii) {
    try {
        auto d = proba::Json(comenzi::Executa("modifica", R"({"acord":"chat","operatii":[)" + operatii + "]}"));
        std::string r;
        for (const auto& s : d["schimbari"].GetArray()) r += std::string(s["descriere"].GetString()) + "\n";
        // Drops the proposals still held, so that this call leaves none pending for the next.
        acord::propuneri.clear();
        return r;
    } catch (const raspuns::Eroare& e) {
        return e.what();
    }
}

// `straturi` of `n` members: the names "S0", "S1", ... each with its own pattern or name.
std::string Membri(int n, const std::function<std::string(int)>& cheie) {
    // The object is built as text, so a key may be repeated: the test of the limits needs
    // thousands of members with the same name.
    std::string r;
    for (int i = 0; i < n; ++i) r += std::string(i ? "," : "") + "\"" + cheie(i) + "\":\"ascuns\"";
    return "{" + r + "}";
}

std::string Creeaza(const std::string& straturi) {
    return R"({"tip":"setare","sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Nou","straturi":)" + straturi + "}";
}

TEST_F(Combinatii, StraturileSeCitescOdataPeCerereOricateTipareAre) {
    std::string straturi;
    for (int i = 0; i < 60; ++i)
        straturi +=
            std::string(i ? "," : "") + R"({"index":)" + std::to_string(i + 2) + R"(,"nume":"S)" + std::to_string(i) + "\"}";
    proba::Proiect(R"("atribute":{"1":[)" + straturi + "]}");
    gazda::control::JurnalApeluri(true);
    gazda::control::GolesteApelurile();
    // A name, a pattern and the pattern that takes them all for every layer: 180 look-ups.
    const std::string cerere = Creeaza(Membri(180, [](int i) {
        // Members come in threes: `S0`, `s0*`, `*`, then `S1`, `s1*`, `*`, and so on up to the
        // three for 59.
        return i % 3 == 0 ? "S" + std::to_string(i / 3) : i % 3 == 1 ? "s" + std::to_string(i / 3) + "*" : std::string("*");
    }));
    // The count adds up every match, not distinct layers. The 60 names take one each; the 60
    // numbered patterns take 110, since `s1*` to `s5*` match 11 layers each, such as S1 and S10 to
    // S19; the 60 `*` take all 61 layers, 3660. Together they make 3830, while 61 layers end up
    // hidden.
    EXPECT_EQ(PrinCerere(cerere),
              "Combinație de straturi nouă „Nou”: 0 straturi vizibile, 61 ascunse (3830 schimbate de cerere)\n");
    // The built-in layer and the 60 read once for the whole request, not once for each member
    // (180 × 61 before).
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_Attribute_Get"), 61) << cerere.size();
    gazda::control::JurnalApeluri(false);
}

TEST_F(Combinatii, StraturileAuOMarginePeCareOSpune) {
    struct Caz {
        std::string straturi;
        std::string rezultat;
    };
    const std::string prea =
        "`straturi` are mai mult de 200 de tipare cu * sau ?: o combinație primește cel mult atâtea; "
        "numește straturile sau folosește `restul`";
    // Both limits are inclusive: 10000 members and 200 patterns get past the count, one more of
    // either is refused, and repeated keys count each time. With 5 layers, 100 `*` and 100 `C?te`,
    // which matches Cote alone, give 500 + 100 = 600 changes; 200 `*` and 201 times Text give 1000
    // + 201 = 1201.
    const Caz cazuri[] = {
        // As many names as the bound, most of them no layer's: the first that names none refuses.
        {Membri(10000, [](int i) { return i == 0 ? std::string("Cote") : "Lipsă " + std::to_string(i); }),
         "operatia 1: niciun strat nu se potrivește cu „Lipsă 1”; nu s-a modificat nimic"},
        {Membri(10001, [](int) { return std::string("Cote"); }),
         "operatia 1: `straturi` are 10001 chei: o combinație numește cel mult 10000 de straturi sau tipare; pentru "
         "celelalte folosește `restul`; nu s-a modificat nimic"},
        {Membri(200, [](int i) { return i % 2 ? std::string("*") : std::string("C?te"); }),
         "Combinație de straturi nouă „Nou”: 0 straturi vizibile, 5 ascunse (600 schimbate de cerere)\n"},
        {Membri(201, [](int) { return std::string("A-*"); }), "operatia 1: " + prea + "; nu s-a modificat nimic"},
        // Names do not count as patterns.
        {Membri(401, [](int i) { return i < 200 ? std::string("*") : std::string("Text"); }),
         "Combinație de straturi nouă „Nou”: 0 straturi vizibile, 5 ascunse (1201 schimbate de cerere)\n"},
    };
    for (const Caz& k : cazuri) EXPECT_EQ(PrinCerere(Creeaza(k.straturi)), k.rezultat) << k.straturi.substr(0, 80);
}

// A later item finds the layers by the names the earlier ones leave them, whether it names them
// or matches them by a pattern, in any letter case.
TEST_F(Combinatii, TiparulVedeStraturileCaDupaOperatiileDinainte) {
    // After these two items four layers are left: the built-in one and a-pereti visible, Mobila
    // and Cote hidden. `a-*` then takes only a-pereti, so the case with `mob*` counts 2 changes;
    // under its old name A-Mobilier would match `a-*` too.
    const std::string inainte =
        R"({"tip":"setare","sectiune":"straturi","actiune":"modifica","nume":"A-Mobilier","nume_nou":"Mobila"},)"
        R"({"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":"Text"},)";
    struct Caz {
        std::string straturi;
        std::string rezultat;
    };
    const std::string schimbat = "Stratul „A-Mobilier”: nume → „Mobila”\nȘTERGE stratul „Text” (e gol)\n";
    const Caz cazuri[] = {
        {R"({"MOBILA":"ascuns"})", "Combinație de straturi nouă „Nou”: 2 straturi vizibile, 2 ascunse (1 schimbate de cerere)\n"},
        {R"({"mob*":"ascuns","a-*":"vizibil"})",
         "Combinație de straturi nouă „Nou”: 2 straturi vizibile, 2 ascunse (2 schimbate de cerere)\n"},
        {R"({"A-Mobilier":"ascuns"})", "operatia 3: niciun strat nu se potrivește cu „A-Mobilier”; nu s-a modificat nimic"},
        {R"({"text":"ascuns"})", "operatia 3: niciun strat nu se potrivește cu „text”; nu s-a modificat nimic"},
        {R"({"T*":"ascuns"})", "operatia 3: niciun strat nu se potrivește cu „T*”; nu s-a modificat nimic"},
    };
    for (const Caz& k : cazuri) {
        const std::string r = PrinCerere(inainte + Creeaza(k.straturi));
        // A refusal is the whole answer, while a success begins with the sentences of the two
        // earlier items. The branch follows the actual result, but the texts differ, so a wrong
        // outcome still fails.
        if (r.rfind("operatia", 0) == 0)
            EXPECT_EQ(r, k.rezultat) << k.straturi;
        else
            EXPECT_EQ(r, schimbat + k.rezultat) << k.straturi;
    }
}

}  // namespace
