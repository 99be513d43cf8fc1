/*
 * Checks how layers are listed, proposed, changed, created and deleted through settings
 * operations, against a simulated Archicad project. One group of tests only prepares an operation
 * and compares the sentence or the refusal; another runs whole requests and then reads flags,
 * names and elements back from the project. Operations of one request are prepared together before
 * any is applied, so several tests depend on a later item seeing what an earlier one will create.
 * The last test compares deletions proposed through `modifica` with the same deletions proposed
 * alone, and counts the host calls that a request of many deletions makes.
 */
#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Domenii.hpp"
#include "Raspuns/Eroare.hpp"
#include "Setari/Straturi.hpp"

namespace {

using proba::Cere;
using proba::Propune;

// The layers cover one state each: locked, locked with its own intersection group, wireframe,
// hidden xref and plain. Two names start with "a-" in different letter case for the pattern tests,
// and all 12 lines sit on A-Mobilier, so deleting that layer has a visible cost while "Gol" stays
// empty.
class Straturi : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        std::string elemente;
        for (int i = 0; i < 12; ++i)
            elemente += std::string(i ? "," : "") + R"({"tip":"line","guid":"00000000-0000-0000-0000-0000000001)" +
                        (i < 10 ? "0" : "") + std::to_string(i) + R"(","strat":3})";
        // The flags add up from 1 hidden, 2 locked, 16 wireframe and 32 xref, so 33 is a hidden
        // xref layer. Index 1 is not given here because the built-in layer already holds it.
        proba::Proiect(
            R"("atribute":{"1":[{"index":2,"nume":"Ziduri","flags":2},{"index":3,"nume":"A-Mobilier","flags":2,"grup":4},
            {"index":4,"nume":"a-pereti","flags":16},{"index":5,"nume":"Xref Vecin","flags":33},{"index":6,"nume":"Gol"}]},
            "elemente":[)" +
            elemente + "]");
    }
    // Reads the raw flags of a layer by its listed name, so a test sees every bit and not just the
    // ones the listing shows. A missing layer fails the check but still returns the zero flags.
    static Int16 Flags(const char* nume) {
        API_Attribute a{};
        EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, nume, a)) << nume;
        return a.header.flags;
    }
};

// The built-in layer comes first although the fixture does not name it, and a layer with no group
// given is listed in group 1. `xref` is written only when it is true.
TEST_F(Straturi, CitesteStareaSiTaieLaOMie) {
    EXPECT_EQ(
        proba::Citeste("straturi"),
        R"({"numar":6,"lista":[{"nume":"ARCHICAD Layer","ascuns":false,"blocat":false,"wireframe":false,"grup_intersectie":1},)"
        R"({"nume":"Ziduri","ascuns":false,"blocat":true,"wireframe":false,"grup_intersectie":1},)"
        R"({"nume":"A-Mobilier","ascuns":false,"blocat":true,"wireframe":false,"grup_intersectie":4},)"
        R"({"nume":"a-pereti","ascuns":false,"blocat":false,"wireframe":true,"grup_intersectie":1},)"
        R"({"nume":"Xref Vecin","ascuns":true,"blocat":false,"wireframe":false,"grup_intersectie":1,"xref":true},)"
        R"({"nume":"Gol","ascuns":false,"blocat":false,"wireframe":false,"grup_intersectie":1}]})");

    // The two totals stand on either side of the limit: 1500 layers are cut to 1000, while exactly
    // 1000 are listed whole.
    for (int total : {1500, 1000}) {
        std::string straturi;
        // Starts at 2 because the built-in layer takes index 1, so the loop adds total - 1 layers
        // and the count comes to total.
        for (int i = 2; i <= total; ++i)
            straturi +=
                std::string(i > 2 ? "," : "") + R"({"index":)" + std::to_string(i) + R"(,"nume":"S)" + std::to_string(i) + "\"}";
        proba::Proiect(R"("atribute":{"1":[)" + straturi + "]}");
        auto d = proba::Json(proba::Citeste("straturi"));
        EXPECT_EQ(d["numar"].GetInt(), total);
        EXPECT_EQ(d["lista"].Size(), 1000u);
        // When nothing was cut the key is absent, not false, so its presence alone tells a reader
        // that the list is incomplete. `numar` still gives the full count.
        EXPECT_EQ(d.HasMember("trunchiat"), total > 1000);
        if (total > 1000) {
            EXPECT_TRUE(d["trunchiat"].GetBool());
        }
    }
}

// Several rules show up only by comparing neighbouring cases. Group 99999 is accepted and 100000
// refused, and a bad group is refused even on a deletion, which has no use for it. `nume` wins
// when `tipar` is given too. "a-*" matches two layers because patterns ignore letter case. A value
// of the wrong type, such as "da" for `ascuns`, counts as not given.
TEST_F(Straturi, RefuzuriSiPropuneri) {
    const std::string m = R"({"sectiune":"straturi","actiune":"modifica",)";
    const std::string s = R"({"sectiune":"straturi","actiune":"sterge",)";
    struct Caz {
        std::string item;
        std::string rezultat;
    };
    const Caz cazuri[] = {
        {R"({"sectiune":"straturi","actiune":"copiaza","nume":"Ziduri"})",
         "la straturi, `actiune` e creeaza, modifica sau sterge"},
        {s + R"("nume":"Gol","grup_intersectie":0})", "`grup_intersectie` e un număr întreg de la 1"},
        {s + R"("nume":"Gol","grup_intersectie":100000})", "`grup_intersectie` e un număr întreg de la 1"},
        {m + R"("nume":"Gol","grup_intersectie":2.5})", "`grup_intersectie` e un număr întreg de la 1"},
        {m + R"("nume":"Gol","grup_intersectie":99999})", "= Stratul „Gol”: grupul de intersecție 99999"},
        {R"({"sectiune":"straturi","actiune":"creeaza"})", "stratul nou cere `nume`"},
        {R"({"sectiune":"straturi","actiune":"creeaza","nume":"ziduri"})",
         "stratul „ziduri” există deja: folosește actiune modifica"},
        {R"({"sectiune":"straturi","actiune":"creeaza","nume":"Cote","ascuns":true,"grup_intersectie":1})",
         "= Strat nou „Cote”, ascuns, grupul de intersecție 1"},
        {m + R"("ascuns":true})", "la modificarea straturilor dai `nume` (unul) sau `tipar` (de pildă „A-Mob*”)"},
        {m + R"("tipar":"Q*","ascuns":true})", "niciun strat nu se potrivește cu „Q*”"},
        {m + R"("tipar":"a-*","nume_nou":"B"})", "`nume_nou` merge doar pe un singur strat"},
        {m + R"("nume":"Ziduri","nume_nou":"ZIDURI"})", "există deja un strat „ZIDURI”"},
        {m + R"("nume":"Ziduri","ascuns":"da"})",
         "la modificarea straturilor dai măcar unul din: nume_nou, ascuns, blocat, wireframe, grup_intersectie"},
        {m + R"("nume":"ziduri","ascuns":false,"blocat":true})", "= Stratul „Ziduri”: vizibil, blocat"},
        {m + R"("nume":"ziduri","nume_nou":"Pereți","ascuns":false,"blocat":true})",
         "= Stratul „Ziduri”: nume → „Pereți”, vizibil, blocat"},
        {m + R"("nume":"Gol","tipar":"a-*","wireframe":false})", "= Stratul „Gol”: fără wireframe"},
        {m + R"("tipar":"a-*","ascuns":true})", "= 2 straturi („a-*”): ascuns"},
        {m + R"("nume":"archicad layer","nume_nou":"Baza"})", "stratul ARCHICAD Layer nu se redenumește"},
        {s + R"("tipar":"Gol"})", "la ștergere dai `nume`, exact (nu tipar)"},
        {s + R"("nume":"Nu-i"})", "nu există stratul „Nu-i”"},
        {s + R"("nume":"archicad layer"})", "stratul ARCHICAD Layer nu se poate șterge"},
        {s + R"("nume":"gol"})", "= ȘTERGE stratul „gol” (e gol)"},
        {s + R"("nume":"A-Mobilier"})", "= ȘTERGE stratul „A-Mobilier” și cele 12 elemente de pe el"},
    };
    // Nothing is applied here, so all cases see the fixture's six layers. A result that starts
    // with "= " is an accepted proposal and anything else is the refusal.
    for (const Caz& c : cazuri) EXPECT_EQ(Propune(c.item), c.rezultat) << c.item;
}

// A pattern change must touch just the members the request gives. Each matching layer keeps its
// other flags, so the new state has to be merged into the stored one and not written over it.
TEST_F(Straturi, TiparulSchimbaDoarCeSeCere) {
    auto c = Cere(R"([{"sectiune":"straturi","actiune":"modifica","tipar":"a-*","ascuns":true}])");
    ASSERT_EQ(c.aplicate, std::vector<std::string>{""});
    // The layer had flags 2 and hiding adds 1, which makes 3; writing the hidden bit alone would
    // have unlocked it.
    EXPECT_EQ(Flags("A-Mobilier"), 1 | 2);  // still locked
    EXPECT_EQ(Flags("a-pereti"), 1 | 16);   // still wireframe
    EXPECT_EQ(Flags("Ziduri"), 2);
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, API_AttributeIndex{3}), "A-Mobilier");  // names as stored
}

// Archicad's own layer is listed under a readable name but stored under a different one. Changing
// its state must not write the listed name back, as that would rename it.
TEST_F(Straturi, StratulIntegratNuSeRedenumeste) {
    auto c = Cere(R"([{"sectiune":"straturi","actiune":"modifica","nume":"ARCHICAD LAYER","ascuns":true}])");
    ASSERT_EQ(c.aplicate, std::vector<std::string>{""});
    EXPECT_EQ(c.ops[0].propunere, "Stratul „ARCHICAD Layer”: ascuns");
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = API_LayerID;
    a.header.index = APIApplicationLayerAttributeIndex;
    // The name is returned only through this pointer, so it has to be set before the call, and the
    // string has to live as long as the attribute is used.
    a.header.uniStringNamePtr = &nume;
    ASSERT_EQ(ACAPI_Attribute_Get(&a), NoError);
    EXPECT_EQ(nume.GetLength(), 1u);  // its one control character, never the listed name
    EXPECT_EQ(a.header.flags & 1, 1);
}

// The first request deletes, creates and changes in one go, and its third item works on the layer
// that the second one creates.
TEST_F(Straturi, StergereaIaElementeleSiCreareaAreStareaCeruta) {
    auto c = Cere(R"([{"sectiune":"straturi","actiune":"sterge","nume":"a-mobilier"},
                      {"sectiune":"straturi","actiune":"creeaza","nume":"Nou"},
                      {"sectiune":"straturi","actiune":"modifica","nume":"NOU","blocat":true}])");
    ASSERT_EQ(c.refuz, "");
    EXPECT_TRUE(c.ops[0].distructiv);
    // Only the deletion is destructive; locking a layer is not, even when both travel in the same
    // request.
    EXPECT_FALSE(c.ops[2].distructiv);
    // The layer is not in the project yet when this is prepared, so the sentence uses the name as
    // this item wrote it.
    EXPECT_EQ(c.ops[2].propunere, "Stratul „NOU”: blocat");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
    // The layer was created with no flags and then locked by the third item, which gives 2. It
    // found "Nou" under the name "NOU".
    EXPECT_EQ(Flags("Nou"), 2);
    API_Attribute nou{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "Nou", nou));
    EXPECT_EQ(nou.layer.conClassId, 1);
    // A single undo brings back the 12 lines that went with their layer.
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 12u);

    // A deletion finds what an earlier item of the request creates: empty, it goes again; gone by
    // apply, it says so.
    c = Cere(
        R"([{"sectiune":"straturi","actiune":"creeaza","nume":"Nou"},{"sectiune":"straturi","actiune":"sterge","nume":"nou"}])");
    ASSERT_EQ(c.refuz, "");
    EXPECT_EQ(c.ops[1].propunere, "ȘTERGE stratul „Nou” (e gol)");
    EXPECT_TRUE(c.ops[1].distructiv);
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(atribute::DupaNumeAfisat(API_LayerID, "Nou", nou));
    // Both deletions pass prepare, because the layer still exists then. At apply the first removes
    // it, and the second reports that it is gone instead of succeeding silently.
    c = Cere(
        R"([{"sectiune":"straturi","actiune":"sterge","nume":"Gol"},{"sectiune":"straturi","actiune":"sterge","nume":"Gol"}])");
    EXPECT_EQ(c.aplicate, (std::vector<std::string>{"", "stratul nu mai există"}));
}

// Separates partial from total failure: if some layers were changed, the operation succeeds with a
// note giving the count and the error code, and if none was, it fails.
TEST_F(Straturi, ArchicadRefuzaUnulDinStraturi) {
    // The 1 lets one call through before the failure. The pattern "*" covers six layers, so the
    // second write fails, the other four still go on, and five end up changed.
    gazda::control::Esueaza("ACAPI_Attribute_Modify", APIERR_GENERAL, 1);  // the second layer written
    auto c = Cere(R"([{"sectiune":"straturi","actiune":"modifica","tipar":"*","blocat":false}])");
    EXPECT_EQ(c.aplicate, std::vector<std::string>{""});
    EXPECT_EQ(c.ops[0].nota, "doar 5 straturi s-au schimbat (cod " + std::to_string(APIERR_GENERAL) + " la celelalte)");
    // Here the failure starts with the first call, and the request touches one layer, so nothing
    // was changed and the code is returned as an error.
    gazda::control::Esueaza("ACAPI_Attribute_Modify", APIERR_GENERAL, 0, 10);
    c = Cere(R"([{"sectiune":"straturi","actiune":"modifica","nume":"Gol","blocat":true}])");
    EXPECT_EQ(c.aplicate, std::vector<std::string>{"Archicad a refuzat (cod " + std::to_string(APIERR_GENERAL) + ")"});
}

// A rename onto a name an earlier item of the request makes is refused at prepare, in any letter
// case, before anything changes, as every other attribute domain refuses it.
TEST_F(Straturi, RedenumireaPeUnNumeFacutMaiDevremeInCerereSeRefuza) {
    for (const char* nume : {"Pod", "POD"}) {
        auto c = Cere(std::string(R"([{"sectiune":"straturi","actiune":"creeaza","nume":"Pod"},
                       {"sectiune":"straturi","actiune":"modifica","nume":"Gol","nume_nou":")") +
                      nume + R"("}])");
        // The position is counted from 1, so it points at the rename, the second item.
        EXPECT_EQ(c.refuzataLa, 2) << nume;
        EXPECT_EQ(c.refuz, std::string("există deja un strat „") + nume + "”");
        // Refusing at prepare keeps the first item from being applied as well: "Pod" was never
        // created and "Gol" keeps its name. The next turn of the loop therefore starts from the
        // same project.
        API_Attribute a{};
        EXPECT_FALSE(atribute::DupaNumeAfisat(API_LayerID, "Pod", a));
        EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "Gol", a));
    }
}

// A deletion in a request finds what uses the attribute in the request's one walk of the project;
// alone, in a walk of its own: both find the same, on the sample project, for every attribute of
// every kind a deletion names. A request of several deletions walks the project once.
TEST(StergeriInCerere, GasescCeGasesteOCautareAParteIntrOSinguraTrecere) {
    ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
    // Brings the answer of `modifica` into the form Propune gives, so the two can be compared as
    // text: "= " and the sentences, one per line, or the bare refusal.
    const auto inCerere = [](const std::string& operatii) {
        try {
            auto d = proba::Json(comenzi::Executa("modifica", R"({"acord":"chat","operatii":[)" + operatii + "]}"));
            // Proposals are kept between commands, and this runs once for every attribute in the
            // project, so they are cleared each time to stop them piling up.
            acord::propuneri.clear();
            std::string r;
            for (const auto& s : d["schimbari"].GetArray())
                r += std::string(r.empty() ? "= " : "\n") + s["descriere"].GetString();
            return r;
        } catch (const raspuns::Eroare& e) {
            const std::string t = e.what();
            // The refusal has a fixed start and a fixed end. The length kept is the whole text
            // less both of them, which leaves the section's own words. This fits a refusal of the
            // first operation, the only one there is when attributes are tried one by one.
            return t.substr(std::string("operatia 1: ").size(),
                            t.size() - std::string("operatia 1: ; nu s-a modificat nimic").size());
        }
    };
    const std::pair<const char*, API_AttrTypeID> kFeluri[] = {
        {"straturi", API_LayerID},
        {"hasuri", API_FilltypeID},
        {"compozite", API_CompWallID},
        {"suprafete", API_MaterialID},
        {"materiale", API_BuildingMaterialID},
        {"linii", API_LinetypeID},
        {"categorii_zone", API_ZoneCatID},
        {"profile", API_ProfileID},
    };
    int numite = 0;
    std::string toate;
    // Both roads are tried for every attribute, including those that cannot be deleted, so
    // refusals have to agree word for word as well as proposals.
    for (const auto& [sectiune, tip] : kFeluri)
        for (const atribute::Atribut& a : atribute::Atributele(tip)) {
            const std::string op = R"({"tip":"setare","sectiune":")" + std::string(sectiune) +
                                   R"(","actiune":"sterge","nume":")" + raspuns::Utf8(a.nume) + "\"}";
            EXPECT_EQ(inCerere(op), Propune(op)) << op;
            ++numite;
            // Gathers the layer deletions for the combined request below. Index 1 is the built-in
            // layer, whose deletion is refused, and one refusal would turn down the whole request
            // before its calls could be counted.
            if (tip == API_LayerID && a.rec.header.index != API_AttributeIndex{1}) toate += (toate.empty() ? "" : ",") + op;
        }
    // Guards against passing on nothing: if the project listed few or no attributes, the
    // comparisons above would hold without proving much.
    EXPECT_GT(numite, 20);

    GS::Array<API_Guid> lista;
    std::size_t elemente = 0;
    // A type whose list cannot be read adds nothing to the total, which makes the bound below
    // stricter and not looser.
    for (API_ElemTypeID t : setari::NumaraElemente::Tipuri)
        if (ACAPI_Element_GetElemList(ElemType(t), &lista) == NoError) elemente += lista.GetSize();
    gazda::control::JurnalApeluri(true);
    // The earlier comparisons made many host calls, so the journal is emptied right before the one
    // request that is measured.
    gazda::control::GolesteApelurile();
    // The request must be accepted in full; one refused early would make few calls and pass the
    // limit for the wrong reason.
    EXPECT_EQ(inCerere(toate).rfind("= ", 0), 0u);
    // One walk of every element's header, and the stories of those on the deleted layers and of
    // what goes with them: under three times the elements, where a walk for each of the six layers
    // took over six times.
    EXPECT_LT(gazda::control::NumarApeluri("ACAPI_Element_GetHeader"), static_cast<int>(3 * elemente));
    gazda::control::JurnalApeluri(false);
}

}  // namespace
