// Layouts, story plans, sheets and the 3D view as files in the temporary folder: names, the
// files' kinds, the windows, stories and camera put back, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "Ajutor.hpp"
#include "ControlExport.hpp"
#include "ControlModel.hpp"
#include "ControlSave.hpp"
#include "Marcaje.hpp"
#include "Planse/Planse.hpp"
#include "Platforma/Platforma.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the commands ia_planse, plan_etaj, vedere_3d, foi and foaie against a host double and
// checks what they leave behind. Projects are assembled as JSON text, from Baza for layouts and
// sheets and Perete for walls. A test then arms a failure or picks a window through
// gazda::control, calls the command with proba::Raspuns or proba::Eroare, and inspects the answer,
// the files and the log. Outside tools check the PDF and PNG files, while notes in the PNG tell
// which zoom, camera and highlights were in force when it was saved.
std::string Baza(int tip, const std::string& guid, const std::string& ref, const std::string& nume, const std::string& titlu,
                 const std::string& extra = "") {
    return R"({"tip":)" + std::to_string(tip) + R"(,"guid":")" + guid + R"(","ref":")" + ref + R"(","nume":")" + nume +
           R"(","titlu":")" + titlu + "\"" + extra + "}";
}

// A wall as one JSON element, 0.3 thick and 3 high, to be joined with others by commas. %g keeps
// six significant digits, plenty for the whole numbers passed here.
std::string Perete(double x1, double y1, double x2, double y2, int etaj = 0) {
    char b[256];
    std::snprintf(b, sizeof b, R"({"tip":"wall","etaj":%d,"begC":[%g,%g],"endC":[%g,%g],"thickness":0.3,"height":3})", etaj, x1,
                  y1, x2, y2);
    return b;
}

// The names in the order of the answer, so that comparing with a list checks the order too. The
// value must be an array, which is why callers first assert that `fisiere` is there.
std::vector<std::string> Nume(const rapidjson::Value& fisiere) {
    std::vector<std::string> r;
    for (const auto& f : fisiere.GetArray()) r.emplace_back(f["nume"].GetString());
    return r;
}

// Counts the notices in a piece of log. Each search starts one character after the last match,
// which is what lets the loop move on and end.
int Anunturi(const std::string& jurnal) {
    int n = 0;
    for (std::size_t i = 0; (i = jurnal.find("acord: anunt: ", i)) != std::string::npos; ++i) ++n;
    return n;
}

// The temporary folder is removed before each test, so a file from an earlier one cannot satisfy
// or spoil a check on names or existence.
class Planse : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        std::error_code ec;
        fs::remove_all(platforma::Ingust(planse::DosarTemporar()), ec);
    }
};

// ---- names ----

TEST_F(Planse, NumeleFisieruluiUrmeazaRegula) {
    struct Caz {
        const char* ref;
        const char* nume;
        const char* titlu;
        std::wstring asteptat;
    };
    // A title wins over the reference and name, which are joined only when it is empty; with
    // nothing usable the name is "plansa". Each forbidden or control character becomes one dash,
    // so six of them before x give six dashes. Spaces and dots at the end are cut, and " . " is
    // therefore as good as empty.
    const Caz cazuri[] = {
        {"A.01", "Fațade", "", L"A.01 Fațade.pdf"},
        {"", "", "", L"plansa.pdf"},
        {"", "", "a:b/c?", L"a-b-c-.pdf"},
        {"", "", "<>\"\\|*x", L"------x.pdf"},
        {"", "", "Plan\t1\x01", L"Plan-1-.pdf"},
        {"", "", "Fațada ...", L"Fațada.pdf"},
        {"", "", " . ", L"plansa.pdf"},
        {"R", "N", "Titlu", L"Titlu.pdf"},
    };
    for (const Caz& c : cazuri) {
        planse::Plansa p;
        p.ref = GS::UniString(c.ref);
        p.nume = GS::UniString(c.nume);
        p.titlu = GS::UniString(c.titlu);
        EXPECT_EQ(planse::NumeFisier(p), c.asteptat) << c.titlu;
    }
    // The limit is 120 characters before the extension. The first title loses everything after the
    // 120th letter a. In the second, 119 letters and one ă make exactly 120, though they take 121
    // bytes in UTF-8, so only the b is dropped.
    planse::Plansa lung;
    lung.titlu = GS::UniString(std::string(125, 'a') + "ă" + "bcde");
    EXPECT_EQ(planse::NumeFisier(lung), std::wstring(120, L'a') + L".pdf");
    lung.titlu = GS::UniString(std::string(119, 'a') + "ăb");
    EXPECT_EQ(planse::NumeFisier(lung), std::wstring(119, L'a') + L"ă.pdf");  // characters, not bytes
}

// ---- "ia_planse" ----

const char* const kT1 = "11111111-0000-0000-0000-000000000001";
const char* const kT2 = "11111111-0000-0000-0000-000000000002";
const char* const kT3 = "11111111-0000-0000-0000-000000000003";

// Two layouts share the title "T", so the second file gets " (2)"; the third has no title and is
// named from its reference and name. The references run backwards, A.03 to A.01, which shows that
// the files follow the project's order and are not sorted.
TEST_F(Planse, LayouturileDevinPdfuriCuNumeDiferite) {
    proba::Proiect(R"("baze":[)" + Baza(5, kT1, "A.03", "Sud", "T") + "," + Baza(5, kT2, "A.02", "Nord", "T") + "," +
                   Baza(5, kT3, "A.01", "Fațade", "", R"(,"hartie":{"latime":297,"inaltime":210})") + "]");
    const proba::UrmaJurnalului jurnal;
    auto r = proba::Raspuns("ia_planse", "{}");
    ASSERT_TRUE(r.IsObject() && r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"T.pdf", "T (2).pdf", "A.01 Fațade.pdf"}));
    EXPECT_EQ(r["erori"].Size(), 0u);
    // Each on its layout's paper: A3 landscape by default, A4 landscape for the third.
    const char* const hartii[] = {"1190.55 x 841.89 pts", "1190.55 x 841.89 pts", "841.89 x 595.276 pts"};
    for (rapidjson::SizeType i = 0; i < r["fisiere"].Size(); ++i) {
        const std::string cale = r["fisiere"][i]["cale"].GetString();
        std::string iesire;
        EXPECT_TRUE(proba::Ruleaza("qpdf --check " + proba::Ghilimele(cale), &iesire)) << iesire;
        EXPECT_TRUE(proba::Ruleaza("pdfinfo " + proba::Ghilimele(cale), &iesire)) << iesire;
        // pdfinfo gives sizes in points, 72 to the inch: 297 mm / 25.4 * 72 = 841.89, and 210 mm
        // gives 595.276 in the same way.
        EXPECT_NE(iesire.find(hartii[i]), std::string::npos) << iesire;
    }
    EXPECT_EQ(std::string(r["fisiere"][2]["id"].GetString()), kT3);
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
    // One notice for the whole request, not one for each layout.
    EXPECT_EQ(Anunturi(jurnal.Nou()), 1) << jurnal.Nou();
    EXPECT_NE(jurnal.Nou().find("am luat 3 planșe ca PDF în dosarul Velto-ai, la cerere"), std::string::npos);
}

// A file system that ignores case and normalisation sees one name where the bytes differ.
TEST_F(Planse, NumeleCeDifaDoarPrinLitereMariSauFormaUnicodeNuSeSuprascriu) {
    proba::Proiect(R"("baze":[)" + Baza(5, kT1, "", "", "Plan") + "," + Baza(5, kT2, "", "", "PLAN") + "," +
                   Baza(5, kT3, "", "", "Ș") + "," + Baza(5, "11111111-0000-0000-0000-000000000004", "", "", "S\u0326") + "]");
    auto r = proba::Raspuns("ia_planse", R"({"dosar":"Client"})");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    // Only the comparison folds case and form; the files keep their own spelling. The last name is
    // still S followed by the combining comma U+0326, not the single letter Ș of the name before
    // it.
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"Plan.pdf", "PLAN (2).pdf", "Ș.pdf", "S\xcc\xa6 (2).pdf"}));
}

TEST_F(Planse, RefuzurileIaPlanse) {
    std::string multe;
    // 21 layouts are one more than a request may take.
    for (int i = 0; i < 21; ++i) {
        char g[40];
        // The counter fills the last group of the GUID with zeros in front, so each layout has a
        // well-formed id of its own.
        std::snprintf(g, sizeof g, "22222222-0000-0000-0000-%012d", i + 1);
        multe += (i ? "," : "") + Baza(5, g, "R", std::to_string(i), "");
    }
    struct Caz {
        std::string baze, parametri, eroare;
    };
    const Caz cazuri[] = {
        {multe, "{}", "cel mult 20 planse o data; cere-le pe rind"},
        {"", "{}", "proiectul nu are planse (Layout Book gol)"},
        {Baza(5, kT1, "A", "B", ""), "[1]", "parametri invalizi"},
        {Baza(5, kT1, "A", "B", ""), "{\"planse\":", "parametri invalizi"},
        {Baza(5, kT1, "A", "B", ""), R"({"planse":["nu-i"]})", "niciuna dintre plansele cerute nu mai e in proiect"},
    };
    for (const Caz& c : cazuri) {
        proba::Proiect(R"("baze":[)" + c.baze + "]");
        gazda::control::SeteazaFereastra(APIWind_FloorPlanID);
        // The calls are cleared after the project and window are set, so the count below covers
        // the command alone.
        gazda::control::GolesteApelurile();
        gazda::control::JurnalApeluri(true);
        EXPECT_EQ(proba::Eroare("ia_planse", c.parametri), c.eroare) << c.parametri;
        // Each of these refusals must come before the window is changed; otherwise a refused
        // request would still disturb what the user has on screen.
        EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_Window_ChangeWindow"), 0);
        gazda::control::JurnalApeluri(false);
    }
}

TEST_F(Planse, OSalvareEsuataEOEroareIarCelelalteMergMaiDeparte) {
    proba::Proiect(R"("baze":[)" + Baza(5, kT1, "A.01", "Parter", "") + "," + Baza(5, kT2, "A.02", "Etaj", "") + "]");
    gazda::control::Esueaza("ACAPI_ProjectOperation_Save", APIERR_GENERAL, 1);
    const proba::UrmaJurnalului jurnal;
    // Three ids, but the last repeats the second and is exported once: the outcome is one file and
    // one error. The failure falls on A.02 and does not stop A.01.
    auto r = proba::Raspuns("ia_planse", R"({"planse":[")" + std::string(kT2) + R"(",")" + kT1 + R"(",")" + kT1 + "\"]}");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"A.01 Parter.pdf"}));
    ASSERT_EQ(r["erori"].Size(), 1u);
    EXPECT_EQ(std::string(r["erori"][0].GetString()), "A.02 Etaj: cod " + std::to_string(APIERR_GENERAL));
    EXPECT_NE(jurnal.Nou().find("am luat planșa A.01 Parter ca PDF"), std::string::npos);
    EXPECT_NE(jurnal.Nou().find("planse: 1 exportate, 1 erori"), std::string::npos);

    // Every one failing: no notice, the first error named; a save that leaves no file is code 0.
    gazda::control::SalvareFaraFisier(true);
    EXPECT_EQ(proba::Eroare("ia_planse", "{}"), "nicio plansa nu s-a putut salva ca PDF (A.01 Parter: cod 0)");
    gazda::control::SalvareFaraFisier(false);
}

// ---- "plan_etaj" ----

std::string Etaje() { return R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"","cota":3}],"etaj_activ":0)"; }

// The box around all the walls, as the host measures them, thickness included. It starts inside
// out, with minima at 1e9 and maxima at -1e9, so the first wall replaces all four sides. Without
// walls it would stay that way, so callers need at least one. Other elements, such as columns, are
// left out.
API_Box CutiaPeretilor() {
    API_Box b{1e9, 1e9, -1e9, -1e9};
    for (const API_Guid& g : gazda::control::Elemente(API_WallID)) {
        API_Elem_Head h{};
        h.guid = g;
        API_Box3D c{};
        EXPECT_EQ(ACAPI_Element_CalcBounds(&h, &c), NoError);
        b = API_Box{std::min(b.xMin, c.xMin), std::min(b.yMin, c.yMin), std::max(b.xMax, c.xMax), std::max(b.yMax, c.yMax)};
    }
    return b;
}

// Nine walls lie between x = 0 and x = 4, and one column stands alone at x = 500. The picture must
// be cropped to the walls, with the column left out as a stray. The story has an empty name, so
// the files are named by its index.
TEST_F(Planse, PlanulEtajuluiCuImagineaTaiataPeCladire) {
    std::string elemente;
    for (int i = 0; i < 9; ++i) elemente += Perete(0, i, 4, i, 1) + ",";
    elemente += R"({"tip":"column","etaj":1,"origoPos":[500,0],"height":3})";
    proba::Proiect(Etaje() + R"(,"elemente":[)" + elemente + "]");
    // The command starts from the 3D window, not from the plan, so the check at the end can tell a
    // window put back from one merely left on the plan.
    gazda::control::SeteazaFereastra(APIWind_3DModelID);
    const proba::UrmaJurnalului jurnal;
    auto r = proba::Raspuns("plan_etaj", R"({"etaj":1})");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"Plan etaj 1.pdf", "Plan etaj 1 (cladirea).png"}));
    EXPECT_EQ(std::string(r["fisiere"][1]["id"].GetString()), "etaj:1:cladirea");
    const std::string pdf = r["fisiere"][0]["cale"].GetString(), png = r["fisiere"][1]["cale"].GetString();
    std::string iesire;
    EXPECT_TRUE(proba::Ruleaza("qpdf --check " + proba::Ghilimele(pdf), &iesire)) << iesire;
    EXPECT_TRUE(proba::Ruleaza("pngcheck " + proba::Ghilimele(png), &iesire)) << iesire;
    const API_Box b = CutiaPeretilor();
    char asteptat[128];
    // The expected zoom is the walls' box with 2 added on each side, so its right edge is near x =
    // 6. Had the column counted, it would lie beyond 500.
    std::snprintf(asteptat, sizeof asteptat, "%.3f %.3f %.3f %.3f", b.xMin - 2, b.yMin - 2, b.xMax + 2, b.yMax + 2);
    EXPECT_EQ(proba::NotePng(png)["Zoom"], asteptat);
    EXPECT_NE(jurnal.Nou().find(", 1 razlete scoase, imaginea: cod 0"), std::string::npos) << jurnal.Nou();
    EXPECT_NE(jurnal.Nou().find("am luat Plan etaj 1 ca PDF în dosarul Velto-ai, la cerere"), std::string::npos);
    // The user is back on the story and in the window of before.
    API_StoryInfo etaje{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&etaje), NoError);
    EXPECT_EQ(etaje.actStory, 0);
    // The host allocates the story list behind this handle and the caller has to free it.
    BMKillHandle(reinterpret_cast<GSHandle*>(&etaje.data));
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_3DModelID);
}

// A text alone does not make a building. There is nothing to crop to, so the answer holds only the
// PDF, and the log has no line about the building.
TEST_F(Planse, UnEtajFaraCladireDaDoarPdful) {
    proba::Proiect(Etaje() + R"(,"elemente":[{"tip":"text","etaj":0,"loc":[1,1],"size":2}])");
    const proba::UrmaJurnalului jurnal;
    auto r = proba::Raspuns("plan_etaj", R"({"etaj":0})");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"Plan Parter.pdf"}));
    EXPECT_EQ(jurnal.Nou().find("planse: cladirea etajului"), std::string::npos);
}

TEST_F(Planse, UnPdfEsuatStergeImagineaRamasa) {
    proba::Proiect(Etaje() + R"(,"elemente":[)" + Perete(0, 0, 5, 0) + "]");
    // A picture as an earlier export would have left it, under the very name this one would use.
    // If the PDF fails, it must go too, or it could be taken for the story's present state.
    const std::wstring veche = platforma::Uneste(planse::DosarTemporar(), std::wstring(L"Plan Parter (cladirea).png"));
    ASSERT_TRUE(platforma::ScrieTot(veche, "vechi"));
    gazda::control::Esueaza("ACAPI_ProjectOperation_Save", APIERR_GENERAL);
    EXPECT_EQ(proba::Eroare("plan_etaj", R"({"etaj":0})"),
              "planul etajului nu s-a putut salva ca PDF (cod " + std::to_string(APIERR_GENERAL) + ")");
    EXPECT_FALSE(platforma::Exista(veche));
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
}

// A picture whose save failed is not listed, even where the failed save left a piece of a file.
TEST_F(Planse, ImagineaNesalvataNuSeListeaza) {
    proba::Proiect(Etaje() + R"(,"elemente":[)" + Perete(0, 0, 5, 0) + "]");
    // The outer hook runs at the first save, the PDF's, and only then sets the inner one for the
    // next save. The disk is thus full for the picture alone, while the PDF is written whole.
    gazda::control::LaApel("ACAPI_ProjectOperation_Save", [] {  // the PDF, then the picture on a full disk
        gazda::control::LaApel("ACAPI_ProjectOperation_Save", [] { gazda::control::SalvareDiscPlin(10); });
    });
    auto r = proba::Raspuns("plan_etaj", R"({"etaj":0})");
    // The full disk stays in force until it is lifted, so this comes before the assertions, which
    // may leave the test early.
    gazda::control::SalvareDiscPlin(std::nullopt);
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"Plan Parter.pdf"}));
    EXPECT_FALSE(platforma::Exista(platforma::Uneste(planse::DosarTemporar(), std::wstring(L"Plan Parter (cladirea).png"))));
}

TEST_F(Planse, RefuzurilePlanEtaj) {
    proba::Proiect(Etaje());
    // The index must be a JSON integer that fits in 32 bits: 1.0, "1" and 4294967296 (2^32) all
    // get the request for `etaj`. Integers that fit are checked against the stories, so 7, -1 and
    // 65536 get the answer with the range 0..1.
    const std::pair<const char*, const char*> cazuri[] = {
        {R"({"etaj":1.0})", "da `etaj` (indexul etajului, ca in rezumat)"},
        {R"({"etaj":"1"})", "da `etaj` (indexul etajului, ca in rezumat)"},
        {"nu e json", "da `etaj` (indexul etajului, ca in rezumat)"},
        {R"({"etaj":4294967296})", "da `etaj` (indexul etajului, ca in rezumat)"},
        {R"({"etaj":7})", "etajul 7 nu exista (etajele: 0..1)"},
        {R"({"etaj":-1})", "etajul -1 nu exista (etajele: 0..1)"},
        // Checked as the number that came, not as the story its low 16 bits would name.
        {R"({"etaj":65536})", "etajul 65536 nu exista (etajele: 0..1)"},
    };
    for (const auto& [parametri, eroare] : cazuri) EXPECT_EQ(proba::Eroare("plan_etaj", parametri), eroare) << parametri;
}

// ---- "vedere_3d" ----

class Vedere3D : public Planse {
protected:
    // The camera the user had before the command, kept so that a test can compare it with the one
    // found afterwards.
    API_3DProjectionInfo aOmului{};
    void SetUp() override {
        Planse::SetUp();
        // A building 30 m by 40 m.
        proba::Proiect(Etaje() + R"(,"elemente":[)" + Perete(0, 0, 30, 0) + "," + Perete(30, 0, 30, 40) + "," +
                       Perete(30, 40, 0, 40) + "," + Perete(0, 40, 0, 0) + "]");
        // The view is axonometric, yet the perspective cone is set as well. The command takes its
        // picture in perspective with a cone of 50, so finding 70 again shows that the unused half
        // of the camera was restored too.
        aOmului.isPersp = false;
        aOmului.u_axono = API_AxonoPars{3, 30, 45};
        aOmului.u_persp.viewCone = 70;
        gazda::control::SeteazaCamera(aOmului);
    }
};

TEST_F(Vedere3D, DinspreSudCameraStaLaSudDeCentru) {
    const proba::UrmaJurnalului jurnal;
    auto r = proba::Raspuns("vedere_3d", R"({"dinspre":"S"})");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_FALSE(r["era_in_3d"].GetBool());
    const std::string png = r["fisiere"][0]["cale"].GetString();
    EXPECT_EQ(std::string(r["fisiere"][0]["nume"].GetString()), "Vedere 3D.png");
    std::string iesire;
    EXPECT_TRUE(proba::Ruleaza("pngcheck " + proba::Ghilimele(png), &iesire)) << iesire;
    // The building's box from the same bounds the host gives.
    API_Box b = CutiaPeretilor();
    // The distance grows with the diagonal of the box. For 30 by 40 that is about 50, so the
    // camera stands about 1.3 * 50 = 65 south of the centre, at a height near 3 + 0.7 * 50 = 38,
    // and looks at half the height of the walls, 1.5. Azimuth 270 points along negative y, where a
    // camera to the south stands. The walls' thickness makes the real figures slightly larger,
    // hence the host's bounds and not round numbers.
    const double d = std::hypot(b.xMax - b.xMin, b.yMax - b.yMin);
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    char asteptat[256];
    std::snprintf(asteptat, sizeof asteptat,
                  "persp azimut 270.000 con 50.000 dist %.3f pos %.3f %.3f z %.3f tinta %.3f %.3f z %.3f", 1.3 * d, cx,
                  cy - 1.3 * d, 3 + 0.7 * d, cx, cy, 1.5);
    EXPECT_EQ(proba::NotePng(png)["Camera"], asteptat);
    // The user's camera, axonometric, is back, and so is the plan.
    const API_3DProjectionInfo dupa = gazda::control::Camera();
    EXPECT_FALSE(dupa.isPersp);
    EXPECT_EQ(dupa.u_axono.projMod, 3);
    EXPECT_EQ(dupa.u_persp.viewCone, 70);
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);
    EXPECT_NE(jurnal.Nou().find("planse: camera 3D dinspre S: citita 0, calculata 1, schimbata 0, persp 0"), std::string::npos)
        << jurnal.Nou();
}

TEST_F(Vedere3D, MarcajeleLipsescDinPozaSiRevinDupa) {
    marcaje::Adauga({GS::Guid(gazda::control::Elemente(API_WallID).front()).ToUniString().ToUtf8()}, "rosu", "proba");
    ASSERT_EQ(gazda::control::Evidentiere().size(), 1u);
    struct Caz {
        const char* parametri;
        const char* inPoza;
    };
    // Only the JSON value true keeps the marks in the picture; the text "true" counts as no. The
    // note in the PNG holds the number of highlighted elements at the moment of the save.
    for (const Caz& c : {Caz{"{}", "0"}, Caz{R"({"cu_marcaje":"true"})", "0"}, Caz{R"({"cu_marcaje":true})", "1"}}) {
        auto r = proba::Raspuns("vedere_3d", c.parametri);
        ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
        EXPECT_EQ(proba::NotePng(r["fisiere"][0]["cale"].GetString())["Evidentiate"], c.inPoza) << c.parametri;
        // Whether the marks were hidden or kept, the one highlight must be there again after each
        // picture.
        EXPECT_EQ(gazda::control::Evidentiere().size(), 1u) << c.parametri;
    }
    // The marks are kept outside the fixture, so they are dropped here for the tests that follow.
    marcaje::Uita();
}

TEST_F(Vedere3D, FaraLitereDeBusolaCameraOmuluiRamane) {
    gazda::control::GolesteApelurile();
    gazda::control::JurnalApeluri(true);
    // "ns" names no compass direction the command knows. It is not refused: the picture is taken
    // with the user's own camera, and no projection change is sent at all.
    auto r = proba::Raspuns("vedere_3d", R"({"dinspre":"ns"})");
    gazda::control::JurnalApeluri(false);
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_View_Change3DProjectionSets"), 0);
    // If the host refuses to switch windows there is no picture, and its error code is passed on
    // in the answer.
    gazda::control::Esueaza("ACAPI_Window_ChangeWindow", APIERR_GENERAL);
    EXPECT_EQ(proba::Eroare("vedere_3d", "{}"),
              "vederea 3D nu s-a putut salva ca imagine (cod " + std::to_string(APIERR_GENERAL) + ")");
}

// ---- "foi" and "foaie" ----

const char* const kFoaie = "33333333-0000-0000-0000-000000000001";
const char* const kDetaliu = "33333333-0000-0000-0000-000000000002";

// Type 12 in Baza is listed as a worksheet and type 3 as a detail. The list is compared as whole
// text, so the order of the sheets and of their members counts too.
TEST_F(Planse, FoiSiDetalii) {
    proba::Proiect(R"("baze":[)" + Baza(12, kFoaie, "W1", "Scara", "") + "," + Baza(3, kDetaliu, "", "Nod", "") + "]");
    auto lista = proba::Raspuns("foi");
    EXPECT_EQ(proba::Text(lista), std::string(R"({"foi":[{"id":")") + kFoaie +
                                      R"(","tip":"foaie_lucru","ref":"W1","nume":"Scara"},{"id":")" + kDetaliu +
                                      R"(","tip":"detaliu","ref":"","nume":"Nod"}]})");
    const proba::UrmaJurnalului jurnal;
    auto r = proba::Raspuns("foaie", std::string(R"({"id":")") + kFoaie + "\"}");
    ASSERT_TRUE(r.HasMember("fisiere")) << proba::Text(r);
    EXPECT_EQ(Nume(r["fisiere"]), (std::vector<std::string>{"W1 Scara.pdf"}));
    EXPECT_EQ(std::string(r["fisiere"][0]["id"].GetString()), kFoaie);
    std::string iesire;
    EXPECT_TRUE(proba::Ruleaza("qpdf --check " + proba::Ghilimele(r["fisiere"][0]["cale"].GetString()), &iesire)) << iesire;
    EXPECT_NE(jurnal.Nou().find("am luat W1 Scara ca PDF în dosarul Velto-ai, la cerere"), std::string::npos);
    EXPECT_EQ(gazda::control::Fereastra().typeID, APIWind_FloorPlanID);

    // Left without its closing quote and brace, so that each call below can end it with or without
    // a `tip`.
    const std::string detaliu = std::string(R"({"id":")") + kDetaliu;
    // Without `tip` the id is looked for among the worksheets, so a detail is not found even
    // though it exists. The value is matched exactly: "Detaliu" with a capital fails and "detaliu"
    // works.
    EXPECT_EQ(proba::Eroare("foaie", detaliu + "\"}"), "foaia nu exista in proiect (cere din nou lista foilor)");
    EXPECT_EQ(proba::Eroare("foaie", detaliu + R"(","tip":"Detaliu"})"),
              "foaia nu exista in proiect (cere din nou lista foilor)");
    auto d = proba::Raspuns("foaie", detaliu + R"(","tip":"detaliu"})");
    ASSERT_TRUE(d.HasMember("fisiere")) << proba::Text(d);
    EXPECT_EQ(Nume(d["fisiere"]), (std::vector<std::string>{"Nod.pdf"}));
    // A missing id, an id that is no text and parameters that are no object all get the same
    // answer.
    for (const char* p : {"{}", R"({"id":1})", "[]"}) EXPECT_EQ(proba::Eroare("foaie", p), "da `id` (din lista foilor de lucru)");
}

}  // namespace
