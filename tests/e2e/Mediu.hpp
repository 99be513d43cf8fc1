// The stage of an end-to-end test: a fresh profile, the local test service, the sample project
// and the built add-on loaded by the host; the test drives the host's event loop.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Control.hpp"
#include "Serviciu.hpp"

namespace e2e {

using namespace std::chrono_literals;

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    return d;
}

// A JSON value as compact text, for messages and comparisons.
inline std::string Text(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return b.GetString();
}

class Mediu : public ::testing::Test {
protected:
    std::unique_ptr<serviciu::Serviciu> serviciu;
    std::filesystem::path profil;
    bool incarcat = false;

    // The connection's waits run at a hundredth of their length; a long poll is held 100 ms.
    void SetUp() override { Pregateste(); }

    void Pregateste(serviciu::Optiuni o = {"cheie-de-proba", 100ms, 0}, bool cuCheieDeProba = true) {
        // The temporary folder the run was given, read once: each test then has one of its own
        // inside its profile, so that what one leaves there (an update's work folder that the
        // next start clears and logs) is not another's, when tests run side by side.
        static const std::string kTemporar = [] {
            const char* tmp = std::getenv("TMPDIR");
            return std::string(tmp != nullptr && *tmp ? tmp : "/tmp");
        }();
        std::string baza = kTemporar + "/velto-e2e-XXXXXX";
        std::vector<char> cale(baza.begin(), baza.end());
        cale.push_back('\0');
        char* d = mkdtemp(cale.data());
        ASSERT_NE(d, nullptr) << baza;
        profil = d;
        setenv("HOME", d, 1);
        std::filesystem::create_directories(profil / "share");
        setenv("XDG_DATA_HOME", (profil / "share").c_str(), 1);
        std::filesystem::create_directories(profil / "tmp");
        setenv("TMPDIR", (profil / "tmp").c_str(), 1);
        setenv("VELTO_PROBA_SCARA_TIMP", "0.01", 1);
        serviciu = std::make_unique<serviciu::Serviciu>(o);
        ASSERT_NE(serviciu->Port(), 0);
        setenv("VELTO_SERVER", serviciu->Adresa().c_str(), 1);
        if (cuCheieDeProba)
            setenv("VELTO_CHEIE_PROBA", serviciu->Cheie().c_str(), 1);
        else
            unsetenv("VELTO_CHEIE_PROBA");
        gazda::control::SeteazaFirulPrincipal();
        gazda::control::FaraEsecuri();
        gazda::control::GolesteRaspunsurile();
        gazda::control::GolesteAfisarile();
    }

    // Loads the add-on (which connects at once), then opens the sample project as the host does.
    void Porneste(const std::string& proiect = std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln") {
        std::string err = gazda::control::IncarcaAddOn(VELTO_MODUL);
        ASSERT_EQ(err, "");
        incarcat = true;
        if (!proiect.empty()) {
            ASSERT_EQ(gazda::control::IncarcaProiect(proiect), NoError);
            gazda::control::Eveniment(APINotify_Open);
            ServiciulStie(proiect);
        }
    }

    // The sample project opened afresh, as the user opens it again from its file.
    void Redeschide() {
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
        gazda::control::Eveniment(APINotify_Open);
    }

    // The assistant asks once the service knows the project (a command handed out while the service
    // knew another one is refused): the hello or the notice that names it. A long poll holds the
    // notice back; the test then meets the refusal itself.
    void ServiciulStie(const std::string& proiect) {
        const std::string nume = std::filesystem::path(proiect).stem().string();
        Pana(
            [&] {
                for (const auto& c : serviciu->Cereri()) {
                    if (c.cale != "/archicad/salut" && c.cale != "/archicad/actualizeaza") continue;
                    auto d = Json(c.corp);
                    if (d.IsObject() && d.HasMember("proiect") && d["proiect"].IsString() && d["proiect"].GetString() == nume)
                        return true;
                }
                return false;
            },
            5s);
    }

    void Opreste() {
        if (incarcat) gazda::control::DescarcaAddOn();
        incarcat = false;
    }

    void TearDown() override {
        Opreste();
        if (serviciu) serviciu->Opreste();
        std::error_code ec;
        std::filesystem::remove_all(profil, ec);
    }

    // Showing a proposal may go to another story: a view, not the model.
    static std::string FaraVedere(std::string t) {
        auto a = t.find("\"etaj_activ\"");
        return a == std::string::npos ? t : t.erase(a, t.find('\n', a) - a);
    }

    bool Pana(const std::function<bool()>& conditie, std::chrono::milliseconds limita = 10s) {
        return gazda::control::RuleazaPanaCand(conditie, limita);
    }

    // The answer the service received for a command, while the host's loop runs.
    std::string Raspunsul(const std::string& id, std::chrono::milliseconds limita = 10s) {
        std::string r;
        Pana(
            [&] {
                auto x = serviciu->Raspunsul(id);
                if (x) r = *x;
                return x.has_value();
            },
            limita);
        return r;
    }

    bool Cereri(const std::string& cale, std::size_t n, std::chrono::milliseconds limita = 10s) {
        return Pana([&] { return serviciu->Cereri(cale).size() >= n; }, limita);
    }

    // The "rezultat" member of the answer to a command, as compact JSON text.
    std::string Rezultat(const std::string& id) {
        auto d = Json(Raspunsul(id));
        if (!d.IsObject() || !d.HasMember("rezultat")) return "(fara rezultat: " + Raspunsul(id) + ")";
        return Text(d["rezultat"]);
    }

    // A "modifica" proposed in the chat, then approved: the answer to the approved request.
    rapidjson::Document Aproba(const std::string& id, const std::string& operatii) {
        serviciu->AdaugaComanda({id + "p", "modifica", R"({"acord":"chat","operatii":)" + operatii + "}"});
        auto p = Json(Raspunsul(id + "p"));
        EXPECT_TRUE(p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
        if (!p.HasMember("rezultat") || !p["rezultat"].HasMember("propunere")) return p;
        std::string propunere = p["rezultat"]["propunere"].GetString();
        serviciu->AdaugaComanda({id, "modifica", R"({"propunere":")" + propunere + R"("})"});
        return Json(Raspunsul(id));
    }

    // The connection's status, as the menu shows it.
    std::string Starea() {
        gazda::control::Apasa(1);
        gazda::control::AlegeMeniu(32500, 4);
        auto a = gazda::control::Afisari();
        std::string text = a.empty() ? std::string() : a.back().mic;
        return text.substr(0, text.find("\n\nJurnal: "));
    }

    std::string Jurnalul() {
        std::ifstream f(profil / "share/VELTO/velto-addon.log");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

}  // namespace e2e
