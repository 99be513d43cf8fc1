/*
 * Checks the basic pieces the other host tests stand on: GUID and string conversions, scripted
 * failures, memory block counting, the project file's round trip, undo steps and calls queued for
 * the event loop. The Gazda fixture loads two walls and a hatch with fixed GUIDs, so tests can
 * name an element directly. It clears scripted failures both before and after each test, since
 * they are state held by the host and would otherwise reach the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

TEST(Guid, TextulSiInapoi) {
    struct Caz {
        const char* text;
        const char* forma;  // "" for the null GUID
    };
    // Braces are optional but must come in pairs, the dashes are required, and every digit must be
    // hexadecimal; whatever breaks a rule gives the null GUID. The text written back is in upper
    // case without braces.
    const Caz cazuri[] = {
        {"{3f7a9c21-6b4d-4e8a-9d12-7c5b0e3a1f64}", "3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64"},
        {"3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64", "3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64"},
        {"{3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64", ""},
        {"3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F6G", ""},
        {"3F7A9C216B4D4E8A9D127C5B0E3A1F64", ""},
        {"", ""},
    };
    for (const Caz& c : cazuri) {
        GS::Guid g(c.text);
        EXPECT_EQ(g.IsNull(), *c.forma == '\0') << c.text;
        if (*c.forma != '\0') {
            EXPECT_EQ(g.ToUniString().ToUtf8(), c.forma);
            EXPECT_EQ(GS::Guid(g.ToUniString()), g);
        }
    }
    GS::Guid a = GS::Guid::Generate();
    EXPECT_FALSE(a.IsNull());
    EXPECT_NE(a, GS::Guid::Generate());
    EXPECT_EQ(GS::Guid(a.ToUniString()), a);
}

TEST(UniString, LungimiInUnitatiUtf16SiLitereMici) {
    // Lengths count UTF-16 units, not bytes or characters: ș is two bytes in UTF-8 but one unit,
    // while the emoji needs a surrogate pair, so "a" plus the emoji is 1 + 2 = 3.
    EXPECT_EQ(GS::UniString("ș").GetLength(), 1u);
    EXPECT_EQ(GS::UniString("a😀").GetLength(), 3u);
    EXPECT_EQ(GS::UniString("a😀").ToUtf8(), "a😀");
    // The letters with a comma below and those with a cedilla are different code points; each is
    // lowered within its own form.
    EXPECT_EQ(GS::UniString("ĂÂÎȘȚ Şţ ABC").ToLowerCase().ToUtf8(), "ăâîșț şţ abc");
    EXPECT_EQ(GS::UniString("ușă").ToUpperCase().ToUtf8(), "UȘĂ");
    // The literal is split because a hex escape takes every hexadecimal digit after it, and b is
    // one: unsplit, it would read as a single escape.
    EXPECT_EQ(GS::UniString("a\xFF"
                            "b")
                  .ToUtf8(),
              "a\xEF\xBF\xBD"
              "b");  // a bad byte becomes U+FFFD
    EXPECT_TRUE(GS::UniString("Perete exterior").Contains(GS::UniString("exterior")));
    EXPECT_EQ(GS::UniString("\xE9t\x8F", CC_System).ToUtf8(), "Ètè");  // Mac Roman
}

class Gazda : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        gazda::control::ProiectNou();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29,"elemente":[
            {"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","begC":[0,0],"endC":[2,0]},
            {"tip":"wall","guid":"00000000-0000-0000-0000-000000000002","begC":[0,0],"endC":[0,2]},
            {"tip":"hatch","guid":"00000000-0000-0000-0000-000000000003","poligon":{"puncte":[[0,0],[1,0],[1,1],[0,0]]}}]})"),
                  NoError);
    }
    void TearDown() override { gazda::control::FaraEsecuri(); }
    // Returns the code of a header lookup, the simplest call that a scripted failure can hit.
    static GSErrCode Antet(const char* g) {
        API_Elem_Head h{};
        h.guid = GS::Guid(g).ToAPIGuid();
        return ACAPI_Element_GetHeader(&h);
    }
};

TEST_F(Gazda, EsecuriScriptate) {
    const char* a = "00000000-0000-0000-0000-000000000001";
    const char* b = "00000000-0000-0000-0000-000000000002";
    // The last two numbers are the calls to let through and the calls to fail: with 1 and 2, the
    // first call passes, the second and third fail and the fourth passes again, whichever element
    // is asked for.
    gazda::control::Esueaza("ACAPI_Element_GetHeader", APIERR_GENERAL, 1, 2);
    EXPECT_EQ(Antet(a), NoError);
    EXPECT_EQ(Antet(a), APIERR_GENERAL);
    EXPECT_EQ(Antet(b), APIERR_GENERAL);
    EXPECT_EQ(Antet(b), NoError);

    // A count of -1 never runs out, and the GUID limits the failure to b, so calls for a pass in
    // between.
    gazda::control::Esueaza("ACAPI_Element_GetHeader", APIERR_LAYERLOCKED, 0, -1, GS::Guid(b).ToAPIGuid());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Antet(a), NoError);
        EXPECT_EQ(Antet(b), APIERR_LAYERLOCKED);
    }
    EXPECT_EQ(Antet("00000000-0000-0000-0000-0000000000FF"), APIERR_BADID);
}

TEST_F(Gazda, BlocurileSeNumara) {
    std::size_t inainte = gazda::control::BlocuriVii();
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(GS::Guid("00000000-0000-0000-0000-000000000003").ToAPIGuid(), &memo, APIMemoMask_Polygon),
              NoError);
    // The hatch has 4 points, closing one included, and index 0 of the array is unused, so there
    // are 5 entries of two doubles: 5 × 16 = 80 bytes.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)), 5 * 16);
    EXPECT_EQ(gazda::control::BlocuriVii(), inainte + 3);
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_EQ(gazda::control::BlocuriVii(), inainte);

    // A handle of size zero is still a real block: it is not null and has to be freed.
    GSHandle gol = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
    EXPECT_NE(gol, nullptr);
    BMKillHandle(&gol);
    EXPECT_EQ(gol, nullptr);
    // Counts allocations from here: the first succeeds and the second returns null. The failed one
    // adds nothing to the count of live blocks, so freeing the first is enough to return to the
    // start.
    gazda::control::EsueazaAlocarea(2);
    GSHandle unu = BMAllocateHandle(8, 0, 0);
    EXPECT_NE(unu, nullptr);
    EXPECT_EQ(BMAllocateHandle(8, 0, 0), nullptr);
    BMKillHandle(&unu);
    EXPECT_EQ(gazda::control::BlocuriVii(), inainte);
}

TEST_F(Gazda, FisierulProiectuluiSeRecitesteLaFel) {
    std::string sursa = std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln";
    ASSERT_EQ(gazda::control::IncarcaProiect(sursa), NoError);
    // The comparison is between two texts the host wrote, not with the file on disk, whose layout
    // may differ.
    std::string text = gazda::control::ProiectCaText();
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), 10u);
    EXPECT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":30})"), APIERR_BADPARAMETERS);
    EXPECT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","elemente":[{"tip":"nava"}]})"), APIERR_BADPARAMETERS);
}

TEST_F(Gazda, PasiiDeUndoSeAnuleazaIntregi) {
    ASSERT_EQ(ACAPI_CallUndoableCommand(
                  GS::UniString("VELTO: proba"),
                  [] {
                      EXPECT_EQ(ACAPI_AutoText_CreateAnAutoText(GS::Guid::Generate().ToAPIGuid(), GS::UniString("R")), NoError);
                      // The inner command is refused, but the outer one goes on and keeps its
                      // change, so there is a single step to undo.
                      EXPECT_EQ(ACAPI_CallUndoableCommand(GS::UniString("inauntru"), [] { return NoError; }), APIERR_NESTEDUNDO);
                      return NoError;
                  }),
              NoError);
    GS::Array<GS::ArrayFB<GS::UniString, 3>> texte;
    ACAPI_AutoText_GetAutoTexts(&texte, APIAutoText_Custom);
    EXPECT_EQ(texte.size(), 1u);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: proba");
    EXPECT_TRUE(gazda::control::Undo());
    // The list is filled afresh on each call, so the same array can show that the text is gone.
    ACAPI_AutoText_GetAutoTexts(&texte, APIAutoText_Custom);
    EXPECT_TRUE(texte.empty());
}

GSErrCode Chemat(GSHandle, GSPtr, bool);
std::atomic<int> chemari{0};
// Runs from the event loop, where it checks the thread itself: the calls below are posted from
// another thread but must be carried out on the main one.
GSErrCode Chemat(GSHandle, GSPtr, bool) {
    EXPECT_TRUE(gazda::control::PeFirulPrincipal());
    ++chemari;
    return NoError;
}

TEST_F(Gazda, ApelulDinBuclaVineDePeOricareFirSiAsteaptaModalul) {
    const GSType cmd = GSFourCC("TEST");
    ASSERT_EQ(ACAPI_AddOnAddOnCommunication_RegisterSupportedService(cmd, 1), NoError);
    ASSERT_EQ(ACAPI_AddOnIntegration_InstallModulCommandHandler(cmd, 1, Chemat), NoError);
    API_ModulID id{1447382100u, 1447382851u};  // the add-on's, from its resources
    chemari = 0;
    gazda::control::DeschideModal();
    std::thread fir([&] {
        // NoError means only that the call was queued. It comes back while the modal is still
        // open, before any handler has run.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&id, cmd, 1), NoError);
    });
    // Joined before pumping, so all three calls are surely queued and a count of zero can only
    // mean that the modal holds them back. The lambda also uses local variables by reference.
    fir.join();
    gazda::control::Pompeaza();
    EXPECT_EQ(chemari, 0);
    gazda::control::InchideModal();
    // Closing the modal does not have to run the calls at once; the loop is run until all three
    // arrive or five seconds pass.
    EXPECT_TRUE(gazda::control::RuleazaPanaCand([] { return chemari == 3; }, std::chrono::seconds(5)));

    API_ModulID altul{1, 2};
    EXPECT_NE(ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&altul, cmd, 1), NoError);
    // The refusal applies to one call only: the first returns -7 and the next is queued as usual.
    gazda::control::RefuzaApelurile(-7);
    EXPECT_EQ(ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&id, cmd, 1), -7);
    EXPECT_EQ(ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&id, cmd, 1), NoError);
    gazda::control::Pompeaza();
    // Three calls from the thread and one accepted afterwards make four; the call to the unknown
    // module and the refused one never reached the handler.
    EXPECT_EQ(chemari, 4);
}

}  // namespace
