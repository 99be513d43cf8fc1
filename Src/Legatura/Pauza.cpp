/*
 * Turns a doubling step, a random draw and the service's own request into seconds, then sleeps
 * them on the shared `lacat` and `semnal`. The step belongs to each `Pauza`, while the two
 * replaceable functions are global and loaded anew at each use. Computing a wait does not sleep:
 * the caller passes the result to `AsteaptaSecunde`.
 */
#include "Legatura/Pauza.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>

#include "Legatura/Intern.hpp"
#include "Legatura/Stare.hpp"

namespace legatura {

namespace {

std::atomic<Zar> zarul{nullptr};
std::atomic<Adormitor> adormitorul{nullptr};

double ZarImplicit() {
    thread_local std::mt19937_64 motor{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(motor);
}

double Arunca() {
    const Zar z = zarul.load();
    const double v = z != nullptr ? z() : ZarImplicit();
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

bool DoarmeCuAdevarat(double secunde) {
    // The deadline is fixed once and `opreste` is rechecked after each wake, because
    // `IncheieCererea` also notifies `semnal` and must not shorten the sleep.
    std::unique_lock<std::mutex> g(lacat);
    const auto pana = Termen(secunde);
    while (!opreste)
        if (semnal.wait_until(g, pana) == std::cv_status::timeout) break;
    return opreste;
}

}  // namespace

std::optional<double> SecundeCerute(const std::string& valoare, std::time_t acum) {
    const auto inceput = valoare.find_first_not_of(" \t");
    if (inceput == std::string::npos || valoare.size() > 64) return std::nullopt;
    const std::string v = valoare.substr(inceput, valoare.find_last_not_of(" \t") + 1 - inceput);
    // "120" gives 120; a sign or a decimal point sends the text to the date parser instead.
    if (std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Any number past a day means as much as a day: the wait is capped far below it anyway.
        return v.size() > 6 ? 86400.0 : std::min(86400.0, std::stod(v));
    }
    const std::time_t data = curl_getdate(v.c_str(), nullptr);
    if (data == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::max(0.0, std::difftime(data, acum));
}

double Pauza::Urmatoarea(std::optional<double> ceruta) {
    const double pas = treapta;
    treapta = std::min(treapta * 2, PauzaMaxima);
    // With a step of 8 and a draw of 0.5 this gives 4 + 2 = 6; a request for 20 raises it to 20,
    // one for 300 to 60.
    double intervalul = pas / 2 + Arunca() * pas / 2;
    if (ceruta && std::isfinite(*ceruta)) intervalul = std::max(intervalul, std::min(*ceruta, PauzaMaxima));
    return intervalul;
}

void Pauza::Reseteaza() { treapta = PauzaMinima; }

void FolosesteZarul(Zar zar) { zarul.store(zar); }

void FolosesteAdormitorul(Adormitor a) { adormitorul.store(a); }

bool AsteaptaSecunde(double secunde) {
    const Adormitor a = adormitorul.load();
    return a != nullptr ? a(secunde) : DoarmeCuAdevarat(secunde);
}

}  // namespace legatura
