/*
 * Checks what the menu tells the user about markers and about an approved plan, while service
 * commands and a host event change the state behind it. Each menu choice is compared by the large
 * and small text of its last alert, and each service answer by its JSON text. The marker test is
 * one sequence: every step starts from the markers and highlights left by the step before.
 */
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Mediu.hpp"

namespace e2e {
namespace {

class Consimtamint : public Mediu {
protected:
    // The text of the alert that a menu item shows, answered with OK.
    std::pair<std::string, std::string> Meniu(Int16 articol) {
        // Old alerts are dropped so that back() can only be one from this menu item, and the
        // button is given beforehand because the alert comes up during AlegeMeniu.
        gazda::control::GolesteAfisarile();
        gazda::control::Apasa(1);
        EXPECT_EQ(gazda::control::AlegeMeniu(32500, articol), NoError);
        auto a = gazda::control::Afisari();
        if (a.empty()) return {};
        return {a.back().mare, a.back().mic};
    }
    std::string Rezultat(const std::string& id) {
        auto d = Json(Raspunsul(id));
        if (!d.IsObject() || !d.HasMember("rezultat")) return "(fara rezultat)";
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        // The writer adds no spaces and keeps member order, so the expected strings fix the order
        // of the members too.
        d["rezultat"].Accept(w);
        return b.GetString();
    }
};

constexpr const char* kPerete = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";

// Markers set by the assistant, listed and shown again from the menu, cleared from the menu,
// and forgotten when another project opens.
TEST_F(Consimtamint, MarcajeleDinMeniuSiLaAltProiect) {
    Porneste();
    EXPECT_EQ(Meniu(6), std::make_pair(std::string("Niciun marcaj"),
                                       std::string("Cere AI-ului să verifice modelul; ce găsește apare colorat: roșu = nu "
                                                   "respectă, galben = de verificat.")));
    serviciu->AdaugaComanda(
        {"m1", "marcheaza",
         std::string(R"({"elemente":[{"guid":")") + kPerete + R"(","nivel":"rosu","motiv":"prea subțire"}]})"});
    EXPECT_EQ(Rezultat("m1"), R"({"marcate":1,"rosii":1,"galbene":0,"verzi":0,"fosforescente":0,"negasite":0})");
    ACAPI_UserInput_ClearElementHighlight();  // as after a picture taken without them
    // The menu call must come before the count below: the highlights were just cleared, and
    // choosing item 6 is what brings the one marker's highlight back.
    EXPECT_EQ(Meniu(6), std::make_pair(std::string("1 elemente marcate"), std::string("[ROȘU] prea subțire\n")));
    EXPECT_EQ(gazda::control::Evidentiere().size(), 1u);

    // Without this, the alert from item 6 would still be listed and the check that item 7 shows
    // none would fail.
    gazda::control::GolesteAfisarile();
    EXPECT_EQ(gazda::control::AlegeMeniu(32500, 7), NoError);
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_TRUE(gazda::control::Evidentiere().empty());

    serviciu->AdaugaComanda({"m2", "arata", std::string(R"({"elemente":[")") + kPerete + R"("]})"});
    EXPECT_EQ(Rezultat("m2"), R"({"aratate":1,"negasite":0,"etaj":0,"zoom":true})");
    gazda::control::Eveniment(APINotify_Close);
    EXPECT_EQ(Meniu(6).first, "Niciun marcaj");
    EXPECT_NE(Jurnalul().find("proiect: "), std::string::npos);
}

TEST_F(Consimtamint, OprireaPlanuluiFaraPlan) {
    Porneste("");
    EXPECT_EQ(Meniu(8), std::make_pair(std::string("Niciun plan activ"),
                                       std::string("AI-ul nu lucrează acum pe un plan aprobat; orice schimbare îi cere "
                                                   "confirmarea ta.")));
}

}  // namespace
}  // namespace e2e
