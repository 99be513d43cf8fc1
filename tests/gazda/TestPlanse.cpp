/*
 * Checks a layout's settings, the links of drawings placed on it, and the host's special folders.
 * Projects are loaded from text pieced together from the guids below, so that the text and the
 * later lookups name the same things. Settings are read, changed, written out and loaded again to
 * show that they survive. Where the host offers no call to set something up, the control functions
 * put it in place before the usual calls read it.
 */
#include <cstdlib>
#include <cstring>

#include "comun/Proiect.hpp"

namespace {

constexpr const char* kMaster = "00000000-0000-0000-0000-0000000000B1";
constexpr const char* kPlansa = "00000000-0000-0000-0000-0000000000B3";
constexpr const char* kDesen = "00000000-0000-0000-0000-0000000000D1";
constexpr const char* kDesenPdf = "00000000-0000-0000-0000-0000000000D2";

class PlanseGazda : public proba::Test {
protected:
    static API_DatabaseUnId Id(const char* g) { return API_DatabaseUnId{proba::G(g)}; }
};

TEST_F(PlanseGazda, SetarilePlanseiSeCitescSeScriuSiCalatorescCuProiectul) {
    proba::Proiect(std::string(R"("baze":[
        {"tip":9,"guid":")") +
                   kMaster + R"(","nume":"A3","hartie":{"latime":420,"inaltime":297,"stanga":20}},
        {"tip":5,"guid":")" +
                   kPlansa + R"(","nume":"Plan","master":")" + kMaster + R"(","numar_propriu":"A.01",
         "date":{"faza":"DTAC"}}])");
    API_LayoutInfo info{};
    const API_DatabaseUnId master = Id(kMaster);
    ASSERT_EQ(ACAPI_Navigator_GetLayoutSets(&info, &master), NoError);
    EXPECT_EQ(info.sizeX, 420);
    EXPECT_EQ(info.leftMargin, 20);
    // The project text gives only the left margin, so this 10 is the host's default.
    EXPECT_EQ(info.topMargin, 10);
    EXPECT_EQ(GS::UniString(info.layoutName).ToUtf8(), "A3");
    EXPECT_FALSE(info.customLayoutNumbering);
    // Each successful reading hands over a table that the caller owns. It is freed before the
    // record is reused, or the next reading would overwrite the only pointer to it.
    delete info.customData;

    const API_DatabaseUnId plansa = Id(kPlansa);
    ASSERT_EQ(ACAPI_Navigator_GetLayoutSets(&info, &plansa), NoError);
    EXPECT_TRUE(info.customLayoutNumbering);
    EXPECT_STREQ(info.customLayoutNumber, "A.01");
    ASSERT_NE(info.customData, nullptr);
    ASSERT_EQ(info.customData->GetSize(), 1u);
    // The only custom entry is the one under "date" in the project text.
    EXPECT_EQ((*info.customData)[0].second.ToUtf8(), "DTAC");

    // Written back without the table, the custom data stays; the rest is replaced.
    delete info.customData;
    // The table has just been freed, so the pointer must be cleared before the record goes back to
    // the host.
    info.customData = nullptr;
    info.sizeX = 594;
    ASSERT_EQ(ACAPI_Navigator_ChangeLayoutSets(&info, &plansa), NoError);
    std::string text = gazda::control::ProiectCaText();
    // The project is reloaded from its own text before the settings are read again, so 594 and the
    // custom entry come from the written form.
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(text), NoError);
    EXPECT_EQ(gazda::control::ProiectCaText(), text);
    ASSERT_EQ(ACAPI_Navigator_GetLayoutSets(&info, &plansa), NoError);
    EXPECT_EQ(info.sizeX, 594);
    EXPECT_EQ(info.customData->GetSize(), 1u);
    delete info.customData;

    // Only masters and layouts have settings.
    const API_DatabaseUnId nimic = Id(kDesen);
    EXPECT_EQ(ACAPI_Navigator_GetLayoutSets(&info, &nimic), APIERR_BADDATABASE);
}

TEST_F(PlanseGazda, LegaturaUnuiDesenVineDinVedereaLuiSauDinProba) {
    proba::Proiect(std::string(R"("baze":[{"tip":5,"guid":")") + kPlansa + R"(","nume":"Plan","elemente":[
        {"tip":"drawing","guid":")" +
                   kDesen + R"(","ratio":1},
        {"tip":"drawing","guid":")" +
                   kDesenPdf + R"("}]}])");
    const API_Guid radacina = gazda::control::RadacinaNavigator(1);
    const API_Guid vedere = gazda::control::AdaugaInNavigator(1, radacina, API_StoryNavItem, "Parter", "0", 0);
    API_Element d{};
    d.header.guid = proba::G(kDesen);
    ASSERT_EQ(ACAPI_Element_Get(&d), NoError);
    // The drawing was loaded without a view. Pointing this field at a navigator item is what makes
    // its link an internal one.
    d.drawing.drawingGuid = vedere;
    API_Element masca{};
    // A guid is a structure and not a single value, so its whole span in the mask is filled with
    // ones to mark it as changed.
    std::memset(&masca.drawing.drawingGuid, 0xFF, sizeof masca.drawing.drawingGuid);
    API_DatabaseInfo baza{};
    baza.typeID = APIWind_LayoutID;
    baza.databaseUnId = Id(kPlansa);
    // The drawing lives on the layout, so that database is made current before the change.
    ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&baza), NoError);
    ASSERT_EQ(ACAPI_CallUndoableCommand("proba", [&] { return ACAPI_Element_Change(&d, &masca, nullptr, 0, true); }), NoError);

    API_DrawingLinkInfo l{};
    ASSERT_EQ(ACAPI_Drawing_GetDrawingLink(proba::G(kDesen), &l), NoError);
    EXPECT_EQ(l.linkType, API_DrawingLink_InternalViewpoint);
    EXPECT_EQ(l.linkedViewGuid, vedere);
    EXPECT_EQ(l.name.ToUtf8(), "Parter");
    EXPECT_FALSE(l.linkedViewDeleted);

    API_DrawingLinkInfo pdf{};
    pdf.linkType = API_DrawingLink_PDF;
    pdf.name = "releveu.pdf";
    // The second drawing has no view to derive a link from, so the test sets the link directly.
    gazda::control::LegaturaDesen(proba::G(kDesenPdf), pdf);
    ASSERT_EQ(ACAPI_Drawing_GetDrawingLink(proba::G(kDesenPdf), &l), NoError);
    EXPECT_EQ(l.linkType, API_DrawingLink_PDF);
    // The record still held the first drawing's view, so a null guid here shows that the reading
    // cleared it.
    EXPECT_EQ(l.linkedViewGuid, APINULLGuid);
    // The guid exists but names a layout, not a drawing.
    EXPECT_EQ(ACAPI_Drawing_GetDrawingLink(proba::G(kPlansa), &l), APIERR_BADID);
}

TEST_F(PlanseGazda, DosareleSpecialeSiSalvareaFaraScriitor) {
    API_SpecFolderID documente = API_UserDocumentsFolderID;
    IO::Location loc;
    ASSERT_EQ(ACAPI_ProjectSettings_GetSpecFolder(&documente, &loc), NoError);
    // The expected path is built from HOME, so the test needs that variable to be set.
    EXPECT_EQ(loc.Path().ToUtf8(), std::string(std::getenv("HOME")) + "/Documents");
    gazda::control::DosarSpecial(API_TemplatesFolderID, "/tmp/sabloane");
    // The documents folder answered normally above. The refusal set here replaces that answer, so
    // the order of the two readings matters.
    gazda::control::DosarSpecialRefuzat(API_UserDocumentsFolderID, APIERR_GENERAL);
    API_SpecFolderID sabloane = API_TemplatesFolderID;
    ASSERT_EQ(ACAPI_ProjectSettings_GetSpecFolder(&sabloane, &loc), NoError);
    EXPECT_EQ(loc.Path().ToUtf8(), "/tmp/sabloane");
    EXPECT_EQ(ACAPI_ProjectSettings_GetSpecFolder(&documente, &loc), APIERR_GENERAL);

    // A file type that no writer knows is refused.
    IO::Location unde(GS::UniString("/tmp/x.bin"));
    API_FileSavePars pars{};
    pars.fileTypeID = 9999;
    pars.file = &unde;
    EXPECT_EQ(ACAPI_ProjectOperation_Save(&pars), APIERR_BADPARAMETERS);
}

}  // namespace
