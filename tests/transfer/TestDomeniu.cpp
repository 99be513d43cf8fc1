/*
 * Checks how a project is written to a .velto file and rebuilt from it, through the "transfer"
 * section of the settings. A JSON request first goes through setari::Pregateste, which either
 * refuses it with a text or fills a setari::Op, and that same Op then goes to setari::Aplica, so
 * the two must run in this order on one request. An empty string means success, and the refusal
 * texts and notes are part of what is checked. Reading the section takes another path, through the
 * "setari" command. The fixture points HOME at a temporary folder, so the files are written and
 * looked up there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Control.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"

namespace {

// The domain on a home folder of its own, driven as "modifica" drives it.
class Domeniu : public proba::Test {
protected:
    // Must stay declared before `home`, whose initializer reads its path. Members are destroyed in
    // reverse order, so the HOME override also goes before the folder it points to.
    DosarTest acasa;
    MediuTest home{"HOME", acasa.Cale().c_str()};
    std::string Colaboratori() const { return acasa.Cale("Documents/Velto-ai/Pentru colaboratori"); }
    void SetUp() override {
        proba::Test::SetUp();
        std::filesystem::create_directories(acasa.Cale("Documents"));
        std::filesystem::create_directories(acasa.Cale("Downloads"));
    }

    // Prepare, then apply as the pipeline does: inside one undoable step unless the op runs outside it.
    std::string Schimba(const std::string& membri, setari::Op* op = nullptr) {
        // Stands in when the caller has no interest in the proposal or the note; a test that reads
        // them passes its own Op.
        setari::Op local;
        setari::Op& o = op ? *op : local;
        rapidjson::Document d = proba::Json(R"({"tip":"setare","sectiune":"transfer",)" + membri + "}");
        if (std::string r = setari::Pregateste(d, &o); !r.empty()) return r;
        std::string r;
        // Read only after Pregateste, which sets it for the action at hand: an export comes back
        // with true and an import with false.
        if (o.inAfaraPasului) return setari::Aplica(d, &o);
        // The callback returns NoError even when Aplica refuses, so a refusal reaches the test
        // through the captured `r` and not through the API's error code.
        ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
            r = setari::Aplica(d, &o);
            return NoError;
        });
        return r;
    }
};

// The folder for collaborators holds 60 matching files and Downloads one more, so 61 compete for
// 50 places. All 50 listed must come from the first folder: it is exhausted before Downloads gets
// a place, and the note must be there when the list is cut.
TEST_F(Domeniu, ListeazaCelMultCincizeci) {
    std::filesystem::create_directories(Colaboratori());
    std::filesystem::create_directories(acasa.Cale("Downloads"));
    for (int i = 0; i < 60; ++i) std::ofstream(Colaboratori() + "/f" + std::to_string(i) + ".velto") << "{}";
    std::ofstream(acasa.Cale("Downloads/din_descarcari.VELTO")) << "{}";
    std::ofstream(Colaboratori() + "/altceva.txt") << "{}";
    auto d = proba::Raspuns("setari", R"({"sectiune":"transfer"})");
    const auto& t = d["transfer"];
    EXPECT_EQ(std::string(t["folder_implicit"].GetString()), Colaboratori());
    EXPECT_EQ(t["fisiere"].Size(), 50u);
    for (const auto& f : t["fisiere"].GetArray()) EXPECT_EQ(std::string(f["unde"].GetString()), Colaboratori());
    EXPECT_TRUE(t["nota"].IsString());
}

TEST_F(Domeniu, ExportPesteUnFisierDoarCuSuprascrie) {
    std::filesystem::create_directories(Colaboratori());
    const std::string cale = Colaboratori() + "/Casa.velto";
    std::ofstream(cale) << "vechi";
    EXPECT_EQ(Schimba(R"("actiune":"exporta","nume":"Casa")"),
              "există deja „" + cale + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)");
    // The string "da" does not count as consent; the boolean true does. The name given with its
    // extension also leads to the same Casa.velto, not to Casa.velto.velto.
    EXPECT_EQ(Schimba(R"("actiune":"exporta","nume":"Casa.velto","suprascrie":"da")").rfind("există deja", 0), 0u);
    setari::Op op;
    EXPECT_EQ(Schimba(R"("actiune":"exporta","nume":"Casa","suprascrie":true)", &op), "");
    // "(nimic)" stands where the element counts would be, because the open project has no elements
    // to export.
    EXPECT_EQ(
        op.nota,
        "fișierul e „" + cale +
            "” (nimic); colaboratorul îl pune în Descărcări sau în Documente › Velto-ai › Pentru colaboratori și cere importul");
    // The old content "vechi" starts with 'v', so another first character shows that the file was
    // rewritten.
    EXPECT_NE(std::ifstream(cale).peek(), 'v');
}

TEST_F(Domeniu, NumeSiDosareRefuzate) {
    struct Caz {
        std::string membri;
        std::string refuz;
    };
    // Each row pairs the members of a request with the exact refusal it must get. The extension is
    // recognised in lower case only on import, so "plan.VELTO" is looked up as "plan.VELTO.velto".
    // In "x\ny" the raw string leaves the escape to the JSON parser, which turns it into a real
    // line break inside the name.
    const Caz cazuri[] = {
        {R"("actiune":"muta")", "la transfer, `actiune` e exporta sau importa"},
        {R"("actiune":"exporta")", "proiectul n-are încă nume: dai `nume` (numele fișierului de transfer)"},
        {R"("actiune":"exporta","nume":"a/b")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("actiune":"exporta","nume":"..")", "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {R"("actiune":"exporta","nume":"a","unde":"relativ")", "`unde` e o cale întreagă, de la / (nu „relativ”)"},
        {R"("actiune":"importa")", "dai `nume`: fișierul .velto primit (din citirea secțiunii)"},
        {R"("actiune":"importa","nume":"x\ny")", "`nume` e doar numele fișierului, fără dosar (dosarul vine în `unde`)"},
        {R"("actiune":"importa","nume":"plan.VELTO")",
         "nu găsesc „plan.VELTO.velto” în Documente › Velto-ai › Pentru colaboratori sau în Descărcări"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(Schimba(c.membri), c.refuz) << c.membri;
}

// The folder for collaborators is not created here, so the export has to make it itself.
TEST_F(Domeniu, ExportApoiImportInAltProiect) {
    proba::Proiect(R"("nume":"Casa","etaje":[{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E","cota":3}],)"
                   R"("atribute":{"1":[{"index":2,"nume":"Desen","flags":2}],"2":[{"index":1,"nume":"Solid","tip":0},)"
                   R"({"index":2,"nume":"Linii","tip":1,"scara":1,"perioada":1.5,"liniute":[[1,0.5]]}]},)"
                   R"("elemente":[{"tip":"line","strat":2,"ltypeInd":2,"begC":[0,0],"endC":[1,0]},)"
                   R"({"tip":"arc","etaj":1,"origC":[0,0],"r":2,"ratio":1},)"
                   R"({"tip":"polyline","poligon":{"puncte":[[0,0],[1,0],[1,1]]}},)"
                   R"({"tip":"hatch","poligon":{"puncte":[[0,0],[2,0],[2,2],[0,0]]}},)"
                   R"({"tip":"text","loc":[0,0],"text":"Camera"}])");
    gazda::control::SeteazaProiect("Casa", acasa.Cale("Casa.pln"), false);
    const std::size_t inainte = gazda::control::PasiDeUndo().size();
    setari::Op exp;
    EXPECT_EQ(Schimba(R"("actiune":"exporta","nume":"Casa")", &exp), "");
    EXPECT_TRUE(exp.inAfaraPasului);
    // An export leaves the undo list as it was, since it runs outside the undoable step.
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), inainte);
    EXPECT_NE(exp.nota.find("(1 arc, 1 hasura, 1 linie, 1 polilinie, 1 text)"), std::string::npos) << exp.nota;

    gazda::control::ProiectNou();
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    setari::Op imp;
    EXPECT_EQ(Schimba(R"("actiune":"importa","nume":"Casa")", &imp), "");
    EXPECT_FALSE(imp.inAfaraPasului);
    EXPECT_EQ(imp.propunere.rfind("Se construiește în proiectul deschis proiectul „Casa” din Archicad 29 (scris ", 0), 0u);
    // The proposal counts what the file carries, 2 storeys and 2 layers, while the note checked
    // below counts what was made in the new project, 1 storey and 1 new layer.
    EXPECT_NE(imp.propunere.find("): 2 etaje, 2 straturi, 1 arc, 1 hasura, 1 linie, 1 polilinie, 1 text. Straturile"),
              std::string::npos)
        << imp.propunere;
    EXPECT_EQ(imp.nota.rfind("făcute: 1 arc, 1 etaje, 1 hasura, 1 linie, 1 polilinie, 1 straturi noi, 1 text", 0), 0u)
        << imp.nota;
    // The whole import, storeys, layers and elements together, is a single undo step.
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
}

// Calls Pregateste and Aplica directly, because Schimba runs them back to back and leaves no
// moment to change the file between them.
TEST_F(Domeniu, FisierulSchimbatDupaPropunereNuSeImporta) {
    std::filesystem::create_directories(Colaboratori());
    const std::string cale = Colaboratori() + "/p.velto";
    std::ofstream(cale) << R"({"format":"velto-transfer","atribute":{},"elemente":[]})";
    rapidjson::Document d = proba::Json(R"({"tip":"setare","sectiune":"transfer","actiune":"importa","nume":"p"})");
    setari::Op op;
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    // The temporary stream is closed at the end of the statement, so the new content is on disk
    // before Aplica reads it.
    std::ofstream(cale) << R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"linie","a":[0,0],"b":[9,9]}]})";
    std::string r;
    ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
        r = setari::Aplica(d, &op);
        return NoError;
    });
    EXPECT_EQ(r, "fișierul „" + cale + "” s-a schimbat de la propunere: cere din nou importul");
    // The refusal must come before anything is built: the line added to the file may not appear in
    // the project.
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
}

// An outline far longer than a line of the file is kept for goes through export and import point for
// point: the import reads it from the file the proposal saw.
TEST_F(Domeniu, UnConturLungTreceExportulSiImportulPunctCuPunct) {
    constexpr int kPuncte = 12000;
    // Coordinates are multiples of 0.125, which a double holds exactly and the six decimals of
    // std::to_string print in full. Point 7, for example, is x = 7 * 0.25 - 60 = -58.25 and y = 0
    // + 1 * 0.125 = 0.125.
    auto punct = [](int i) { return API_Coord{(i % 500) * 0.25 - 60, (i / 500) * 1.5 + (i % 3) * 0.125}; };
    std::string puncte;
    for (int i = 0; i < kPuncte; ++i) {
        const API_Coord c = punct(i);
        puncte += (i ? ",[" : "[") + std::to_string(c.x) + "," + std::to_string(c.y) + "]";
    }
    proba::Proiect(R"("nume":"Lung","elemente":[{"tip":"polyline","poligon":{"puncte":[)" + puncte + "]}}]");
    gazda::control::SeteazaProiect("Lung", acasa.Cale("Lung.pln"), false);
    ASSERT_EQ(Schimba(R"("actiune":"exporta","nume":"Lung")"), "");
    // Makes sure the file really is long, over 131072 bytes, before the import is judged on it.
    ASSERT_GT(std::filesystem::file_size(Colaboratori() + "/Lung.velto"), 65536u * 2);
    gazda::control::ProiectNou();
    setari::Op imp;
    ASSERT_EQ(Schimba(R"("actiune":"importa","nume":"Lung")", &imp), "");
    EXPECT_EQ(imp.nota.rfind("făcute: 1 polilinie", 0), 0u) << imp.nota;
    const auto linii = gazda::control::Elemente(API_PolyLineID);
    ASSERT_EQ(linii.size(), 1u);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(linii[0], &memo, APIMemoMask_Polygon), NoError);
    // The API counts polygon points from 1 and leaves slot 0 unused, hence one extra coordinate
    // here and the `i + 1` below.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)), static_cast<Int32>((kPuncte + 1) * sizeof(API_Coord)));
    int gresite = 0;
    // Exact comparison is intended, as no rounding is expected on the way. Mismatches are summed
    // so that a failure gives one figure and not thousands of messages.
    for (int i = 0; i < kPuncte; ++i) gresite += (*memo.coords)[i + 1].x != punct(i).x || (*memo.coords)[i + 1].y != punct(i).y;
    EXPECT_EQ(gresite, 0);
    ACAPI_DisposeElemMemoHdls(&memo);
}

}  // namespace
