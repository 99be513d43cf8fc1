// The loaded libraries and their reload, attributes read from another project file, and a change
// of an attribute named by index and GUID.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

namespace fs = std::filesystem;

// Ties a temporary directory to the lifetime of one object. Do not copy it: both copies would hold
// the same path, and the first one destroyed would delete the directory under the other.
class Dosar {
public:
    Dosar() {
        const char* tmp = std::getenv("TMPDIR");
        std::string s = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/gazda-test-XXXXXX";
        // mkdtemp replaces the six X characters inside s itself, so s holds the real path once the
        // call succeeds.
        cale = mkdtemp(s.data()) != nullptr ? s : "";
    }
    ~Dosar() {
        // The error_code overload reports a failed removal through ec rather than by a filesystem
        // exception leaving the destructor.
        std::error_code ec;
        fs::remove_all(cale, ec);
    }
    void Scrie(const std::string& nume, const std::string& continut) const {
        fs::create_directories(fs::path(cale + "/" + nume).parent_path());
        // The temporary stream is closed at the end of this statement, so the content is flushed
        // before a host call opens the file.
        std::ofstream(cale + "/" + nume) << continut;
    }
    std::string cale;
};

// Part 1 starts as missing and is found through "Lib/Usi/Door 26.GSM": the match goes into
// subfolders and ignores letter case and the extension. Part 2, "Masa", has no file and stays
// missing.
TEST(BiblioteciIncarcate, ReincarcareaCautaPieseleInDosare) {
    Dosar d;
    d.Scrie("Lib/Usi/Door 26.GSM", "x");
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","biblioteca":[{"index":1,"nume":"door 26","lipsa":true},
        {"index":2,"nume":"Masa"}],"biblioteci":[{"nume":"Web","tip":2,"cale":"https://x"}]})"),
              NoError);
    GS::Array<API_LibraryInfo> lista;
    API_LibraryInfo l;
    l.libraryType = API_LocalLibrary;
    l.location = IO::Location(GS::UniString(d.cale + "/Lib"));
    l.name = GS::UniString("Lib");
    lista.Push(l);
    l.location = IO::Location(GS::UniString(d.cale + "/Nu exista"));
    lista.Push(l);
    ASSERT_EQ(ACAPI_LibraryManagement_SetLibraries(&lista), NoError);
    ASSERT_EQ(ACAPI_LibraryManagement_CheckLibraries(), NoError);
    auto b = gazda::control::Biblioteci();
    // One web library from the project plus the two local ones just set, the second with a folder
    // that does not exist.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].nume, "Web");  // libraries of other kinds stay
    EXPECT_TRUE(b[1].disponibila);
    EXPECT_FALSE(b[2].disponibila);
    API_LibPart p{};
    p.index = 1;
    ASSERT_EQ(ACAPI_LibraryPart_Get(&p), NoError);
    // The caller owns the location, so it is freed before p is reset and the pointer lost.
    delete p.location;
    EXPECT_FALSE(p.missingDef);
    p = API_LibPart{};
    p.index = 2;
    // This switch outlives the call and is turned off again below. The refused call still fills p,
    // which is why missingDef can be checked afterwards.
    gazda::control::PieseLipsaCuEroare(true);
    EXPECT_EQ(ACAPI_LibraryPart_Get(&p), APIERR_LIBPARTMISSING);
    gazda::control::PieseLipsaCuEroare(false);
    delete p.location;
    EXPECT_TRUE(p.missingDef);
}

TEST(AtributeDinFisier, CitesteCuDefinitiiSiRefuza) {
    Dosar d;
    d.Scrie("s.tpl", R"({"format":"gazda","atribute":{"2":[{"index":4,"nume":"Axa","tip":1,"liniute":[[5,1]]}]}})");
    d.Scrie("nu.pln", "nu e proiect");
    // Baseline for the leak check: the count must return to it once the dash items are disposed.
    const std::size_t blocuri = gazda::control::BlocuriVii();
    GS::Array<GS::Pair<API_Attribute, API_AttributeDefExt>> a;
    ASSERT_EQ(ACAPI_Attribute_GetAttributesFromProject(IO::Location(GS::UniString(d.cale + "/s.tpl")), API_LinetypeID, a),
              NoError);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_STREQ(a[0].first.header.name, "Axa");
    EXPECT_EQ(a[0].first.header.index.value, 4);
    ASSERT_NE(a[0].second.ltype_dashItems, nullptr);
    EXPECT_EQ((*a[0].second.ltype_dashItems)[0].dash, 5);
    ACAPI_DisposeAttrDefsHdlsExt(&a[0].second);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);

    // Emptied first, so the check below shows that a type absent from the file adds nothing.
    a.Clear();
    EXPECT_EQ(ACAPI_Attribute_GetAttributesFromProject(IO::Location(GS::UniString(d.cale + "/s.tpl")), API_FilltypeID, a),
              NoError);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(ACAPI_Attribute_GetAttributesFromProject(IO::Location(GS::UniString(d.cale + "/s.tpl")), API_LayerID, a),
              APIERR_BADPARAMETERS);
    EXPECT_EQ(ACAPI_Attribute_GetAttributesFromProject(IO::Location(GS::UniString(d.cale + "/nu.pln")), API_LinetypeID, a),
              APIERR_BADPARAMETERS);
    EXPECT_EQ(ACAPI_Attribute_GetAttributesFromProject(IO::Location(GS::UniString(d.cale + "/lipsa.pln")), API_LinetypeID, a),
              APIERR_NOTFOUND);
}

TEST(AtributeDinFisier, ModifyExtCereGuidulAtributului) {
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","atribute":{"2":[
        {"index":1,"nume":"Plina","guid":"20000000-0000-0000-0000-000000000001"},
        {"index":2,"nume":"Alta","guid":"20000000-0000-0000-0000-000000000002"}]}})"),
              NoError);
    API_Attribute a{};
    a.header.typeID = API_LinetypeID;
    a.header.index = API_AttributeIndex{2};
    ASSERT_EQ(ACAPI_Attribute_Get(&a), NoError);
    std::snprintf(a.header.name, sizeof a.header.name, "%s", "Noua");
    // Index 2 now comes with the GUID of attribute 1, and the mismatch is refused.
    a.header.guid = GS::Guid("20000000-0000-0000-0000-000000000001").ToAPIGuid();
    EXPECT_EQ(ACAPI_Attribute_ModifyExt(&a, nullptr), APIERR_NOTFOUND);
    // With a null GUID the index alone picks the attribute, so the same change is accepted.
    a.header.guid = APINULLGuid;
    EXPECT_EQ(ACAPI_Attribute_ModifyExt(&a, nullptr), NoError);
}

}  // namespace
