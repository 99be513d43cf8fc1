// The host's keychain: the item calls with their result codes, scripted failures, and the
// file the host program keeps it in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Control.hpp"
#include "Keychain.hpp"

namespace {

namespace gc = gazda::control;

SecItemQuery Cheie(const char* serviciu = "S", const char* cont = "c") {
    SecItemQuery q;
    q.service = serviciu;
    q.account = cont;
    return q;
}

// The query is taken by value, so the caller's copy stays as it was. Given {}, it yields a query
// holding only data, the form SecItemUpdate takes for its changes.
SecItemQuery CuDate(SecItemQuery q, const std::string& date) {
    q.valueData = date;
    return q;
}

// Both flags are set on a copy: returnData asks for the bytes, and a read without a match limit is
// refused with errSecParam, as a test below shows.
OSStatus Citeste(const SecItemQuery& q, std::string* date) {
    SecItemQuery c = q;
    c.returnData = true;
    c.matchLimitOne = true;
    return SecItemCopyMatching(c, date);
}

class Seif : public ::testing::Test {
protected:
    void SetUp() override { gc::GolesteSeiful(); }
    // This runs even when an ASSERT has ended the test early, so neither the file setting nor the
    // items reach the next test.
    void TearDown() override {
        EXPECT_EQ(gc::PastreazaSeifulIn(""), "");
        gc::GolesteSeiful();
    }
};

TEST_F(Seif, OperatiileSiCodurileLor) {
    std::string date;
    EXPECT_EQ(Citeste(Cheie(), &date), errSecItemNotFound);
    EXPECT_EQ(SecItemUpdate(Cheie(), CuDate({}, "x")), errSecItemNotFound);
    EXPECT_EQ(SecItemDelete(Cheie()), errSecItemNotFound);

    // The length is given because a constructor from a plain C string would stop at the zero byte
    // and keep only "unu". Reading all 7 bytes back shows that data is not treated as text.
    SecItemQuery nou = CuDate(Cheie(), std::string("unu\0doi", 7));
    nou.label = "eticheta";
    EXPECT_EQ(SecItemAdd(nou), errSecSuccess);
    EXPECT_EQ(SecItemAdd(nou), errSecDuplicateItem);
    // Service and account together identify an item: the same pair is a duplicate, while another
    // account under "S" is a new item.
    EXPECT_EQ(SecItemAdd(CuDate(Cheie("S", "altul"), "y")), errSecSuccess);
    EXPECT_EQ(Citeste(Cheie(), &date), errSecSuccess);
    EXPECT_EQ(date, std::string("unu\0doi", 7));

    EXPECT_EQ(SecItemUpdate(Cheie(), CuDate({}, "trei")), errSecSuccess);
    auto toate = gc::Seif();
    ASSERT_EQ(toate.size(), 2u);
    EXPECT_EQ(toate[0].date, "trei");
    // The update named only the data, so the label set at the add must survive it.
    EXPECT_EQ(toate[0].eticheta, "eticheta");
    EXPECT_EQ(toate[1].date, "y");

    SecItemQuery faraLimita = Cheie();
    faraLimita.returnData = true;
    EXPECT_EQ(SecItemCopyMatching(faraLimita, &date), errSecParam);
    EXPECT_EQ(SecItemAdd(CuDate(SecItemQuery{}, "z")), errSecParam);

    EXPECT_EQ(SecItemDelete(Cheie()), errSecSuccess);
    EXPECT_EQ(Citeste(Cheie(), &date), errSecItemNotFound);
    EXPECT_EQ(gc::Seif().size(), 1u);
}

TEST_F(Seif, EsecuriProgramate) {
    EXPECT_EQ(SecItemAdd(CuDate(Cheie(), "x")), errSecSuccess);
    // The last two numbers are calls let through and calls failed: the first read succeeds, the
    // second and third fail, and the fourth succeeds again. All four are counted, failed ones
    // included.
    gc::EsueazaSeiful("SecItemCopyMatching", errSecAuthFailed, 1, 2);
    std::string date;
    EXPECT_EQ(Citeste(Cheie(), &date), errSecSuccess);
    EXPECT_EQ(Citeste(Cheie(), &date), errSecAuthFailed);
    EXPECT_EQ(Citeste(Cheie(), &date), errSecAuthFailed);
    EXPECT_EQ(Citeste(Cheie(), &date), errSecSuccess);
    EXPECT_EQ(gc::ApeluriSeif("SecItemCopyMatching"), 4);

    gc::EsueazaSeiful("SecItemDelete", -1);
    EXPECT_EQ(SecItemDelete(Cheie()), -1);
    // A scripted failure returns before anything is deleted.
    EXPECT_EQ(gc::Seif().size(), 1u);
}

TEST_F(Seif, DinOriceFir) {
    std::vector<std::thread> fire;
    for (int f = 0; f < 4; ++f)
        fire.emplace_back([f] {
            // Each thread writes 50 accounts of its own, such as "2-17", so no add may meet a
            // duplicate. The total must be 4 x 50 = 200; a smaller one would mean a lost write.
            for (int i = 0; i < 50; ++i) {
                std::string cont = std::to_string(f) + "-" + std::to_string(i);
                EXPECT_EQ(SecItemAdd(CuDate(Cheie("S", cont.c_str()), cont)), errSecSuccess);
            }
        });
    for (auto& t : fire) t.join();
    EXPECT_EQ(gc::Seif().size(), 200u);
}

TEST_F(Seif, FisierulPastratAreDoarDrepturileProprietarului) {
    namespace fs = std::filesystem;
    fs::path dosar = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "gazda-seif-proba";
    // Leftovers of an interrupted run would otherwise be loaded as items.
    fs::remove_all(dosar);
    fs::create_directories(dosar);
    std::string cale = (dosar / "seif.json").string();

    ASSERT_EQ(gc::PastreazaSeifulIn(cale), "");
    EXPECT_TRUE(gc::Seif().empty());
    // A zero byte, a newline and 0xff, which is not valid UTF-8, must all survive being stored as
    // JSON.
    EXPECT_EQ(SecItemAdd(CuDate(Cheie(), std::string("a\0\n\xff", 4))), errSecSuccess);
    struct stat st {};
    ASSERT_EQ(::stat(cale.c_str(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Empties the items in memory, so the one found next can only have come from the file.
    gc::GolesteSeiful();
    ASSERT_EQ(gc::PastreazaSeifulIn(cale), "");
    auto toate = gc::Seif();
    ASSERT_EQ(toate.size(), 1u);
    EXPECT_EQ(toate[0].date, std::string("a\0\n\xff", 4));

    EXPECT_EQ(SecItemDelete(Cheie()), errSecSuccess);
    // Loading again shows that the delete reached the file too.
    ASSERT_EQ(gc::PastreazaSeifulIn(cale), "");
    EXPECT_TRUE(gc::Seif().empty());

    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(cale) << "nu e json";
    EXPECT_NE(gc::PastreazaSeifulIn(cale), "");
    fs::remove_all(dosar);
}

}  // namespace
