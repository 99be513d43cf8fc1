/*
 * Drives the floating badge, its notice card, its menu and its embedded logo against a simulated
 * window system, and checks the resulting frames, saved settings, drawing operations and log
 * lines. The badge keeps its state in namespace variables, so the fixture resets them and the host
 * before a test and stops the badge after it. Tests start the badge, change the main window or
 * send mouse events, let the simulated clock advance so that the badge follows, then read the
 * result. The logo tests build or damage PNG bytes in memory and pass them to the decoder, and the
 * last ones check how the decoded picture is drawn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>

#include "Bulina/Bulina.hpp"
#include "Control.hpp"
#include "ControlPalette.hpp"
#include "ControlWindowSystem.hpp"
#include "Paleta/Paleta.hpp"
#include "Sigla.hpp"
#include "comun/JurnalProba.hpp"

namespace {

using namespace std::chrono_literals;
using gazda::control::AvanseazaCeasul;

// A log of this process's own: the tests of other programs write theirs at the same time.
const auto* const jurnalPropriu = ::testing::AddGlobalTestEnvironment(new proba::JurnalPropriu("velto-bulina"));

class Bulina : public ::testing::Test {
protected:
    std::shared_ptr<NSWindow> principala;

    // The variables and the saved defaults outlive a test, so both are put back here. The defaults
    // have to be empty before the badge starts, because starting reads the saved place and would
    // override the corner.
    void SetUp() override {
        gazda::control::SeteazaFirulPrincipal();
        gazda::control::GolesteValorileImplicite();
        gazda::control::GolesteMeniurile();
        bulina::dx = bulina::DxImplicit;
        bulina::dy = bulina::DyImplicit;
        bulina::libera = false;
        bulina::ascunsa = false;
        bulina::anunturi.clear();
        // Content (100, 100, 1000, 700) below a 28-high title bar.
        principala = gazda::control::DeschideFereastraPrincipala(NSMakeRect(100, 100, 1000, 728));
    }
    // The badge and the palette go first, while the window the badge is attached to still exists.
    // The modal window and the hidden state belong to the simulated host and would otherwise carry
    // over into the next test.
    void TearDown() override {
        bulina::Opreste();
        paleta::Distruge();
        gazda::control::InchideFereastra(principala);
        gazda::control::SeteazaFereastraModala(nullptr);
        gazda::control::AscundeAplicatia(false);
    }

    // Time stands still until it is advanced here, and pumping then runs what has become due. A
    // change made to the main window's fields reaches the badge after one such step.
    static void Tic() {
        AvanseazaCeasul(250ms);
        gazda::control::Pompeaza();
    }
    // A failed ASSERT leaves this helper but not the test that called it. `Panou` and `Cadru`
    // dereference the panel without a check, so they are for use after this call.
    void Pornita() {
        bulina::Porneste();
        Tic();
        ASSERT_TRUE(bulina::panou);
    }
    static NSWindow& Panou() { return *bulina::panou; }
    static NSRect Cadru() { return bulina::panou->frame; }
    static bool PeEcran() { return bulina::panou && bulina::panou->visible; }
    // Points are in screen coordinates and `de` has to lie on the badge. Press, move and release
    // are all sent even when both points are equal, which is how the tests make a plain click.
    static void Trage(NSPoint de, NSPoint la) {
        gazda::control::MouseJos(Panou(), de);
        gazda::control::MouseTras(Panou(), la);
        gazda::control::MouseSus(Panou(), la);
    }
    // An unset key gives an empty optional, which compares unequal to any number, so a value that
    // was not saved fails the check instead of passing as 0.
    static std::optional<long long> Implicit(const char* cheie) { return gazda::control::ValoareImplicita(bulina::Suita, cheie); }
};

TEST_F(Bulina, ColtulImplicit) {
    Pornita();
    // The panel is 68 wide: a circle of 52 with a margin of 8 on each side. The window spans 100
    // to 1100, so x = 1100 - 28 - 60 = 1012 and y = 100 + 60 - 8 = 152.
    EXPECT_EQ(Cadru(), NSMakeRect(1012, 152, 68, 68));
    EXPECT_TRUE(PeEcran());
    EXPECT_EQ(Panou().parentWindow.lock(), principala);
    EXPECT_FALSE(Panou().canBecomeKey);
    EXPECT_EQ(Panou().collectionBehavior, 320u);
    EXPECT_EQ(Panou().styleMask, 128u);
    EXPECT_EQ(bulina::vedere->toolTip, "Asistentul Velto (neconectat: meniul VELTO > Conectare la Velto-ai)");
    // The circle's right edge at 1072 and its bottom at 160.
    EXPECT_EQ(Cadru().origin.x + 68 - 8, 1072);
    EXPECT_EQ(Cadru().origin.y + 8, 160);
    // A window smaller than the badge keeps it at its left and bottom edges.
    principala->frame = NSMakeRect(100, 100, 50, 60);
    // The window is now 50 × 60 and the panel needs 68 × 68, so it cannot fit inside; the left and
    // bottom edges win, and it sticks out at the right and the top.
    Tic();
    EXPECT_EQ(Cadru(), NSMakeRect(100, 100, 68, 68));
}

TEST_F(Bulina, TrasaRamaneUndeALasat_O) {
    Pornita();
    Trage({1040, 180}, {540, 180});
    EXPECT_TRUE(bulina::libera);
    EXPECT_EQ(bulina::dx, 528);  // 1100 - (512 + 68 - 8)
    EXPECT_EQ(bulina::dy, 60);
    // Releasing the mouse saves the place at once, without a clock step in between.
    EXPECT_EQ(Implicit("dx"), 528);
    EXPECT_EQ(Implicit("dy"), 60);
    EXPECT_EQ(Implicit("libera"), 1);
    EXPECT_EQ(Implicit("ascunsa"), 0);
    EXPECT_EQ(Cadru().origin.x, 512);
    EXPECT_FALSE(paleta::Vizibila());  // a drag is no click

    principala->frame = NSMakeRect(100, 100, 1200, 728);  // wider: the same distance from the right edge
    Tic();
    // The right edge moved to 1300, and 1300 - 528 - 60 = 712.
    EXPECT_EQ(Cadru().origin.x, 712);

    Trage({740, 180}, {5000, -3000});  // dropped outside: pulled back inside on release
    // Pulled back to the right edge, 1300 - 68 = 1232, and to the bottom edge at 100. Here the
    // whole panel is kept inside, margin included.
    EXPECT_EQ(Cadru(), NSMakeRect(1232, 100, 68, 68));
}

// Written before the start, since that is when they are read: x = 1100 - 300 - 60 = 740 and y =
// 100 + 200 - 8 = 292.
TEST_F(Bulina, PozitiaSalvataLaPornire) {
    NSUserDefaults_setInteger(bulina::Suita, "dx", 300);
    NSUserDefaults_setInteger(bulina::Suita, "dy", 200);
    NSUserDefaults_setBool(bulina::Suita, "libera", true);
    Pornita();
    EXPECT_EQ(Cadru(), NSMakeRect(740, 292, 68, 68));
}

TEST_F(Bulina, ClicFataDeTragere) {
    Pornita();
    struct Caz {
        double mx, my;
        bool clic;
    };
    // Up to 3 on an axis is still a click, and 4 on either axis is a drag. The axes are measured
    // apart: (-3, 3) is about 4.2 away in a straight line and yet counts as a click.
    for (auto c : {Caz{0, 0, true}, Caz{3, 0, true}, Caz{-3, 3, true}, Caz{4, 0, false}, Caz{0, -4, false}}) {
        // A drag in the previous case would leave the badge elsewhere; clearing the flag and
        // letting the clock run brings it back to the corner, under the point pressed below.
        bulina::libera = false;
        Tic();
        // A click toggles the palette, which stays as the previous case left it, so the test
        // compares before and after rather than expecting it open.
        const bool inainte = paleta::Vizibila();
        const NSPoint de{1040, 180};
        Trage(de, {de.x + c.mx, de.y + c.my});
        EXPECT_EQ(paleta::Vizibila() != inainte, c.clic) << c.mx << "," << c.my;
        EXPECT_EQ(bulina::libera, !c.clic) << c.mx << "," << c.my;
    }
}

// An application-wide modal window and a sheet on the main window are two separate conditions,
// tried one at a time. The last click, with both gone, proves that the dialogs were what held the
// earlier ones back.
TEST_F(Bulina, ClicIgnoratSubUnDialog) {
    Pornita();
    auto modala = std::make_shared<NSWindow>();
    gazda::control::SeteazaFereastraModala(modala);
    Trage({1040, 180}, {1040, 180});
    gazda::control::ClickDreapta(Panou(), {1040, 180});
    EXPECT_FALSE(paleta::Vizibila());
    EXPECT_TRUE(gazda::control::MeniuriAratate().empty());
    gazda::control::SeteazaFereastraModala(nullptr);
    principala->attachedSheet = std::make_shared<NSWindow>();
    Trage({1040, 180}, {1040, 180});
    EXPECT_FALSE(paleta::Vizibila());
    principala->attachedSheet = nullptr;
    Trage({1040, 180}, {1040, 180});
    EXPECT_TRUE(paleta::Vizibila());
}

TEST_F(Bulina, OptAnunturiCelMaiNouPrimul) {
    Pornita();
    for (int i = 1; i <= 9; ++i) bulina::Anunta("anunt " + std::to_string(i));
    // Nine were announced and eight are kept, so the first has dropped out. The long one below
    // pushes out the second, which is why the menu ends with "anunt 3".
    ASSERT_EQ(bulina::anunturi.size(), 8u);
    bulina::Anunta(std::string(300, 'a'));
    gazda::control::ClickDreapta(Panou(), {1040, 180});
    auto meniuri = gazda::control::MeniuriAratate();
    ASSERT_EQ(meniuri.size(), 1u);
    const NSMenu& m = meniuri[0];
    ASSERT_EQ(m.items.size(), 6u);
    EXPECT_EQ(m.items[0].title, "Deschide / închide asistentul");
    EXPECT_FALSE(m.items[1].enabled);  // the badge is in its corner
    EXPECT_EQ(m.items[5].title, "Ultimele acțiuni Velto");
    const auto& sub = m.items[5].submenu->items;
    ASSERT_EQ(sub.size(), 8u);
    // The menu shows at most 160 of the 300 characters.
    EXPECT_EQ(sub[0].title, std::string(160, 'a'));
    EXPECT_EQ(sub[1].title, "anunt 9");
    EXPECT_EQ(sub[7].title, "anunt 3");
    // The past notices are there to be read, not chosen.
    EXPECT_FALSE(sub[1].enabled);
}

TEST_F(Bulina, AvizulDe12Secunde) {
    Pornita();
    bulina::Anunta("Velto, 10:00: pereti noi");
    NSWindow& aviz = *bulina::aviz;
    EXPECT_TRUE(aviz.visible);
    EXPECT_EQ(aviz.parentWindow.lock(), principala);
    // Right edge on the circle's right edge (1072 + 8), 6 above the circle.
    EXPECT_EQ(aviz.frame.origin.x + aviz.frame.size.width, 1080);
    // The circle's top is at 160 + 52 = 212. The card has its own margin of 8, so its visible edge
    // is at 210 + 8 = 218, six higher.
    EXPECT_EQ(aviz.frame.origin.y, 152 + 68 - 10);
    EXPECT_EQ(aviz.frame.size.height, 75);  // max(17 + 15 + 27, 54) + 16
    // Checked at 11 seconds and again at 12, so the card can close neither early nor late by a
    // whole second.
    AvanseazaCeasul(11s);
    gazda::control::Pompeaza();
    EXPECT_TRUE(aviz.visible);
    AvanseazaCeasul(1s);
    gazda::control::Pompeaza();
    EXPECT_FALSE(aviz.visible);

    bulina::Anunta(std::string(300, 'x'));  // the text wraps to at most 110 high
    // Lines are 15 high and seven of them make 105; an eighth would reach 120, past the limit of
    // 110. The card is then 149 + 16 = 165 high.
    EXPECT_EQ(aviz.frame.size.height, std::max(17.0 + 105 + 27, 54.0) + 16);
    gazda::control::MouseSus(aviz, {});  // a click closes it
    EXPECT_FALSE(aviz.visible);

    // A hidden badge still records the notice, so it can be found in the menu later, but no card
    // is shown for it.
    bulina::ascunsa = true;
    Tic();
    bulina::Anunta("nevazut");
    EXPECT_FALSE(aviz.visible);
    EXPECT_EQ(bulina::anunturi.front(), "nevazut");
}

// A badge near the screen's left edge keeps its card on the screen.
TEST_F(Bulina, AvizulRamanePeEcran) {
    principala->frame = NSMakeRect(0, 0, 300, 328);
    gazda::control::SeteazaEcranul(NSMakeRect(0, 0, 1920, 1080), NSMakeRect(0, 0, 1920, 150));
    Pornita();
    EXPECT_EQ(Cadru(), NSMakeRect(212, 52, 68, 68));
    // The card is 356 wide and would start at 212 + 68 - 356 = -76, so it is moved to 0. It would
    // also reach from 110 to 185, above the visible 150, so its y becomes 150 - 75 = 75.
    bulina::Anunta("ceva");
    const NSRect a = bulina::aviz->frame;
    EXPECT_EQ(a.origin.x, 0);                    // not at 212 + 68 - 356
    EXPECT_EQ(a.origin.y, 150 - a.size.height);  // not at 52 + 68 - 10: below the visible top
    // The screen size is host state that TearDown does not put back, so the test restores it
    // itself.
    gazda::control::SeteazaEcranul(NSMakeRect(0, 0, 1920, 1080), NSMakeRect(0, 0, 1920, 1055));
}

TEST_F(Bulina, MinimizareaSiAplicatiaAscunsa) {
    Pornita();
    bulina::Anunta("ceva");
    principala->miniaturized = true;
    Tic();
    EXPECT_FALSE(PeEcran());
    // The card goes with the badge although its 12 seconds have not passed.
    EXPECT_FALSE(bulina::aviz->visible);
    principala->miniaturized = false;
    Tic();
    EXPECT_TRUE(PeEcran());
    gazda::control::AscundeAplicatia(true);
    Tic();
    EXPECT_FALSE(PeEcran());
    gazda::control::AscundeAplicatia(false);
    Tic();
    EXPECT_TRUE(PeEcran());
}

TEST_F(Bulina, UrmeazaCeaMaiMareFereastraRamasa) {
    auto mica = gazda::control::DeschideFereastraPrincipala(NSMakeRect(0, 0, 400, 328), "mica");
    Pornita();
    EXPECT_EQ(Panou().parentWindow.lock(), principala);
    gazda::control::InchideFereastra(principala);
    Tic();
    EXPECT_EQ(Panou().parentWindow.lock(), mica);
    // The small window starts at 0, so the badge is at x = 312 and y = 0 + 60 - 8 = 52: the corner
    // offsets are the same whatever the window's size.
    EXPECT_EQ(Cadru(), NSMakeRect(400 - 28 - 60, 52, 68, 68));
    // TearDown closes just `principala`, so a second window has to be closed here or the next test
    // would find it still open.
    gazda::control::InchideFereastra(mica);
}

TEST_F(Bulina, AscunsaSiAratataRevineInColt) {
    Pornita();
    Trage({1040, 180}, {540, 180});
    // Hiding and showing take effect within the call, so no clock step is needed before the
    // checks.
    bulina::Comuta();
    EXPECT_FALSE(PeEcran());
    EXPECT_EQ(Implicit("ascunsa"), 1);
    bulina::Comuta();
    EXPECT_TRUE(PeEcran());
    EXPECT_FALSE(bulina::libera);
    EXPECT_EQ(Implicit("libera"), 0);
    EXPECT_EQ(Implicit("dx"), 528);  // kept, but not used
    EXPECT_EQ(Cadru(), NSMakeRect(1012, 152, 68, 68));

    // With no panel left, showing has to create one instead of making the old one visible.
    bulina::Opreste();  // a stopped badge shown again starts anew
    bulina::ascunsa = true;
    bulina::Comuta();
    EXPECT_TRUE(bulina::panou);
    EXPECT_TRUE(PeEcran());
}

TEST_F(Bulina, DesenulInelulSiPunctul) {
    Pornita();
    auto ops = gazda::control::Deseneaza(Panou());
    auto contur = std::find_if(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::ConturOval; });
    ASSERT_NE(contur, ops.end());
    // Sizes follow the circle's 52: the ring is 0.04 × 52 = 2.08 thick, and 0.065 × 52 = 3.38
    // under the pointer. They are fractions of a double, hence the comparison with a tolerance.
    EXPECT_NEAR(contur->grosime, 2.08, 1e-9);
    EXPECT_EQ(contur->culoare, (NSColor{255, 255, 255, 230.0 / 255.0}));
    const NSDrawOp& punct = ops.back();
    EXPECT_NEAR(punct.rect.size.width, 15.6, 1e-9);
    // The dot is 0.3 × 52 = 15.6 wide and centred at 0.82 of the circle's width, so half of it,
    // 7.8, is taken off. The shape drawn just before it is wider by one ring thickness on each
    // side and forms its border.
    EXPECT_NEAR(punct.rect.origin.x, 8 + 0.82 * 52 - 7.8, 1e-9);
    EXPECT_EQ(punct.culoare, (NSColor{148, 163, 184}));
    EXPECT_NEAR(ops[ops.size() - 2].rect.size.width, 15.6 + 2 * 2.08, 1e-9);

    // `needsDisplay` counts redraw requests: one when the pointer enters and one when it leaves.
    // The clock step after that must add none, or the badge would be repainted while idle.
    const int inainte = bulina::vedere->needsDisplay;
    gazda::control::MouseIntra(Panou());
    EXPECT_EQ(bulina::vedere->needsDisplay, inainte + 1);
    ops = gazda::control::Deseneaza(Panou());
    contur = std::find_if(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::ConturOval; });
    EXPECT_NEAR(contur->grosime, 3.38, 1e-9);
    gazda::control::MouseIese(Panou());
    Tic();
    EXPECT_EQ(bulina::vedere->needsDisplay, inainte + 2);  // nothing changed since: no redraw
}

TEST_F(Bulina, InapoiInColtDinMeniu) {
    Pornita();
    Trage({1040, 180}, {540, 180});
    // The choice is set before the right click, because the menu is answered during that click.
    gazda::control::AlegeInMeniu("Pune bulina înapoi în colț");
    gazda::control::ClickDreapta(Panou(), {540, 180});
    EXPECT_FALSE(bulina::libera);
    // The menu command moves the badge immediately, with no clock step.
    EXPECT_EQ(Cadru(), NSMakeRect(1012, 152, 68, 68));
    gazda::control::AlegeInMeniu("Deschide / închide asistentul");
    gazda::control::ClickDreapta(Panou(), {1040, 180});
    EXPECT_TRUE(paleta::Vizibila());
    gazda::control::MouseIese(Panou());
    auto ops = gazda::control::Deseneaza(Panou());
    auto contur = std::find_if(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::ConturOval; });
    EXPECT_EQ(contur->culoare, (NSColor{56, 189, 248}));  // the palette is open
}

// ---- the logo ----

using Octeti = std::vector<unsigned char>;

// Gives a copy that can be changed, so tests can cut or damage the picture without touching the
// embedded bytes.
Octeti SiglaIntreaga() { return Octeti(SiglaPng, SiglaPng + SiglaPngOcteti); }

// PNG stores its numbers with the highest byte first: 96 becomes 0, 0, 0, 96. `uLong` may be wider
// than 32 bits, and whatever lies above them is dropped.
void Adauga32(Octeti& o, uLong v) {
    for (int k = 3; k >= 0; --k) o.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// A PNG chunk is length, type, data and checksum. The length counts the data alone, while the
// checksum covers type and data but not the length, which is why those two are joined in `b`
// first.
void Bucata(Octeti& png, const char* tip, const Octeti& date) {
    Octeti b(tip, tip + 4);
    b.insert(b.end(), date.begin(), date.end());
    Adauga32(png, date.size());
    png.insert(png.end(), b.begin(), b.end());
    Adauga32(png, crc32(0, b.data(), static_cast<uInt>(b.size())));
}

// A black 8-bit RGB PNG of w × h.
Octeti PngNegru(uLong w, uLong h) {
    Octeti png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Octeti antet;
    Adauga32(antet, w);
    Adauga32(antet, h);
    // Bit depth 8 and colour type 2, which is RGB, then zero for the compression, filter and
    // interlace methods.
    antet.insert(antet.end(), {8, 2, 0, 0, 0});
    Bucata(png, "IHDR", antet);
    // Each row starts with a filter byte, 0 for none, followed by three bytes per pixel. For 3 × 2
    // that makes 2 × (1 + 9) = 20 bytes, all zero and therefore black.
    const Octeti randuri(h * (1 + 3 * w), 0);
    // `compressBound` gives room for the worst case. `compress` then sets `n` to the bytes really
    // written, and the buffer is cut to that, so the chunk carries no leftover bytes.
    Octeti z(compressBound(randuri.size()));
    uLongf n = z.size();
    EXPECT_EQ(compress(z.data(), &n, randuri.data(), randuri.size()), Z_OK);
    z.resize(n);
    Bucata(png, "IDAT", z);
    Bucata(png, "IEND", {});
    return png;
}

TEST(Sigla, CeaIncorporataE96Pe96PeCuloareaDiscului) {
    auto s = bulina::Decodeaza({SiglaPng, SiglaPngOcteti});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pixelsWide, 96);
    EXPECT_EQ(s->pixelsHigh, 96);
    ASSERT_EQ(s->rgba.size(), 96u * 96 * 4);
    // Pixels lie row by row from the top left, four bytes each, with no padding between rows; the
    // size check above makes these indexes valid.
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &s->rgba[(static_cast<std::size_t>(y) * 96 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{11, 42, 74, 255}));  // the disk colour around the mark
    EXPECT_EQ(pixel(95, 95), (std::vector<int>{11, 42, 74, 255}));
    EXPECT_EQ(pixel(36, 50), (std::vector<int>{255, 255, 255, 255}));  // on the V's left arm
}

TEST(Sigla, CeNuSeDecodeazaRamaneGol) {
    Octeti trunchiata = SiglaIntreaga();
    trunchiata.resize(trunchiata.size() / 2);
    Octeti stricata = SiglaIntreaga();
    stricata[60] ^= 0xFF;  // inside the image data: its checksum no longer holds
    Octeti faraSemnatura = SiglaIntreaga();
    faraSemnatura[1] = 'Q';
    struct Caz {
        const char* nume;
        Octeti png;
        bool buna;
    };
    // The small generated pictures pin the limits: a side of 1024 is accepted and 1025 is refused,
    // for the width and the height separately.
    const Caz cazuri[] = {
        {"empty", {}, false},
        {"truncated", trunchiata, false},
        {"corrupt data", stricata, false},
        {"no PNG signature", faraSemnatura, false},
        {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, false},
        {"1 x 1", PngNegru(1, 1), true},
        {"1024 x 1", PngNegru(1024, 1), true},
        {"1025 x 1", PngNegru(1025, 1), false},
        {"1 x 1025", PngNegru(1, 1025), false},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(bulina::Decodeaza(c.png) != nullptr, c.buna) << c.nume;
    // The source has no alpha, so the decoder must add it: six pixels, each 0, 0, 0 with an opaque
    // 255.
    auto negru = bulina::Decodeaza(PngNegru(3, 2));
    ASSERT_TRUE(negru);
    EXPECT_EQ(negru->pixelsWide, 3);
    EXPECT_EQ(negru->pixelsHigh, 2);
    Octeti opace;
    for (int i = 0; i < 3 * 2; ++i) opace.insert(opace.end(), {0, 0, 0, 255});
    EXPECT_EQ(negru->rgba, opace);
}

TEST_F(Bulina, JurnalulDePornireSpuneCandNuEsteSigla) {
    const Octeti stricata(SiglaPng, SiglaPng + 100);
    struct Caz {
        // A span owns nothing; it points into the embedded array or into `stricata`, which
        // outlives the loop.
        std::span<const unsigned char> png;
        const char* linie;
    };
    for (const Caz& c :
         {Caz{{SiglaPng, SiglaPngOcteti}, "bulina: pornita, in colt"}, Caz{stricata, "bulina: pornita (fara sigla!), in colt"}}) {
        // Both objects have to exist before the badge starts: the logo is decoded during the
        // start, and the log trace returns just what is written after it was made.
        const bulina::SiglaDeProba sigla(c.png);
        const proba::UrmaJurnalului urma;
        Pornita();
        EXPECT_THAT(urma.Nou(), ::testing::HasSubstr(std::string(c.linie) + "\r\n"));
        EXPECT_EQ(bulina::sigla != nullptr, c.png.size() == SiglaPngOcteti);
        // Stopping inside the loop makes the second case start a new badge and decode its own logo
        // rather than keep the first one's.
        bulina::Opreste();
        EXPECT_FALSE(bulina::sigla);  // released with the badge
    }
}

// The logo is drawn into the circle enlarged by 1 on each side, clipped to the circle, inside a
// saved state: in the badge's 52 circle and in the card's 30 circle.
TEST_F(Bulina, SiglaDesenataInCerc) {
    Pornita();
    ASSERT_TRUE(bulina::sigla);
    bulina::Anunta("Velto, 10:00: pereti noi");
    struct Caz {
        NSWindow* panou;
        NSRect cerc;
    };
    for (const Caz& c :
         {Caz{bulina::panou.get(), NSMakeRect(8, 8, 52, 52)}, Caz{bulina::aviz.get(), NSMakeRect(20, 20, 30, 30)}}) {
        const auto ops = gazda::control::Deseneaza(*c.panou);
        auto imagine = std::find_if(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::Imagine; });
        ASSERT_NE(imagine, ops.end());
        // The checks below look three operations back and one ahead of the picture, so both
        // neighbours are made certain first; otherwise they would read outside the list.
        ASSERT_GE(imagine - ops.begin(), 3);
        ASSERT_NE(imagine + 1, ops.end());
        EXPECT_EQ(imagine->imagine, bulina::sigla);
        // That is a 54 square at (7, 7) for the badge and a 32 square at (19, 19) for the card.
        // The clip cuts the extra rim off, so the picture fills the circle up to its edge.
        EXPECT_EQ(imagine->rect,
                  NSMakeRect(c.cerc.origin.x - 1, c.cerc.origin.y - 1, c.cerc.size.width + 2, c.cerc.size.width + 2));
        EXPECT_EQ(imagine->decupaj, std::vector<NSRect>{c.cerc});
        EXPECT_EQ(imagine[-3].fel, NSDrawOp::Fel::UmpleOval);  // the disk below it
        EXPECT_EQ(imagine[-3].rect, c.cerc);
        EXPECT_EQ(imagine[-3].culoare, (NSColor{11, 42, 74}));
        EXPECT_EQ(imagine[-2].fel, NSDrawOp::Fel::Salveaza);
        EXPECT_EQ(imagine[-1].fel, NSDrawOp::Fel::Decupeaza);
        EXPECT_EQ(imagine[-1].rect, c.cerc);
        // The restore has to follow the picture directly, since it is what ends the clip for the
        // ring and the dot drawn later.
        EXPECT_EQ(imagine[1].fel, NSDrawOp::Fel::Restaureaza);
        EXPECT_TRUE(ops.back().decupaj.empty());  // what follows is not clipped
        EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::Imagine; }), 1);
    }
}

// A logo that did not decode leaves the plain disk, ring and dot.
TEST_F(Bulina, FaraSiglaDiscSimplu) {
    const Octeti stricata(SiglaPng, SiglaPng + 100);
    const bulina::SiglaDeProba sigla(stricata);
    Pornita();
    bulina::Anunta("ceva");
    // Badge and card are both checked, with neither a picture nor a clip expected: without a logo
    // the whole save, clip and draw sequence is left out, not just the picture.
    for (NSWindow* p : {bulina::panou.get(), bulina::aviz.get()}) {
        const auto ops = gazda::control::Deseneaza(*p);
        EXPECT_EQ(
            std::count_if(ops.begin(), ops.end(),
                          [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::Imagine || o.fel == NSDrawOp::Fel::Decupeaza; }),
            0);
        EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.culoare == NSColor{11, 42, 74}; }));
    }
    const auto ops = gazda::control::Deseneaza(Panou());
    EXPECT_EQ(ops.back().culoare, (NSColor{148, 163, 184}));  // the dot is still drawn
}

}  // namespace
