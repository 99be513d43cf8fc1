#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Bulina/Bulina.hpp"
#include "Control.hpp"
#include "ControlWindowSystem.hpp"
#include "ControlPalette.hpp"
#include "Paleta/Paleta.hpp"

namespace {

using namespace std::chrono_literals;
using gazda::control::AvanseazaCeasul;

class Bulina : public ::testing::Test {
protected:
    std::shared_ptr<NSWindow> principala;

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
    void TearDown() override {
        bulina::Opreste();
        paleta::Distruge();
        gazda::control::InchideFereastra(principala);
        gazda::control::SeteazaFereastraModala(nullptr);
        gazda::control::AscundeAplicatia(false);
    }

    static void Tic() {
        AvanseazaCeasul(250ms);
        gazda::control::Pompeaza();
    }
    void Pornita() {
        bulina::Porneste();
        Tic();
        ASSERT_TRUE(bulina::panou);
    }
    static NSWindow& Panou() { return *bulina::panou; }
    static NSRect Cadru() { return bulina::panou->frame; }
    static bool PeEcran() { return bulina::panou && bulina::panou->visible; }
    static void Trage(NSPoint de, NSPoint la) {
        gazda::control::MouseJos(Panou(), de);
        gazda::control::MouseTras(Panou(), la);
        gazda::control::MouseSus(Panou(), la);
    }
    static std::optional<long long> Implicit(const char* cheie) { return gazda::control::ValoareImplicita(bulina::Suita, cheie); }
};

TEST_F(Bulina, ColtulImplicit) {
    Pornita();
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
    Tic();
    EXPECT_EQ(Cadru(), NSMakeRect(100, 100, 68, 68));
}

TEST_F(Bulina, TrasaRamaneUndeALasat_O) {
    Pornita();
    Trage({1040, 180}, {540, 180});
    EXPECT_TRUE(bulina::libera);
    EXPECT_EQ(bulina::dx, 528);  // 1100 - (512 + 68 - 8)
    EXPECT_EQ(bulina::dy, 60);
    EXPECT_EQ(Implicit("dx"), 528);
    EXPECT_EQ(Implicit("dy"), 60);
    EXPECT_EQ(Implicit("libera"), 1);
    EXPECT_EQ(Implicit("ascunsa"), 0);
    EXPECT_EQ(Cadru().origin.x, 512);
    EXPECT_FALSE(paleta::Vizibila());  // a drag is no click

    principala->frame = NSMakeRect(100, 100, 1200, 728);  // wider: the same distance from the right edge
    Tic();
    EXPECT_EQ(Cadru().origin.x, 712);

    Trage({740, 180}, {5000, -3000});  // dropped outside: pulled back inside on release
    EXPECT_EQ(Cadru(), NSMakeRect(1232, 100, 68, 68));
}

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
    for (auto c : {Caz{0, 0, true}, Caz{3, 0, true}, Caz{-3, 3, true}, Caz{4, 0, false}, Caz{0, -4, false}}) {
        bulina::libera = false;
        Tic();
        const bool inainte = paleta::Vizibila();
        const NSPoint de{1040, 180};
        Trage(de, {de.x + c.mx, de.y + c.my});
        EXPECT_EQ(paleta::Vizibila() != inainte, c.clic) << c.mx << "," << c.my;
        EXPECT_EQ(bulina::libera, !c.clic) << c.mx << "," << c.my;
    }
}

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
    EXPECT_EQ(sub[0].title, std::string(160, 'a'));
    EXPECT_EQ(sub[1].title, "anunt 9");
    EXPECT_EQ(sub[7].title, "anunt 3");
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
    EXPECT_EQ(aviz.frame.origin.y, 152 + 68 - 10);
    EXPECT_EQ(aviz.frame.size.height, 75);  // max(17 + 15 + 27, 54) + 16
    AvanseazaCeasul(11s);
    gazda::control::Pompeaza();
    EXPECT_TRUE(aviz.visible);
    AvanseazaCeasul(1s);
    gazda::control::Pompeaza();
    EXPECT_FALSE(aviz.visible);

    bulina::Anunta(std::string(300, 'x'));  // the text wraps to at most 110 high
    EXPECT_EQ(aviz.frame.size.height, std::max(17.0 + 105 + 27, 54.0) + 16);
    gazda::control::MouseSus(aviz, {});  // a click closes it
    EXPECT_FALSE(aviz.visible);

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
    bulina::Anunta("ceva");
    const NSRect a = bulina::aviz->frame;
    EXPECT_EQ(a.origin.x, 0);                  // not at 212 + 68 - 356
    EXPECT_EQ(a.origin.y, 150 - a.size.height);  // not at 52 + 68 - 10: below the visible top
    gazda::control::SeteazaEcranul(NSMakeRect(0, 0, 1920, 1080), NSMakeRect(0, 0, 1920, 1055));
}

TEST_F(Bulina, MinimizareaSiAplicatiaAscunsa) {
    Pornita();
    bulina::Anunta("ceva");
    principala->miniaturized = true;
    Tic();
    EXPECT_FALSE(PeEcran());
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
    EXPECT_EQ(Cadru(), NSMakeRect(400 - 28 - 60, 52, 68, 68));
    gazda::control::InchideFereastra(mica);
}

TEST_F(Bulina, AscunsaSiAratataRevineInColt) {
    Pornita();
    Trage({1040, 180}, {540, 180});
    bulina::Comuta();
    EXPECT_FALSE(PeEcran());
    EXPECT_EQ(Implicit("ascunsa"), 1);
    bulina::Comuta();
    EXPECT_TRUE(PeEcran());
    EXPECT_FALSE(bulina::libera);
    EXPECT_EQ(Implicit("libera"), 0);
    EXPECT_EQ(Implicit("dx"), 528);  // kept, but not used
    EXPECT_EQ(Cadru(), NSMakeRect(1012, 152, 68, 68));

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
    EXPECT_NEAR(contur->grosime, 2.08, 1e-9);
    EXPECT_EQ(contur->culoare, (NSColor{255, 255, 255, 230.0 / 255.0}));
    const NSDrawOp& punct = ops.back();
    EXPECT_NEAR(punct.rect.size.width, 15.6, 1e-9);
    EXPECT_NEAR(punct.rect.origin.x, 8 + 0.82 * 52 - 7.8, 1e-9);
    EXPECT_EQ(punct.culoare, (NSColor{148, 163, 184}));
    EXPECT_NEAR(ops[ops.size() - 2].rect.size.width, 15.6 + 2 * 2.08, 1e-9);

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
    gazda::control::AlegeInMeniu("Pune bulina înapoi în colț");
    gazda::control::ClickDreapta(Panou(), {540, 180});
    EXPECT_FALSE(bulina::libera);
    EXPECT_EQ(Cadru(), NSMakeRect(1012, 152, 68, 68));
    gazda::control::AlegeInMeniu("Deschide / închide asistentul");
    gazda::control::ClickDreapta(Panou(), {1040, 180});
    EXPECT_TRUE(paleta::Vizibila());
    gazda::control::MouseIese(Panou());
    auto ops = gazda::control::Deseneaza(Panou());
    auto contur = std::find_if(ops.begin(), ops.end(), [](const NSDrawOp& o) { return o.fel == NSDrawOp::Fel::ConturOval; });
    EXPECT_EQ(contur->culoare, (NSColor{56, 189, 248}));  // the palette is open
}

}  // namespace
