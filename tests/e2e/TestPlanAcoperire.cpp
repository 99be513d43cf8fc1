// The approved work plan through the add-on: a change runs without asking only when every story
// it makes or changes elements on is one the user approved, as the user read it, and its elements
// fit what is left of the plan's count; anything else is asked in the dialog.
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kPereteParter = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";  // story 0, "Parter", a door and a window
constexpr const char* kPereteEtaj = "AF06DD07-AEE5-525E-B4BC-BCC171044B27";    // story 1, "Etaj"

class PlanAcoperire : public Mediu {
protected:
    std::string Membru(const std::string& id, const char* cheie) {
        auto d = Json(Rezultat(id));
        return d.IsObject() && d.HasMember(cheie) && d[cheie].IsString() ? d[cheie].GetString() : "";
    }
    static std::string Plan(const char* etaje, const char* altele = "") {
        return std::string(R"({"titlu":"Copii","cererea_omului":"copiază pereții","pasi":["copiez pereții"],)") +
               R"("tipuri":["copiaza","multiplica"],"etaje":)" + etaje + R"(,"max_elemente":8)" + altele + "}";
    }
    static std::string Pereti(std::initializer_list<const char*> guiduri) {
        std::string r;
        for (const char* g : guiduri) r += std::string(r.empty() ? "" : ",") + "\"" + g + "\"";
        return "[" + r + "]";
    }
    // A "modifica" under plan `plan`; when it is `intrebat`, the dialog is answered "Renunță".
    std::string SubPlan(const std::string& id, const std::string& plan, const std::string& operatie, bool intrebat) {
        gazda::control::GolesteAfisarile();
        if (intrebat) gazda::control::Apasa(1);
        serviciu->AdaugaComanda({id, "modifica", R"({"plan":")" + plan + R"(","operatii":[)" + operatie + "]}"});
        return Rezultat(id);
    }
    // A story inserted through the dialog, as another request of the user's would.
    void EtajNou(const std::string& id, const std::string& operatie) {
        gazda::control::Apasa(2);  // "Modifică"
        serviciu->AdaugaComanda({id, "modifica", R"({"operatii":[)" + operatie + "]}"});
        ASSERT_NE(Rezultat(id).find(R"("facute":1)"), std::string::npos) << Rezultat(id);
    }
};

// Approved in the dialog for story 0 and 8 elements: what each change touches and makes decides.
TEST_F(PlanAcoperire, EtajeleSiElementeleSchimbarii) {
    Porneste();
    gazda::control::Apasa(2);  // "Aprobă planul"
    serviciu->AdaugaComanda({"p1", "plan", Plan("[0]")});
    const std::string id = Membru("p1", "plan");
    ASSERT_FALSE(id.empty()) << Rezultat("p1");
    const std::string text = gazda::control::Afisari().back().mic;
    EXPECT_NE(text.find("  • doar pe etajul 0 (Parter)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  • cel mult 8 elemente, "), std::string::npos) << text;

    struct Caz {
        std::string operatie;
        const char* motiv;  // empty: covered, applied without asking
    };
    const std::string parter = Pereti({kPereteParter});
    const Caz cazuri[] = {
        {R"({"tip":"copiaza","guiduri":)" + parter + R"(,"dx":1})", ""},  // 3 of 8: the wall carries its door and window
        {R"({"tip":"copiaza","guiduri":)" + parter + R"(,"etaje":[1]})", "etajul 1 (Etaj) nu era în plan"},
        {R"({"tip":"copiaza","guiduri":)" + Pereti({kPereteParter, kPereteEtaj}) + R"(,"dx":1})",
         "etajul 1 (Etaj) nu era în plan"},
        {R"({"tip":"multiplica","guiduri":)" + parter + R"(,"numar":20,"dx":1})", "s-ar depăși cele 8 elemente aprobate"},
        {R"({"tip":"multiplica","guiduri":)" + parter + R"(,"numar":1,"dy":1})", ""},                         // 6 of 8
        {R"({"tip":"copiaza","guiduri":)" + parter + R"(,"dx":2})", "s-ar depăși cele 8 elemente aprobate"},  // 9 of 8
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        const std::string m = "m" + std::to_string(++n);
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        const std::string r = SubPlan(m, id, c.operatie, *c.motiv != '\0');
        const auto afisari = gazda::control::Afisari();
        if (*c.motiv == '\0') {
            EXPECT_NE(r.find(R"("acord":"plan")"), std::string::npos) << c.operatie << "\n" << r;
            EXPECT_TRUE(afisari.empty()) << c.operatie;
            EXPECT_NE(FaraVedere(gazda::control::ProiectCaText()), model) << c.operatie;
            continue;
        }
        EXPECT_EQ(r, std::string(R"({"modificat":false,"motiv":"omul a refuzat in Archicad","in_afara_planului":")") + c.motiv +
                         R"("})")
            << c.operatie;
        ASSERT_EQ(afisari.size(), 1u) << c.operatie;
        EXPECT_EQ(afisari[0].mare, "Modific modelul?");
        EXPECT_EQ(afisari[0].mic.rfind(std::string("Asta iese din planul aprobat (") + c.motiv + "), de aceea te întreb.", 0), 0u)
            << afisari[0].mic;
        EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model) << c.operatie;
    }
    serviciu->AdaugaComanda({"i1", "plan_incheie", R"({"plan":")" + id + R"("})"});
    EXPECT_EQ(Rezultat("i1"), R"({"incheiat":true,"elemente_folosite":6,"pasi_facuti":2})");
}

// Proposed in the chat for story 1 ("Etaj"): the "da" approves the story the user read, wherever
// it is now, and refuses when no story is any longer that one.
TEST_F(PlanAcoperire, EtajulPropusRamaneAcelaPanaLaDa) {
    Porneste();
    struct Caz {
        const char* intre;    // the change between the proposal and the "da"
        const char* raspuns;  // a piece of the answer to the "da"
    } cazuri[] = {
        // Above the ground floor: the new story takes index 1 and "Etaj" goes up to 2, at 6 m.
        {R"({"tip":"etaj_nou","nume":"Mansarda","inaltime":3,"fata_de":0})",
         "etajul 1 (Etaj) s-a schimbat de la propunere; propune din nou"},
        {R"({"tip":"etaj","index":1,"nume":"Etaj renumit"})", "etajul 1 (Etaj) s-a schimbat de la propunere; propune din nou"},
        // Below the ground floor: "Etaj" keeps its index and level.
        {R"({"tip":"etaj_nou","nume":"Subsol","inaltime":3,"sub":true,"fata_de":0})", R"("etaje":[1]})"},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        const std::string k = std::to_string(++n);
        serviciu->AdaugaComanda({"p" + k, "plan", Plan("[1]", R"(,"acord":"chat")")});
        const std::string propunere = Membru("p" + k, "propunere");
        ASSERT_FALSE(propunere.empty()) << Rezultat("p" + k);
        EXPECT_NE(Membru("p" + k, "text_pentru_om").find("  • doar pe etajul 1 (Etaj)\n"), std::string::npos);
        EtajNou("e" + k, c.intre);
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        serviciu->AdaugaComanda({"d" + k, "plan", R"({"propunere":")" + propunere + R"("})"});
        const std::string raspuns = Raspunsul("d" + k);
        EXPECT_NE(raspuns.find(c.raspuns), std::string::npos) << c.intre << "\n" << raspuns;
        EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model) << c.intre;
        if (raspuns.find(R"("aprobat":true)") == std::string::npos) {
            ASSERT_TRUE(gazda::control::Undo()) << c.intre;
            continue;
        }
        // The approved plan covers "Etaj" and no other story.
        const std::string id = Membru("d" + k, "plan");
        EXPECT_NE(SubPlan("c" + k, id, R"({"tip":"copiaza","guiduri":)" + Pereti({kPereteEtaj}) + R"(,"dx":1})", false)
                      .find(R"("acord":"plan")"),
                  std::string::npos);
        EXPECT_NE(SubPlan("x" + k, id, R"({"tip":"copiaza","guiduri":)" + Pereti({kPereteParter}) + R"(,"dx":1})", true)
                      .find(R"("in_afara_planului":"etajul 0 (Parter) nu era în plan")"),
                  std::string::npos);
    }
}

// A new story is weighed by the stories it moves: one of the plan's stories moved would leave the
// plan, so it is asked; one inserted where it moves no story is covered on the story beside it.
TEST_F(PlanAcoperire, UnEtajNouCantarestePrinEtajeleMutate) {
    Porneste();
    struct Caz {
        const char* etaje;  // the plan's
        std::string operatie;
        const char* motiv;  // empty: covered
        std::vector<std::string> dupa;
    };
    const std::string subEtaj = R"("nume":"Mezanin","inaltime":2.5,"fata_de":1,"sub":true)";
    const Caz cazuri[] = {
        {"[1]",
         R"({"tip":"etaj_nou",)" + subEtaj + "}",
         "etajul 1 (Etaj) s-ar muta, iar planul îl cuprinde doar unde e acum",
         {"Parter", "Etaj"}},
        {"[1]",
         R"({"tip":"setare","sectiune":"etaje","actiune":"nou",)" + subEtaj + "}",
         "etajul 1 (Etaj) s-ar muta, iar planul îl cuprinde doar unde e acum",
         {"Parter", "Etaj"}},
        {"[0,1]",
         R"({"tip":"etaj","index":0,"inaltime":3.5})",
         "etajul 1 (Etaj) s-ar muta, iar planul îl cuprinde doar unde e acum",
         {"Parter", "Etaj"}},
        {"[1]", R"({"tip":"etaj_nou","nume":"Pod","inaltime":2.5,"fata_de":1})", "", {"Parter", "Etaj", "Pod"}},
        // Below story 0 the new story goes under it and moves none.
        {"[0]", R"({"tip":"etaj_nou","nume":"Subsol","inaltime":3,"fata_de":0,"sub":true})", "", {"Subsol", "Parter", "Etaj"}},
        {"[1]",
         R"({"tip":"etaj_nou","nume":"Subsol","inaltime":3,"fata_de":0,"sub":true})",
         "etajul 0 (Parter) nu era în plan",
         {"Parter", "Etaj"}},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.operatie + " sub planul " + c.etaje);
        Redeschide();
        const std::string k = std::to_string(++n);
        gazda::control::Apasa(2);  // "Aprobă planul"
        serviciu->AdaugaComanda(
            {"p" + k, "plan",
             std::string(R"({"titlu":"Etaje","cererea_omului":"etaje","pasi":["fac"],"tipuri":["etaj_nou","etaj","setare"],)") +
                 R"("etaje":)" + c.etaje + R"(,"max_elemente":50})"});
        const std::string id = Membru("p" + k, "plan");
        ASSERT_FALSE(id.empty()) << Rezultat("p" + k);
        const std::string r = SubPlan("m" + k, id, c.operatie, *c.motiv != '\0');
        if (*c.motiv == '\0')
            EXPECT_NE(r.find(R"("acord":"plan")"), std::string::npos) << r;
        else
            EXPECT_NE(r.find(std::string(R"("in_afara_planului":")") + c.motiv + "\""), std::string::npos) << r;
        std::vector<std::string> etaje;
        const auto proiect = Json(gazda::control::ProiectCaText());
        for (const auto& e : proiect["etaje"].GetArray()) etaje.emplace_back(e["nume"].GetString());
        EXPECT_EQ(etaje, c.dupa);
    }
}

}  // namespace
}  // namespace e2e
