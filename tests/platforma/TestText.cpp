/*
 * Pins the text and path helpers of platforma with tables of inputs and exact results. The Text
 * tests cover conversion between UTF-8 and wide text, lower-casing, caseless comparison and
 * cutting by bytes; the Cai tests cover joining, splitting and standardising paths. Path tests
 * print their wide inputs through Ingust, so a broken Ingust also spoils their failure messages.
 * Apart from the current-directory test, which moves the whole process for a moment, the cases
 * share no state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "Platforma/Platforma.hpp"
#include "platforma/Ajutor.hpp"

using platforma::Ingust;
using platforma::Lat;

namespace {

struct Decodare {
    std::string octeti;
    std::wstring asteptat;
};

TEST(Text, LatDecodeazaSiInlocuiesteSecventeleStricate) {
    // One U+FFFD stands for a whole broken sequence, not for each byte: E2 82 41 gives a single
    // replacement, then 41 is read again as itself. The last literal is split before "b" because a
    // hex escape takes every hex digit that follows it.
    const std::vector<Decodare> cazuri = {
        {"", L""},
        {"\x41\xE2\x82\xAC", L"\x41\x20AC"},
        {"\xC3", L"\xFFFD"},
        {"\xE2\x82\x41", L"\xFFFD\x41"},
        {"\xC0\x80", L"\xFFFD"},          // over-long
        {"\xED\xA0\x80", L"\xFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", L"\xFFFD"},  // above U+10FFFF
        {"\xFF\x41", L"\xFFFD\x41"},
        {"\x80\x80", L"\xFFFD\xFFFD"},  // stray continuations, one each
        {"\xF0\x9F\x98\x80", L"\x1F600"},
        {"\xF0\x9F\x98", L"\xFFFD"},  // cut four-byte sequence
        {"a\xC4\x83"
         "b",
         L"a\x0103"
         "b"},
    };
    for (const auto& c : cazuri) EXPECT_EQ(Lat(c.octeti), c.asteptat) << testing::PrintToString(c.octeti);
}

TEST(Text, IngustInlocuiesteCeNuEsteValoareUnicode) {
    // The first three values are no code points: a surrogate, one past U+10FFFF, and a negative.
    // The last row walks the edges where UTF-8 grows: 7F takes one byte, 80 and 7FF two, 800 and
    // FFFF three, 10000 and 10FFFF four.
    const std::vector<std::pair<std::wstring, std::string>> cazuri = {
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
        {std::wstring(1, static_cast<wchar_t>(-1)), "\xEF\xBF\xBD"},
        {L"\x1F600", "\xF0\x9F\x98\x80"},
        {L"\x7F\x80\x7FF\x800\xFFFF\x10000\x10FFFF",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [lat, ingust] : cazuri) EXPECT_EQ(Ingust(lat), ingust);
}

TEST(Text, DusIntorsPrinUtf8PastreazaTextul) {
    std::wstring toate;
    // Tests each value below 0x3000, then one in 97, which keeps the text short. The stride still
    // ends exactly on the last code point: 12288 + 11359 * 97 = 1114111 = 0x10FFFF. Zero is
    // included, so the conversions must go by length.
    for (long c = 0; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97)) {
        if (c < 0xD800 || c > 0xDFFF) toate.push_back(static_cast<wchar_t>(c));
    }
    EXPECT_EQ(Lat(Ingust(toate)), toate);
    EXPECT_EQ(platforma::DinUni(platforma::Uni(L"Planșă \x1F600")), L"Planșă \x1F600");
}

TEST(Text, MiciUrmeazaRegulaUnicodeImplicita) {
    // Lower-casing may lengthen the text, so a result cannot be assumed to fit its source. In the
    // last row one lone surrogate empties the whole result, the valid A included.
    const std::vector<std::pair<std::wstring, std::wstring>> cazuri = {
        {L"", L""},
        {L"PROIECT.PLN", L"proiect.pln"},
        {L"ĂÎȘȚÂ", L"ăîșțâ"},
        {L"\x0130", L"i\x0307"},                                   // capital I with dot: two code points, whatever the language
        {L"ΣΑΣ", L"σας"},                                          // final sigma
        {L"\x1040F", L"\x10437"},                                  // outside the basic plane
        {std::wstring(L"A") + static_cast<wchar_t>(0xDC00), L""},  // no Unicode text
    };
    for (const auto& [text, mic] : cazuri) EXPECT_EQ(platforma::Mici(text), mic);
}

TEST(Text, LaFelIgnoraMajusculeleDarNuNormalizeaza) {
    EXPECT_TRUE(platforma::LaFel(L"PROIECT.pln", L"proiect.PLN"));
    // Both sides display as é, one as a single code point and the other as e plus a combining
    // accent; they count as different.
    EXPECT_FALSE(platforma::LaFel(L"\x00E9", L"\x0065\x0301"));
    EXPECT_FALSE(platforma::LaFel(L"a", L"ab"));
}

TEST(Cai, Uneste) {
    // A slash is added only when the left side is non-empty and lacks one at its end. The right
    // side is taken as it is, so "/a" with "/b" keeps both slashes.
    const std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> cazuri = {
        {L"", L"x", L"x"}, {L"/a/", L"b", L"/a/b"}, {L"/a", L"b", L"/a/b"}, {L"/a", L"/b", L"/a//b"}, {L"/a", L"", L"/a/"},
    };
    for (const auto& [a, b, rezultat] : cazuri) {
        EXPECT_EQ(platforma::Uneste(a, b), rezultat);
        EXPECT_EQ(platforma::Uneste(Ingust(a), Ingust(b)), Ingust(rezultat));
    }
}

TEST(Cai, ParinteNumeSiFaraSeparatorFinal) {
    struct Caz {
        std::wstring cale, parinte, nume, fara;
    };
    // Parinte cuts at the last slash only, so "a//" gives "a/", while FaraSeparatorFinal drops all
    // the trailing slashes and gives "a". Both keep the root "/", and "C:/" keeps its slash only
    // in FaraSeparatorFinal.
    const std::vector<Caz> cazuri = {
        {L"/a", L"/", L"a", L"/a"},
        {L"a", L"", L"a", L"a"},
        {L"/", L"/", L"", L"/"},
        {L"a/b/", L"a/b", L"", L"a/b"},
        {L"/a/b.pln", L"/a", L"b.pln", L"/a/b.pln"},
        {L"a//", L"a/", L"", L"a"},
        {L"C:/", L"C:", L"", L"C:/"},
        {L"//", L"/", L"", L"/"},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(platforma::Parinte(c.cale), c.parinte) << Ingust(c.cale);
        EXPECT_EQ(platforma::NumeDinCale(c.cale), c.nume) << Ingust(c.cale);
        EXPECT_EQ(platforma::FaraSeparatorFinal(c.cale), c.fara) << Ingust(c.cale);
    }
}

TEST(Cai, ExtensiaPrivesteDoarUltimaComponenta) {
    // The last dot counts, and only with something on both sides of it within the final component.
    const std::vector<std::pair<std::wstring, std::wstring>> cazuri = {
        {L"Plan.PLA", L"pla"},
        {L"/x/a.PLN", L"pln"},
        {L"fara_punct", L""},
        {L".pln", L""},
        {L"/d/.pln", L""},
        {L"/x.y/file", L""},
        {L"/x.y/arhiva.tar.GZ", L"gz"},
        {L"nume.", L""},
        {L"VELTO.bundle", L"bundle"},
    };
    for (const auto& [cale, ext] : cazuri) EXPECT_EQ(platforma::Extensia(cale), ext) << Ingust(cale);
}

TEST(Cai, CaleAbsolutaStandardizeaza) {
    const std::vector<std::pair<std::wstring, std::wstring>> cazuri = {
        {L"", L""}, {L"/a//b/./c/", L"/a/b/c"}, {L"/a/../../b", L"/b"}, {L"/..", L"/"}, {L"/", L"/"},
    };
    for (const auto& [cale, absoluta] : cazuri) EXPECT_EQ(platforma::CaleAbsoluta(cale), absoluta) << Ingust(cale);
}

TEST(Cai, CaleAbsolutaPornesteDinDirectorulCurent) {
    DosarTest d;
    ASSERT_EQ(mkdir(d.Cale("x").c_str(), 0755), 0);
    char vechi[4096];
    ASSERT_NE(getcwd(vechi, sizeof vechi), nullptr);
    ASSERT_EQ(chdir(d.Cale("x").c_str()), 0);
    // Neither x/a nor x/b exists, so ".." is resolved on the text alone. The result must be taken
    // before the directory is restored, and the restoring keeps later tests from running inside x.
    const std::wstring rezultat = platforma::CaleAbsoluta(L"a/../b");
    ASSERT_EQ(chdir(vechi), 0);
    EXPECT_EQ(rezultat, d.Lat("x/b"));
}

// A cut never leaves half a character; malformed text is cut where asked.
TEST(Text, PrimiiOctetiTaieLaUnCaracterIntreg) {
    // n counts bytes. In the four-byte case a limit of 4 ends inside the character and falls back
    // to 1, while 5 just holds it.
    const struct {
        std::string text;
        std::size_t n;
        std::string taiat;
    } cazuri[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"aș", 2, "a"},             // ș is 2 bytes
        {"a\xE2\x82\xAC", 3, "a"},  // € is 3 bytes
        {"a\xF0\x9F\x98\x80"
         "b",
         4, "a"},  // a 4-byte character
        {"a\xF0\x9F\x98\x80"
         "b",
         5, "a\xF0\x9F\x98\x80"},
        {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},
        {"ș", 0, ""},
    };
    for (const auto& c : cazuri) EXPECT_EQ(platforma::Primii(c.text, c.n), c.taiat) << c.text << " " << c.n;
}

}  // namespace
