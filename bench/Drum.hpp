// The main road's pair, shared by the connection's benchmarks: the add-on loaded by the host against
// a test service, and its floor, a bare libcurl loop making the same two requests per command against
// a service of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Legatura/Corpuri.hpp"
#include "Serviciu.hpp"

namespace {

using namespace std::chrono_literals;

// A service, and the address its client dials: the service's own, or a relay's in front of it.
struct Capat {
    serviciu::Serviciu& serviciu;
    std::string adresa;
};

constexpr int kPeRand = 50;  // commands in one step of a pair

std::string Sample() { return std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"; }

// ---- the add-on, loaded by the host, against the service ----

std::atomic<long> raspunsuri{0};
std::atomic<long> tinta{0};

void IncarcaAddOnul(const Capat& capat) {
    static bool pornit = [&capat] {
        setenv("VELTO_SERVER", capat.adresa.c_str(), 1);
        setenv("VELTO_CHEIE_PROBA", capat.serviciu.Cheie().c_str(), 1);
        if (!capat.serviciu.Autoritate().empty()) setenv("VELTO_PROBA_CA", capat.serviciu.Autoritate().c_str(), 1);
        gazda::control::SeteazaFirulPrincipal();
        if (!gazda::control::IncarcaAddOn(VELTO_MODUL).empty()) std::abort();
        gazda::control::IncarcaProiect(Sample());
        gazda::control::Eveniment(APINotify_Open);
        // An answer reaching the service is counted and wakes the host's loop, so the wait below
        // ends at once without searching the service's records.
        capat.serviciu.LaFiecareCerere([](const serviciu::Cerere& c) {
            if (c.cale == "/archicad/raspuns" && ++raspunsuri >= tinta.load()) gazda::control::Posteaza([] {});
        });
        return true;
    }();
    (void)pornit;
}

// One step of the main road: kPeRand commands put in the service's queue, as they are for the
// floor, so each long poll finds one, and the host's loop run until all are answered. The ids go on
// across the program's runs of a pair: the add-on answers an id it has answered again from memory,
// without running it.
std::size_t DrumComplet(serviciu::Serviciu& s) {
    static long n = 0;
    tinta = raspunsuri.load() + kPeRand;
    for (int i = 0; i < kPeRand; ++i) s.AdaugaComanda({"d" + std::to_string(n++), "rezumat", "{}"});
    if (!gazda::control::RuleazaPanaCand([&] { return raspunsuri.load() >= tinta.load(); }, 30s)) std::abort();
    return kPeRand;
}

// ---- the floor: the same two requests per command with bare libcurl ----

std::size_t Aduna(char* p, std::size_t m, std::size_t n, void* s) {
    static_cast<std::string*>(s)->append(p, m * n);
    return m * n;
}

// One easy handle, reset before each request and so keeping its connection, as a client that
// knows nothing of the add-on's cares would.
struct Curl {
    const Capat& capat;
    CURL* h = curl_easy_init();
    curl_slist* antete = nullptr;
    explicit Curl(const Capat& c) : capat(c) {
        antete = curl_slist_append(antete, "Content-Type: application/json");
        antete = curl_slist_append(antete, ("Authorization: Bearer " + capat.serviciu.Cheie()).c_str());
    }
    ~Curl() {
        curl_slist_free_all(antete);
        curl_easy_cleanup(h);
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;
    std::string Cere(const std::string& cale, const std::string* corp) {
        std::string raspuns;
        std::string url = capat.adresa + cale;
        const std::string autoritate = capat.serviciu.Autoritate();
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        if (!autoritate.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, autoritate.c_str());
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, antete);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Aduna);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &raspuns);
        if (corp != nullptr) {
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, corp->c_str());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(corp->size()));
        }
        curl_easy_perform(h);
        return raspuns;
    }
};

// kPeRand commands, each put in the floor's service's queue, fetched and answered with the
// answer "rezumat" gives. Polls and answers each keep a connection of their own, as the add-on's
// must: its long poll may be waiting while an answer goes out.
struct PodeaCurl {
    const Capat& capat;
    Curl c{capat};
    Curl r{capat};
    const std::string rezultat = comenzi::Executa("rezumat", "{}");
    std::string sesiune;
    long n = 0;
    explicit PodeaCurl(const Capat& cp) : capat(cp) {
        std::string salut = "{}";
        sesiune = legatura::CampText(c.Cere("/archicad/salut", &salut), "sesiune");
    }
    std::size_t operator()() {
        for (int i = 0; i < kPeRand; ++i) {
            std::string id = "p" + std::to_string(n++);
            capat.serviciu.AdaugaComanda({id, "rezumat", "{}"});
            if (c.Cere("/archicad/asteapta?sesiune=" + sesiune, nullptr).find(id) == std::string::npos) std::abort();
            std::string corp = "{\"sesiune\":\"" + sesiune + "\",\"comanda\":\"" + id + "\",\"rezultat\":" + rezultat + "}";
            r.Cere("/archicad/raspuns", &corp);
        }
        return kPeRand;
    }
};

// Rates in commands per second, from a pair's mean times.
void Ritmuri(benchmark::State& st) {
    if (st.counters.count("drum_ms") == 0) return;
    st.counters["comenzi_pe_s"] = 1000 * kPeRand / st.counters["drum_ms"];
    st.counters["comenzi_pe_s_podea"] = 1000 * kPeRand / st.counters["podea_ms"];
}

// A connection benchmark's program: its pairs, then the add-on unloaded, so that the connection
// says goodbye before the service goes.
int Ruleaza(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gazda::control::DescarcaAddOn();
    benchmark::Shutdown();
    return 0;
}

}  // namespace
