#include <optional>
#include <stdexcept>

#include "Baze/Baze.hpp"
#include "comun/Proiect.hpp"

namespace {

using gazda::control::BazaCurenta;
using gazda::control::Fereastra;

constexpr const char* kA4 = "00000000-0000-0000-0000-0000000000B1";
constexpr const char* kVelto = "00000000-0000-0000-0000-0000000000B2";
constexpr const char* kPlansa = "00000000-0000-0000-0000-0000000000B3";
constexpr const char* kSectiune = "00000000-0000-0000-0000-0000000000B4";
constexpr const char* kSectiuneVeche = "00000000-0000-0000-0000-0000000000B5";
constexpr const char* kFoaie = "00000000-0000-0000-0000-0000000000B6";

class Baze : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(std::string(R"("baze":[
            {"tip":9,"guid":")") +
                       kA4 + R"(","nume":"A4 portret"},
            {"tip":9,"guid":")" +
                       kVelto + R"(","nume":"VELTO A3"},
            {"tip":5,"guid":")" +
                       kPlansa + R"(","nume":"Plan parter","ref":"A.01","titlu":"A.01 Plan parter"},
            {"tip":2,"guid":")" +
                       kSectiuneVeche + R"(","nume":"Sectiunea 1","ref":"S-09"},
            {"tip":2,"guid":")" +
                       kSectiune + R"(","nume":"Sectiunea 1","ref":"S-01"},
            {"tip":12,"guid":")" +
                       kFoaie + R"(","nume":"Detaliu"}])");
    }

    static API_WindowInfo Info(API_DatabaseTypeID tip, const char* guid) {
        API_WindowInfo i{};
        i.typeID = tip;
        i.databaseUnId.elemSetId = proba::G(guid);
        return i;
    }
    static std::string Nume(const API_WindowInfo& i) { return GS::UniString(i.name).ToUtf8(); }
    static bool EPlanul(const API_DatabaseInfo& i) { return i.typeID == APIWind_FloorPlanID; }
};

TEST_F(Baze, GardaSchimbaSiPuneInapoiPeOriceIesire) {
    {
        baze::InBaza garda(Info(APIWind_WorksheetID, kFoaie));
        ASSERT_TRUE(garda.Reusit());
        EXPECT_EQ(BazaCurenta().databaseUnId.elemSetId, proba::G(kFoaie));
        EXPECT_EQ(Fereastra().typeID, APIWind_WorksheetID);
    }
    EXPECT_TRUE(EPlanul(BazaCurenta()));
    EXPECT_EQ(Fereastra().typeID, APIWind_FloorPlanID);

    // A failure in between: the guard still switches back while the error travels up.
    gazda::control::SeteazaFereastra(APIWind_3DModelID);
    try {
        baze::InBaza garda(Info(APIWind_LayoutID, kPlansa));
        ASSERT_TRUE(garda.Reusit());
        throw std::runtime_error("Archicad a refuzat");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(EPlanul(BazaCurenta()));
    EXPECT_EQ(Fereastra().typeID, APIWind_3DModelID);

    // Nested guards come back one after the other.
    {
        baze::InBaza afara(Info(APIWind_LayoutID, kPlansa));
        {
            baze::InBaza inauntru(Info(APIWind_SectionID, kSectiune));
            EXPECT_EQ(BazaCurenta().databaseUnId.elemSetId, proba::G(kSectiune));
        }
        EXPECT_EQ(BazaCurenta().databaseUnId.elemSetId, proba::G(kPlansa));
        EXPECT_EQ(Fereastra().typeID, APIWind_LayoutID);
    }
    EXPECT_TRUE(EPlanul(BazaCurenta()));
}

TEST_F(Baze, GardaReusesteDoarCandBazaEChiarCurenta) {
    // The database refused, the window accepted and brought its database along: that is the target.
    gazda::control::Esueaza("ACAPI_Database_ChangeCurrentDatabase", APIERR_GENERAL);
    {
        baze::InBaza garda(Info(APIWind_LayoutID, kPlansa));
        EXPECT_TRUE(garda.Reusit());
    }
    EXPECT_TRUE(EPlanul(BazaCurenta()));

    // The database refused and nothing confirms the target is current: a window accepted is no success.
    gazda::control::Esueaza("ACAPI_Database_ChangeCurrentDatabase", APIERR_GENERAL);
    gazda::control::Esueaza("ACAPI_Database_GetCurrentDatabase", APIERR_GENERAL, 1);
    {
        baze::InBaza garda(Info(APIWind_LayoutID, kPlansa));
        EXPECT_FALSE(garda.Reusit());
    }
    EXPECT_TRUE(EPlanul(BazaCurenta()));

    // A database the project does not have: both refused.
    {
        baze::InBaza garda(Info(APIWind_LayoutID, kFoaie));
        EXPECT_FALSE(garda.Reusit());
        EXPECT_TRUE(EPlanul(BazaCurenta()));
    }
}

TEST_F(Baze, FereastraNecititaNuSeMaiDeschide) {
    gazda::control::Esueaza("ACAPI_Window_GetCurrentWindow", APIERR_GENERAL);
    {
        baze::InBaza garda(Info(APIWind_SectionID, kSectiune));
        ASSERT_TRUE(garda.Reusit());
    }
    // The window stays where the guard left it; the database it knew comes back.
    EXPECT_EQ(Fereastra().typeID, APIWind_SectionID);
    EXPECT_TRUE(EPlanul(BazaCurenta()));
}

TEST_F(Baze, MasterulDupaNume) {
    API_WindowInfo i{};
    ASSERT_TRUE(baze::MasterDupaNume("", i));
    EXPECT_EQ(Nume(i), "VELTO A3");
    EXPECT_EQ(i.typeID, APIWind_MasterLayoutID);
    EXPECT_FALSE(baze::MasterDupaNume("A3*", i));
    ASSERT_TRUE(baze::MasterDupaNume("a4*", i));
    EXPECT_EQ(Nume(i), "A4 portret");
    // The name of a master about to be made is that name, not a pattern.
    EXPECT_FALSE(baze::MasterDupaNume("A4*", i, baze::Nume::Exact));
    EXPECT_TRUE(baze::MasterDupaNume("velto a3", i, baze::Nume::Exact));

    proba::Proiect(std::string(R"("baze":[{"tip":9,"guid":")") + kA4 + R"(","nume":"A4 portret"}])");
    ASSERT_TRUE(baze::MasterDupaNume("", i));
    EXPECT_EQ(Nume(i), "A4 portret");
    gazda::control::Esueaza("ACAPI_Database_GetMasterLayoutDatabases", APIERR_GENERAL);
    EXPECT_FALSE(baze::MasterDupaNume("", i));
}

TEST_F(Baze, PlansaDupaNumeIdTitluSauGuid) {
    struct Caz {
        const char* text;
        baze::Nume fel;
        bool gasit;
    };
    for (const Caz& c : {Caz{"a.0?", baze::Nume::Tipar, true}, Caz{"plan*", baze::Nume::Tipar, true},
                         Caz{"A.01 Plan parter", baze::Nume::Tipar, true}, Caz{kPlansa, baze::Nume::Tipar, true},
                         Caz{"00000000-0000-0000-0000-0000000000b3", baze::Nume::Tipar, false}, Caz{"", baze::Nume::Tipar, false},
                         Caz{"a.0?", baze::Nume::Exact, false}, Caz{"a.01", baze::Nume::Exact, true},
                         Caz{"Sectiunea 1", baze::Nume::Tipar, false}}) {
        API_WindowInfo i{};
        EXPECT_EQ(baze::PlansaDupaNume(c.text, i, c.fel), c.gasit) << c.text;
        if (c.gasit) {
            EXPECT_EQ(i.databaseUnId.elemSetId, proba::G(kPlansa)) << c.text;
        }
    }
}

TEST_F(Baze, BazaDinSpateleVederii) {
    API_NavigatorItem item{};
    item.itemType = API_SectionNavItem;
    GS::ucsncpy(item.uName, GS::UniString("Sectiunea 1").ToUStr(), 255);
    std::snprintf(item.uiId, sizeof item.uiId, "S-01");
    API_WindowInfo i{};
    ASSERT_TRUE(baze::BazaVederii(item, i));
    EXPECT_EQ(i.databaseUnId.elemSetId, proba::G(kSectiune));
    // The ID changed since: the first section of that name.
    std::snprintf(item.uiId, sizeof item.uiId, "S-77");
    ASSERT_TRUE(baze::BazaVederii(item, i));
    EXPECT_EQ(i.databaseUnId.elemSetId, proba::G(kSectiuneVeche));
    // An elevation of that name there is not.
    item.itemType = API_ElevationNavItem;
    EXPECT_FALSE(baze::BazaVederii(item, i));
    // Other items carry their own database.
    item.itemType = API_WorksheetDrawingNavItem;
    item.db = Info(APIWind_WorksheetID, kFoaie);
    ASSERT_TRUE(baze::BazaVederii(item, i));
    EXPECT_EQ(i.databaseUnId.elemSetId, proba::G(kFoaie));
}

// The two guards that only switch databases: the floor plan while it lives, and the database found
// current put back. What the work in between switched to stays when there is nothing to put back.
TEST_F(Baze, GarzileFaraFereastraPunInapoiCeAuGasit) {
    enum class Garda { PePlan, Revine };
    struct Caz {
        const char* despre;
        Garda garda;
        const char* inceput;  // the database current before (nullptr: the floor plan)
        bool necitita;        // the host does not tell the current database
        const char* inTimp;   // current while the guard lives, before the work switches
        const char* dupa;     // current after it, the work having switched to the section
    };
    const Caz cazuri[] = {
        {"pe plan, de pe plan", Garda::PePlan, nullptr, false, nullptr, kSectiune},
        {"pe plan, de pe o plansa", Garda::PePlan, kPlansa, false, nullptr, kPlansa},
        {"pe plan, baza necitita", Garda::PePlan, kPlansa, true, kPlansa, kSectiune},
        {"revine, de pe o plansa", Garda::Revine, kPlansa, false, kPlansa, kPlansa},
        {"revine, de pe plan", Garda::Revine, nullptr, false, nullptr, nullptr},
        {"revine, baza necitita", Garda::Revine, kPlansa, true, kPlansa, kSectiune},
    };
    auto schimba = [](API_DatabaseTypeID tip, const char* guid) {
        API_DatabaseInfo i = Info(tip, guid);
        ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&i), NoError);
    };
    auto curenta = [](const char* guid) {
        const API_DatabaseInfo b = BazaCurenta();
        return guid == nullptr ? EPlanul(b) : b.databaseUnId.elemSetId == proba::G(guid);
    };
    for (const Caz& c : cazuri) {
        API_DatabaseInfo plan{};
        plan.typeID = APIWind_FloorPlanID;
        ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plan), NoError);
        if (c.inceput != nullptr) schimba(APIWind_LayoutID, c.inceput);
        if (c.necitita) gazda::control::Esueaza("ACAPI_Database_GetCurrentDatabase", APIERR_GENERAL);
        {
            std::optional<baze::PePlan> pePlan;
            std::optional<baze::Revine> revine;
            if (c.garda == Garda::PePlan)
                pePlan.emplace();
            else
                revine.emplace();
            EXPECT_TRUE(curenta(c.inTimp)) << c.despre;
            schimba(APIWind_SectionID, kSectiune);
        }
        EXPECT_TRUE(curenta(c.dupa)) << c.despre;
    }
}

}  // namespace
