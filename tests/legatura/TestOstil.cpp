// End to end against a hostile service: commands sent twice, bodies that do not parse or nest too
// deeply, text that is no UTF-8, a session that cannot be used, and the key over every command.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Comenzi/Comenzi.hpp"
#include "Intrare.hpp"
#include "Legatura/Corpuri.hpp"
#include "e2e/Mediu.hpp"

namespace {

using namespace std::chrono_literals;
using e2e::Json;

constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";  // a zone of the sample project

// Valid JSON in valid UTF-8.
bool JsonCurat(const std::string& t) {
    rapidjson::Document d;
    d.Parse<rapidjson::kParseValidateEncodingFlag>(t.c_str(), t.size());
    return !d.HasParseError() && d.IsObject();
}

std::string Eroarea(const std::string& raspuns) {
    auto d = Json(raspuns);
    return d.IsObject() && d.HasMember("eroare") && d["eroare"].IsString() ? d["eroare"].GetString() : "(lipsa)";
}

class Ostil : public e2e::Mediu {};

// The same id twice in a session: run once, answered twice with the same answer.
TEST_F(Ostil, ComandaTrimisaDeDouaOriRuleazaOData) {
    Porneste();
    std::size_t pasi = gazda::control::PasiDeUndo().size();
    gazda::control::Apasa(2);  // "Modifică", once
    std::string op = std::string(R"({"operatii":[{"tip":"zona","guid":")") + kLiving + R"(","numar":"9"}]})";
    serviciu->AdaugaComanda({"d1", "modifica", op});
    serviciu->AdaugaComanda({"d1", "modifica", op});
    serviciu->AdaugaComanda({"d2", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("d2"), "");
    auto n = serviciu->Numarat();
    EXPECT_EQ(n.raspunsuri["d1"], 2);
    EXPECT_EQ(n.diferite["d1"], 0);
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);  // no second dialog
    EXPECT_NE(Jurnalul().find("comanda modifica: repetata (id d1), nu ruleaza din nou"), std::string::npos);

    // Sent again after a new hello: answered again for the new session, still not run.
    std::string sesiune = serviciu->Sesiune();
    serviciu->UitaSesiunile();
    ASSERT_TRUE(Pana([&] { return serviciu->Sesiune() != sesiune; }));
    serviciu->AdaugaComanda({"d1", "modifica", op});
    serviciu->AdaugaComanda({"d3", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("d3"), "");
    n = serviciu->Numarat();
    EXPECT_EQ(n.raspunsuri["d1"], 3);
    EXPECT_EQ(n.diferite["d1"], 0);
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_NE(Raspunsul("d1").find(serviciu->Sesiune()), std::string::npos);
}

// A busy answer is no result: nothing ran, so the same id sent again runs and gets its result.
TEST_F(Ostil, ComandaOcupataTrimisaDinNouRuleaza) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    gazda::control::DeschideModal();
    serviciu->AdaugaComanda({"o1", "rezumat", "{}"});
    ASSERT_EQ(Eroarea(Raspunsul("o1")), "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    gazda::control::InchideModal();
    gazda::control::Pompeaza();
    serviciu->AdaugaComanda({"o1", "rezumat", "{}"});
    serviciu->AdaugaComanda({"o2", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("o2"), "");
    ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri["o1"] == 2; }));
    const auto d = Json(Raspunsul("o1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul("o1");
    EXPECT_TRUE(d["rezultat"].HasMember("etaje"));
    EXPECT_EQ(Jurnalul().find("repetata (id o1)"), std::string::npos);
}

// A command the main thread took and that outlived its deadline (the user slow at the question):
// the service hears busy, the command ends on its own, and the same id sent again gets its outcome,
// never a second run. One that ended refused because its answer came too late changed nothing: the
// same id runs again, and is applied once.
TEST_F(Ostil, ComandaLuataSiOcupataRuleazaOData) {
    Porneste();
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    const std::string op = std::string(R"({"operatii":[{"tip":"zona","guid":")") + kLiving + R"(","numar":"9"}]})";
    struct Caz {
        const char* id;
        int buton;            // pressed once the service heard busy
        int dialoguri;        // questions shown in all
        std::size_t pasiNoi;  // undo steps the command made
        const char* raspuns;  // the "rezultat" of the answer to the id sent again, or its start
    };
    const Caz cazuri[] = {
        {"l1", 1, 1, 0, R"({"modificat":false,"motiv":"omul a refuzat in Archicad"})"},
        {"l2", 2, 2, 1, R"({"modificat":true)"},
    };
    std::size_t facuti = 0;
    for (const Caz& c : cazuri) {
        gazda::control::GolesteAfisarile();
        gazda::control::Apasa(c.buton, [&] { EXPECT_TRUE(Pana([&] { return serviciu->Raspunsul(c.id).has_value(); })); });
        if (c.dialoguri > 1) gazda::control::Apasa(2);
        serviciu->AdaugaComanda({c.id, "modifica", op});
        ASSERT_EQ(Eroarea(Raspunsul(c.id)), "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
        serviciu->AdaugaComanda({c.id, "modifica", op});
        ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri[c.id] == 2; })) << c.id;
        const auto d = Json(Raspunsul(c.id));
        ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << Raspunsul(c.id);
        EXPECT_EQ(e2e::Text(d["rezultat"]).rfind(c.raspuns, 0), 0u) << e2e::Text(d["rezultat"]);
        EXPECT_EQ(gazda::control::Afisari().size(), static_cast<std::size_t>(c.dialoguri)) << c.id;
        facuti += c.pasiNoi;
        EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + facuti) << c.id;
    }
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
}

// An id that is no UTF-8 and a name with a zero byte are refused, answered in UTF-8, and run nothing.
TEST_F(Ostil, IdNeUtf8SiNumeCuZeroSuntRefuzate) {
    Porneste("");
    serviciu->AdaugaComanda({"i\xff", "rezumat", "{}"});
    serviciu->AdaugaComanda({"z1", std::string("context\0x", 9), "{}"});
    const std::string r1 = Raspunsul("i\xEF\xBF\xBD");
    const std::string r2 = Raspunsul("z1");
    EXPECT_TRUE(JsonCurat(r1)) << r1;
    EXPECT_EQ(Eroarea(r1), "comanda respinsa: id-ul ei nu e text UTF-8 valid; nu s-a facut nimic");
    EXPECT_EQ(Eroarea(r2), "comanda respinsa: numele comenzii „context x” are caractere de control; nu s-a facut nimic");
}

// Bodies that do not parse are logged; those with an id are refused; nothing runs; the host lives.
TEST_F(Ostil, CorpurileStricateSiAdanciSuntRefuzate) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    const std::string adanc = R"({"comanda":{"id":"a1","fel":"rezumat","parametri":{"x":)" + std::string(100000, '[') +
                              std::string(100000, ']') + "}}}";
    serviciu->Raspunde("/archicad/asteapta", 200, R"({"comanda":{"id":"n1","fel":"rezumat","parametri":{"x":NaN}}})");
    serviciu->Raspunde("/archicad/asteapta", 200, R"({"comanda":{"id":7,"fel":"rezumat"}})");
    serviciu->Raspunde("/archicad/asteapta", 200, adanc);
    serviciu->Raspunde("/archicad/asteapta", 200, R"({"comanda":{"id":"t1","fel":"rez)");
    serviciu->AdaugaComanda({"bun", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("bun"), "");
    EXPECT_EQ(Eroarea(Raspunsul("n1")), "comanda respinsa: JSON invalid la octetul 55; nu s-a facut nimic");
    EXPECT_EQ(Eroarea(Raspunsul("a1")), "comanda respinsa: JSON imbricat prea adanc (peste 128 de niveluri); nu s-a facut nimic");
    EXPECT_EQ(Eroarea(Raspunsul("t1")), "comanda respinsa: JSON invalid la octetul 32; nu s-a facut nimic");
    EXPECT_FALSE(serviciu->Raspunsul("").has_value());  // the numeric id ran nothing and got no answer
    EXPECT_FALSE(serviciu->Raspunsul("7").has_value());
    std::string jurnal = Jurnalul();
    EXPECT_NE(jurnal.find("comanda rezumat: fara id text; nu s-a rulat"), std::string::npos);
    EXPECT_NE(jurnal.find("comanda: corp respins (JSON invalid la octetul 55), id n1; raspund cu refuz"), std::string::npos);
    EXPECT_EQ(serviciu->Cereri("/archicad/raspuns").size(), 4u);
}

// Parameters of more values than any command takes are refused, their document never built, and
// nothing runs; the loop goes on, and parameters just under the bound run.
TEST_F(Ostil, ParametriiCuPreaMulteValoriSuntRefuzati) {
    Porneste();
    // {"elemente":[GUID],"x":[0,...]} of `valori` values: an object, two keys, two lists, a text, the numbers.
    auto parametri = [](std::size_t valori) {
        std::string x(2 * (valori - 6) - 1, ',');
        for (std::size_t i = 0; i < x.size(); i += 2) x[i] = '0';
        return std::string(R"({"elemente":[")") + kLiving + R"("],"x":[)" + x + "]}";
    };
    ASSERT_TRUE(gazda::control::Selectia().empty());
    serviciu->AdaugaComanda({"v1", "selecteaza", parametri(legatura::ValoriMaxime + 1)});
    serviciu->AdaugaComanda({"v2", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("v2", 60s), "");
    EXPECT_EQ(Eroarea(Raspunsul("v1")), "comanda respinsa: parametrii ei au peste 8000000 de valori JSON; nu s-a facut nimic");
    EXPECT_TRUE(gazda::control::Selectia().empty());
    EXPECT_NE(
        Jurnalul().find("comanda: comanda respinsa: parametrii ei au peste 8000000 de valori JSON; nu s-a facut nimic (id v1)"),
        std::string::npos);

    // Just under the bound it runs; a document of 8 million values may take the main thread past the
    // tests' short deadline, so what shows that it ran is the selection it made.
    serviciu->AdaugaComanda({"v3", "selecteaza", parametri(legatura::ValoriMaxime)});
    EXPECT_EQ(Eroarea(Raspunsul("v3", 60s)).find("comanda respinsa"), std::string::npos);
    EXPECT_TRUE(Pana([] { return gazda::control::Selectia().size() == 1; }, 60s));
}

// Invalid UTF-8 and megabytes of it come back cleaned and cut, in the answer and in the log.
TEST_F(Ostil, TextulServiciuluiNuSeIntoarceNeverificat) {
    Porneste("");
    serviciu->AdaugaComanda({"u1",
                             "nu\xff\xfe"
                             "exista",
                             "{}"});
    std::string r1 = Raspunsul("u1");
    serviciu->AdaugaComanda({"u2", std::string(2 << 20, 'z'), "{}"});
    std::string r2 = Raspunsul("u2", 60s);
    EXPECT_TRUE(JsonCurat(r1)) << r1;
    EXPECT_EQ(Eroarea(r1),
              "comanda necunoscuta: nu\xEF\xBF\xBD\xEF\xBF\xBD"
              "exista");
    EXPECT_TRUE(JsonCurat(r2));
    EXPECT_LT(r2.size(), 1000u);
    std::string jurnal = Jurnalul();
    EXPECT_TRUE(intrare::Utf8Valid(jurnal));
    EXPECT_LT(jurnal.size(), 100000u);
}

// A session that cannot be used: the hellos keep backing off until a poll succeeds, and a session id
// past its bound goes into no address.
TEST_F(Ostil, SesiuneaInutilizabilaNuReseteazaPauza) {
    // A session id longer than any address the service takes.
    std::string corp = R"({"sesiune":")" + std::string(64 << 10, 's') + "\"}";
    serviciu->Raspunde("/archicad/salut", 200, corp, 5);
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/salut", 6, 20s));
    auto salut = serviciu->Cereri("/archicad/salut");
    const double asteptat[] = {0.02, 0.04, 0.08, 0.16};
    for (std::size_t i = 0; i < 4; ++i) {
        double pauza = std::chrono::duration<double>(salut[i + 1].cand - salut[i].cand).count();
        EXPECT_GE(pauza, asteptat[i] / 2 * 0.9) << "pauza " << i;  // at least half its step
    }
    // The sixth hello gets a usable session; polls succeed and commands run.
    serviciu->AdaugaComanda({"dupa", "rezumat", "{}"});
    EXPECT_NE(Raspunsul("dupa"), "");
    for (const auto& c : serviciu->Cereri("/archicad/asteapta"))
        EXPECT_LE(c.Parametru("sesiune").size(), 3 * legatura::SesiuneMaxima);
    EXPECT_NE(Jurnalul().find("Velto-ai a dat o sesiune prea lunga (65536 octeti, cel mult 4096)"), std::string::npos);
}

// The log is for the user's eyes only.
TEST_F(Ostil, JurnalulEsteAlUtilizatorului) {
    Porneste("");
    ASSERT_TRUE(Cereri("/archicad/asteapta", 1));
    namespace fs = std::filesystem;
    auto dosar = profil / "share/VELTO";
    EXPECT_EQ(fs::status(dosar).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dosar / "velto-addon.log").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// With the key in the keychain, every command of the dispatcher's table and an error report leave it in
// no log line, status, report, answer or file: it travels only in the Authorization header.
TEST_F(Ostil, CheiaNuApareNicaieriInAfaraDeAntet) {
    const std::string cheie = "vlt_cheie-secreta-9f3b2c71";
    Pregateste({cheie, 100ms, 0});
    gazda::control::PuneInSeif({"Velto-ai Archicad", "velto", "Velto-ai Archicad", cheie});
    gazda::control::IntreabaOamenii([](const gazda::control::Afisare&) {
        gazda::control::Raspuns r;
        r.buton = 1;  // "Renunță" to every question
        return std::optional<gazda::control::Raspuns>(r);
    });
    Porneste();
    gazda::control::AruncaLa("ACAPI_ProjectSetting_GetStorySettings");
    int i = 0;
    for (const std::string& fel : comenzi::Numele()) {
        if (fel[0] == '_') continue;
        serviciu->AdaugaComanda({"k" + std::to_string(i++), fel, "{}"});
        serviciu->AdaugaComanda({"k" + std::to_string(i++), fel, R"({"cheie":")" + std::string("x") + R"(","tip":"pereti"})"});
    }
    serviciu->AdaugaComanda({"kultim", "rezumat", "{}"});
    ASSERT_NE(Raspunsul("kultim", 60s), "");
    std::string stare = Starea();
    Opreste();
    gazda::control::IntreabaOamenii({});
    EXPECT_EQ(stare.find(cheie), std::string::npos);
    bool antet = false;
    for (const auto& c : serviciu->Cereri()) {
        EXPECT_EQ(c.corp.find(cheie), std::string::npos) << c.cale;
        EXPECT_EQ(c.interogare.find(cheie), std::string::npos) << c.cale;
        antet = antet || c.Antet("Authorization") == "Bearer " + cheie;
    }
    EXPECT_TRUE(antet);
    EXPECT_FALSE(serviciu->Cereri("/archicad/eroare").empty());
    for (const auto& f : std::filesystem::recursive_directory_iterator(profil)) {
        if (!f.is_regular_file()) continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str().find(cheie), std::string::npos) << f.path();
    }
    gazda::control::GolesteSeiful();
}

}  // namespace
