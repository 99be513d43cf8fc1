/*
 * Defines the connection's shared fields with their mutex, and derives from them and the
 * environment what other code asks for, such as status, session, deadlines, server address and
 * key. The field readers here go through `Copie`, which copies under `lacat`. The key check takes
 * the address, because its scheme decides whether a key is returned at all.
 */
#include "Legatura/Stare.hpp"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "Cheie.hpp"
#include "Jurnal.hpp"
#include "Legatura/Intern.hpp"
#include "Platforma/Platforma.hpp"

namespace legatura {

std::mutex lacat;
std::condition_variable semnal;
std::atomic<bool> opreste{false};

std::string versiuneArchicad;
std::string proiectCurent;
std::string amprentaCurenta;
std::string caleCurenta;
std::string dosarProjectInfo;
std::string dosarServer;
std::string sesiuneComuna;
std::string sesiuneActiva;
bool proiectSchimbat = false;
std::uint64_t proiectulNr = 0;
std::string proiectStiut;

namespace {

constexpr const char* kAdresaImplicita = "https://api.velto.ai";

// What the status line says, under `lacat`.
std::string stare = "neconectat";

// A factor up to 1 from a test's environment variable; 1 when unset or out of range.
double Scara(const char* variabila) {
    std::string t = platforma::Mediu(variabila);
    // `atof` gives 0 for text that is not a number, and the range test turns that into 1.
    double v = t.empty() ? 1.0 : std::atof(t.c_str());
    return v > 0 && v <= 1 ? v : 1.0;
}

double ScaraTimpului() {
    // Read once and kept for the life of the process, so later changes to the variable have no
    // effect.
    static const double scara = Scara("VELTO_PROBA_SCARA_TIMP");
    return scara;
}

}  // namespace

// ---- the connection's clock ----

double ScaraHttp() {
    static const double scara = Scara("VELTO_PROBA_SCARA_HTTP");
    return scara;
}

std::chrono::steady_clock::time_point Termen(double secunde) {
    // With a scale of 0.1, 20 seconds become 2,000,000 microseconds, a deadline 2 seconds away.
    return std::chrono::steady_clock::now() +
           std::chrono::microseconds(static_cast<std::int64_t>(secunde * ScaraTimpului() * 1e6));
}

bool CuProba() { return !platforma::Mediu("VELTO_SERVER").empty(); }

// ---- the fields ----

std::string Copie(const std::string& camp) {
    // The field comes by reference and is read only under the lock; the mutex is not recursive, so
    // a caller must not hold `lacat`.
    std::lock_guard<std::mutex> g(lacat);
    return camp;
}

std::string Stare() { return Copie(stare); }
std::string Sesiune() { return Copie(sesiuneComuna); }
std::string SesiuneActiva() { return Copie(sesiuneActiva); }
std::string Dosar() { return Copie(dosarServer); }
std::string CaleaProiectului() { return Copie(caleCurenta); }

void SeteazaStare(const std::string& text) {
    {
        std::lock_guard<std::mutex> g(lacat);
        // An unchanged status returns here and is not logged again.
        if (stare == text) return;
        stare = text;
    }
    jurnal::Scrie("stare: " + text);
}

void PastreazaSesiunea(const std::string& id) {
    std::lock_guard<std::mutex> g(lacat);
    sesiuneComuna = id;
}

bool AlegeDosarul(const std::string& cod) {
    std::lock_guard<std::mutex> g(lacat);
    if (dosarServer != cod) return false;
    dosarProjectInfo = cod;
    return true;
}

int MajorArchicad() {
    const std::string v = Copie(versiuneArchicad);
    int major = 0;
    for (char c : v) {
        // "27.1" gives 27; the bound stops the loop before `major` could overflow, at 1,000,009 at
        // most.
        if (c < '0' || c > '9' || major > 100000) break;
        major = major * 10 + (c - '0');
    }
    return major;
}

// ---- the service's address and key ----

std::wstring AdresaServerului() {
    std::string env = platforma::Mediu("VELTO_SERVER");
    if (!env.empty() && env.size() <= 510) return platforma::Lat(env);
    return platforma::Lat(kAdresaImplicita);
}

std::wstring Adresa() { return AdresaServerului(); }

// The stored key never travels over plain http; only the test key of a test service does.
std::string CheiaDeTrimis(const std::wstring& adresa, std::string k) {
    std::string schema = platforma::Ingust(adresa.substr(0, 7));
    for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (schema != "http://") return k;
    std::string proba = platforma::Mediu("VELTO_CHEIE_PROBA");
    bool deProba = CuProba() && !proba.empty() && proba.size() <= 254 && k == proba;
    return deProba ? k : std::string();
}

std::string CheiaPentru(const std::wstring& adresa) { return CheiaDeTrimis(adresa, cheie::Citeste()); }

}  // namespace legatura
