// The palette's page through the built add-on: the chat token and the folder link against the
// local test service.
#include "ControlPalette.hpp"
#include "ControlWindowSystem.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

using gazda::control::ValoareJS;

class PaletaE2e : public Mediu {
protected:
    std::string Cheama(const char* functie, std::optional<ValoareJS> arg = std::nullopt) {
        auto r = gazda::control::CheamaJS("VELTO", functie, std::move(arg));
        return r ? r->text : "(nimic)";
    }
    std::size_t Jetoane() { return serviciu->Cereri("/archicad/jeton-asistent").size(); }
    // A change proposed in the chat, then applied with the user's "da": the command announces it.
    bool SchimbareAcceptataInChat() {
        const std::string zona = R"([{"tip":"zona","guid":"C39ED4DA-7F89-5D1B-A372-D4EC14465919","nume":"Sufragerie"}])";
        serviciu->AdaugaComanda({"m1", "modifica", R"({"acord":"chat","operatii":)" + zona + "}"});
        auto d = Json(Raspunsul("m1"));
        if (!d.IsObject() || !d.HasMember("rezultat") || !d["rezultat"].HasMember("propunere")) return false;
        serviciu->AdaugaComanda(
            {"m2", "modifica", R"({"propunere":")" + std::string(d["rezultat"]["propunere"].GetString()) + R"("})"});
        return !Raspunsul("m2").empty();
    }
    void Deschide() {
        Porneste();
        ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
        ASSERT_EQ(gazda::control::AlegeMeniu(32500, 5), NoError);
        ASSERT_TRUE(gazda::control::Paleta().vizibila);
    }
};

TEST_F(PaletaE2e, JetonulTinutPanaAproapeDeExpirare) {
    Deschide();
    const std::string bun = R"({"jeton":"jeton-de-proba","expira_s":900})";
    EXPECT_EQ(Cheama("Jeton"), bun);
    EXPECT_EQ(Cheama("Jeton"), bun);
    EXPECT_EQ(Jetoane(), 1u);
    auto c = serviciu->Cereri("/archicad/jeton-asistent").front();
    EXPECT_EQ(c.metoda, "POST");
    EXPECT_EQ(c.corp, "{}");
    EXPECT_NE(c.Antet("User-Agent").find("VELTO-Archicad-Paleta"), std::string::npos) << c.Antet("User-Agent");

    // Disconnecting, switching off and a new key each forget the token: the next call asks again.
    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 2);
    Cheama("Jeton");
    EXPECT_EQ(Jetoane(), 2u);
    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 3);  // off
    Cheama("Jeton");
    EXPECT_EQ(Jetoane(), 3u);
    gazda::control::Tasteaza("vlt-1234567_abcdefghij", 4);
    gazda::control::Apasa(1);  // OK in the dialog
    gazda::control::Apasa(1);  // the alert
    gazda::control::AlegeMeniu(32500, 1);
    Cheama("Jeton");
    EXPECT_EQ(Jetoane(), 4u);
    Cheama("Jeton");
    EXPECT_EQ(Jetoane(), 4u);
    gazda::control::GolesteSeiful();
}

// The badge beside Archicad's window: its dot turns green with the session, and a notice shows on it.
TEST_F(PaletaE2e, BulinaArataLegaturaSiAnuntul) {
    auto principala = gazda::control::DeschideFereastraPrincipala(NSMakeRect(100, 100, 1000, 728));
    Porneste();
    ASSERT_EQ(gazda::control::PanouriAddOn().size(), 2u);
    auto panou = gazda::control::PanouriAddOn()[0];
    const NSColor verde{34, 197, 94};
    EXPECT_TRUE(Pana([&] {
        auto ops = gazda::control::Deseneaza(*panou);
        return panou->visible && !ops.empty() && ops.back().culoare == verde;
    }));
    EXPECT_EQ(panou->frame, NSMakeRect(1012, 152, 68, 68));
    EXPECT_EQ(panou->contentView->toolTip, "Asistentul Velto");

    gazda::control::MouseJos(*panou, {1040, 180});  // a click opens the palette
    gazda::control::MouseSus(*panou, {1040, 180});
    EXPECT_TRUE(gazda::control::Paleta().vizibila);

    ASSERT_TRUE(SchimbareAcceptataInChat());
    auto aviz = gazda::control::PanouriAddOn()[1];
    EXPECT_TRUE(aviz->visible);
    EXPECT_NE(Jurnalul().find("bulina: aviz aratat"), std::string::npos);
    panou.reset();  // their views are the add-on's: let go of them before it is unloaded
    aviz.reset();
    Opreste();
    gazda::control::InchideFereastra(principala);
}

// The dot, its tooltip and the page's context follow the connection as it is now: every state that
// leaves it without a session shows so (a refused key, a service asking for a pause, an outage, the
// switch-off, the disconnect), and the next session shows again.
TEST_F(PaletaE2e, BulinaSiPaginaUrmeazaLegaturaVie) {
    auto principala = gazda::control::DeschideFereastraPrincipala(NSMakeRect(100, 100, 1000, 728));
    Deschide();
    auto panou = gazda::control::PanouriAddOn()[0];
    const NSColor verde{34, 197, 94};
    auto arata = [&](bool conectat) {
        return Pana([&] {
            auto ops = gazda::control::Deseneaza(*panou);
            auto ctx = Json(Cheama("Context"));
            if (ops.empty() || !ctx.IsObject() || !ctx["sesiune"].IsString()) return false;
            const std::string sesiune = ctx["sesiune"].GetString();
            return (ops.back().culoare == verde) == conectat &&
                   panou->contentView->toolTip ==
                       (conectat ? "Asistentul Velto" : "Asistentul Velto (neconectat: meniul VELTO > Conectare la Velto-ai)") &&
                   (conectat ? sesiune == serviciu->Sesiune() : sesiune.empty());
        });
    };
    ASSERT_TRUE(arata(true));
    auto cuPauza = [](int status, const char* reiaDupa, int deCateOri) {
        serviciu::Interventie i;
        i.status = status;
        i.reiaDupa = reiaDupa;
        i.deCateOri = deCateOri;
        return i;
    };
    struct Caz {
        const char* nume;
        std::function<void()> provoaca;
        std::function<void()> reface;
    };
    const Caz cazuri[] = {
        {"401 la asteptare", [&] { serviciu->Raspunde("/archicad/asteapta", 401, R"({"mesaj":"cheie revocata"})"); }, {}},
        {"429 cu Retry-After",
         [&] {
             serviciu->Intervine("/archicad/salut", cuPauza(429, "120", 3));
             serviciu->Intervine("/archicad/asteapta", cuPauza(429, "120", 1));
         },
         {}},
        {"pana de curent",
         [&] {
             serviciu->Raspunde("/archicad/salut", 500, "", 8);
             serviciu->Raspunde("/archicad/asteapta", 503);
         },
         {}},
        {"dezactivat",
         [&] {
             gazda::control::Apasa(1);
             gazda::control::AlegeMeniu(32500, 3);
         },
         [&] {
             gazda::control::Apasa(1);
             gazda::control::AlegeMeniu(32500, 3);
         }},
        {"deconectat",
         [&] {
             gazda::control::Apasa(1);
             gazda::control::AlegeMeniu(32500, 2);
         },
         {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        c.provoaca();
        EXPECT_TRUE(arata(false));
        if (c.reface) c.reface();
        if (std::string(c.nume) != "deconectat") {
            EXPECT_TRUE(arata(true));
        }
    }
    EXPECT_TRUE(arata(false));  // disconnected it stays so
    panou.reset();
    Opreste();
    gazda::control::InchideFereastra(principala);
    gazda::control::GolesteSeiful();
}

TEST_F(PaletaE2e, ExpirareaSiRefuzurile) {
    Deschide();
    struct Caz {
        int status;
        std::string corp;
        std::string asteptat;  // empty: the body itself
        bool tinut;
    };
    const Caz cazuri[] = {
        {200, R"({"jeton":"a","expira_s":30})", "", false},    // within the 60 s margin: never reused
        {200, R"({"jeton":"b","expira_s":"900"})", "", true},  // a string reads 0: 900 s
        {403, R"({"mesaj":"cont suspendat"})", "", false},
        {403, "", R"({"eroare":"cheie","mesaj":"Cheia Velto-ai a fost refuzată. Reconectează add-on-ul."})", false},
        {500, "", R"({"eroare":"server","mesaj":"Serverul Velto-ai nu a răspuns."})", false},
    };
    for (const auto& c : cazuri) {
        gazda::control::Apasa(1);
        gazda::control::AlegeMeniu(32500, 2);  // forgets any token held
        serviciu->Raspunde("/archicad/jeton-asistent", c.status, c.corp);
        const std::size_t inainte = Jetoane();
        EXPECT_EQ(Cheama("Jeton"), c.asteptat.empty() ? c.corp : c.asteptat) << c.corp;
        Cheama("Jeton");
        EXPECT_EQ(Jetoane(), inainte + (c.tinut ? 1 : 2)) << c.status << " " << c.corp;
    }
    gazda::control::Apasa(1);
    gazda::control::AlegeMeniu(32500, 2);
    serviciu->Inchide("/archicad/jeton-asistent");
    EXPECT_EQ(Cheama("Jeton"),
              R"({"eroare":"retea","mesaj":"Nu am legătură cu Velto-ai. Verifică internetul și încearcă din nou."})");
    EXPECT_NE(Jurnalul().find("paleta: jetonul chatului a fost refuzat, HTTP 0"), std::string::npos);
}

TEST_F(PaletaE2e, LeagaDosarulLaServiciuSiInProiect) {
    Deschide();
    ASSERT_TRUE(Pana([&] { return !serviciu->Sesiune().empty(); }));
    EXPECT_EQ(Cheama("LeagaDosar", ValoareJS::Text("D-12")), R"({"ok":true,"project_info":true})");
    auto alegeri = serviciu->Cereri("/archicad/actualizeaza");  // the project notices go there too
    EXPECT_TRUE(std::any_of(alegeri.begin(), alegeri.end(), [](const serviciu::Cerere& c) {
        return c.corp.find(R"("dosar_ales":"D-12")") != std::string::npos;
    }));
    auto ctx = Json(Cheama("Context"));
    EXPECT_STREQ(ctx["dosar"].GetString(), "D-12");
    EXPECT_STRNE(ctx["sesiune"].GetString(), "");

    auto alegeriDeDosar = [&] {
        auto c = serviciu->Cereri("/archicad/actualizeaza");
        return std::count_if(c.begin(), c.end(),
                             [](const serviciu::Cerere& x) { return x.corp.find("dosar_ales") != std::string::npos; });
    };
    const auto n = alegeriDeDosar();
    for (auto rau : {std::optional<ValoareJS>{ValoareJS::Numar(0)}, std::optional<ValoareJS>{},
                     std::optional<ValoareJS>{ValoareJS::Text("D-12345678901")}})
        EXPECT_EQ(Cheama("LeagaDosar", rau), R"({"eroare":"dosar","mesaj":"codul dosarului nu e valid"})");
    EXPECT_EQ(alegeriDeDosar(), n);  // the service was not told
    EXPECT_STREQ(Json(Cheama("Context"))["dosar"].GetString(), "D-12");

    EXPECT_EQ(Cheama("LeagaDosar", ValoareJS::Text("")), R"({"ok":true,"project_info":true})");
    EXPECT_TRUE(Json(Cheama("Context"))["dosar"].IsNull());
}

// The menu, the project events and the notices reach the palette and the badge.
TEST_F(PaletaE2e, MeniulEvenimenteleSiAnunturile) {
    setenv("VELTO_PALETA_AUTO", "1", 1);
    Porneste();  // the first Open of the run shows the palette
    unsetenv("VELTO_PALETA_AUTO");
    EXPECT_TRUE(gazda::control::Paleta().vizibila);
    EXPECT_TRUE(gazda::control::PaletaInregistrata());
    gazda::control::AlegeMeniu(32500, 5);
    EXPECT_FALSE(gazda::control::Paleta().vizibila);
    setenv("VELTO_PALETA_AUTO", "1", 1);
    gazda::control::Eveniment(APINotify_Open);  // only the first one
    unsetenv("VELTO_PALETA_AUTO");
    EXPECT_FALSE(gazda::control::Paleta().vizibila);

    gazda::control::AndocheazaPaleta(true);
    gazda::control::AlegeMeniu(32500, 10);
    auto p = gazda::control::Paleta();
    EXPECT_TRUE(p.vizibila);
    EXPECT_FALSE(p.andocata);
    EXPECT_NE(Jurnalul().find("paleta: scoasa in mijloc din meniu (andocata: da -> nu)"), std::string::npos);

    // A change agreed in the chat is announced to the page and to the badge.
    gazda::control::GolesteBrowserul();
    ASSERT_TRUE(SchimbareAcceptataInChat());
    auto scripturi = gazda::control::ScripturiRulate();
    ASSERT_FALSE(scripturi.empty());
    EXPECT_EQ(scripturi.back().rfind("window.veltoAnunt && window.veltoAnunt(\"Velto, ", 0), 0u) << scripturi.back();
    EXPECT_NE(Jurnalul().find("bulina: pornita"), std::string::npos);

    gazda::control::AlegeMeniu(32500, 9);  // the badge hidden, and remembered
    EXPECT_EQ(gazda::control::ValoareImplicita("ai.velto.archicad", "ascunsa"), 1);
    gazda::control::AlegeMeniu(32500, 9);
    EXPECT_EQ(gazda::control::ValoareImplicita("ai.velto.archicad", "ascunsa"), 0);

    gazda::control::Eveniment(APINotify_Quit);
    EXPECT_FALSE(gazda::control::Paleta().exista);
    EXPECT_TRUE(gazda::control::PanouriAddOn().empty());
}

}  // namespace
}  // namespace e2e
