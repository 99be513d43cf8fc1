// Test helpers for the hand-off: commands sent from a second thread, as the connection sends
// them, and run on the test's main thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Stare.hpp"

namespace proba {

// Every wait of the connection is a hundredth of its real length in these tests.
inline const bool kScaraTimpului = [] { return setenv("VELTO_PROBA_SCARA_TIMP", "0.01", 1) == 0; }();

inline GSErrCode ServiciuDePredare(GSHandle, GSPtr, bool) {
    legatura::ExecutaCerereaInAsteptare();
    return NoError;
}

// Installs the main-thread call-back of the connection and its command table, as Initialize does.
inline void InstaleazaPredarea() {
    legatura::FolosesteDispecerul(comenzi::Dispecerul());
    ACAPI_AddOnAddOnCommunication_RegisterSupportedService(legatura::Serviciu, legatura::VersiuneServiciu);
    ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, ServiciuDePredare);
    legatura::opreste = false;
}

struct Rezultat {
    bool ok = false;
    std::string rezultat;
    std::string eroare;
};

inline std::future<Rezultat> Trimite(const std::string& nume, const std::string& parametri = "{}") {
    return std::async(std::launch::async, [=] {
        Rezultat r;
        r.ok = legatura::PeFirulPrincipal(nume, parametri, legatura::TermenPentru(nume), &r.rezultat, &r.eroare);
        return r;
    });
}

inline bool Gata(std::future<Rezultat>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// Runs the main loop until the command is answered (at most 10 s).
inline Rezultat Asteapta(std::future<Rezultat>& f) {
    EXPECT_TRUE(gazda::control::RuleazaPanaCand([&] { return Gata(f); }, std::chrono::seconds(10)));
    return f.get();
}

}  // namespace proba
