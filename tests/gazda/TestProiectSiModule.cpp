/*
 * Replaces whole projects through the host and places a hotlinked module, checking what survives
 * each operation. The fixture writes three small files into a temporary directory and begins from
 * a project named casa; Deschide opens a file by name and Perete adds a wall whose fate shows
 * whether the old project is still there. Eveniment records project events in the shared list
 * evenimente, which SetUp empties before registering the handler and which tests compare as plain
 * text. TearDown unregisters the handler before the base class cleans up.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "Proiect/Proiect.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"

namespace {

namespace fs = std::filesystem;

// What the add-on's project-event handler would see: the event and the project open at that moment.
std::vector<std::string> evenimente;

// Asks the host for the project at the moment of the event, so an entry such as "32 casa" shows
// both the event's number and which project was open then. The name stays "?" if the host cannot
// answer.
GSErrCode Eveniment(API_NotifyEventID ev, Int32) {
    API_ProjectInfo info{};
    std::string nume = "?";
    if (ACAPI_ProjectOperation_Project(&info) == NoError && info.projectName != nullptr) nume = info.projectName->ToUtf8();
    // The strings belong to the caller once the query returns. The record starts zeroed, so a
    // failed query that fills nothing leaves null pointers, which delete accepts.
    delete info.projectName;
    delete info.projectPath;
    delete info.location;
    delete info.location_team;
    evenimente.push_back(std::to_string(ev) + " " + nume);
    return NoError;
}

class ProiectSiModuleGazda : public proba::Test {
protected:
    // Must stay declared before dosar, which is initialised from it; members are built in the
    // order of declaration.
    DosarTest temporar;
    fs::path dosar = temporar.Cale();

    void SetUp() override {
        proba::Test::SetUp();
        // A fatal failure here ends SetUp, and the test body is then not run, so nothing is
        // written to an empty path.
        ASSERT_FALSE(dosar.empty());
        // Each stream is a temporary destroyed at the end of its statement, which flushes and
        // closes the file before the host can open it. This file has storeys 0 to 2; the next two
        // are refused, one for its version 30 and one because it is not a project.
        std::ofstream(dosar / "alt.pln") << R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"P","cota":0},
            {"index":1,"nume":"E1","cota":3},{"index":2,"nume":"E2","cota":6}]})";
        std::ofstream(dosar / "nou.pln") << R"({"format":"gazda","versiune":30})";
        std::ofstream(dosar / "text.pln") << "nu e proiect";
        evenimente.clear();
        ACAPI_ProjectOperation_CatchProjectEvent(APINotify_Open | APINotify_Close, Eveniment);
        // Naming the starting project fires no event; the exact list of events expected after an
        // opening depends on that.
        gazda::control::SeteazaProiect("casa", (dosar / "casa.pln").string(), false);
    }
    void TearDown() override {
        ACAPI_ProjectOperation_CatchProjectEvent(0, nullptr);
        proba::Test::TearDown();
    }
    // The location lives on this stack frame and the parameters only point to it, which is enough
    // because the opening finishes within the call. The type can be overridden to try one the host
    // does not accept.
    GSErrCode Deschide(const std::string& nume, API_FTypeID tip = APIFType_PlanFile) {
        IO::Location fisier(GS::UniString((dosar / nume).string()));
        API_FileOpenPars p{};
        p.fileTypeID = tip;
        p.file = &fisier;
        p.useStoredLib = true;
        return ACAPI_ProjectOperation_Open(&p);
    }
    // Makes a wall from (0, 0) to (1, 0) in an undo step of its own, so one call gives the project
    // an element, an undo step and an unsaved change. The GUID is the one the host writes into the
    // header on creation.
    static API_Guid Perete() {
        API_Element e{};
        e.header.type = ElemType(API_WallID);
        e.wall.endC = {1, 0};
        e.wall.thickness = 0.3;
        ACAPI_CallUndoableCommand("perete", [&] { return ACAPI_Element_Create(&e, nullptr); });
        return e.header.guid;
    }
};

// Another file replaces the project: Close while the old one is open, Open once the new one is;
// the old project's undo steps and changes go with it.
TEST_F(ProiectSiModuleGazda, DeschidereaInlocuiesteProiectul) {
    const API_Guid perete = Perete();
    ASSERT_TRUE(gazda::control::ExistaElementul(perete));
    EXPECT_TRUE(gazda::control::AreSchimbariNesalvate());
    ASSERT_EQ(Deschide("alt.pln"), NoError);
    // The names prove the order: at Close the host still answers casa, at Open it already answers
    // alt.
    EXPECT_EQ(evenimente, (std::vector<std::string>{"32 casa", "4 alt"}));
    EXPECT_FALSE(gazda::control::ExistaElementul(perete));
    EXPECT_TRUE(gazda::control::PasiDeUndo().empty());
    EXPECT_FALSE(gazda::control::AreSchimbariNesalvate());
    EXPECT_EQ(proiect::NumeleProiectului(), "alt");
    // Compared in canonical form, since the temporary directory may be reached through a symbolic
    // link.
    EXPECT_EQ(proiect::CaleaProiectului(), fs::canonical(dosar / "alt.pln").string());
}

// A project loaded or made anew, as the tests and benchmarks start one, starts with no undo steps
// either: an undo never reaches into the project before it.
TEST_F(ProiectSiModuleGazda, UnProiectIncarcatSauNouIncepeFaraPasiDeUndo) {
    // An ASSERT inside one of these functions leaves only that function, not the test, so the
    // checks in the loop still run after it.
    const std::vector<std::pair<const char*, std::function<void()>>> cazuri = {
        {"incarcat",
         [] { ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","etaje":[{"index":0}]})"), NoError); }},
        {"nou", [] { gazda::control::ProiectNou(); }},
    };
    for (const auto& [ce, fa] : cazuri) {
        // Made again on each turn, because the previous case replaced the project; without a step
        // to lose, the emptiness checked below would prove nothing.
        Perete();
        ASSERT_FALSE(gazda::control::PasiDeUndo().empty()) << ce;
        fa();
        EXPECT_TRUE(gazda::control::PasiDeUndo().empty()) << ce;
        EXPECT_FALSE(gazda::control::Undo()) << ce;
    }
}

// A file that cannot be opened changes nothing, and no event fires.
TEST_F(ProiectSiModuleGazda, DeschidereEsuataLasaProiectul) {
    const API_Guid perete = Perete();
    // A missing file has its own code; a file that exists but cannot be read as a project gives
    // the bad parameters code instead.
    EXPECT_EQ(Deschide("lipsa.pln"), APIERR_NOTFOUND);
    EXPECT_EQ(Deschide("nou.pln"), APIERR_BADPARAMETERS);
    EXPECT_EQ(Deschide("text.pln"), APIERR_BADPARAMETERS);
    // The file itself is good here, so the refusal can come only from the type.
    EXPECT_EQ(Deschide("alt.pln", static_cast<API_FTypeID>(3)), APIERR_BADPARAMETERS);
    EXPECT_EQ(ACAPI_ProjectOperation_Open(nullptr), APIERR_BADPARAMETERS);
    EXPECT_TRUE(evenimente.empty());
    EXPECT_EQ(proiect::NumeleProiectului(), "casa");
    EXPECT_TRUE(gazda::control::ExistaElementul(perete));
    API_Element e{};
    e.header.guid = perete;
    EXPECT_EQ(ACAPI_Element_Get(&e), NoError);  // the index still finds it
    // The wall's undo step outlived all five refused openings and still works.
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_FALSE(gazda::control::ExistaElementul(perete));
}

// A node is made only inside an undo step, from a readable source; the element needs its node.
TEST_F(ProiectSiModuleGazda, ModululAreNevoieDeNod) {
    // The node keeps only a pointer to this location, so it must live as long as the node is used
    // with it.
    IO::Location sursa(GS::UniString((dosar / "alt.pln").string()));
    API_HotlinkNode nod{};
    nod.type = APIHotlink_Module;
    nod.sourceType = APIHotlink_LocalFile;
    nod.sourceLocation = &sursa;
    GS::ucsncpy(nod.name, GS::UniString("alt.pln").ToUStr(), 255);
    // Reading the source's storeys needs no undo step, unlike making the node below. Storeys 0 to
    // 2 give a count of 2 - 0 + 1 = 3.
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkStoryInfo(&nod), NoError);
    EXPECT_EQ(nod.storyInfo.firstStory, 0);
    EXPECT_EQ(nod.storyInfo.lastStory, 2);
    EXPECT_EQ(nod.storyInfo.storyCount, 3);
    EXPECT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&nod), APIERR_NOUNDOSCOPE);

    API_Element e{};
    e.header.type = ElemType(API_HotlinkID);
    e.hotlink.type = APIHotlink_Module;
    // The matrix has three rows of four, so indices 0, 5 and 10 are its diagonal and 3, 7 and 11
    // the translation. Ones on the diagonal and zeros elsewhere place the module unmoved and
    // unrotated.
    e.hotlink.transformation.tmx[0] = e.hotlink.transformation.tmx[5] = e.hotlink.transformation.tmx[10] = 1;
    // The node GUID is still null here, which is what the host refuses.
    EXPECT_EQ(ACAPI_CallUndoableCommand("fara nod", [&] { return ACAPI_Element_Create(&e, nullptr); }), APIERR_BADPARAMETERS);
    EXPECT_EQ(ACAPI_CallUndoableCommand("modul",
                                        [&] {
                                            // The node comes first because its creation fills
                                            // nod.guid, which the element must carry. Both happen
                                            // in one undo step, and an error from the node skips
                                            // the element.
                                            GSErrCode err = ACAPI_Hotlink_CreateHotlinkNode(&nod);
                                            e.hotlink.hotlinkNodeGuid = nod.guid;
                                            return err != NoError ? err : ACAPI_Element_Create(&e, nullptr);
                                        }),
              NoError);
    auto module = gazda::control::Module();
    ASSERT_EQ(module.size(), 1u);
    EXPECT_EQ(module[0].nume, "alt.pln");
    EXPECT_EQ(module[0].guid, nod.guid);
    EXPECT_EQ(gazda::control::Elemente(API_HotlinkID).size(), 1u);

    // The project file keeps the node and the placed module.
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(gazda::control::ProiectCaText()), NoError);
    module = gazda::control::Module();
    ASSERT_EQ(module.size(), 1u);
    EXPECT_EQ(module[0].sursa, (dosar / "alt.pln").string());
    EXPECT_EQ(module[0].ultimulEtaj, 2);
    auto elemente = gazda::control::Elemente(API_HotlinkID);
    ASSERT_EQ(elemente.size(), 1u);
    API_Element citit{};
    citit.header.guid = elemente[0];
    ASSERT_EQ(ACAPI_Element_Get(&citit), NoError);
    // The link holds after reloading only because the node keeps its GUID through the text; a new
    // one would leave the placed module without its node.
    EXPECT_EQ(citit.hotlink.hotlinkNodeGuid, nod.guid);
    EXPECT_EQ(citit.hotlink.transformation.tmx[10], 1.0);
    EXPECT_EQ(citit.hotlink.transformation.tmx[3], 0.0);

    for (const char* fisier : {"lipsa.pln", "text.pln", "nou.pln"}) {
        IO::Location alta(GS::UniString((dosar / fisier).string()));
        // Only the source changes from turn to turn. The pointer refers to a location local to the
        // loop, so it is replaced on each turn and set to null afterwards.
        nod.sourceLocation = &alta;
        EXPECT_NE(ACAPI_Hotlink_GetHotlinkStoryInfo(&nod), NoError) << fisier;
    }
    nod.sourceLocation = nullptr;
    EXPECT_EQ(ACAPI_Hotlink_GetHotlinkStoryInfo(&nod), APIERR_BADPARAMETERS);
}

}  // namespace
