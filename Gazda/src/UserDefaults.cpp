/*
 * Keeps integer preferences in one process-wide map keyed by suite and key, behind a single mutex,
 * with booleans stored as 0 or 1. Both setters go through Pune, which changes the map and, while a
 * path is set, rewrites the whole file. PastreazaValorileImpliciteIn sets that path and merges the
 * file into the map, so a value set before it reaches the disk only with the next set.
 */
#include "UserDefaults.hpp"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "ControlWindowSystem.hpp"

namespace {

struct Valori {
    std::mutex lacat;
    std::map<std::pair<std::string, std::string>, long long> chei;
    std::string fisier;  // where the host program keeps them; empty in tests
};

Valori& V() {
    static Valori v;
    return v;
}

// One line per key: suite, tab, key, tab, value.
void Scrie() {
    // Takes no lock itself: Pune already holds lacat, and locking this mutex twice on one thread
    // would hang.
    if (V().fisier.empty()) return;
    std::ofstream f(V().fisier, std::ios::trunc);
    for (const auto& [k, v] : V().chei) f << k.first << '\t' << k.second << '\t' << v << '\n';
}

void Pune(const std::string& suite, const std::string& key, long long value) {
    std::lock_guard<std::mutex> g(V().lacat);
    V().chei[{suite, key}] = value;
    Scrie();
}

long long Ia(const std::string& suite, const std::string& key) {
    std::lock_guard<std::mutex> g(V().lacat);
    auto it = V().chei.find({suite, key});
    // An absent key reads as 0, like a stored 0; NSUserDefaults_hasObject and ValoareImplicita
    // tell the two apart.
    return it != V().chei.end() ? it->second : 0;
}

}  // namespace

void NSUserDefaults_setInteger(const std::string& suite, const std::string& key, long long value) { Pune(suite, key, value); }
void NSUserDefaults_setBool(const std::string& suite, const std::string& key, bool value) { Pune(suite, key, value ? 1 : 0); }

bool NSUserDefaults_hasObject(const std::string& suite, const std::string& key) {
    std::lock_guard<std::mutex> g(V().lacat);
    return V().chei.count({suite, key}) != 0;
}

long long NSUserDefaults_integerForKey(const std::string& suite, const std::string& key) { return Ia(suite, key); }
bool NSUserDefaults_boolForKey(const std::string& suite, const std::string& key) { return Ia(suite, key) != 0; }

namespace gazda::control {

std::optional<long long> ValoareImplicita(const std::string& suite, const std::string& cheie) {
    std::lock_guard<std::mutex> g(V().lacat);
    auto it = V().chei.find({suite, cheie});
    if (it == V().chei.end()) return std::nullopt;
    return it->second;
}

void GolesteValorileImplicite() {
    std::lock_guard<std::mutex> g(V().lacat);
    // Empties the memory only; the file keeps its lines until the next Pune rewrites it.
    V().chei.clear();
}

std::string PastreazaValorileImpliciteIn(const std::string& cale) {
    std::lock_guard<std::mutex> g(V().lacat);
    V().fisier = cale;
    std::ifstream f(cale);
    if (!f) return {};  // a missing file: no defaults yet
    std::string linie;
    while (std::getline(f, linie)) {
        std::istringstream l(linie);
        std::string suite, key, valoare;
        // A line with fewer than three fields is skipped without an error, while a value that is
        // no number ends the load.
        if (!std::getline(l, suite, '\t') || !std::getline(l, key, '\t') || !std::getline(l, valoare)) continue;
        try {
            V().chei[{suite, key}] = std::stoll(valoare);
        } catch (const std::exception&) {
            return "valoare stricata in " + cale + ": " + linie;
        }
    }
    return {};
}

}  // namespace gazda::control
