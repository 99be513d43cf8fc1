// Map pictures whose header claims more than their bytes hold: a picture of several scans is held
// whole by libjpeg before its first row, so its claimed size alone must not decide the memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "Control.hpp"
#include "HartaSub.hpp"
#include "comun/Jpeg.hpp"
#include "comun/Proiect.hpp"

namespace {

// A w × h JPEG, progressive (several scans) or baseline.
std::vector<unsigned char> Jpeg(unsigned w, unsigned h, bool progresiv) {
    return proba::Jpeg(
        w, h,
        [](unsigned x, unsigned y, unsigned char* rgb) {
            for (unsigned k = 0; k < 3; ++k) rgb[k] = static_cast<unsigned char>((x * 3 + k) * 7 + y * 3);
        },
        progresiv);
}

// The picture with its frame header claiming w × h, cut a few bytes into its first scan: a header
// of a few hundred bytes.
std::vector<unsigned char> AntetCuMarimea(std::vector<unsigned char> j, unsigned w, unsigned h) {
    for (std::size_t i = 2; i + 9 < j.size(); ++i) {
        if (j[i] != 0xFF || (j[i + 1] != 0xC0 && j[i + 1] != 0xC2)) continue;
        j[i + 5] = static_cast<unsigned char>(h >> 8), j[i + 6] = static_cast<unsigned char>(h);
        j[i + 7] = static_cast<unsigned char>(w >> 8), j[i + 8] = static_cast<unsigned char>(w);
        break;
    }
    for (std::size_t i = 2; i + 4 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xDA) {
            j.resize(std::min(j.size(), i + 2 + (j[i + 2] << 8 | j[i + 3]) + 16));
            break;
        }
    return j;
}

// The picture with its frame header claiming w × h and its end marker right after its first scan's
// header: a picture of no data at all, a few hundred bytes.
std::vector<unsigned char> FaraDate(std::vector<unsigned char> j, unsigned w, unsigned h) {
    j = AntetCuMarimea(std::move(j), w, h);
    for (std::size_t i = 2; i + 4 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xDA) {
            j.resize(i + 2 + (j[i + 2] << 8 | j[i + 3]));
            break;
        }
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// The progressive picture with its scan that refines the DC of every component repeated `n` more
// times after it: each repetition is a pass over the whole picture that adds nothing, and, one bit a
// block as the first, reads as libjpeg expects (a repeated AC refinement would read past its data).
std::vector<unsigned char> CuScanariInPlus(std::vector<unsigned char> j, int n) {
    for (std::size_t i = 2; i + 4 < j.size(); ++i) {
        if (j[i] != 0xFF || j[i + 1] != 0xDA) continue;
        const std::size_t spectru = i + 5 + 2 * std::size_t{j[i + 4]};  // after the components
        if (spectru + 2 >= j.size() || j[spectru] != 0 || j[spectru + 1] != 0 || j[spectru + 2] != 0x10) continue;
        // The scan's data ends at the first marker that is neither a stuffed byte nor a restart.
        std::size_t sfarsit = spectru + 3;
        while (sfarsit + 1 < j.size() && !(j[sfarsit] == 0xFF && j[sfarsit + 1] != 0 && (j[sfarsit + 1] & 0xF8) != 0xD0))
            ++sfarsit;
        const std::vector<unsigned char> scanare(j.begin() + static_cast<std::ptrdiff_t>(i),
                                                 j.begin() + static_cast<std::ptrdiff_t>(sfarsit));
        for (int k = 0; k < n; ++k) j.insert(j.begin() + static_cast<std::ptrdiff_t>(sfarsit), scanare.begin(), scanare.end());
        return j;
    }
    return {};
}

// A progressive picture of many identical scans costs a pass each: past the scans any encoder writes
// it is refused, and the reading stops at the first scan past them.
TEST(JpegMare, PreaMulteScanariSuntRefuzateLaPrimaPesteLimita) {
    const auto baza = Jpeg(64, 48, true);
    const struct {
        int inPlus;
        harta_sub::Jpeg asteptat;
    } cazuri[] = {
        {0, harta_sub::Jpeg::Da},
        {harta_sub::ScanariMaxime - 20, harta_sub::Jpeg::Da},
        {harta_sub::ScanariMaxime, harta_sub::Jpeg::PreaMulteScanari},
        {20000, harta_sub::Jpeg::PreaMulteScanari},
    };
    for (const auto& c : cazuri) {
        int scanari = 0;
        EXPECT_EQ(harta_sub::CitesteJpeg(CuScanariInPlus(baza, c.inPlus), &scanari), c.asteptat) << c.inPlus;
        EXPECT_LE(scanari, harta_sub::ScanariMaxime + 1) << c.inPlus;
    }
    gazda::control::FaraEsecuri();
    gazda::control::ProiectNou();
    EXPECT_EQ(proba::Eroare("harta_sub", R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(CuScanariInPlus(baza, 600)) +
                                             R"(","x":0,"y":0,"latime":300,"inaltime":200})"),
              "imaginea JPEG are peste 500 de scanari; trimite-o ca JPEG obisnuit (baseline)");
    EXPECT_TRUE(gazda::control::Elemente(API_PictureID).empty());
}

TEST(JpegMare, ImagineaCareArCereMultaMemorieERefuzataInainte) {
    const struct {
        const char* caz;
        std::vector<unsigned char> octeti;
        harta_sub::Jpeg asteptat;
    } cazuri[] = {
        {"progresiva 16384 x 16384 doar antetul", AntetCuMarimea(Jpeg(16, 16, true), 16384, 16384), harta_sub::Jpeg::PreaMare},
        {"progresiva 8192 x 8192 doar antetul", AntetCuMarimea(Jpeg(16, 16, true), 8192, 8192), harta_sub::Jpeg::PreaMare},
        {"baseline 16384 x 16384 doar antetul", AntetCuMarimea(Jpeg(16, 16, false), 16384, 16384), harta_sub::Jpeg::Nu},
        {"baseline 16384 x 16384 fara date", FaraDate(Jpeg(16, 16, false), 16384, 16384), harta_sub::Jpeg::Nu},
        {"progresiva 2048 x 2048 fara date", FaraDate(Jpeg(16, 16, true), 2048, 2048), harta_sub::Jpeg::Nu},
        {"progresiva mica", Jpeg(64, 48, true), harta_sub::Jpeg::Da},
        {"progresiva 2048 x 1536", Jpeg(2048, 1536, true), harta_sub::Jpeg::Da},
        {"baseline 2048 x 1536", Jpeg(2048, 1536, false), harta_sub::Jpeg::Da},
    };
    for (const auto& c : cazuri) EXPECT_EQ(harta_sub::CitesteJpeg(c.octeti), c.asteptat) << c.caz << ", " << c.octeti.size();
}

// A picture that says it is large and holds no data is no picture: nothing is placed.
TEST(JpegMare, ImagineaFaraDateNuSePune) {
    gazda::control::FaraEsecuri();
    gazda::control::ProiectNou();
    const auto goala = FaraDate(Jpeg(16, 16, false), 16384, 16384);
    ASSERT_LT(goala.size(), 1000u);
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    EXPECT_EQ(proba::Eroare("harta_sub", R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(goala) +
                                             R"(","x":0,"y":0,"latime":300,"inaltime":200})"),
              "imaginea nu e JPEG");
    EXPECT_TRUE(gazda::control::Elemente(API_PictureID).empty());
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi);
}

// The command refuses it with its own text, and nothing is placed.
TEST(JpegMare, ComandaSpuneDeCeSiNuPuneNimic) {
    gazda::control::FaraEsecuri();
    gazda::control::ProiectNou();
    const auto antet = AntetCuMarimea(Jpeg(16, 16, true), 16384, 16384);
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    EXPECT_EQ(proba::Eroare("harta_sub", R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(antet) +
                                             R"(","x":0,"y":0,"latime":300,"inaltime":200})"),
              "imaginea JPEG e progresiva si prea mare: citirea ei ar cere peste 64 MB; trimite-o ca JPEG obisnuit (baseline) "
              "sau mai mica");
    EXPECT_TRUE(gazda::control::Elemente(API_PictureID).empty());
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi);
}

}  // namespace
