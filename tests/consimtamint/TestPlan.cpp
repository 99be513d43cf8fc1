/*
 * Checks which changes an approved plan lets through without asking the user again. `Aproba`
 * activates a plan with its types, stories, element cap and deadline; `Numara` uses up the cap;
 * `Acopera` and `AcoperaInPlan` say yes or give the reason for a no. One plan is active at a time,
 * shared by these calls and matched by its id, and time moves only when a test advances
 * `proba::acum`.
 */
#include "Scena.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kId = "p0123456789ab";

class Plan : public proba::Consimtamint {
protected:
    // The last story has no name on purpose: a refusal must then give its index alone.
    void SetUp() override {
        proba::Consimtamint::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":3},
            {"index":2,"nume":"Etaj 2","cota":6},{"index":3,"nume":"","cota":9}])");
    }
    // A plan of 50 operations for 30 minutes, from now.
    static void Aproba(std::set<Int16> etaje = {0, 1}) {
        // The deadline is taken from the test clock at this call, so a test that activates again
        // after moving the clock gets a fresh half hour.
        plan::Activeaza(kId, "Pereții parterului", {"perete", "usa", "setare", "vedere_noua", "grinda"}, etaje, 50,
                        proba::acum + 30min);
    }
    static std::string Motiv(const std::vector<std::string>& tipuri, const std::vector<Int16>& etaje,
                             const std::string& id = kId) {
        // The starting text would show up in a failed comparison if a refusal gave no reason.
        std::string motiv = "neatins";
        return modificari::AcoperaInPlan(id, tipuri, etaje, &motiv) ? "acoperit" : motiv;
    }
};

TEST_F(Plan, CeAcoperaSiDeCeNu) {
    Aproba();
    plan::Numara(kId, 45);
    // With 45 counted, five operations reach 50 and pass, while six make 51 and are refused even
    // though their types are approved. Operations are judged in order, so an unapproved slab ahead
    // of a deletion gives the reason. Deletion is refused even on an approved story.
    struct Caz {
        std::vector<std::string> tipuri;
        std::vector<Int16> etaje;
        const char* motiv;
    } cazuri[] = {
        {{"perete", "usa", "perete", "setare", "vedere_noua"}, {0, 1, 0, 1, 0}, "acoperit"},  // 45 + 5 = the cap
        {{"perete", "perete", "perete", "perete", "perete", "usa"}, {}, "s-ar depăși cele 50 elemente aprobate"},
        {{"perete", "sterge"}, {0, 0}, "ștergerea cere mereu confirmarea ta"},
        {{"placa", "sterge"}, {0, 0}, "plăci noi nu erau în plan"},  // the first operation decides
        {{"sterge"}, {0}, "ștergerea cere mereu confirmarea ta"},
        {{"perete", "fereastra"}, {0, 0}, "ferestre noi nu erau în plan"},
        {{"perete"}, {2}, "etajul 2 (Etaj 2) nu era în plan"},
        {{"perete"}, {3}, "etajul 3 nu era în plan"},
        {{"perete"}, {-4}, "etajul -4 nu era în plan"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(Motiv(c.tipuri, c.etaje), c.motiv) << c.motiv;
    // The id is compared exactly: another letter case or a trailing space is no match.
    EXPECT_EQ(Motiv({"perete"}, {0}, "P0123456789AB"), "planul nu mai e activ");
    EXPECT_EQ(Motiv({"perete"}, {0}, std::string(kId) + " "), "planul nu mai e activ");

    // Activating replaces the plan and starts its count again: the 45 elements from before would
    // already be over this cap of 5.
    plan::Activeaza(kId, "t", {"setare"}, {}, 5, proba::acum + 1min);
    EXPECT_EQ(Motiv({"usa"}, {}), "uși noi nu erau în plan");
    EXPECT_EQ(Motiv({"setare"}, {7}), "acoperit");  // no stories named: every story
    plan::Activeaza(kId, "t", {"perete"}, {}, 5, proba::acum + 1min);
    EXPECT_EQ(Motiv({"setare"}, {}),
              "setările proiectului (etaje, straturi, combinații, unități, Project Info, locație, implicite) nu erau în plan");
    // This type has no phrase of its own, so the reason shows its raw name.
    EXPECT_EQ(Motiv({"vedere_noua"}, {}), "vedere_noua nu erau în plan");
}

TEST_F(Plan, SeNumaraDoarPentruPlanulActiv) {
    Aproba();
    // Another plan's id adds nothing, which is why the description shows one step and 3 elements,
    // not 13.
    plan::Numara("p000000000000", 10);
    plan::Numara(kId, 3);
    // The minutes shown are the whole minutes left plus one: exactly 30 give 31, a nanosecond less
    // gives 30, and 59 seconds give 1.
    EXPECT_EQ(plan::Descriere(), "„Pereții parterului”: 1 pași făcuți, 3 din 50 elemente, mai are 31 minute.");
    proba::acum += 1ns;  // a whole half hour no longer left
    EXPECT_EQ(plan::Descriere(), "„Pereții parterului”: 1 pași făcuți, 3 din 50 elemente, mai are 30 minute.");
    proba::acum += 29min + 1s - 1ns;  // 59 s left
    EXPECT_EQ(plan::Descriere(), "„Pereții parterului”: 1 pași făcuți, 3 din 50 elemente, mai are 1 minute.");
    EXPECT_TRUE(plan::Opreste());
    // Counting after the stop must not bring the plan back.
    plan::Numara(kId, 3);
    EXPECT_EQ(plan::Descriere(), "");
}

TEST_F(Plan, ExpiraLaPrimaIntrebareDupaTermen) {
    Aproba();
    // The deadline itself is already too late. Nothing runs when it passes; the next call that
    // looks at the plan notices, logs the expiry and drops it, so the second question hears only
    // that no plan is active.
    proba::acum += 30min;
    EXPECT_EQ(Motiv({"perete"}, {0}), "planul aprobat a expirat");
    EXPECT_NE(JurnalNou().find(std::string("plan ") + kId + ": a expirat (0 elemente, 0 pasi)"), std::string::npos);
    EXPECT_EQ(Motiv({"perete"}, {0}), "planul nu mai e activ");
    EXPECT_FALSE(plan::Opreste());

    Aproba();
    proba::acum += 30min;
    EXPECT_EQ(plan::Descriere(), "");
    Aproba();
    proba::acum += 31min;
    EXPECT_FALSE(plan::Opreste());  // it had expired: nothing to stop
    EXPECT_EQ(JurnalNou().find(": oprit"), std::string::npos);
}

TEST_F(Plan, OpresteDeDouaOri) {
    EXPECT_FALSE(plan::Opreste());
    Aproba();
    plan::Numara(kId, 4);
    EXPECT_TRUE(plan::Opreste());
    EXPECT_FALSE(plan::Opreste());
    const std::string jurnal = JurnalNou();
    const std::string rand = std::string("plan ") + kId + ": oprit (4 elemente, 1 pasi)";
    // This must stop the test on failure: `npos + 1` wraps to 0, and the search below would then
    // pass without finding the line even once.
    ASSERT_NE(jurnal.find(rand), std::string::npos);
    EXPECT_EQ(jurnal.find(rand, jurnal.find(rand) + 1), std::string::npos);
}

// A change weighs by every story it touches and every element it makes; an approved story is the
// one the user read, by name and level, not whichever story now has its index.
TEST_F(Plan, SchimbariCuMaiMulteEtajeSiElemente) {
    Aproba({1});
    plan::Numara(kId, 40);
    // Each change carries its type, the stories it touches and its element count. Counts add up
    // over the request: 5 + 6 on top of 40 is 51. A change touching stories 1 and 0 is refused for
    // 0, although 1 is approved.
    struct Caz {
        std::vector<plan::Schimbare> schimbari;
        const char* motiv;
    } cazuri[] = {
        {{{"perete", {1}, 10}}, "acoperit"},  // 40 + 10 = the cap
        {{{"perete", {1}, 11}}, "s-ar depăși cele 50 elemente aprobate"},
        {{{"perete", {1}, 5}, {"usa", {1}, 6}}, "s-ar depăși cele 50 elemente aprobate"},
        {{{"perete", {1, 0}, 1}}, "etajul 0 (Parter) nu era în plan"},
        {{{"perete", {1}, 1}, {"usa", {2}, 1}}, "etajul 2 (Etaj 2) nu era în plan"},
        {{{"perete", {}, 1}}, "acoperit"},  // touches no story
    };
    for (const Caz& c : cazuri) {
        std::string motiv = "neatins";
        EXPECT_EQ(plan::Acopera(kId, c.schimbari, &motiv) ? "acoperit" : motiv, c.motiv) << c.motiv;
    }

    // Only the name of story 1 changes, not its index or level, and that is enough to take it out
    // of the plan. The refusal gives the new name.
    API_StoryCmdType cmd{};
    cmd.action = APIStory_Rename;
    cmd.index = 1;
    GS::ucsncpy(cmd.uName, GS::UniString("Etaj renumit").ToUStr(), 255);
    ASSERT_EQ(
        ACAPI_CallUndoableCommand(GS::UniString("redenumire"), [&] { return ACAPI_ProjectSetting_ChangeStorySettings(&cmd); }),
        NoError);
    EXPECT_EQ(Motiv({"perete"}, {1}), "etajul 1 (Etaj renumit) nu era în plan");
}

TEST_F(Plan, TipurileCunoscute) {
    for (const char* tip : {"sterge", "perete", "obiect", "setare", "pereti", "fatade", "vedere_noua", "axe"})
        EXPECT_TRUE(modificari::Cunoscut(tip)) << tip;
    // Names are matched whole, with letter case and spaces counting.
    for (const char* tip : {"", "Perete", "perete ", "stergere", "modifica"}) EXPECT_FALSE(modificari::Cunoscut(tip)) << tip;
    EXPECT_EQ(modificari::Fraza("sterge"), "ștergeri");
    // Singular and plural share one phrase, and an unknown type comes back unchanged.
    EXPECT_EQ(modificari::Fraza("fatada"), modificari::Fraza("fatade"));
    EXPECT_EQ(modificari::Fraza("axe"), "axe (linie de ax, bulină, etichetă)");
    EXPECT_EQ(modificari::Fraza("necunoscut"), "necunoscut");
}

}  // namespace
