// A command handed to the main thread as the connection hands it, for the benchmarks that need the
// consent roads a request claims (the dialog's "Modifică" is honoured only for a request the
// connection still waits for). Include it after Comun.hpp.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Stare.hpp"

namespace {

GSErrCode ServiciuDePredare(GSHandle, GSPtr, bool) {
    legatura::ExecutaCerereaInAsteptare();
    return NoError;
}

// The connection's thread, kept for the run as the add-on keeps its own: a thread made for each
// request would time its making, which the add-on never pays per command.
class FirulLegaturii {
public:
    FirulLegaturii() : fir_([this] { Bucla(); }) {}
    ~FirulLegaturii() {
        {
            std::lock_guard<std::mutex> g(lacat_);
            gata_ = true;
        }
        semnal_.notify_all();
        fir_.join();
    }
    FirulLegaturii(const FirulLegaturii&) = delete;
    FirulLegaturii& operator=(const FirulLegaturii&) = delete;
    // Runs `lucru` on the thread, at once: the thread waits for nothing else.
    void Da(std::function<void()> lucru) {
        {
            std::lock_guard<std::mutex> g(lacat_);
            lucru_ = std::move(lucru);
        }
        semnal_.notify_all();
    }

private:
    void Bucla() {
        std::unique_lock<std::mutex> g(lacat_);
        for (;;) {
            semnal_.wait(g, [this] { return gata_ || lucru_; });
            if (!lucru_) return;
            std::function<void()> lucru = std::move(lucru_);
            lucru_ = nullptr;
            g.unlock();
            lucru();
            g.lock();
        }
    }
    std::mutex lacat_;
    std::condition_variable semnal_;
    std::function<void()> lucru_;
    bool gata_ = false;
    std::thread fir_;
};

// The request as the connection hands it to the main thread (the user's yes is honoured only for a
// request the connection still waits for), with an hour's deadline: the path is timed, not refused.
std::string PrinPredare(const std::string& comanda, const std::string& parametri) {
    static const bool instalata = [] {
        legatura::FolosesteDispecerul(comenzi::Dispecerul());
        ACAPI_AddOnAddOnCommunication_RegisterSupportedService(legatura::Serviciu, legatura::VersiuneServiciu);
        ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, ServiciuDePredare);
        legatura::opreste = false;
        return true;
    }();
    (void)instalata;
    static FirulLegaturii fir;
    std::string rezultat, eroare;
    std::atomic<bool> gata{false};
    bool ok = false;
    // The connection's thread has the answer when the hand-off returns: the main loop is woken then,
    // not at its next look, so the path is timed to the answer and not to the loop's wait.
    fir.Da([&] {
        ok = legatura::PeFirulPrincipal(comanda, parametri, 3600, &rezultat, &eroare);
        gata = true;
        gazda::control::Posteaza([] {});
    });
    if (!gazda::control::RuleazaPanaCand([&] { return gata.load(); }, std::chrono::hours(1)) || !ok) {
        std::fprintf(stderr, "%s: %s\n", comanda.c_str(), eroare.c_str());
        std::abort();
    }
    return rezultat;
}

}  // namespace
