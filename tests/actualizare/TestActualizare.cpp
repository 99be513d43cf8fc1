/*
 * Checks the update path from offer to installation: version order, digests, the signed offer,
 * unpacking of the package and the first refusals of the installer. The unpacking tests each build
 * a zip in a test folder with the arhiva helpers, unpack it into "nou" beside it and look at what
 * is on disk afterwards, since a refusal must leave no "nou" at all. Oversized packages come from
 * PachetCu, which adds entries through libzip to the good package, with Zerouri producing their
 * bytes on demand. Two tests depend on state outside themselves: the signature test on environment
 * variables, the limits test on the global flag legatura::opreste.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Actualizare.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"
#include "comun/Arhiva.hpp"
#include "comun/Semnare.hpp"
#include "platforma/Ajutor.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Versiuni, MaiNouaComparaComponentaCuComponenta) {
    struct Caz {
        const char* a;
        const char* b;
        bool nou;
    };
    // The question is strict, so equal versions give false in both directions. Components compare
    // as numbers, not text: 0.10 beats 0.9.58 because 10 > 9. An absent component counts as 0,
    // which makes 1.2 and 1.2.0 equal. In the last two rows both first components pass the 64-bit
    // limit and stop at the same value, so they tie, and only the .1 against .0 decides.
    const Caz cazuri[] = {
        {"0.9.59", "0.9.58", true},
        {"0.10", "0.9.58", true},
        {"0.10.0", "0.9.58", true},
        {"0.9.58", "0.9.58", false},
        {"0.9.57", "0.9.58", false},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"0.9.58b", "0.9.59", true},
        {"0.9.58.1", "0.9.58", true},
        {"", "0.9.58", false},
        {"1", "", true},
        // Components too long for 64 bits stop at the largest value instead of overflowing.
        {"0.99999999999999999999999999999", "0.9.58", true},
        {"0.9.58", "0.99999999999999999999999999999", false},
        {"99999999999999999999999999", "99999999999999999999", false},
        {"99999999999999999999999999.1", "99999999999999999999.0", true},
    };
    for (const auto& c : cazuri) EXPECT_EQ(actualizare::MaiNoua(c.a, c.b), c.nou) << c.a << " fata de " << c.b;
}

TEST(Versiuni, AmprenteleSeComparaFaraMajuscule) {
    const std::string mici = platforma::Sha256Hex("pachet");
    std::string mari = mici;
    for (char& c : mari) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(platforma::AceeasiAmprenta(mici, mari));
    EXPECT_TRUE(platforma::AceeasiAmprenta(mari, mici));
    EXPECT_FALSE(platforma::AceeasiAmprenta(mici, platforma::Sha256Hex("alt pachet")));
    // Equal text is not enough for a match: a digest one digit short, two empty strings and two
    // equal strings of 64 letters g all fail, because g is not a hex digit. A missing digest on
    // both sides therefore never counts as agreement.
    EXPECT_FALSE(platforma::AceeasiAmprenta(mici, mici.substr(1)));
    EXPECT_FALSE(platforma::AceeasiAmprenta("", ""));
    EXPECT_FALSE(platforma::AceeasiAmprenta(std::string(64, 'g'), std::string(64, 'g')));
}

TEST(Semnatura, OfertaSemnataCuCheiaSetata) {
    DosarTest d;
    const semnare::CheieOpenSsl cheie(d.Cale(), "cheie");
    // The second key makes well-formed signatures that must still fail, which shows that the check
    // depends on the configured key and not only on the signature's shape.
    const semnare::CheieOpenSsl alta(d.Cale(), "alta");
    ASSERT_TRUE(cheie.Valida() && alta.Valida());
    const std::string text = actualizare::TextDeSemnat(29, "0.9.59", std::string(64, 'a'));
    // The exact text is pinned because signer and verifier must build the same bytes; a changed
    // separator or field order would invalidate every signature made over the old form.
    EXPECT_EQ(text, "VELTO-actualizare|mac|29|0.9.59|" + std::string(64, 'a'));
    const std::string semnatura = semnare::Hex(cheie.Semneaza(text));
    // 64 raw bytes give 128 hex digits. The cuts below count on this length: 126 digits are 63
    // bytes, and the added "00" makes 65.
    ASSERT_EQ(semnatura.size(), 128u);
    std::string mari = semnatura;
    for (char& c : mari) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    {
        const MediuTest server("VELTO_SERVER", "http://127.0.0.1:1");
        const MediuTest k("VELTO_CHEIE_ACTUALIZARE", semnare::Hex(cheie.Punct()).c_str());
        EXPECT_TRUE(actualizare::SemnaturaBuna(text, semnatura));
        EXPECT_TRUE(actualizare::SemnaturaBuna(text, mari));
        EXPECT_FALSE(actualizare::SemnaturaBuna(text + "0", semnatura));
        EXPECT_FALSE(actualizare::SemnaturaBuna(text, semnare::Hex(alta.Semneaza(text))));
        EXPECT_FALSE(actualizare::SemnaturaBuna(text, semnatura.substr(0, 126)));  // 63 bytes
        EXPECT_FALSE(actualizare::SemnaturaBuna(text, semnatura + "00"));
        // The length stays at 128 here, so what has to be caught is the last character, which is
        // not hex.
        EXPECT_FALSE(actualizare::SemnaturaBuna(text, semnatura.substr(0, 127) + "g"));
        EXPECT_FALSE(actualizare::SemnaturaBuna(text, ""));
    }
    // The test key counts only against a test service; otherwise the product's own key checks.
    const MediuTest server("VELTO_SERVER", nullptr);
    const MediuTest k("VELTO_CHEIE_ACTUALIZARE", semnare::Hex(cheie.Punct()).c_str());
    // Text and signature are the pair accepted above and the key variable is set the same way;
    // only the server setting differs, so it alone must turn the answer to false.
    EXPECT_FALSE(actualizare::SemnaturaBuna(text, semnatura));
}

using arhiva::Continut;

TEST(Dezarhivare, PachetulBunIeseCuLegaturileDinauntru) {
    DosarTest d;
    auto intrari = arhiva::Pachet("program");
    intrari.push_back(arhiva::Fisier("__MACOSX/._VELTO.bundle"));
    intrari.push_back(arhiva::Fisier(".ascuns"));
    intrari.push_back(arhiva::Legatura("VELTO.bundle/Contents/Curent", "MacOS"));
    // This target passes through the link made just before it: Program leads to Curent/VELTO, and
    // Curent leads to MacOS. Chained links are accepted as long as they stay inside the package.
    intrari.push_back(arhiva::Legatura("VELTO.bundle/Contents/Program", "Curent/VELTO"));
    ASSERT_FALSE(arhiva::Zip(d.Cale("p.zip"), intrari).empty());
    ASSERT_TRUE(actualizare::Dezarhiveaza(d.Lat("p.zip"), d.Lat("nou")));
    // Links are listed as "path -> target", so a link unpacked as a plain file or a copied folder
    // would fail here. The order is by byte value: the dot, then V, then the underscore.
    EXPECT_EQ(Continut(d.Cale("nou")),
              (std::vector<std::string>{".ascuns", "VELTO.bundle", "VELTO.bundle/Contents",
                                        "VELTO.bundle/Contents/Curent -> MacOS", "VELTO.bundle/Contents/Info.plist",
                                        "VELTO.bundle/Contents/MacOS", "VELTO.bundle/Contents/MacOS/VELTO",
                                        "VELTO.bundle/Contents/Program -> Curent/VELTO", "__MACOSX", "__MACOSX/._VELTO.bundle"}));
    std::ifstream f(d.Cale("nou/VELTO.bundle/Contents/Program"));
    std::string program((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(program, "program");
    struct stat st {};
    ASSERT_EQ(stat(d.Cale("nou/VELTO.bundle/Contents/MacOS/VELTO").c_str(), &st), 0);
    // 0100 is the owner's execute bit; without it the unpacked program could not be run.
    EXPECT_NE(st.st_mode & 0100, 0u);
}

TEST(Dezarhivare, CaileCarePleacaDinDosarSuntRefuzate) {
    struct Caz {
        const char* ce;
        arhiva::Intrare intrare;
    };
    // Paths count from "nou". "VELTO.bundle/../../evadat" goes one down and two up, landing beside
    // "nou", where the check for "evadat" looks. A link's target counts from the link's own
    // folder: from VELTO.bundle, "Contents/../../.." goes one down and three up, also one level
    // above "nou".
    const Caz cazuri[] = {
        {"absolut", arhiva::Fisier("/tmp/velto-evadat")},
        {"urca", arhiva::Fisier("../evadat")},
        {"urca la mijloc", arhiva::Fisier("VELTO.bundle/../../evadat")},
        {"legatura absoluta", arhiva::Legatura("VELTO.bundle/afara", "/etc")},
        {"legatura care urca", arhiva::Legatura("VELTO.bundle/afara", "../..")},
        {"legatura care urca la mijloc", arhiva::Legatura("VELTO.bundle/afara", "Contents/../../..")},
    };
    for (const auto& c : cazuri) {
        DosarTest d;
        auto intrari = arhiva::Pachet("program");
        // The bad entry comes after a good package, so a refusal has to remove what may already
        // have been unpacked, not just stop.
        intrari.push_back(c.intrare);
        ASSERT_FALSE(arhiva::Zip(d.Cale("p.zip"), intrari).empty()) << c.ce;
        EXPECT_FALSE(actualizare::Dezarhiveaza(d.Lat("p.zip"), d.Lat("nou"))) << c.ce;
        EXPECT_FALSE(fs::exists(d.Cale("nou"))) << c.ce;
        EXPECT_FALSE(fs::exists(d.Cale("evadat"))) << c.ce;
        EXPECT_FALSE(fs::exists("/tmp/velto-evadat")) << c.ce;
    }
}

TEST(Dezarhivare, NuScrieNimicPrinLegaturi) {
    DosarTest d;
    // A link that stays inside, then an entry written through it: refused, even where it would land inside.
    auto intrari = arhiva::Pachet("program");
    intrari.push_back(arhiva::Legatura("VELTO.bundle/l", "Contents"));
    intrari.push_back(arhiva::Fisier("VELTO.bundle/l/prin-legatura"));
    ASSERT_FALSE(arhiva::Zip(d.Cale("p.zip"), intrari).empty());
    EXPECT_FALSE(actualizare::Dezarhiveaza(d.Lat("p.zip"), d.Lat("nou")));
    EXPECT_FALSE(fs::exists(d.Cale("nou")));

    // Not a zip at all.
    std::ofstream(d.Cale("nu.zip")) << "nu e o arhiva";
    EXPECT_FALSE(actualizare::Dezarhiveaza(d.Lat("nu.zip"), d.Lat("nou")));
    EXPECT_FALSE(fs::exists(d.Cale("nou")));
}

// A package's paths are no deeper, and its folders no more, than a bundle's ever are: one past either
// is refused whole, with nothing left; unpacking stops when the add-on stops.
TEST(Dezarhivare, AdancimeaSiDosareleAuMargini) {
    // The count includes the first folder and the file, so the loop adds two fewer than asked: 32
    // gives VELTO.bundle, 30 times d, then f. The 25000 case makes a name of 50010 bytes, still
    // under the 65535 that a zip's name field can hold.
    const auto adanc = [](std::size_t componente) {
        std::string cale = "VELTO.bundle";
        for (std::size_t i = 2; i < componente; ++i) cale += "/d";
        return cale + "/f";
    };
    // Parent folders come on top of n: VELTO.bundle, Contents, MacOS and r make 990 into 994 and
    // 1000 into 1004. The cases leave a gap around the limit rather than touching it.
    const auto dosare = [](int n) {
        std::vector<arhiva::Intrare> v;
        // Folder entries: nothing to inflate, so many cost little.
        for (int i = 0; i < n; ++i) v.push_back({"VELTO.bundle/r/d" + std::to_string(i) + "/", "", arhiva::Intrare::Fel::Dosar});
        return v;
    };
    const struct {
        const char* ce;
        std::vector<arhiva::Intrare> intrari;
        bool oprit;
        bool bun;
    } cazuri[] = {
        {"o cale de 32", {arhiva::Fisier(adanc(32))}, false, true},
        {"o cale de 33", {arhiva::Fisier(adanc(33))}, false, false},
        {"o cale de 25000", {arhiva::Fisier(adanc(25000))}, false, false},
        {"990 de dosare", dosare(990), false, true},
        {"1000 de dosare", dosare(1000), false, false},
        {"add-on-ul se opreste", {}, true, false},
    };
    for (const auto& c : cazuri) {
        DosarTest d;
        auto intrari = arhiva::Pachet("program");
        intrari.insert(intrari.end(), c.intrari.begin(), c.intrari.end());
        ASSERT_FALSE(arhiva::Zip(d.Cale("p.zip"), intrari).empty()) << c.ce;
        // The flag is global, so it goes back to false right after the call. The check between
        // must stay an EXPECT: a failing ASSERT would leave the test with the flag still set, and
        // later unpackings would be refused.
        legatura::opreste = c.oprit;
        EXPECT_EQ(actualizare::Dezarhiveaza(d.Lat("p.zip"), d.Lat("nou")), c.bun) << c.ce;
        legatura::opreste = false;
        EXPECT_EQ(fs::exists(d.Cale("nou")), c.bun) << c.ce;
    }
}

// `octeti` zero bytes, made as libzip asks for them: a large entry without a large buffer.
zip_int64_t Zerouri(void* stare, void* date, zip_uint64_t lungime, zip_source_cmd_t cmd) {
    // The state is the count of bytes still to give, owned by the caller. Opening does not reset
    // it, so each counter serves a single reading; a second one would find the entry empty.
    auto* ramas = static_cast<zip_uint64_t*>(stare);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_READ: {
            // Once the count reaches zero this returns 0, which libzip takes as the end of the
            // data.
            const zip_uint64_t n = std::min(lungime, *ramas);
            std::memset(date, 0, n);
            *ramas -= n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(date);
            // No field is marked valid, so the size stays unknown and libzip reads until the end.
            zip_stat_init(st);
            return 0;
        }
        case ZIP_SOURCE_ERROR:
            return 2 * sizeof(int);
        case ZIP_SOURCE_SUPPORTS:
            // Seeking is not listed, so libzip treats the source as one read straight through. The
            // -1 ends the argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
    }
}

// The good package with `mari` entries of `octeti` zero bytes each, and `goale` empty ones, added.
bool PachetCu(const std::string& cale, int mari, zip_uint64_t octeti, int goale) {
    if (arhiva::Zip(cale, arhiva::Pachet("program")).empty()) return false;
    int eroare = 0;
    zip_t* z = zip_open(cale.c_str(), 0, &eroare);
    if (z == nullptr) return false;
    // libzip keeps pointers to these counters and reads through them only in zip_close. The vector
    // must therefore have its full size from the start and outlive the close; growing it later
    // would move the counters.
    std::vector<zip_uint64_t> ramase(static_cast<std::size_t>(mari), octeti);
    bool ok = true;
    for (int i = 0; i < mari; ++i) {
        zip_source_t* s = zip_source_function(z, Zerouri, &ramase[static_cast<std::size_t>(i)]);
        const zip_int64_t k =
            s == nullptr ? -1 : zip_file_add(z, ("VELTO.bundle/Contents/mare" + std::to_string(i)).c_str(), s, 0);
        // Adding an entry hands the source to the archive only on success; after a failure it is
        // still ours to free.
        if (k < 0 && s != nullptr) zip_source_free(s);
        // The test of k comes before the cast, since -1 would turn into a huge index. Zeros shrink
        // greatly even at level 1, so the zip stays small while its content is large.
        ok = ok && k >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(k), ZIP_CM_DEFLATE, 1) == 0;
    }
    for (int i = 0; i < goale && ok; ++i) {
        zip_source_t* s = zip_source_buffer(z, nullptr, 0, 0);
        const zip_int64_t k = s == nullptr ? -1 : zip_file_add(z, ("VELTO.bundle/Contents/g" + std::to_string(i)).c_str(), s, 0);
        if (k < 0 && s != nullptr) zip_source_free(s);
        // Stored: deflating ten thousand empty entries costs seconds.
        ok = k >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(k), ZIP_CM_STORE, 0) == 0;
    }
    // The entries are compressed and written only in zip_close. When it fails the handle remains
    // open, so zip_discard is needed on both failure paths.
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

// A package that unpacks far beyond its size, or into too many entries, is refused whole; what
// stays within the bounds comes out.
TEST(Dezarhivare, MarimeaSiNumarulIntrarilorAuMargini) {
    // Three entries of 90 MiB total 270 MiB, though each is smaller than the single 129 MiB one,
    // so the sum matters too. The good package brings 3 entries of its own, hence 10001 - 3 empty
    // ones.
    const struct {
        const char* ce;
        int mari;
        zip_uint64_t octeti;
        int goale;
        bool bun;
    } cazuri[] = {
        {"o intrare de 129 MiB", 1, zip_uint64_t{129} << 20, 0, false},
        {"trei intrari de 90 MiB", 3, zip_uint64_t{90} << 20, 0, false},
        {"10001 de intrari goale", 0, 0, 10001 - 3, false},
        {"doua intrari de 1 MiB", 2, zip_uint64_t{1} << 20, 0, true},
    };
    for (const auto& c : cazuri) {
        DosarTest d;
        ASSERT_TRUE(PachetCu(d.Cale("p.zip"), c.mari, c.octeti, c.goale)) << c.ce;
        EXPECT_EQ(actualizare::Dezarhiveaza(d.Lat("p.zip"), d.Lat("nou")), c.bun) << c.ce;
        EXPECT_EQ(fs::exists(d.Cale("nou")), c.bun) << c.ce;
    }
}

// Outside a bundle (as in this test program) nothing is installed; the digest is checked first.
TEST(Instalare, AmprentaSeVerificaIntaiApoiLoculAddOnului) {
    // Starts true so that the false seen after the call proves Instaleaza wrote it, even on a
    // refusal.
    bool admin = true;
    EXPECT_EQ(actualizare::Instaleaza("pachet", platforma::Sha256Hex("alt pachet"), &admin),
              "fisierul descarcat nu are amprenta asteptata");
    EXPECT_FALSE(admin);
    // With the right digest the call gets one step further and stops at the add-on's place. The
    // first call would have failed there as well, so its digest message shows the order of the two
    // checks.
    EXPECT_EQ(actualizare::Instaleaza("pachet", platforma::Sha256Hex("pachet"), &admin), "nu stiu unde e add-on-ul pe disc");
}

}  // namespace
