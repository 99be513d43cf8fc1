// "vedere_noua": views cloned into the View Map with their name, scale and saved settings, and the
// roofs of lower stories shown on a roof plan.
#include <string>
#include <vector>

#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/VedereNoua.hpp"
#include "Modificari/Tabel.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"

namespace {

using gazda::control::Esueaza;
using proba::Json;

// This code also appears as text in the expected messages and notes below, so changing it means
// changing those strings too.
constexpr GSErrCode kCod = -2130313112;

// `n` must be a single digit: the last group has eleven characters here and needs twelve to be a
// valid guid.
std::string G(int n) { return "00000000-0000-0000-0000-0000000000F" + std::to_string(n); }

// A roof on `etaj` shown on `peste` stories above (or on all of them).
std::string Acoperis(int n, int etaj, int peste, bool toate = false) {
    // The outline and the fill of the roof get the same visibility, so a test can tell when an
    // operation changes one and leaves the other behind.
    const std::string v = std::to_string(peste), t = toate ? "true" : "false";
    return R"({"tip":"roof","guid":")" + G(n) + R"(","etaj":)" + std::to_string(etaj) + R"(,"visibilityCont.showAllAbove":)" + t +
           R"(,"visibilityCont.showRelAbove":)" + v + R"(,"visibilityFill.showAllAbove":)" + t +
           R"(,"visibilityFill.showRelAbove":)" + v +
           R"(,"level":3,"slope":0.5,"poligon":{"puncte":[[0,0],[10,0],[10,5],[0,5],[0,0]]}})";
}

API_Element Citit(int n) { return proba::Citeste(proba::G(G(n).c_str())); }

// Names come back in the order the navigator gives them, which lets the tests check where a new
// item was placed as well as that it exists.
std::vector<std::string> Copii(const API_Guid& parinte) {
    API_NavigatorItem p{};
    p.guid = parinte;
    p.mapId = 2;
    GS::Array<API_NavigatorItem> copii;
    EXPECT_EQ(ACAPI_Navigator_GetNavigatorChildrenItems(&p, &copii), NoError);
    std::vector<std::string> r;
    for (const auto& c : copii) r.push_back(GS::UniString(c.uName).ToUtf8());
    return r;
}

// Of the four roofs, number 1 sits on story 0 and reaches one story up, so it stops short of story
// 2. Number 2 shows on all stories above, number 3 reaches three up, and number 4 is on story 2
// itself. The active story is 1, different from the stories the requests name.
class VedereNoua : public proba::Test {
protected:
    API_Guid radacina{}, planuri{};
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(
            R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj 1","cota":3},{"index":2,"nume":"Acoperis","cota":6}],
            "etaj_activ":1,"elemente":[)" +
            Acoperis(1, 0, 1) + "," + Acoperis(2, 0, 0, true) + "," + Acoperis(3, 0, 3) + "," + Acoperis(4, 2, 0) + "]");
        radacina = gazda::control::RadacinaNavigator(2);
        // This name is already taken in the View Map, and the refusal tests ask for it again.
        gazda::control::AdaugaInNavigator(2, radacina, API_StoryNavItem, "Plan vechi", "", 0);
        planuri = gazda::control::AdaugaInNavigator(2, radacina, API_FolderNavItem, "01 Planuri");
        gazda::control::AdaugaInNavigator(2, planuri, API_StoryNavItem, "Parter DTAC", "0", 0);
        // "Construcție" is the one model view option set up here, so a request can name one
        // setting that exists next to one that does not.
        gazda::control::CombinatiiMvo({"Construcție"});
    }

    // Prepare, then apply outside any undoable step, as the pipeline runs the item.
    static std::string Ruleaza(const std::string& json, modelare::Op* op) {
        // Starting a new lot makes each run a separate request; without it, a name asked for in an
        // earlier run would be refused as asked for twice.
        lot::Incepe();
        const auto d = Json(json);
        // The prefix tells a refusal given at preparation from one given by `Aplica`, whose text
        // is returned as it is.
        if (std::string r = modificari::PregatesteModelare(d, op); !r.empty()) return "pregatire: " + r;
        EXPECT_TRUE(op->inAfaraPasului);
        return modelare::Aplica(d, op);
    }

    // The View Map item of that name, last found.
    static API_NavigatorItem Vederea(const std::string& nume) {
        // With no match the item stays zeroed, so callers test for a missing view by comparing its
        // guid with APINULLGuid.
        API_NavigatorItem r{};
        for (const auto& v : gazda::control::Navigator(2))
            if (GS::UniString(v.uName).ToUtf8() == nume) r = v;
        return r;
    }
};

TEST_F(VedereNoua, DinPlanInDosarCuScaraEi) {
    // The count is taken after the fixture's setup, so a later difference can come only from the
    // operation itself.
    const auto pasi = gazda::control::PasiDeUndo().size();
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Parter 1:200","scara":200,
                          "dosar":"01 Planuri/DTAC"})",
                      &op),
              "");
    EXPECT_EQ(op.propunere,
              "Vedere nouă în View Map „Parter 1:200” din „0 Parter”, la 1:200 (Undo n-o scoate; se șterge din View Map), în "
              "dosarul „01 Planuri / DTAC”");
    // The operation carries the active story, 1, although the view shows story 0; the view's own
    // story is checked further down through `floorNum`.
    EXPECT_EQ(op.etaj, 1);
    EXPECT_EQ(op.nota, "");
    // A view is not an element, so it is not listed in `create`; in this operation that list is
    // for the roofs it changes.
    EXPECT_TRUE(op.create.empty());
    const API_NavigatorItem v = Vederea("Parter 1:200");
    ASSERT_NE(v.guid, APINULLGuid);
    EXPECT_TRUE(v.customName);
    EXPECT_EQ(v.itemType, API_StoryNavItem);
    EXPECT_EQ(v.floorNum, 0);
    const API_NavigatorView s = gazda::control::SetariSalvate(v.guid);
    EXPECT_DOUBLE_EQ(s.drawingScale, 200);
    EXPECT_TRUE(s.saveDScale);
    // The new folder sits last in "01 Planuri", the clone alone in it; no undo step, none to undo.
    EXPECT_EQ(Copii(planuri), (std::vector<std::string>{"Parter DTAC", "DTAC"}));
    EXPECT_EQ(Copii(Vederea("DTAC").guid), (std::vector<std::string>{"Parter 1:200"}));
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi);
    // Undo is called on purpose and its result ignored: the view must survive it, as the proposal
    // text told the user.
    gazda::control::Undo();
    EXPECT_NE(Vederea("Parter 1:200").guid, APINULLGuid);

    // Without a folder or a scale: the root's last child, at 1:100 kept as its own.
    modelare::Op doi;
    // A null `scara` counts as not given. It is not refused the way 0 or a string is.
    ASSERT_EQ(Ruleaza(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Parter","scara":null})", &doi), "");
    EXPECT_NE(doi.propunere.find(", la 1:100 (Undo"), std::string::npos);
    EXPECT_EQ(Copii(radacina).back(), "Parter");
    EXPECT_DOUBLE_EQ(gazda::control::SetariSalvate(Vederea("Parter").guid).drawingScale, 100);
    EXPECT_TRUE(gazda::control::SetariSalvate(Vederea("Parter").guid).saveDScale);
}

// A name the View Map holds, in the same case, would make no new view: refused before the user is
// asked, and again at apply when the view appeared since; so is a name an earlier item makes.
TEST_F(VedereNoua, NumeleLuatSeRefuza) {
    const auto inainte = gazda::control::Navigator(2).size();
    const std::string luat = "vederea „Plan vechi” e deja în View Map: alege alt `nume` pentru cea nouă";
    modelare::Op op;
    // The request also asks for a folder that does not exist, so the unchanged item count below
    // proves that the refusal comes before the folder is made.
    EXPECT_EQ(Ruleaza(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Plan vechi","dosar":"Nou"})", &op),
              "pregatire: " + luat);
    EXPECT_EQ(op.propunere, "");
    EXPECT_EQ(gazda::control::Navigator(2).size(), inainte);
    // In another case it is another name.
    modelare::Op alta;
    ASSERT_EQ(Ruleaza(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"PLAN VECHI"})", &alta), "");
    EXPECT_EQ(alta.nota, "");
    EXPECT_EQ(gazda::control::Navigator(2).size(), inainte + 1);

    // One request: a second item of the same name is refused, one in another case is not.
    const std::string nou = R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Nou"})";
    lot::Incepe();
    // Three operations are prepared in one lot with nothing applied in between. `Ruleaza` would
    // not do here, since it starts a new lot on each call and would hide the clash between the
    // first two.
    modelare::Op unu, doi, trei;
    ASSERT_EQ(modificari::PregatesteModelare(Json(nou), &unu), "");
    EXPECT_EQ(modificari::PregatesteModelare(Json(nou), &doi), "vederea „Nou” e cerută de două ori în aceeași listă");
    EXPECT_EQ(
        modificari::PregatesteModelare(Json(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"NOU"})"), &trei),
        "");

    // The view made by hand between the proposal and its apply: refused, nothing more made.
    gazda::control::AdaugaInNavigator(2, radacina, API_StoryNavItem, "Nou", "", 0);
    const auto acum = gazda::control::Navigator(2).size();
    // `unu` was accepted while the name was free. `Aplica` must look in the View Map again, or it
    // would work from an answer that is out of date.
    EXPECT_EQ(modelare::Aplica(Json(nou), &unu), "vederea „Nou” e deja în View Map: alege alt `nume` pentru cea nouă");
    EXPECT_EQ(gazda::control::Navigator(2).size(), acum);
}

TEST_F(VedereNoua, CloneRefuzataSiSetariLipsa) {
    const std::string cerere = R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Nou"})";
    modelare::Op op;
    // The armed failure is used up by the run that follows: the clone works again further down
    // without anything being cleared.
    Esueaza("ACAPI_Navigator_CloneProjectMapItemToViewMap", kCod);
    EXPECT_EQ(Ruleaza(cerere, &op), "vederea nu s-a putut clona în View Map (Archicad a refuzat (cod -2130313112))");
    // Here the clone comes back without a guid. That is refused as well, with a different code
    // from the armed one, and no view named "Nou" may be found afterwards.
    gazda::control::CloneFaraGuid(true);
    EXPECT_EQ(Ruleaza(cerere, &op), "vederea nu s-a putut clona în View Map (Archicad a refuzat (cod -2130313215))");
    EXPECT_EQ(Vederea("Nou").guid, APINULLGuid);
    gazda::control::CloneFaraGuid(false);

    Esueaza("ACAPI_Navigator_ChangeNavigatorView", kCod);
    ASSERT_EQ(Ruleaza(cerere, &op), "");
    // Once the clone exists, a failure to set its name or scale no longer fails the operation: the
    // result is empty and the note says what is lacking.
    EXPECT_EQ(op.nota, "vederea e în View Map, dar numele sau scara n-au putut fi puse (Archicad a refuzat (cod -2130313112))");

    // Settings the project lacks are told, before and after, and the view stays.
    const std::string cuSetari = R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":0},"nume":"Cu setari",
                                     "combinatie_straturi":"Lipsa","optiuni_vedere":"construcție"})";
    lot::Incepe();
    modelare::Op p;
    ASSERT_EQ(modificari::PregatesteModelare(Json(cuSetari), &p), "");
    // Preparation says "not yet" because an earlier item of the same request could still make the
    // setting. After applying, the note is replaced by one that begins with the view being in
    // place.
    EXPECT_EQ(p.nota.rfind("nu există (încă) în proiect ", 0), 0u) << p.nota;
    EXPECT_NE(p.nota.find("Lipsa"), std::string::npos);
    // The request wrote "construcție" in lower case, and it is still matched, so it must not be
    // listed among the missing settings.
    EXPECT_EQ(p.nota.find("Construcție"), std::string::npos);
    EXPECT_NE(p.propunere.find("; "), std::string::npos);
    ASSERT_EQ(modelare::Aplica(Json(cuSetari), &p), "");
    EXPECT_EQ(p.nota.rfind("vederea e în View Map, dar ", 0), 0u) << p.nota;
    EXPECT_NE(p.nota.find("Lipsa"), std::string::npos);
    const API_NavigatorItem v = Vederea("Cu setari");
    ASSERT_NE(v.guid, APINULLGuid);
    // The saved view holds the project's spelling with a capital, not the spelling from the
    // request.
    EXPECT_STREQ(gazda::control::SetariSalvate(v.guid).modelViewOptName, "Construcție");
}

TEST_F(VedereNoua, AcoperisurileDeDedesubtPePlanulAcoperisului) {
    const auto pasi = gazda::control::PasiDeUndo().size();
    modelare::Op op;
    ASSERT_EQ(
        Ruleaza(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":2},"nume":"Plan acoperis","arata_acoperisurile":true})",
                &op),
        "");
    EXPECT_NE(op.propunere.find("; 1 acoperiș de dedesubt se văd și pe acest etaj (Show on Stories)"), std::string::npos);
    // Roof 1 on story 0 reaches story 1 and needs 2 - 0 = 2 to show on the plan. The others are
    // left out: 2 shows everywhere above, 3 already reaches story 3, and 4 is on the plan's own
    // story.
    ASSERT_EQ(op.create, (std::vector<API_Guid>{proba::G(G(1).c_str())}));
    EXPECT_EQ(Citit(1).roof.visibilityCont.showRelAbove, 2);
    EXPECT_EQ(Citit(1).roof.visibilityFill.showRelAbove, 2);
    // A roof that already reaches further keeps its 3; lowering it to 2 would take it off a story
    // where it shows now.
    EXPECT_EQ(Citit(3).roof.visibilityCont.showRelAbove, 3);
    EXPECT_EQ(Citit(4).roof.visibilityCont.showRelAbove, 0);
    EXPECT_TRUE(Citit(2).roof.visibilityCont.showAllAbove);
    EXPECT_EQ(Citit(2).roof.visibilityCont.showRelAbove, 0);
    // The roofs do get an undo step, unlike the view. Undoing it puts roof 1 back to 1 and leaves
    // the view in the View Map.
    ASSERT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: acoperișurile pe planul acoperișului");
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Citit(1).roof.visibilityCont.showRelAbove, 1);
    EXPECT_NE(Vederea("Plan acoperis").guid, APINULLGuid);

    // Two roofs to show: the count takes the plural.
    proba::Proiect(R"("etaje":[{"index":0,"nume":"P"},{"index":1,"nume":"E"}],"elemente":[)" + Acoperis(1, 0, 0) + "," +
                   Acoperis(2, 0, 0) + "]");
    lot::Incepe();
    modelare::Op doua;
    ASSERT_EQ(modificari::PregatesteModelare(
                  Json(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":1},"nume":"A","arata_acoperisurile":true})"), &doua),
              "");
    // Both roofs stand on story 0 and show on no story above, so a view of story 1 needs the two
    // of them raised.
    EXPECT_NE(doua.propunere.find("; 2 acoperișuri de dedesubt"), std::string::npos);
}

TEST_F(VedereNoua, AcoperisurileRamanCandVedereaNuSeFace) {
    const auto pasi = gazda::control::PasiDeUndo().size();
    // An empty `eroare` means the view is made without touching the roofs, so "da" and 1 are
    // ignored, not refused.
    const struct {
        std::string cerere, eroare;
    } cazuri[] = {
        // a section's story is no roof plan
        {R"({"tip":"vedere_noua","vedere":{"tip":"sectiune","nume":"S2"},"nume":"S","arata_acoperisurile":true})", ""},
        // the name is taken: refused, nothing is made
        {R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":2},"nume":"Plan vechi","arata_acoperisurile":true})",
         "pregatire: vederea „Plan vechi” e deja în View Map: alege alt `nume` pentru cea nouă"},
        // only JSON true asks for the roofs
        {R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":2},"nume":"X","arata_acoperisurile":"da"})", ""},
        {R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":2},"nume":"Y","arata_acoperisurile":1})", ""},
    };
    // The section is added with the number of the top story, so it is its type, not its story,
    // that keeps the roofs out.
    gazda::control::AdaugaInNavigator(1, gazda::control::RadacinaNavigator(1), API_SectionNavItem, "S2", "S-02", 2);
    for (const auto& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(Ruleaza(c.cerere, &op), c.eroare) << c.cerere;
        EXPECT_EQ(op.propunere.find("acoperiș"), std::string::npos) << c.cerere;
        EXPECT_TRUE(op.create.empty()) << c.cerere;
    }
    // Checked once after the whole table: whatever the outcome of a case, roof 1 keeps its reach
    // and no undo step is added.
    EXPECT_EQ(Citit(1).roof.visibilityCont.showRelAbove, 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi);
}

// The host refusing the roofs' step comes after the view is made: the operation is done, with the
// view, and its note says the roofs are not shown, after what else the view lacks.
TEST_F(VedereNoua, AcoperisurileRefuzateLasaVedereaFacutaCuNota) {
    const std::string acoperisuri =
        "vederea e în View Map, dar Archicad n-a lăsat acoperișurile să se arate pe ea (cod -2130313112)";
    // `refuzate` lists the host functions made to fail in one run. With two failures the note
    // joins both parts with "; ", name and scale first, roofs last.
    const struct {
        std::vector<const char*> refuzate;
        std::string nume, nota;
    } cazuri[] = {
        {{"ACAPI_CallUndoableCommand"}, "Z", acoperisuri},
        {{"ACAPI_CallUndoableCommand", "ACAPI_Navigator_ChangeNavigatorView"},
         "W",
         "vederea e în View Map, dar numele sau scara n-au putut fi puse (Archicad a refuzat (cod -2130313112)); " + acoperisuri},
    };
    for (const auto& c : cazuri) {
        for (const char* functie : c.refuzate) Esueaza(functie, kCod);
        modelare::Op op;
        EXPECT_EQ(Ruleaza(R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":2},"nume":")" + c.nume +
                              R"(","arata_acoperisurile":true})",
                          &op),
                  "")
            << c.nume;
        // Failures are cleared before the model is read back, so one left over cannot reach the
        // checks or the next case.
        gazda::control::FaraEsecuri();
        EXPECT_EQ(op.nota, c.nota) << c.nume;
        // The roofs' step was refused, so no roof may be reported as changed, even though the
        // operation counts as done.
        EXPECT_TRUE(op.create.empty()) << c.nume;
        EXPECT_EQ(Citit(1).roof.visibilityCont.showRelAbove, 1) << c.nume;
    }
    // "Z" can be looked up by name because only its roof step failed. "W" is not looked up, since
    // putting its name on was made to fail.
    EXPECT_NE(Vederea("Z").guid, APINULLGuid);
    EXPECT_DOUBLE_EQ(gazda::control::SetariSalvate(Vederea("Z").guid).drawingScale, 100);
}

TEST_F(VedereNoua, CereriRefuzate) {
    const std::string nume = "dai `nume` (numele vederii noi din View Map, cel mult 120 de caractere)";
    const std::string scara = "`scara` e N din 1:N (de pildă 500)";
    // The letter "ș" takes two bytes in UTF-8, so the strings built from these sit around the
    // limit: 118 + "ș" is 119 letters in 120 bytes, and 120 + "ș" goes one letter over.
    const std::string a120(120, 'a'), a118(118, 'a');
    const std::string sursa = R"("vedere":{"tip":"etaj","etaj":0})";
    // For `scara`, 10000 passes and 10001 does not. Zero, a fraction and a number written as a
    // string get the same refusal.
    const struct {
        std::string restul, refuz;
    } cazuri[] = {
        {"", nume},
        {R"("nume":"")", nume},
        {R"("nume":5)", nume},
        {R"("nume":")" + a120 + "\"", ""},
        {R"("nume":")" + a118 + "ș\"", ""},
        {R"("nume":")" + a120 + "ș\"", nume},  // 122 bytes in 121 letters
        {R"("nume":"x","scara":0)", scara},
        {R"("nume":"x","scara":10001)", scara},
        {R"("nume":"x","scara":2.5)", scara},
        {R"("nume":"x","scara":"200")", scara},
        {R"("nume":"x","scara":10000)", ""},
        {R"("nume":"x","dosar":5)", "`dosar` e calea dosarului din View Map: [\"01 Planuri\", \"DTAC\"] sau \"01 Planuri/DTAC\""},
    };
    for (const auto& c : cazuri) {
        // Several cases reuse the name "x", so each gets its own lot; otherwise a repeated name
        // could be what is refused.
        lot::Incepe();
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(
                      Json(R"({"tip":"vedere_noua",)" + sursa + (c.restul.empty() ? "" : ",") + c.restul + "}"), &op),
                  c.refuz)
            << c.restul;
    }
    modelare::Op op;
    // Just the start of the message is compared, which leaves its list of accepted forms free to
    // change.
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"vedere_noua","nume":"x"})"), &op).rfind("dai `vedere`", 0), 0u);
}

}  // namespace
