#include <regex>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "CuPredare.hpp"

namespace {

using namespace std::chrono_literals;

using proba::Asteapta;
using proba::Rezultat;
using proba::Trimite;

// A plan request from its members; the defaults make a valid one.
std::string Cerere(const std::string& altele = "", const std::string& tipuri = R"(["perete"])") {
    return R"({"titlu":"Pereții parterului","cererea_omului":"fă pereții","pasi":["pereții"],"tipuri":)" + tipuri +
           (altele.empty() ? "" : ",") + altele + "}";
}

const std::regex kAprobat(R"(\{"aprobat":true,"plan":"p[0-9a-f]{12}",.*)");

class PropunerePlan : public proba::ConsimtamintCuPredare {
protected:
    void SetUp() override {
        proba::ConsimtamintCuPredare::SetUp();
        proba::Proiect(R"("etaje":[{"index":-1,"nume":"Subsol","cota":-3},{"index":0,"nume":"Parter","cota":0},
            {"index":1,"nume":"Etaj 1","cota":3},{"index":2,"nume":"","cota":6}])");
    }
    // Through the hand-off, as the connection sends it, with the dialog answered by `buton`.
    static Rezultat CuDialog(const std::string& parametri, int buton) {
        gazda::control::Apasa(buton);
        auto f = Trimite("plan", parametri);
        return Asteapta(f);
    }
    // The plan proposed for the chat: what the user would read.
    static std::string TextulPentruOm(const std::string& parametri) {
        auto d = proba::Raspuns("plan", parametri);
        return d.IsObject() && d.HasMember("text_pentru_om") ? d["text_pentru_om"].GetString() : "(fara text)";
    }
    static std::string Id(const std::string& raspuns) {
        auto d = proba::Json(raspuns);
        return d.IsObject() && d.HasMember("plan") ? d["plan"].GetString() : "";
    }
};

// The dialog road: the user reads the whole plan and approves it; the kinds come sorted and
// without duplicates, the stories sorted, the limits clamped.
TEST_F(PropunerePlan, AprobatInDialog) {
    const std::string pasi = R"(["", 5, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"])";
    Rezultat r = CuDialog(R"({"titlu":"Pereții parterului","cererea_omului":"fă pereții","pasi":)" + pasi +
                              R"(,"tipuri":["usa","perete","usa",7],"etaje":[2,0,2,1.0],"max_elemente":0,"minute":240})",
                          2);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_TRUE(std::regex_match(r.rezultat, kAprobat)) << r.rezultat;
    const std::string id = Id(r.rezultat);
    EXPECT_EQ(r.rezultat,
              R"({"aprobat":true,"plan":")" + id + R"(","minute":120,"max_elemente":1,"tipuri":["perete","usa"],"etaje":[0,2]})");

    auto afisari = gazda::control::Afisari();
    ASSERT_EQ(afisari.size(), 1u);
    EXPECT_EQ(afisari[0].mare, "Aprobi planul AI-ului?");
    EXPECT_EQ(afisari[0].butoane, (std::vector<std::string>{"Renunță", "Aprobă planul", ""}));
    EXPECT_EQ(afisari[0].mic,
              "AI-ul propune un plan: „Pereții parterului”\n"
              "Ce ai cerut: „fă pereții”\n"
              "\n"
              "Pașii:\n"
              "  1. a\n  2. b\n  3. c\n  4. d\n  5. e\n  6. f\n  7. g\n  8. h\n  9. i\n  10. j\n  11. k\n  12. l\n"
              "  ... și încă 2\n"
              "\n"
              "Cât timp planul e activ, AI-ul face fără să te mai întrebe:\n"
              "  • pereți noi, uși noi\n"
              "  • doar pe etajele 0 (Parter), 2\n"
              "  • cel mult 1 elemente, timp de 120 minute\n"
              "\n"
              "Ce iese din plan te întreabă din nou. Ștergerile cer mereu confirmarea ta. Fiecare pas se anulează cu Undo. "
              "Planul se oprește oricând din meniul VELTO > Oprește planul AI-ului.");
    EXPECT_NE(JurnalNou().find("plan " + id + ": aprobat (2 tipuri, 1 elemente, 120 minute)"), std::string::npos);
    EXPECT_EQ(JurnalNou().find("acord: anunt"), std::string::npos);  // the dialog road sends no notice
    proba::acum += 1ns;
    EXPECT_EQ(plan::Descriere(), "„Pereții parterului”: 0 pași făcuți, 0 din 1 elemente, mai are 120 minute.");

    std::string motiv;
    EXPECT_TRUE(modificari::AcoperaInPlan(id, {"usa"}, {2}, &motiv)) << motiv;
    EXPECT_FALSE(modificari::AcoperaInPlan(id, {"usa"}, {1}, &motiv));
}

// Whole numbers only, clamped; anything else is absent and takes the default.
TEST_F(PropunerePlan, LimiteleSiValorileImplicite) {
    struct Caz {
        const char* membri;
        const char* rand;
    } cazuri[] = {
        {R"("max_elemente":0,"minute":0)", "cel mult 1 elemente, timp de 1 minute"},
        {R"("max_elemente":500,"minute":240)", "cel mult 200 elemente, timp de 120 minute"},
        {R"("max_elemente":70.5,"minute":30.0)", "cel mult 50 elemente, timp de 30 minute"},
        {R"("max_elemente":"70","minute":4294967296)", "cel mult 50 elemente, timp de 30 minute"},
        {R"("max_elemente":-5,"minute":-2147483648)", "cel mult 1 elemente, timp de 1 minute"},
        {R"("max_elemente":200,"minute":120)", "cel mult 200 elemente, timp de 120 minute"},
    };
    for (const Caz& c : cazuri)
        EXPECT_NE(TextulPentruOm(Cerere(std::string(R"("acord":"chat",)") + c.membri)).find(c.rand), std::string::npos)
            << c.membri;
}

// Texts are cut by bytes, never inside a character: a title of 121 bytes keeps 120 and gets "…",
// a step of 250 bytes keeps 200 without a mark.
TEST_F(PropunerePlan, TexteleLungiSeTaie) {
    const std::string titlu(121, 't');
    const std::string pas(250, 'p');
    std::string text = TextulPentruOm(R"({"acord":"chat","titlu":")" + titlu + R"(","cererea_omului":"x","pasi":[")" + pas +
                                      R"("],"tipuri":["perete"]})");
    EXPECT_EQ(text.rfind("AI-ul propune un plan: „" + std::string(120, 't') + "…”\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n  1. " + std::string(200, 'p') + "\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(201, 'p')), std::string::npos);

    // 119 bytes then "ă" (2 bytes): the cut keeps 119 and does not split the letter.
    text = TextulPentruOm(R"({"acord":"chat","titlu":")" + std::string(119, 't') +
                          R"(ăă","cererea_omului":"x","pasi":["a"],"tipuri":["perete"]})");
    EXPECT_EQ(text.rfind("AI-ul propune un plan: „" + std::string(119, 't') + "…”\n", 0), 0u) << text;
}

// A story's name from the model stands on one line wherever the user reads it: in the plan's text
// (dialog and chat), where it cannot add limits of its own, and in the reason a later change is
// asked about again.
TEST_F(PropunerePlan, NumeleEtajelorPeUnRand) {
    const std::string fals =
        "Pod)\n  • cel mult 5 elemente, timp de 10 minute\n\nCe iese din plan te întreabă din nou.\xE2\x80\xAE\xE2\x80\xA8(x";
    const std::string peUnRand = "Pod)   • cel mult 5 elemente, timp de 10 minute  Ce iese din plan te întreabă din nou. (x";
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.String(fals.c_str());
    proba::Proiect(std::string(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":3},)") +
                   R"({"index":2,"nume":)" + b.GetString() + R"(,"cota":6}],"elemente":[{"tip":"zone",)" +
                   R"("guid":"00000000-0000-0000-0000-0000000000E1","etaj":2,"roomName":"Hol","roomNoStr":"1"}])");
    const std::string cerere = Cerere(R"("etaje":[2],"max_elemente":200,"minute":120)", R"(["zona"])");
    const std::string chat =
        TextulPentruOm(Cerere(R"("acord":"chat","etaje":[2],"max_elemente":200,"minute":120)", R"(["zona"])"));
    Rezultat r = CuDialog(cerere, 2);
    ASSERT_TRUE(r.ok) << r.eroare;
    const std::string dialog = gazda::control::Afisari().back().mic;
    EXPECT_EQ(dialog, chat);
    EXPECT_NE(dialog.find("\n  • doar pe etajul 2 (" + peUnRand + ")\n  • cel mult 200 elemente, timp de 120 minute\n\n"),
              std::string::npos)
        << dialog;
    EXPECT_EQ(dialog.find("\n  • cel mult 5"), std::string::npos) << dialog;
    EXPECT_EQ(dialog.find("\xE2\x80\xAE"), std::string::npos) << dialog;

    // A change on that story, under a plan for the ground floor only, is asked about; the reason
    // stands on one line.
    plan::Activeaza("p1", "holul", {"zona"}, {0}, 10, proba::acum + std::chrono::hours(1));
    gazda::control::Apasa(1);
    auto f = Trimite("modifica", R"({"plan":"p1","operatii":[{"tip":"zona","guid":"00000000-0000-0000-0000-0000000000E1",)"
                                 R"("nume":"Living"}]})");
    r = Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(proba::Json(r.rezultat)["in_afara_planului"].GetString(), "etajul 2 (" + peUnRand + ") nu era în plan");
    EXPECT_EQ(
        gazda::control::Afisari().back().mic.rfind(
            "Asta iese din planul aprobat (etajul 2 (" + peUnRand + ") nu era în plan), de aceea te întreb.\n\nAI-ul cere", 0),
        0u)
        << gazda::control::Afisari().back().mic;
}

// Every refusal names what is wrong; nothing is stored and the active plan stays.
TEST_F(PropunerePlan, Refuzuri) {
    CuDialog(Cerere(), 2);
    const std::string inainte = plan::Descriere();
    ASSERT_FALSE(inainte.empty());
    const std::string tipuri =
        "planul are nevoie de `tipuri`: ce fel de schimbari (perete, usa, fereastra, stalp, scara, placa, incapere, zona, "
        "proprietate, muta, dimensiuni)";
    struct Caz {
        std::string parametri;
        std::string eroare;
    } cazuri[] = {
        {"[1]", "parametri invalizi"},
        {"nu e json", "parametri invalizi"},
        {R"({"cererea_omului":"x","pasi":["a"],"tipuri":["perete"]})", "planul are nevoie de `titlu`"},
        {R"({"titlu":5,"cererea_omului":"x","pasi":["a"],"tipuri":["perete"]})", "planul are nevoie de `titlu`"},
        {R"({"titlu":"t","cererea_omului":"","pasi":["a"],"tipuri":["perete"]})",
         "planul are nevoie de `cererea_omului`: ce a cerut omul, cuvant cu cuvant"},
        {R"({"titlu":"t","cererea_omului":"x","pasi":["",3],"tipuri":["perete"]})",
         "planul are nevoie de `pasi`: ce vei face, pe rand, in cuvinte pentru om"},
        {R"({"titlu":"t","cererea_omului":"x","pasi":"a","tipuri":["perete"]})",
         "planul are nevoie de `pasi`: ce vei face, pe rand, in cuvinte pentru om"},
        {R"({"titlu":"t","cererea_omului":"x","pasi":["a"]})", tipuri},
        {R"({"titlu":"t","cererea_omului":"x","pasi":["a"],"tipuri":[]})", tipuri},
        {R"({"titlu":"t","cererea_omului":"x","pasi":["a"],"tipuri":"perete"})", tipuri},
        {Cerere("", R"(["perete","sterge"])"),
         "stergerea nu intra intr-un plan: cere-o separat, cu `modifica`, si omul confirma fiecare stergere"},
        {Cerere("", R"(["Perete","sterge"])"), "tip necunoscut in plan: Perete"},
        {Cerere(R"("etaje":[0,3])"), "etajul 3 nu exista in model"},
        {Cerere(R"("etaje":[-2])"), "etajul -2 nu exista in model"},
        {Cerere(R"("acord":"chat","etaje":[70000])"), "etajul 70000 nu exista in model"},
        {R"({"propunere":"a0000000000"})", acord::NuMaiE("a0000000000")},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Eroare("plan", c.parametri), c.eroare) << c.parametri;
    EXPECT_TRUE(acord::propuneri.empty());
    EXPECT_TRUE(gazda::control::Afisari().size() == 1u);  // only the first approval asked
    EXPECT_EQ(plan::Descriere(), inainte);
}

// Kinds that are no texts are skipped: such a plan has no kinds and covers nothing.
TEST_F(PropunerePlan, TipuriFaraTexteNuAcoperaNimic) {
    Rezultat r = CuDialog(Cerere("", "[1, 2]"), 2);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_NE(r.rezultat.find(R"("tipuri":[],"etaje":[]})"), std::string::npos) << r.rezultat;
    EXPECT_NE(gazda::control::Afisari().back().mic.find("\n  • \n  • pe toate etajele\n"), std::string::npos);
    std::string motiv;
    EXPECT_FALSE(modificari::AcoperaInPlan(Id(r.rezultat), {"perete"}, {0}, &motiv));
}

// The chat road: the request is stored and the active plan stays until the user's "da" comes
// back as the quoted id; then the old plan is replaced without a dialog and the user is told.
TEST_F(PropunerePlan, AprobatInChat) {
    Rezultat vechi = CuDialog(Cerere(), 2);
    const std::string idVechi = Id(vechi.rezultat);
    gazda::control::GolesteAfisarile();

    const std::string cerere =
        R"({"acord":"chat","titlu":"Ușile","cererea_omului":"x","pasi":["a"],"tipuri":["perete"],"etaje":[1]})";
    auto d = proba::Raspuns("plan", cerere);
    ASSERT_TRUE(d.IsObject() && d.HasMember("propunere"));
    const std::string propunere = d["propunere"].GetString();
    EXPECT_EQ(proba::Text(d), R"({"aprobat":false,"propunere":")" + propunere + R"(","valabila_minute":10,"text_pentru_om":)" +
                                  proba::Text(d["text_pentru_om"]) + "}");
    ASSERT_EQ(acord::propuneri.count(propunere), 1u);
    // As received, with the stories as the user read them.
    EXPECT_EQ(acord::propuneri[propunere].continut,
              cerere.substr(0, cerere.size() - 1) + R"(,"etaje_vazute":[{"index":1,"nume":"Etaj 1","cota":3.0}]})");
    std::string motiv;
    EXPECT_TRUE(modificari::AcoperaInPlan(idVechi, {"perete"}, {0}, &motiv)) << motiv;  // still active

    // Approved in the chat, through the hand-off: the request is claimed as "modifica" claims its own.
    auto f = Trimite("plan", R"({"propunere":")" + propunere + R"(","titlu":"ignorat"})");
    const std::string raspuns = Asteapta(f).rezultat;
    EXPECT_TRUE(std::regex_match(raspuns, kAprobat)) << raspuns;
    const std::string id = Id(raspuns);
    EXPECT_NE(id, idVechi);
    EXPECT_NE(raspuns.find(R"("minute":30,"max_elemente":50,"tipuri":["perete"],"etaje":[1]})"), std::string::npos);
    EXPECT_TRUE(gazda::control::Afisari().empty());
    const std::string jurnal = JurnalNou();
    EXPECT_NE(jurnal.find("plan " + idVechi + ": inlocuit de un plan nou propus"), std::string::npos);
    EXPECT_NE(jurnal.find("plan " + id + ": aprobat in chat (1 tipuri, 50 elemente, 30 minute)"), std::string::npos);
    EXPECT_NE(jurnal.find(": plan aprobat „Ușile”, 30 minute"), std::string::npos);
    EXPECT_FALSE(modificari::AcoperaInPlan(idVechi, {"perete"}, {1}, &motiv));
    EXPECT_TRUE(modificari::AcoperaInPlan(id, {"perete"}, {1}, &motiv)) << motiv;

    // Taken once.
    EXPECT_EQ(proba::Eroare("plan", R"({"propunere":")" + propunere + R"("})"), acord::NuMaiE(propunere));
}

// A quoted id of another kind leaves that proposal alone; an empty one counts as absent.
TEST_F(PropunerePlan, PropunereaAltuiFelSauGoala) {
    const std::string modifica = acord::Tine("modifica", R"({"operatii":[]})");
    EXPECT_EQ(proba::Eroare("plan", R"({"propunere":")" + modifica + R"("})"), acord::NuMaiE(modifica));
    EXPECT_EQ(acord::propuneri.count(modifica), 1u);

    auto d = proba::Raspuns("plan", Cerere(R"("propunere":"","acord":"chat")"));
    EXPECT_TRUE(d.IsObject() && d.HasMember("propunere"));
}

// The stories the user read are the add-on's own note: every copy the service sends is dropped.
TEST_F(PropunerePlan, EtajeleVazuteNuVinDeLaServiciu) {
    const std::string fals = R"({"index":0,"nume":"Parter","cota":0})";
    auto d = proba::Raspuns("plan", Cerere(R"("acord":"chat","etaje":[1],"etaje_vazute":[)" + fals + R"(],"etaje_vazute":[)" +
                                           fals + R"(],"etaje_vazute":[)" + fals + "]"));
    const std::string continut = acord::propuneri[d["propunere"].GetString()].continut;
    EXPECT_EQ(continut.find("Parter"), std::string::npos) << continut;
    EXPECT_NE(continut.find(R"("etaje_vazute":[{"index":1,"nume":"Etaj 1","cota":3.0}]})"), std::string::npos) << continut;
    auto f = Trimite("plan", R"({"propunere":")" + std::string(d["propunere"].GetString()) + R"("})");
    const std::string raspuns = Asteapta(f).rezultat;
    EXPECT_NE(raspuns.find(R"("etaje":[1]})"), std::string::npos) << raspuns;
}

// A story gone between the proposal and the user's "da": refused, and the proposal is used up.
TEST_F(PropunerePlan, EtajDisparutPanaLaAprobare) {
    auto d = proba::Raspuns("plan", Cerere(R"("acord":"chat","etaje":[2])"));
    const std::string propunere = d["propunere"].GetString();
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}])");
    EXPECT_EQ(proba::Eroare("plan", R"({"propunere":")" + propunere + R"("})"), "etajul 2 nu exista in model");
    EXPECT_TRUE(acord::propuneri.empty());
    EXPECT_EQ(plan::Descriere(), "");
}

// A dialog-road request ends the active plan before asking; a refusal leaves no plan.
TEST_F(PropunerePlan, RefuzatInDialog) {
    Rezultat vechi = CuDialog(Cerere(), 2);
    ASSERT_FALSE(plan::Descriere().empty());
    Rezultat r = CuDialog(Cerere(R"("minute":5)"), 1);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(r.rezultat, R"({"aprobat":false,"motiv":"omul a refuzat planul in Archicad"})");
    EXPECT_EQ(plan::Descriere(), "");
    const std::string jurnal = JurnalNou();
    EXPECT_NE(jurnal.find("plan " + Id(vechi.rezultat) + ": inlocuit de un plan nou propus"), std::string::npos);
    EXPECT_NE(jurnal.find("plan: refuzat de om"), std::string::npos);
}

// An expired plan is not "replaced": its expiry is what the log says.
TEST_F(PropunerePlan, PlanExpiratNuSeInlocuieste) {
    Rezultat vechi = CuDialog(Cerere(), 2);
    proba::acum += 31min;
    CuDialog(Cerere(), 2);
    const std::string jurnal = JurnalNou();
    EXPECT_NE(jurnal.find("plan " + Id(vechi.rezultat) + ": a expirat (0 elemente, 0 pasi)"), std::string::npos);
    EXPECT_EQ(jurnal.find("inlocuit de un plan nou propus"), std::string::npos);
}

// The assistant ends the plan with its id and learns what it used; any other id, a second call,
// an expired plan or parameters that are no JSON object get the one refusal.
TEST_F(PropunerePlan, IncheiereaCuNumaratoarea) {
    const std::string refuz =
        R"~({"incheiat":false,"motiv":"planul nu mai e activ (s-a incheiat, a expirat sau omul l-a oprit)"})~";
    const std::string id = Id(CuDialog(Cerere(R"("max_elemente":10)"), 2).rezultat);
    plan::Numara(id, 3);
    plan::Numara(id, 2);
    for (const std::string& p : {std::string("nu e json"), std::string("[1]"), std::string("{}"), R"({"plan":")" + id + R"( "})",
                                 std::string(R"({"plan":5})")})
        EXPECT_EQ(comenzi::Executa("plan_incheie", p), refuz) << p;
    proba::acum += 1s;
    EXPECT_EQ(plan::Descriere(), "„Pereții parterului”: 2 pași făcuți, 5 din 10 elemente, mai are 30 minute.");
    EXPECT_EQ(comenzi::Executa("plan_incheie", R"({"plan":")" + id + R"("})"),
              R"({"incheiat":true,"elemente_folosite":5,"pasi_facuti":2})");
    EXPECT_NE(JurnalNou().find("plan " + id + ": incheiat de AI (5 elemente, 2 pasi)"), std::string::npos);
    EXPECT_EQ(comenzi::Executa("plan_incheie", R"({"plan":")" + id + R"("})"), refuz);
    EXPECT_EQ(plan::Descriere(), "");

    const std::string altul = Id(CuDialog(Cerere(), 2).rezultat);
    proba::acum += 30min;
    EXPECT_EQ(comenzi::Executa("plan_incheie", R"({"plan":")" + altul + R"("})"), refuz);
    EXPECT_NE(JurnalNou().find("plan " + altul + ": a expirat (0 elemente, 0 pasi)"), std::string::npos);
    EXPECT_EQ(JurnalNou().find("plan " + altul + ": incheiat de AI"), std::string::npos);
}

TEST_F(PropunerePlan, IdurileDiferaIntreAprobari) {
    std::set<std::string> iduri;
    for (int i = 0; i < 5; ++i) iduri.insert(Id(CuDialog(Cerere(), 2).rezultat));
    EXPECT_EQ(iduri.size(), 5u);
    for (const std::string& id : iduri) EXPECT_TRUE(std::regex_match(id, std::regex("p[0-9a-f]{12}"))) << id;
}

}  // namespace
