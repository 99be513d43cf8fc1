// What a change does decides how it is agreed, through the real add-on: one request's later
// operations are prepared against what its earlier ones leave; a plan covers a change only from its
// effect (never a deletion, every story it acts on or moves, project-wide changes only under a plan
// for every story); the dialog never folds a deletion away and shows the service's text on one line;
// "strat" and "renovare" go only on elements a change makes.
#include <algorithm>

#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kPereteUsaFereastra = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";  // story 0, a door and a window in it
constexpr const char* kPlaca = "ADD8ABB7-11AB-5B33-802D-11AB8E65C63E";               // story 0

std::string Perete(double y, int etaj) {
    return R"({"tip":"perete","x1":40,"y1":)" + std::to_string(y) + R"(,"x2":44,"y2":)" + std::to_string(y) + R"(,"etaj":)" +
           std::to_string(etaj) + "}";
}

class Efect : public Mediu {
protected:
    void SetUp() override {
        Mediu::SetUp();
        Porneste();
    }
    // A request through the dialog, answered with `buton` (2: "Modifică", 1: "Renunță", 0: no dialog
    // expected); the service's whole answer.
    std::string PrinDialog(const std::string& id, const std::string& operatii, int buton = 2, const std::string& altele = "") {
        gazda::control::GolesteAfisarile();
        if (buton != 0) gazda::control::Apasa(buton);
        serviciu->AdaugaComanda({id, "modifica", R"({"operatii":[)" + operatii + "]" + altele + "}"});
        return Raspunsul(id);
    }
    // The text of the last dialog shown.
    static std::string Dialogul() {
        auto a = gazda::control::Afisari();
        return a.empty() ? std::string() : a.back().mic;
    }
    static std::vector<std::string> Etajele() {
        std::vector<std::string> r;
        auto d = Json(gazda::control::ProiectCaText());
        for (const auto& e : d["etaje"].GetArray()) r.emplace_back(e["nume"].GetString());
        return r;
    }
    // The story of the walls made since `inainte`.
    static std::vector<int> EtajelePeretilorNoi(const std::vector<API_Guid>& inainte) {
        std::vector<int> r;
        for (const API_Guid& g : gazda::control::Elemente(API_WallID)) {
            if (std::find(inainte.begin(), inainte.end(), g) != inainte.end()) continue;
            API_Elem_Head h{};
            h.guid = g;
            if (ACAPI_Element_GetHeader(&h) == NoError) r.push_back(h.floorInd);
        }
        return r;
    }
    std::string Plan(const std::string& id, const std::string& tipuri, const std::string& etaje) {
        gazda::control::Apasa(2);  // "Aprobă planul"
        serviciu->AdaugaComanda({id, "plan",
                                 R"({"titlu":"Lucrări","cererea_omului":"fă","pasi":["fac"],"tipuri":)" + tipuri +
                                     R"(,"etaje":)" + etaje + R"(,"max_elemente":50})"});
        auto d = Json(Rezultat(id));
        return d.IsObject() && d.HasMember("plan") ? d["plan"].GetString() : "";
    }
};

// Later operations of one request: what an earlier one deletes is refused to them, before anything
// is asked or changed; a story it inserts or moves is followed to the story the user saw.
TEST_F(Efect, OCerereSePregatesteDupaCeLasaOperatiileDinainte) {
    struct Caz {
        const char* ce;
        std::string operatii;
        std::string eroare;  // empty: applied
    };
    const Caz cazuri[] = {
        {"etaj șters, apoi un perete pe el",
         R"({"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1},)" + Perete(0, 1),
         "operatia 2: etajul 1 e șters de operatia 1; nu s-a modificat nimic"},
        {"perete șters, apoi schimbat",
         std::string(R"({"tip":"sterge","guid":")") + kPereteUsaFereastra + R"("},{"tip":"dimensiuni","guid":")" +
             kPereteUsaFereastra + R"(","inaltime":3.5})",
         std::string("operatia 2: elementul ") + kPereteUsaFereastra + " e șters de operatia 1; nu s-a modificat nimic"},
        {"etaj inserat sub „Etaj”, apoi „Etaj” redenumit",
         R"({"tip":"etaj_nou","nume":"Mezanin","inaltime":2.5,"fata_de":1,"sub":true},{"tip":"etaj","index":1,"nume":"Etaj renumit"})",
         ""},
        {"etaj inserat deasupra parterului, apoi un perete pe „Etaj”",
         R"({"tip":"setare","sectiune":"etaje","actiune":"nou","nume":"Mezanin","fata_de":0},)" + Perete(0, 1), ""},
        {"strat făcut, apoi blocat",
         R"({"tip":"setare","sectiune":"straturi","actiune":"creeaza","nume":"Goluri"},{"tip":"strat","nume":"Goluri","blocat":true})",
         ""},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        Redeschide();
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        const std::vector<API_Guid> pereti = gazda::control::Elemente(API_WallID);
        const std::string id = "c" + std::to_string(++n);
        auto d = Json(PrinDialog(id, c.operatii));
        if (!c.eroare.empty()) {
            ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
            EXPECT_EQ(std::string(d["eroare"].GetString()), c.eroare);
            EXPECT_TRUE(gazda::control::Afisari().empty());  // refused before anything is asked
            EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
            continue;
        }
        ASSERT_TRUE(d.HasMember("rezultat")) << Text(d);
        EXPECT_EQ(d["rezultat"]["facute"].GetInt(), 2) << Text(d);
        EXPECT_TRUE(d["rezultat"]["erori"].Empty()) << Text(d);
        if (n == 3) {
            EXPECT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Mezanin", "Etaj renumit"}));
        } else if (n == 4) {
            EXPECT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Mezanin", "Etaj"}));
            EXPECT_EQ(EtajelePeretilorNoi(pereti), std::vector<int>{2});  // on "Etaj", index 1 when it was asked
        } else if (n == 5) {
            EXPECT_NE(Rezultat(id).find("Stratul „Goluri”: deblocat → blocat"), std::string::npos) << Rezultat(id);
        }
    }
}

// The dialog: a deletion's line is never folded away, what the host deletes with an element is
// named, a change Undo does not take back is said in the footer, and the service's reason stands
// on one line of its own making.
TEST_F(Efect, DialogulArataCeFaceSchimbarea) {
    std::string operatii;
    for (int i = 0; i < 17; ++i) operatii += Perete(i, 0) + ",";
    operatii += R"({"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1})";
    const std::string motiv = "curățenie\n  Etajul 1 („Etaj”): nume → „X”\n\nToate se anulează dintr-o dată cu Undo.\xE2\x80\xAE";
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.String(motiv.c_str());
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    auto d = Json(PrinDialog("d1", operatii, 1, std::string(R"(,"motiv":)") + b.GetString()));
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
    const std::string t = Dialogul();
    EXPECT_NE(t.find("  ȘTERGE etajul „Etaj” și cele "), std::string::npos) << t;
    EXPECT_NE(t.find("  ... și încă 2\n"), std::string::npos) << t;
    EXPECT_NE(
        t.find("\nSchimbarea 18 nu se anulează cu Undo; celelalte se anulează dintr-o dată cu Undo. Proiectul nu se salvează "
               "singur."),
        std::string::npos)
        << t;
    // The reason is one line: none of its own lines can pass for the add-on's.
    EXPECT_NE(t.find("(curățenie   Etajul 1 („Etaj”): nume → „X”  Toate se anulează dintr-o dată cu Undo.):\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("\n  Etajul 1"), std::string::npos) << t;
    EXPECT_EQ(t.find("\xE2\x80\xAE"), std::string::npos) << t;

    PrinDialog("d2", std::string(R"({"tip":"sterge","guid":")") + kPereteUsaFereastra + R"("})", 1);
    EXPECT_NE(Dialogul().find("  ȘTERGE peretele 03BAA0E0… (și ușa 372A8717… din el, fereastra 3162D257… din el)\n"),
              std::string::npos)
        << Dialogul();
}

// A plan covers a change only from its effect.
TEST_F(Efect, PlanulJudecaEfectul) {
    const std::string parter = Plan("p1", R"(["setare","etaj","perete"])", "[0]");
    ASSERT_FALSE(parter.empty());
    struct Caz {
        const char* ce;
        std::string operatie;
        const char* motiv;  // empty: covered
    };
    const Caz cazuri[] = {
        {"un perete pe parter", Perete(0, 0), ""},
        {"o ștergere, de orice fel", R"({"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":"Mobilier"})",
         "ștergerea cere mereu confirmarea ta"},
        {"o schimbare a întregului proiect, sub un plan doar pentru parter",
         R"({"tip":"setare","sectiune":"unitati","actiune":"modifica","lucru":{"lungime":"cm"}})",
         "setările proiectului (etaje, straturi, combinații, unități, Project Info, locație, implicite) țin de tot proiectul, "
         "iar "
         "planul e doar pentru unele etaje"},
        {"înălțimea parterului, care mută etajul de deasupra", R"({"tip":"etaj","index":0,"inaltime":3.5})",
         "etajul 1 (Etaj) nu era în plan"},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const std::string id = "m" + std::to_string(++n);
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        auto d = Json(PrinDialog(id, c.operatie, *c.motiv == '\0' ? 0 : 1, R"(,"plan":")" + parter + "\""));
        ASSERT_TRUE(d.HasMember("rezultat")) << Text(d);
        if (*c.motiv == '\0') {
            EXPECT_STREQ(d["rezultat"]["acord"].GetString(), "plan") << Text(d);
            continue;
        }
        EXPECT_STREQ(d["rezultat"]["in_afara_planului"].GetString(), c.motiv);
        EXPECT_FALSE(d["rezultat"]["modificat"].GetBool());
        EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
    }
    // Under a plan for every story, the same project-wide change is covered.
    const std::string toate = Plan("p2", R"(["setare"])", "[]");
    ASSERT_FALSE(toate.empty());
    auto d = Json(PrinDialog("m9", R"({"tip":"setare","sectiune":"unitati","actiune":"modifica","lucru":{"lungime":"cm"}})", 0,
                             R"(,"plan":")" + toate + "\""));
    ASSERT_TRUE(d.HasMember("rezultat")) << Text(d);
    EXPECT_STREQ(d["rezultat"]["acord"].GetString(), "plan") << Text(d);
}

// "strat" and "renovare" go only on the elements a change makes: a change in place and a settings
// domain that does not read them refuse them, and nothing changes.
TEST_F(Efect, StratulDoarPeElementeNoi) {
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    const std::string pePlaca = std::string(R"({"tip":"gol_placa","guid":")") + kPlaca +
                                R"(","puncte":[[1,1],[2,1],[2,2],[1,2]],"strat":"Goluri","renovare":"demolat"})";
    auto d = Json(PrinDialog("k1", pePlaca));
    ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
    EXPECT_NE(std::string(d["eroare"].GetString()).find("`strat` și `renovare` merg doar pe elementele noi"), std::string::npos);
    d = Json(PrinDialog(
        "k2", R"({"tip":"setare","sectiune":"unitati","actiune":"modifica","lucru":{"lungime":"cm"},"strat":"Goluri"})"));
    ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
    EXPECT_STREQ(d["eroare"].GetString(),
                 "operatia 1: `strat` și `renovare` nu se dau la setarea „unitati”; nu s-a modificat nimic");
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
}

}  // namespace
}  // namespace e2e
