/*
 * Runs the connection against a local test service and compares the bodies it posts, as whole
 * strings, with bodies built here by hand. The fixture starts the service, points the connection
 * at it through environment variables and waits for a session id. The first test then walks one
 * session through hello, command answers, project change, error report and goodbye, reusing the
 * session id and the program version from the hello in later expectations. The second covers a
 * goodbye without a reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Jurnal.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"
#include "Serviciu.hpp"
#include "comun/Predare.hpp"
#include "platforma/Ajutor.hpp"

namespace {

using namespace std::chrono_literals;
using legatura::CampText;
using legatura::SirJson;

// The body the service expects, byte for byte: the members in this order, each value a JSON
// string, except those given as raw JSON.
std::string Corp(std::initializer_list<std::pair<const char*, std::string>> membri, const char* brut = nullptr,
                 const std::string& json = "") {
    std::string r = "{";
    // At the first member r holds only the brace, size 1, so no comma goes in; later members get
    // one. One pair a/x with raw r/{} gives {"a":"x","r":{}}.
    for (const auto& [cheie, valoare] : membri)
        r += (r.size() > 1 ? ",\"" : "\"") + std::string(cheie) + "\":" + SirJson(valoare);
    // The comma here is unconditional, so a raw member needs at least one ordinary member before
    // it.
    if (brut != nullptr) r += ",\"" + std::string(brut) + "\":" + json;
    return r + "}";
}

// Every body the connection posts keeps its members, their order and their escapes.
class Corpuri : public ::testing::Test {
protected:
    // Must stay declared above the two environment settings: members are built in declaration
    // order, and those read this service's address and key.
    serviciu::Serviciu s{serviciu::Optiuni{"cheie-de-proba", 100ms, 0}};
    // Quotes, a backslash, a tab and a non-ASCII letter make the hello exercise the escaping.
    const std::string nume = "Casa \"Nouă\"\\\t1";

    MediuTest server{"VELTO_SERVER", s.Adresa().c_str()};
    MediuTest cheie{"VELTO_CHEIE_PROBA", s.Cheie().c_str()};

    void SetUp() override {
        gazda::control::ProiectNou();
        gazda::control::SeteazaProiect(nume, "/proiecte/Casa.pln", false);
        proba::InstaleazaPredarea();
        // The id of an earlier connection outlives its stop: only this service's hello counts.
        legatura::PastreazaSesiunea("");
        legatura::Porneste();
        ASSERT_TRUE(gazda::control::RuleazaPanaCand([] { return !legatura::Sesiune().empty(); }, 10s));
    }
    void TearDown() override { legatura::Opreste(true, ""); }

    bool Pana(const std::function<bool()>& conditie) { return gazda::control::RuleazaPanaCand(conditie, 10s); }
};

TEST_F(Corpuri, AuMembriiInOrdineaLorOctetCuOctet) {
    const std::string salut = s.Cereri("/archicad/salut").front().corp;
    // Version and fingerprint are copied from the body under test, so the comparison proves their
    // place and form, not their value.
    const std::string versiune = CampText(salut, "versiune_archicad");
    EXPECT_EQ(salut, Corp({{"instanta", legatura::Instanta()},
                           {"proiect", nume},
                           {"amprenta", CampText(salut, "amprenta")},
                           {"dosar_proiect", ""},
                           {"calculator", platforma::NumeCalculator()},
                           {"versiune_archicad", versiune},
                           {"versiune_addon", legatura::VersiuneAddOn},
                           {"platforma", "mac"}}));
    EXPECT_EQ(CampText(salut, "amprenta").size(), 64u);
    const std::string sesiune = legatura::Sesiune();

    s.AdaugaComanda({"c1", "rezumat", "{}"});
    s.AdaugaComanda({"c\"2", "nu_exista", "{}"});
    // Only the second answer is awaited, so the count is asserted before either one is indexed.
    ASSERT_TRUE(Pana([&] { return s.Raspunsul("c\"2").has_value(); }));
    auto raspunsuri = s.Cereri("/archicad/raspuns");
    ASSERT_EQ(raspunsuri.size(), 2u);
    // The expected result comes from running the command again here, so this has to happen before
    // the project is changed below.
    EXPECT_EQ(raspunsuri[0].corp, Corp({{"sesiune", sesiune}, {"comanda", "c1"}}, "rezultat", comenzi::Executa("rezumat", "{}")));
    EXPECT_EQ(raspunsuri[1].corp,
              Corp({{"sesiune", sesiune}, {"comanda", "c\"2"}, {"eroare", "comanda necunoscuta: nu_exista"}}));

    const std::string alta = "Altă \"casă\"";
    gazda::control::SeteazaProiect(alta, "/proiecte/Alta.pln", false);
    legatura::ProiectSchimbat();
    ASSERT_TRUE(Pana([&] { return !s.Cereri("/archicad/actualizeaza").empty(); }));
    const std::string aviz = s.Cereri("/archicad/actualizeaza").front().corp;
    EXPECT_EQ(aviz,
              Corp({{"sesiune", sesiune}, {"proiect", alta}, {"amprenta", CampText(aviz, "amprenta")}, {"dosar_proiect", ""}}));
    EXPECT_NE(CampText(aviz, "amprenta"), CampText(salut, "amprenta"));

    // The explicit length keeps the zero byte: seven letters, the zero and b make 9. Without it
    // the string would end after seven.
    jurnal::Eroare("proba.corpuri", "tip \"x\"", "mesaj\nrand", std::string("detalii\0b", 9));
    // Picks the report by its place, since others may be posted too; an empty string means it has
    // not arrived yet.
    auto raportul = [&] {
        for (const auto& c : s.Cereri("/archicad/eroare"))
            if (CampText(c.corp, "loc") == "proba.corpuri") return c.corp;
        return std::string();
    };
    ASSERT_TRUE(Pana([&] { return !raportul().empty(); }));
    EXPECT_EQ(raportul(), Corp({{"program", "archicad"},
                                {"tip", "tip \"x\""},
                                {"mesaj", "mesaj\nrand"},
                                {"detalii", std::string("detalii\0b", 9)},
                                {"loc", "proba.corpuri"},
                                {"versiune", legatura::VersiuneAddOn},
                                {"versiune_program", versiune}}));

    legatura::Opreste(true, "motiv \"m\"");
    // Read with no wait, so the goodbye must have reached the service by the time the stop
    // returns.
    auto bye = s.Cereri("/archicad/la-revedere");
    ASSERT_EQ(bye.size(), 1u);
    EXPECT_EQ(bye[0].corp, Corp({{"sesiune", sesiune}, {"motiv", "motiv \"m\""}}));
}

TEST_F(Corpuri, LaRevedereFaraMotivAreDoarSesiunea) {
    const std::string sesiune = legatura::Sesiune();
    legatura::Opreste(true, "");
    auto bye = s.Cereri("/archicad/la-revedere");
    ASSERT_EQ(bye.size(), 1u);
    // An empty reason drops the member altogether, unlike the hello's empty folder, which is sent
    // as an empty string.
    EXPECT_EQ(bye[0].corp, Corp({{"sesiune", sesiune}}));
}

}  // namespace
