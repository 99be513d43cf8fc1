/*
 * These end-to-end tests put commands with an id on the test service's queue and read each answer
 * back by that id, then compare it with the dialogs, journal and project state that the host
 * reports. The button for a native dialog is chosen before the command or menu item that raises
 * it. Ids found in one answer (a plan, a proposal, a file) feed the next command, so each is
 * checked before it is used. The helpers of the fixture build the JSON and copy the sample
 * project.
 */
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>

#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";  // a zone of the sample project
// The closing brace is left out on purpose, so a test can add more members, such as "minute":10,
// before it closes the object itself.
constexpr const char* kPlan =
    R"({"titlu":"Zonele","cererea_omului":"redenumește zonele","pasi":["redenumesc zona de zi"],"tipuri":["zona"])";

class PlanSiProiecte : public Mediu {
protected:
    // Gives an empty string when the answer is no object, lacks the key or holds something other
    // than a string there, so callers check for empty before they go on.
    std::string Membru(const std::string& id, const char* cheie) {
        auto d = Json(Rezultat(id));
        return d.IsObject() && d.HasMember(cheie) && d[cheie].IsString() ? d[cheie].GetString() : "";
    }
    // One rename of the kLiving zone, as an operations array. The name goes into the JSON
    // unescaped, so it must hold no quote or backslash.
    static std::string Zona(const std::string& nume) {
        return std::string(R"([{"tip":"zona","guid":")") + kLiving + R"(","nume":")" + nume + R"("}])";
    }
    // A copy of the sample project under another name, in the test's profile.
    std::string Copie(const std::string& nume) {
        // copy_file throws when the target exists, so a test can use each name just once.
        const auto cale = profil / nume;
        std::filesystem::copy_file(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln", cale);
        return cale.string();
    }
    // The ids that a search of the test's profile folder gives, by file name; the user allows it.
    std::map<std::string, std::string> Ids() {
        // Must come before the search is queued, because the search raises the permission dialog
        // and needs its answer ready.
        gazda::control::Apasa(2);  // "Permite"
        serviciu->AdaugaComanda({"cauta", "fisiere", R"({"dosar":")" + profil.string() + R"("})"});
        std::map<std::string, std::string> ids;
        auto d = Json(Rezultat("cauta"));
        // A refused or failed search yields an empty map, which the caller's size check then
        // reports with the raw answer.
        if (!d.IsObject() || !d.HasMember("fisiere")) return ids;
        for (const auto& f : d["fisiere"].GetArray()) ids[f["nume"].GetString()] = f["id"].GetString();
        return ids;
    }
    // The extra members follow the id directly, so they must start with their own comma:
    // Fisier("f1", ,"x":1) becomes {"fisier":"f1","x":1}.
    static std::string Fisier(const std::string& id, const std::string& altele = "") {
        return R"({"fisier":")" + id + R"(")" + altele + "}";
    }
};

// The user approves the plan in the dialog; a covered change then runs without asking and is
// counted, and the assistant ends the plan with what it used.
TEST_F(PlanSiProiecte, PlanAprobatInDialogNumaratSiIncheiat) {
    Porneste();
    gazda::control::Apasa(2);  // "Aprobă planul"
    serviciu->AdaugaComanda({"p1", "plan", std::string(kPlan) + "}"});
    const std::string id = Membru("p1", "plan");
    ASSERT_FALSE(id.empty()) << Rezultat("p1");
    // The request named no duration, element limit or storeys, so 30, 50 and the empty list are
    // the defaults.
    EXPECT_EQ(Rezultat("p1"),
              R"({"aprobat":true,"plan":")" + id + R"(","minute":30,"max_elemente":50,"tipuri":["zona"],"etaje":[]})");
    EXPECT_EQ(gazda::control::Afisari().back().mare, "Aprobi planul AI-ului?");

    // The plan id sent with the operations is what lets this change run under the consent already
    // given.
    serviciu->AdaugaComanda({"m1", "modifica", R"({"plan":")" + id + R"(","operatii":)" + Zona("Sufragerie") + "}"});
    auto d = Json(Rezultat("m1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("acord")) << Rezultat("m1");
    EXPECT_STREQ(d["acord"].GetString(), "plan");
    EXPECT_EQ(gazda::control::Afisari().size(), 1u);  // no second question

    serviciu->AdaugaComanda({"i1", "plan_incheie", R"({"plan":")" + id + R"("})"});
    EXPECT_EQ(Rezultat("i1"), R"({"incheiat":true,"elemente_folosite":1,"pasi_facuti":1})");
    // Ending the same plan twice is answered with a reason, not treated as a second success.
    serviciu->AdaugaComanda({"i2", "plan_incheie", R"({"plan":")" + id + R"("})"});
    // The text contains a parenthesis followed by a quote, which would end a plain raw string,
    // hence the ~ delimiter.
    EXPECT_EQ(Rezultat("i2"),
              R"~({"incheiat":false,"motiv":"planul nu mai e activ (s-a incheiat, a expirat sau omul l-a oprit)"})~");
    EXPECT_NE(Jurnalul().find("plan " + id + ": incheiat de AI (1 elemente, 1 pasi)"), std::string::npos);
}

// Approved with "da" in the chat: the menu describes the active plan when the user stops it.
TEST_F(PlanSiProiecte, PlanAprobatInChatDescrisInMeniu) {
    Porneste();
    // With chat consent the first answer carries a proposal id and a text for the user, but no
    // active plan yet.
    serviciu->AdaugaComanda({"p1", "plan", std::string(kPlan) + R"(,"acord":"chat","minute":10})"});
    const std::string propunere = Membru("p1", "propunere");
    ASSERT_FALSE(propunere.empty()) << Rezultat("p1");
    EXPECT_NE(Membru("p1", "text_pentru_om").find("  • numele și numărul încăperilor\n"), std::string::npos) << Rezultat("p1");
    // The approval sends only the proposal id; the plan's content comes from the earlier request.
    serviciu->AdaugaComanda({"p2", "plan", R"({"propunere":")" + propunere + R"("})"});
    const std::string id = Membru("p2", "plan");
    ASSERT_FALSE(id.empty()) << Rezultat("p2");
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_NE(Jurnalul().find(": plan aprobat „Zonele”, 10 minute"), std::string::npos);

    gazda::control::Apasa(1);
    ASSERT_EQ(gazda::control::AlegeMeniu(32500, 8), NoError);
    auto a = gazda::control::Afisari();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].mare, "Planul AI-ului e oprit");
    // Only the part before the first blank line is compared. The 10 minutes come from the request,
    // while the limit of 50 elements is the default.
    EXPECT_EQ(a[0].mic.substr(0, a[0].mic.find("\n\n")), "Planul „Zonele”: 0 pași făcuți, 0 din 50 elemente, mai are 10 minute.");
    serviciu->AdaugaComanda({"i1", "plan_incheie", R"({"plan":")" + id + R"("})"});
    EXPECT_NE(Rezultat("i1").find(R"("incheiat":false)"), std::string::npos);
}

// The assistant opens another project with the user's agreement, then places a third one in it as
// a hotlinked module; the connection tells the service about the new project.
TEST_F(PlanSiProiecte, DeschideSiImportaCuAcord) {
    // The copies must exist before the search runs, since only files it finds get an id.
    Copie("alt.pln");
    const std::string modul = Copie("modul.pln");
    const std::string lipsa = Copie("lipsa.pln");
    Porneste();
    auto ids = Ids();
    ASSERT_EQ(ids.size(), 3u) << Rezultat("cauta");
    // One mark is set so that the test can tell a refused opening, which keeps it, from a real
    // one, which clears it.
    serviciu->AdaugaComanda({"m1", "marcheaza", std::string(R"({"elemente":[{"guid":")") + kLiving + R"(","nivel":"rosu"}]})"});
    ASSERT_NE(Rezultat("m1").find(R"("marcate":1)"), std::string::npos);

    gazda::control::Apasa(1);  // "Renunță": nothing changes
    serviciu->AdaugaComanda({"d0", "deschide", Fisier(ids["alt.pln"])});
    EXPECT_EQ(Rezultat("d0"), R"({"deschis":false,"motiv":"omul a refuzat in Archicad"})");
    EXPECT_EQ(gazda::control::Evidentiere().size(), 1u);

    gazda::control::Apasa(2);  // "Deschide"
    serviciu->AdaugaComanda({"d1", "deschide", Fisier(ids["alt.pln"])});
    EXPECT_EQ(Rezultat("d1"), R"({"deschis":true,"proiect":"alt"})");
    EXPECT_NE(Jurnalul().find("deschide: cod 0"), std::string::npos);
    // The update reaches the service separately from the command's answer, so the test waits for
    // it instead of looking once.
    EXPECT_TRUE(Pana([&] {
        for (const auto& c : serviciu->Cereri("/archicad/actualizeaza"))
            if (c.corp.find(R"("proiect":"alt")") != std::string::npos) return true;
        return false;
    }));
    gazda::control::Apasa(1);
    // This menu item now finds nothing to clear: the mark belonged to the project that was open
    // before.
    EXPECT_EQ(gazda::control::AlegeMeniu(32500, 6), NoError);
    EXPECT_EQ(gazda::control::Afisari().back().mare, "Niciun marcaj");

    serviciu->AdaugaComanda({"d2", "deschide", Fisier(ids["alt.pln"])});
    EXPECT_EQ(Rezultat("d2"), R"({"deschis":true,"proiect":"alt","nota":"era deja deschis"})");
    // Removed after the search, so the id is still known but its file is gone.
    std::filesystem::remove(lipsa);
    serviciu->AdaugaComanda({"d3", "deschide", Fisier(ids["lipsa.pln"])});
    EXPECT_NE(Raspunsul("d3").find("fisierul nu mai exista pe calculator"), std::string::npos) << Raspunsul("d3");
    // A path of the assistant's own, or an id no search gave, reaches nothing.
    const std::size_t afisari = gazda::control::Afisari().size();
    serviciu->AdaugaComanda({"d4", "deschide", R"({"cale":")" + modul + R"("})"});
    EXPECT_NE(Raspunsul("d4").find("lipseste `fisier` (id-ul dat de cautarea proiectelor)"), std::string::npos)
        << Raspunsul("d4");
    serviciu->AdaugaComanda({"d5", "deschide", Fisier("f999999")});
    EXPECT_NE(Raspunsul("d5").find("fisierul nu e cunoscut; cauta intii proiectele"), std::string::npos) << Raspunsul("d5");
    EXPECT_EQ(gazda::control::Afisari().size(), afisari);

    gazda::control::Apasa(2);  // "Importă"
    // The extra "cale" must have no effect: the module's source checked below is the path behind
    // the id, not /etc.
    serviciu->AdaugaComanda({"i1", "importa", Fisier(ids["modul.pln"], R"(,"x":12.5,"rotire_grade":30,"cale":"/etc")")});
    const std::string guid = Membru("i1", "guid");
    EXPECT_EQ(Rezultat("i1"), R"({"importat":true,"modul":"modul.pln","guid":")" + guid + R"("})");
    EXPECT_EQ(gazda::control::Elemente(API_HotlinkID).size(), 1u);
    ASSERT_EQ(gazda::control::Module().size(), 1u);
    EXPECT_EQ(gazda::control::Module()[0].sursa, modul);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: import modul.pln");

    // alt.pln is the open project at this point, so placing it would make it a module of itself.
    serviciu->AdaugaComanda({"i2", "importa", Fisier(ids["alt.pln"])});
    EXPECT_NE(Raspunsul("i2").find("un proiect nu se poate importa in el insusi"), std::string::npos) << Raspunsul("i2");
}

}  // namespace
}  // namespace e2e
