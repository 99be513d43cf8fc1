// Layouts on masters, and views placed on layouts: scale, crop, centring and the fit above the
// title block.
#include <algorithm>
#include <cstring>

#include "Layout.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/VedereNoua.hpp"
#include "Modificari/Tabel.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using gazda::control::Esueaza;
using proba::Json;

constexpr GSErrCode kCod = -2130313112;

// Sheet size and margins in mm. The margins leave 420 - 20 - 10 = 390 mm across, and of the 277 mm
// left in height the drawing tests expect 200 to be free above the title block.
const char* const kHartie = R"("hartie":{"latime":420,"inaltime":297,"stanga":20,"sus":10,"dreapta":10,"jos":10})";

// Items of one request as the pipeline runs those that work apart: every prepare step first, then
// every apply step in order; the first refusal.
std::string Cerere(const std::vector<std::string>& operatii, std::vector<modelare::Op>* ops = nullptr) {
    // `lot::Incepe` must come before the first preparation, since a preparation may rely on names
    // noted by the ones before it. The same index ties an item to its `Op` in both loops. A
    // refusal in the first loop returns before anything is applied, and its prefix tells it from a
    // refusal by application. `ops` is filled only when the whole request succeeds.
    lot::Incepe();
    std::vector<modelare::Op> local(operatii.size());
    for (std::size_t i = 0; i < operatii.size(); ++i)
        if (std::string r = modificari::PregatesteModelare(Json(operatii[i]), &local[i]); !r.empty()) return "pregatire: " + r;
    for (std::size_t i = 0; i < operatii.size(); ++i)
        if (std::string r = modelare::Aplica(Json(operatii[i]), &local[i]); !r.empty()) return r;
    if (ops != nullptr) *ops = std::move(local);
    return "";
}

// The host lists only ids, so each one is looked up for its name and, for a layout, its master.
// The order is the host's, and tests index the result by it.
std::vector<API_DatabaseInfo> Baze(API_DatabaseTypeID tip) {
    GS::Array<API_DatabaseUnId> ids;
    if (tip == APIWind_LayoutID)
        ACAPI_Database_GetLayoutDatabases(nullptr, &ids);
    else
        ACAPI_Database_GetMasterLayoutDatabases(&ids);
    std::vector<API_DatabaseInfo> r;
    for (const auto& id : ids) {
        API_DatabaseInfo b{};
        b.typeID = tip;
        b.databaseUnId = id;
        ACAPI_Window_GetDatabaseInfo(&b);
        r.push_back(b);
    }
    return r;
}

std::string Nume(const API_DatabaseInfo& b) { return GS::UniString(b.name).ToUtf8(); }

// The caller owns `customData`: it is freed here and set to null so that the returned copy holds
// no dangling pointer.
API_LayoutInfo Setari(const API_DatabaseInfo& b) {
    API_LayoutInfo s{};
    EXPECT_EQ(ACAPI_Navigator_GetLayoutSets(&s, &b.databaseUnId), NoError);
    delete s.customData;
    s.customData = nullptr;
    return s;
}

class PlanseNoi : public proba::Test {
protected:
    // Masters by name, and a layout "Plan parter" on the first when `cuPlansa`.
    void Mastere(const std::vector<std::string>& nume, bool cuPlansa = false) {
        // The index becomes the last digit of the guid, so at most ten masters fit. The first
        // one's guid ends in 100, the one the optional layout names as its master.
        std::string baze;
        for (std::size_t i = 0; i < nume.size(); ++i)
            baze += (i ? "," : "") + std::string(R"({"tip":9,"guid":"{00000000-0000-0000-0000-00000000010)") + std::to_string(i) +
                    R"(}","nume":")" + nume[i] + R"(",)" + kHartie + "}";
        if (cuPlansa)
            baze +=
                std::string(R"(,{"tip":5,"guid":"{00000000-0000-0000-0000-000000000200}","nume":"Plan parter","ref":"A.01",)") +
                R"("master":"{00000000-0000-0000-0000-000000000100}",)" + kHartie + "}";
        proba::Proiect(R"("baze":[)" + baze + "]");
    }
};

// Preparation finds no such master yet, so it accepts the layout with a note; the master made by
// the first item is matched against the pattern `VELTO A3*` when the second is applied.
TEST_F(PlanseNoi, CartusSiPlansaInAceeasiCerere) {
    gazda::control::AutoTexteDeBaza();
    const auto pasi = gazda::control::PasiDeUndo().size();
    std::vector<modelare::Op> ops;
    ASSERT_EQ(Cerere({R"({"tip":"cartus"})", R"({"tip":"plansa","nume":"Plan parter","master":"VELTO A3*"})"}, &ops), "");
    EXPECT_EQ(ops[1].nota, "masterul „VELTO A3*” nu e încă în proiect: trebuie făcut înainte (`cartus`)");
    EXPECT_EQ(ops[1].propunere, "Planșă nouă „Plan parter” pe masterul „VELTO A3*”");
    auto p = Baze(APIWind_LayoutID);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Nume(p[0]), "Plan parter");
    auto m = Baze(APIWind_MasterLayoutID);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(p[0].masterLayoutUnId.elemSetId, m[0].databaseUnId.elemSetId);
    for (const auto& b : {m[0], p[0]}) {
        API_LayoutInfo s = Setari(b);
        EXPECT_EQ(std::vector<double>({s.sizeX, s.sizeY, s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin}),
                  std::vector<double>({420, 297, 20, 10, 10, 10}));
    }
    // Undo takes the title block; the master and the layout stay.
    ASSERT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: cartușul RO");
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Baze(APIWind_LayoutID).size(), 1u);
    EXPECT_EQ(Baze(APIWind_MasterLayoutID).size(), 1u);
}

TEST_F(PlanseNoi, NumarPropriuSiMasterulImplicit) {
    // With the VELTO master second, a default that merely took the first master would pick „Alt
    // master” and fail the check on index 1 below.
    Mastere({"Alt master", "VELTO A3 orizontal"});
    std::vector<modelare::Op> ops;
    ASSERT_EQ(Cerere({R"({"tip":"plansa","nume":"Fațade","numar":"A.01"})", R"({"tip":"plansa","nume":"Secțiuni"})"}, &ops), "");
    EXPECT_EQ(ops[0].propunere,
              "Planșă nouă „Fațade” (nr. A.01) pe masterul VELTO cu cartușul RO (dacă e în proiect la aplicare), altfel „VELTO "
              "A3 orizontal”");
    auto p = Baze(APIWind_LayoutID);
    ASSERT_EQ(p.size(), 2u);
    for (const auto& b : p) EXPECT_EQ(b.masterLayoutUnId.elemSetId, Baze(APIWind_MasterLayoutID)[1].databaseUnId.elemSetId);
    API_LayoutInfo s = Setari(p[0]);
    EXPECT_TRUE(s.customLayoutNumbering);
    EXPECT_STREQ(s.customLayoutNumber, "A.01");
    EXPECT_EQ(GS::UniString(s.layoutName).ToUtf8(), "Fațade");
    EXPECT_FALSE(Setari(p[1]).customLayoutNumbering);
}

TEST_F(PlanseNoi, CererileDePlansaRefuzate) {
    Mastere({"VELTO A4 vertical"}, true);
    // Strings exactly at the limits for `nume` and `numar`; the refused cases below add one
    // character to each.
    const std::string n120(120, 'n'), n30(30, '1');
    // A new name is refused when it equals an existing layout's name or its number, in any letter
    // case: „a.01” clashes with A.01.
    const struct {
        std::string json, eroare;
    } cazuri[] = {
        {R"({"tip":"plansa"})", "dai `nume` (titlul planșei, cel mult 120 de caractere)"},
        {R"({"tip":"plansa","nume":""})", "dai `nume` (titlul planșei, cel mult 120 de caractere)"},
        {R"({"tip":"plansa","nume":")" + n120 + "x\"}", "dai `nume` (titlul planșei, cel mult 120 de caractere)"},
        {R"({"tip":"plansa","nume":")" + n120 + "\"}", ""},
        {R"({"tip":"plansa","nume":"X","numar":")" + n30 + "1\"}", "`numar` are cel mult 30 de caractere"},
        {R"({"tip":"plansa","nume":"X","numar":")" + n30 + "\"}", ""},
        {R"({"tip":"plansa","nume":"plan PARTER"})", "există deja planșa „plan PARTER”"},
        {R"({"tip":"plansa","nume":"a.01"})", "există deja planșa „a.01”"},
        {R"({"tip":"plansa","nume":"*"})", ""},  // a name, not a pattern
        {R"({"tip":"plansa","nume":"Y","master":"velto a4*"})", ""},
    };
    for (const auto& c : cazuri) {
        // A new list for each case, since names already prepared in the same list count as taken;
        // the „Z” and „z” request below shows that.
        lot::Incepe();
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(c.json), &op), c.eroare) << c.json;
    }
    EXPECT_EQ(Cerere({R"({"tip":"plansa","nume":"Z"})", R"({"tip":"plansa","nume":"z"})"}),
              "pregatire: planșa „z” e cerută de două ori în aceeași listă");
    EXPECT_EQ(Baze(APIWind_LayoutID).size(), 1u);
}

TEST_F(PlanseNoi, LaAplicareSeVerificaIar) {
    Mastere({"VELTO A3 orizontal"});
    const auto cerere = Json(R"({"tip":"plansa","nume":"Detalii"})");
    modelare::Op unu;
    // Both `Op`s stem from a preparation made while the name was free. The first one applied takes
    // the name, so application has to check it again and refuse the second.
    ASSERT_EQ(modificari::PregatesteModelare(cerere, &unu), "");
    modelare::Op doi = unu;  // another request prepared alike applies first
    ASSERT_EQ(modelare::Aplica(cerere, &doi), "");
    EXPECT_EQ(modelare::Aplica(cerere, &unu), "există deja planșa „Detalii”");
    EXPECT_EQ(Baze(APIWind_LayoutID).size(), 1u);

    Esueaza("ACAPI_Navigator_CreateLayout", kCod);
    EXPECT_EQ(modelare::Aplica(Json(R"({"tip":"plansa","nume":"Alta"})"), &unu),
              "planșa nu s-a putut face (Archicad a refuzat (cod -2130313112))");
    EXPECT_EQ(modelare::Aplica(Json(R"({"tip":"plansa","nume":"Alta","master":"Lipsa"})"), &unu),
              "masterul „Lipsa” nu e în proiect");
}

// There is no master at all. Preparation still passes, since a title block item could supply one
// before this item is applied; application finds none and refuses.
TEST_F(PlanseNoi, FaraMasterNuSeFaceNimic) {
    lot::Incepe();
    modelare::Op op;
    const auto cerere = Json(R"({"tip":"plansa","nume":"Plan"})");
    ASSERT_EQ(modificari::PregatesteModelare(cerere, &op), "");
    EXPECT_EQ(op.propunere,
              "Planșă nouă „Plan” pe masterul VELTO cu cartușul RO (dacă e în proiect la aplicare), altfel „primul master”");
    EXPECT_EQ(modelare::Aplica(cerere, &op), "masterul „implicit” nu e în proiect");
    EXPECT_TRUE(Baze(APIWind_LayoutID).empty());
}

// ---- drawings on layouts ----

class DesenePePlanse : public PlanseNoi {
protected:
    // A drawing needs the layout, its master and a view; the two walls serve the building crop.
    // The undo count is taken last, so `Pasi` leaves out whatever the setup recorded.
    void SetUp() override {
        PlanseNoi::SetUp();
        proba::Proiect(std::string(R"("elemente":[
            {"tip":"wall","begC":[0,0],"endC":[10,0],"thickness":0.3,"height":2.8,"referenceLineLocation":1},
            {"tip":"wall","begC":[10,0],"endC":[10,8],"thickness":0.3,"height":2.8,"referenceLineLocation":1}],
            "baze":[{"tip":9,"guid":"{00000000-0000-0000-0000-000000000100}","nume":"VELTO A3 orizontal",)") +
                       kHartie +
                       R"(},{"tip":5,"guid":"{00000000-0000-0000-0000-000000000200}","nume":"Plan parter","ref":"A.01",)" +
                       R"("master":"{00000000-0000-0000-0000-000000000100}",)" + kHartie + "}]");
        API_DatabaseInfo plan{};
        plan.typeID = APIWind_FloorPlanID;
        parter = gazda::control::AdaugaInNavigator(1, APINULLGuid, API_StoryNavItem, "Parter", "0", 0, &plan);
        // 200 × 120 mm of paper at the plan's own 1:100, around the drawing's anchor.
        gazda::control::IntindereVedere(parter, API_Box{-0.1, -0.06, 0.1, 0.06});
        inainte = gazda::control::PasiDeUndo().size();
    }

    // The undo steps made since the test began.
    std::vector<std::string> Pasi() const {
        // After an undo the list can be shorter than `inainte`; the `min` keeps the start from
        // going past the end.
        auto p = gazda::control::PasiDeUndo();
        return {p.begin() + static_cast<std::ptrdiff_t>(std::min(inainte, p.size())), p.end()};
    }

    std::string Vedere() const { return "\"" + GS::Guid(parter).ToUniString().ToUtf8() + "\""; }
    std::string Desen(const std::string& restul) const {
        return R"({"tip":"desen","plansa":"Plan parter","vedere":)" + Vedere() + (restul.empty() ? "" : ",") + restul + "}";
    }

    // With nothing created it returns an empty element, because `back` on an empty vector is
    // undefined.
    static API_Element Desenul(const modelare::Op& op) {
        EXPECT_EQ(op.create.size(), 1u);
        return op.create.empty() ? API_Element{} : proba::Citeste(op.create.back());
    }
    static API_Coord Mijloc(const API_Box& b) { return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2}; }

    API_Guid parter{};
    std::size_t inainte = 0;
};

// The view is 100 × 60 mm at 1:100, so asking for 1:50 enlarges it by 100 / 50 = 2, to 200 × 120
// mm, which fits in 390 × 200 mm and leaves no note. Its box is symmetric about the anchor, so the
// middle already falls in place and one undo step is enough.
TEST_F(DesenePePlanse, LaScara50MarireaE2SiMijloculInZonaLibera) {
    gazda::control::IntindereVedere(parter, API_Box{-0.05, -0.03, 0.05, 0.03});
    modelare::Op op;
    ASSERT_EQ(proba::RuleazaOperatia(Desen(R"("scara":50)"), &op), "");
    EXPECT_EQ(op.propunere, "Pe planșa „Plan parter”: „0 Parter” la 1:50");
    API_Element d = Desenul(op);
    EXPECT_DOUBLE_EQ(d.drawing.ratio, 2);
    EXPECT_EQ(d.drawing.drawingGuid, parter);
    EXPECT_EQ(d.drawing.anchorPoint, 4);
    // The free area: 20 to 410 mm across, 87 to 287 mm up; its middle at (215, 187) mm.
    API_Coord m = Mijloc(d.drawing.bounds);
    EXPECT_NEAR(m.x, 0.215, 0.002);
    EXPECT_NEAR(m.y, 0.187, 0.002);
    EXPECT_EQ(op.nota, "");
    EXPECT_EQ(Pasi(), std::vector<std::string>{"VELTO: desen pe planșă"});
}

TEST_F(DesenePePlanse, UnDesenDescentratSeMutaOData) {
    // The box runs from -90 to 110 mm, so its middle is 10 mm right of the anchor. Placed at 215
    // mm, the drawing would be centred on 225; moving it by -10 mm leaves the anchor at 205 and
    // the middle at 215. Placing and moving are two undo steps.
    gazda::control::IntindereVedere(parter, API_Box{-0.09, -0.06, 0.11, 0.06});  // 10 mm to the right
    proba::UrmaJurnalului jurnal;
    modelare::Op op;
    ASSERT_EQ(proba::RuleazaOperatia(Desen(""), &op), "");
    API_Element d = Desenul(op);
    EXPECT_NEAR(Mijloc(d.drawing.bounds).x, 0.215, 1e-9);
    EXPECT_NEAR(d.drawing.pos.x, 0.205, 1e-9);
    EXPECT_NE(jurnal.Nou().find("desen: mutat cu (-10.0, 0.0) mm ca mijlocul sa cada in pozitie"), std::string::npos);
    ASSERT_EQ(Pasi().size(), 2u);
    // A drawing placed on a given point stays there.
    modelare::Op dat;
    // 100 mm is 0.1 m. With a given point no centring follows, although the box is still
    // off-centre, so this drawing adds a single step.
    ASSERT_EQ(proba::RuleazaOperatia(Desen(R"("pozitie":[[100,150]])"), &dat), "");
    EXPECT_NEAR(Desenul(dat).drawing.pos.x, 0.1, 1e-9);
    EXPECT_EQ(Pasi().size(), 3u);
}

TEST_F(DesenePePlanse, DecupajulCladiriiInDoiPasi) {
    modelare::Op op;
    ASSERT_EQ(proba::RuleazaOperatia(Desen(R"("decupaj":"cladire")"), &op), "");
    API_Element d = Desenul(op);
    // The walls' box (0, -0.15)-(10.15, 8) widened by 2 m; its middle lands on (215, 187) mm.
    EXPECT_TRUE(d.drawing.isCutWithFrame);
    EXPECT_EQ(d.drawing.placeSetting1, 5);
    // Widened, the box is (-2, -2.15)-(12.15, 10) m, with its middle at (5.075, 3.925), which is
    // (50.75, 39.25) mm at 1:100. The drawing's position therefore lies that far left of and below
    // the middle of the free area. Half the crop is 70.75 × 60.75 mm, which gives the corners
    // checked below.
    EXPECT_NEAR(d.drawing.pos.x, 0.215 - 0.05075, 1e-9);
    EXPECT_NEAR(d.drawing.pos.y, 0.187 - 0.03925, 1e-9);
    auto memo = proba::CitesteMemo(op.create[0], APIMemoMask_Polygon);
    // Memo coordinates count from 1, and a closed outline repeats its first point: slot 0, four
    // corners and the repeat make 6.
    ASSERT_EQ(memo.coords.size(), 6u);
    EXPECT_NEAR(memo.coords[1].x, 0.215 - 0.07075, 1e-9);
    EXPECT_NEAR(memo.coords[3].y, 0.187 + 0.06075, 1e-9);
    EXPECT_EQ(memo.coords[5].x, memo.coords[1].x);
    // The crop is a second step with the same name. The first undo takes back only the crop and
    // the second removes the drawing.
    EXPECT_EQ(Pasi(), (std::vector<std::string>{"VELTO: desen pe planșă", "VELTO: desen pe planșă"}));
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_FALSE(proba::Citeste(op.create[0]).drawing.isCutWithFrame);
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_FALSE(gazda::control::ExistaElementul(op.create[0]));
}

TEST_F(DesenePePlanse, DecupajRefuzatLasaDesenulIntreg) {
    // Placing succeeds and only the later change fails, so the item still counts as done; the
    // refusal is told in the note and the log.
    Esueaza("ACAPI_Element_Change", kCod);
    proba::UrmaJurnalului jurnal;
    modelare::Op op;
    ASSERT_EQ(proba::RuleazaOperatia(Desen(R"("decupaj":[[0,0],[4,3]])"), &op), "");
    EXPECT_EQ(op.nota, "decupajul n-a putut fi pus (Archicad a refuzat (cod -2130313112)): desenul e întreg");
    EXPECT_NE(jurnal.Nou().find("desen: decupajul refuzat (Archicad a refuzat (cod -2130313112))"), std::string::npos);
    EXPECT_FALSE(Desenul(op).drawing.isCutWithFrame);
}

TEST_F(DesenePePlanse, NotaCandNuIncape) {
    // The free area is 390 × 200 mm. A width of 390.5 passes without a note and 391 does not, so
    // the check has some tolerance. Too large means a note and not a refusal: the drawing is
    // placed in each case.
    const struct {
        double latime, inaltime;  // mm of the drawing
        std::string nota;
    } cazuri[] = {
        {390.5, 100, ""},
        {391, 100,
         "desenul are 391 × 100 mm la 1:100 și nu încape în 390 × 200 mm deasupra cartușului: altă scară sau un format mai mare"},
        {100, 250,
         "desenul are 100 × 250 mm la 1:100 și nu încape în 390 × 200 mm deasupra cartușului: altă scară sau un format mai mare"},
    };
    for (const auto& c : cazuri) {
        // Dividing by 2000 turns mm into metres and halves them: 391 mm gives a box from -0.1955
        // to 0.1955 m.
        gazda::control::IntindereVedere(parter,
                                        API_Box{-c.latime / 2000, -c.inaltime / 2000, c.latime / 2000, c.inaltime / 2000});
        modelare::Op op;
        ASSERT_EQ(proba::RuleazaOperatia(Desen(""), &op), "");
        EXPECT_EQ(op.nota, c.nota) << c.latime;
        EXPECT_TRUE(gazda::control::ExistaElementul(op.create.at(0)));
    }
}

TEST_F(DesenePePlanse, FaraSetarilePlanseiNuSePuneNimic) {
    // The sheet's settings are needed to work out the free area, so failing to read them ends the
    // item before any undo step is made.
    Esueaza("ACAPI_Navigator_GetLayoutSets", kCod);
    modelare::Op op;
    EXPECT_EQ(proba::RuleazaOperatia(Desen(""), &op), "setările planșei nu s-au putut citi (cod -2130313112)");
    EXPECT_TRUE(op.create.empty());
    EXPECT_TRUE(Pasi().empty());
}

TEST_F(DesenePePlanse, PasulRefuzatEEroareCuCod) {
    // The two refusals come from different depths. When the undoable command itself is refused,
    // only the host's answer comes back; when creating the element is what fails, the answer says
    // that the drawing could not be placed.
    Esueaza("ACAPI_CallUndoableCommand", kCod);
    modelare::Op op;
    EXPECT_EQ(proba::RuleazaOperatia(Desen(""), &op), "Archicad a refuzat (cod -2130313112)");
    EXPECT_TRUE(op.create.empty());
    Esueaza("ACAPI_Element_Create", kCod);
    EXPECT_EQ(proba::RuleazaOperatia(Desen(""), &op), "desenul nu s-a putut pune (Archicad a refuzat (cod -2130313112))");
    EXPECT_TRUE(op.create.empty());
}

// A drawing the host placed but will not give back is still listed, and the note says it is on
// the layout and what was left undone for want of it.
TEST_F(DesenePePlanse, UnDesenCeNuSeCitesteInapoiEListatCuNota) {
    const std::string pus = "desenul e pus pe planșă, dar nu s-a putut citi înapoi: ";
    // The first read serves the centring or the crop and the second the check of the fit, so with
    // 0 good reads both are missed and with 1 only the check. A given position needs no centring,
    // so its first read is already the check.
    const struct {
        std::string restul;
        int citiriBune;  // reads of the drawing the host still answers
        std::string nota;
    } cazuri[] = {
        {"", 0, pus + "nu s-a centrat și nu s-a verificat dacă încape"},
        {R"("decupaj":"cladire")", 0, pus + "decupajul nu s-a pus și nu s-a verificat dacă încape"},
        {R"("pozitie":[[100,150]])", 0, pus + "nu s-a verificat dacă încape"},
        {"", 1, pus + "nu s-a verificat dacă încape"},
        {R"("decupaj":"cladire")", 1, pus + "nu s-a verificat dacă încape"},
    };
    for (const auto& c : cazuri) {
        // After `citiriBune` answered reads the later ones fail, -1 meaning no end; the failures
        // are cleared before the results are checked.
        Esueaza("ACAPI_Element_Get", kCod, c.citiriBune, -1);
        modelare::Op op;
        EXPECT_EQ(proba::RuleazaOperatia(Desen(c.restul), &op), "") << c.restul;
        gazda::control::FaraEsecuri();
        ASSERT_EQ(op.create.size(), 1u) << c.restul;
        EXPECT_TRUE(gazda::control::ExistaElementul(op.create[0])) << c.restul;
        EXPECT_EQ(op.nota, c.nota) << c.restul << " " << c.citiriBune;
    }
}

TEST_F(DesenePePlanse, VedereaDinViewMapCuScaraEi) {
    // The view is set to 1:200 and the item asks for no `scara`, so the drawing is placed at
    // 1:100: 200 / 100 = 2.
    API_Guid vm = gazda::control::AdaugaInNavigator(2, APINULLGuid, API_StoryNavItem, "Plan DTAC", "", 0);
    gazda::control::SetariVedere(vm, 200, false);
    modelare::Op op;
    ASSERT_EQ(proba::RuleazaOperatia(R"({"tip":"desen","plansa":"A.01","vedere":{"tip":"vedere","nume":"Plan DTAC"}})", &op), "");
    EXPECT_DOUBLE_EQ(Desenul(op).drawing.ratio, 2);
    // A view missing from the View Map passes the prepare step only when an earlier item makes it,
    // and is looked for again when applying.
    const auto cerere = Json(R"({"tip":"desen","plansa":"A.01","vedere":{"tip":"vedere","nume":"Plan nou"}})");
    // In neither the View Map nor the list, the view is refused. Once its name is noted,
    // preparation accepts it and says in the proposal that it is made earlier. Nothing has made it
    // here, so application refuses in the same words.
    lot::Incepe();
    modelare::Op nou;
    EXPECT_EQ(modificari::PregatesteModelare(cerere, &nou), "vederea „Plan nou” nu e în View Map (o face `vedere_noua`)");
    lot::Noteaza(lot::Vederi, "Plan nou");
    ASSERT_EQ(modificari::PregatesteModelare(cerere, &nou), "");
    EXPECT_EQ(nou.propunere, "Pe planșa „A.01”: „Plan nou (din View Map, făcută înainte în listă)” la 1:100");
    EXPECT_EQ(modelare::Aplica(cerere, &nou), "vederea „Plan nou” nu e în View Map (o face `vedere_noua`)");
    // Another refusal of the item is not waived for it.
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"desen","vedere":{"tip":"vedere","nume":"Plan nou"}})"), &nou),
              "dai `plansa` (numele, numărul sau id-ul planșei)");
}

// The first item's preparation lets the second one pass, and its application makes the view before
// the second looks for it. The drawing points to that new view and not to `parter`. Both scales
// are 200, so the ratio is 200 / 200 = 1.
TEST_F(DesenePePlanse, VedereNouaApoiDesenInAceeasiCerere) {
    std::vector<modelare::Op> ops;
    ASSERT_EQ(Cerere({R"({"tip":"vedere_noua","vedere":)" + Vedere() + R"(,"nume":"Plan DTAC","scara":200,"dosar":"DTAC"})",
                      R"({"tip":"desen","plansa":"A.01","vedere":{"tip":"vedere","nume":"Plan DTAC"},"scara":200})"},
                     &ops),
              "");
    EXPECT_EQ(ops[1].propunere, "Pe planșa „A.01”: „Plan DTAC (din View Map, făcută înainte în listă)” la 1:200");
    const API_Element d = Desenul(ops[1]);
    EXPECT_NE(d.drawing.drawingGuid, parter);
    EXPECT_DOUBLE_EQ(d.drawing.ratio, 1);
    // Named by no earlier item, a View Map view that is missing is refused before anything is made.
    EXPECT_EQ(Cerere({R"({"tip":"vedere_noua","vedere":)" + Vedere() + R"(,"nume":"Alta"})",
                      R"({"tip":"desen","plansa":"A.01","vedere":{"tip":"vedere","nume":"Fatade"}})"}),
              "pregatire: vederea „Fatade” nu e în View Map (o face `vedere_noua`)");
}

TEST_F(DesenePePlanse, CererileDeDesenRefuzate) {
    const char* decupaj = "`decupaj` e \"acoperisuri\", \"teren\", \"cladire\" sau [[x1, y1], [x2, y2]] în metri";
    const char* scara = "`scara` e N din 1:N (de pildă 100)";
    // `scara` must be a whole number in range, so 2.5 is refused like 0 and 10001. A null `scara`
    // or `pozitie` counts as absent, but a null `decupaj` is refused. `pozitie` is a list holding
    // one point, so the bare pair [100,100] is not accepted.
    const struct {
        std::string restul, eroare;
    } cazuri[] = {
        {R"("decupaj":null)", decupaj},
        {R"("decupaj":"casa")", decupaj},
        {R"("decupaj":[[0,0]])", decupaj},
        {R"("decupaj":[[0,0],[1,1],[2,2]])", decupaj},
        {R"("scara":0)", scara},
        {R"("scara":-5)", scara},
        {R"("scara":10001)", scara},
        {R"("scara":2.5)", scara},
        {R"("scara":null,"pozitie":null)", ""},
        {R"("pozitie":[100,100])", "`pozitie` = [[x, y]] în mm pe hârtie, de la colțul din stânga jos"},
        {R"("plansa":"")", "dai `plansa` (numele, numărul sau id-ul planșei)"},
    };
    for (const auto& c : cazuri) {
        std::string json = Desen(c.restul);
        // `Desen` already writes a `plansa`, and a second one would repeat the key, so this case
        // builds the whole item from `restul`.
        if (c.restul.rfind("\"plansa\"", 0) == 0) json = R"({"tip":"desen",)" + c.restul + "}";
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(json), &op), c.eroare) << json;
    }
    modelare::Op op;
    EXPECT_EQ(proba::RuleazaOperatia(R"({"tip":"desen","plansa":"Lipsa","vedere":)" + Vedere() + "}", &op),
              "planșa „Lipsa” nu e în proiect");
}

}  // namespace
