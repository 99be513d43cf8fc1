// The main road's speed: commands per second through the local service (long poll, hand-off to
// the main thread, "rezumat" on the sample project, answer), paired with a bare libcurl loop that
// makes the same two requests per command against a service of its own; the add-on's HTTP client
// paired with the same loop; and the added latency of the hand-off alone (connection thread → main
// thread → back).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Pereche.hpp"
#include "Platforma/Platforma.hpp"
#include "Serviciu.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int kPeRand = 50;  // commands in one step of a pair

// The add-on's service, and a second one for the floors: a service hands a command only to the
// session of its latest hello, and the add-on's long poll, always waiting, would take it first.
serviciu::Serviciu& Service() {
    static serviciu::Serviciu s(serviciu::Optiuni{"cheie-de-proba", 2000ms, 0});
    return s;
}
serviciu::Serviciu& ServiciuPodea() {
    static serviciu::Serviciu s(serviciu::Optiuni{"cheie-de-proba", 2000ms, 0});
    return s;
}

std::string Sample() { return std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"; }

// ---- the add-on, loaded by the host, against the service ----

std::atomic<long> raspunsuri{0};
std::atomic<long> tinta{0};

void IncarcaAddOnul() {
    static bool pornit = [] {
        setenv("VELTO_SERVER", Service().Adresa().c_str(), 1);
        setenv("VELTO_CHEIE_PROBA", Service().Cheie().c_str(), 1);
        gazda::control::SeteazaFirulPrincipal();
        if (!gazda::control::IncarcaAddOn(VELTO_MODUL).empty()) std::abort();
        gazda::control::IncarcaProiect(Sample());
        gazda::control::Eveniment(APINotify_Open);
        // An answer reaching the service is counted and wakes the host's loop, so the wait below
        // ends at once without searching the service's records.
        Service().LaFiecareCerere([](const serviciu::Cerere& c) {
            if (c.cale == "/archicad/raspuns" && ++raspunsuri >= tinta.load()) gazda::control::Posteaza([] {});
        });
        return true;
    }();
    (void)pornit;
}

// One step of the main road: kPeRand commands put in the service's queue, as they are for the
// floor, so each long poll finds one, and the host's loop run until all are answered.
std::size_t DrumComplet(long& n) {
    tinta = raspunsuri.load() + kPeRand;
    for (int i = 0; i < kPeRand; ++i) Service().AdaugaComanda({"d" + std::to_string(n++), "rezumat", "{}"});
    if (!gazda::control::RuleazaPanaCand([&] { return raspunsuri.load() >= tinta.load(); }, 30s)) std::abort();
    return kPeRand;
}

// ---- the floor: the same two requests per command with bare libcurl ----

std::size_t Aduna(char* p, std::size_t m, std::size_t n, void* s) {
    static_cast<std::string*>(s)->append(p, m * n);
    return m * n;
}

struct Curl {
    serviciu::Serviciu& serviciu;
    CURL* h = curl_easy_init();
    curl_slist* antete = nullptr;
    explicit Curl(serviciu::Serviciu& s) : serviciu(s) {
        antete = curl_slist_append(antete, "Content-Type: application/json");
        antete = curl_slist_append(antete, ("Authorization: Bearer " + serviciu.Cheie()).c_str());
    }
    ~Curl() {
        curl_slist_free_all(antete);
        curl_easy_cleanup(h);
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;
    std::string Cere(const std::string& cale, const std::string* corp) {
        std::string raspuns;
        std::string url = serviciu.Adresa() + cale;
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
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
// answer "rezumat" gives.
struct PodeaCurl {
    Curl c{ServiciuPodea()};
    const std::string rezultat = comenzi::Executa("rezumat", "{}");
    std::string sesiune;
    long n = 0;
    PodeaCurl() {
        std::string salut = "{}";
        sesiune = legatura::CampText(c.Cere("/archicad/salut", &salut), "sesiune");
    }
    std::size_t operator()() {
        for (int i = 0; i < kPeRand; ++i) {
            std::string id = "p" + std::to_string(n++);
            ServiciuPodea().AdaugaComanda({id, "rezumat", "{}"});
            if (c.Cere("/archicad/asteapta?sesiune=" + sesiune, nullptr).find(id) == std::string::npos) std::abort();
            std::string corp = "{\"sesiune\":\"" + sesiune + "\",\"comanda\":\"" + id + "\",\"rezultat\":" + rezultat + "}";
            c.Cere("/archicad/raspuns", &corp);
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

// The main road's rate beside bare libcurl's.
void BM_DrumComplet(benchmark::State& st) {
    IncarcaAddOnul();
    PodeaCurl podea;
    long n = 0;
    st.SetLabel(std::to_string(kPeRand) + " comenzi");
    Pereche(st, {[&] { return DrumComplet(n); }}, {std::ref(podea)});
    Ritmuri(st);
}

// The add-on's own HTTP client making the floor's two requests, beside libcurl making them: how
// much of the gap is the client. Each side has a service of its own, as a service hands a command
// only to the session of its latest hello; the client's is the add-on's, not loaded yet.
void BM_Client(benchmark::State& st) {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::IncarcaProiect(Sample());
    PodeaCurl podea;
    const std::string rezultat = comenzi::Executa("rezumat", "{}");
    http::Client c;
    c.Configureaza(platforma::Lat(Service().Adresa()), L"x");
    const std::string cheie = Service().Cheie();
    const std::string sesiune = legatura::CampText(c.Cere(L"POST", L"/archicad/salut", "{}", cheie, 30000).corp, "sesiune");
    long n = 0;
    st.SetLabel(std::to_string(kPeRand) + " comenzi");
    Pereche(
        st, {[&] {
            for (int i = 0; i < kPeRand; ++i) {
                std::string id = "q" + std::to_string(n++);
                Service().AdaugaComanda({id, "rezumat", "{}"});
                if (c.Cere(L"GET", L"/archicad/asteapta?sesiune=" + platforma::Lat(sesiune), "", cheie, 40000).corp.find(id) ==
                    std::string::npos)
                    std::abort();
                std::string corp = "{\"sesiune\":\"" + sesiune + "\",\"comanda\":\"" + id + "\",\"rezultat\":" + rezultat + "}";
                c.Cere(L"POST", L"/archicad/raspuns", corp, cheie, 30000);
            }
            return static_cast<std::size_t>(kPeRand);
        }},
        {std::ref(podea)});
    Ritmuri(st);
}

// ---- the hand-off alone: median of a command's round trip minus running it directly ----

GSErrCode Serviciu(GSHandle, GSPtr, bool) {
    legatura::ExecutaCerereaInAsteptare();
    return NoError;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Predarea(benchmark::State& st) {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::IncarcaProiect(Sample());
    legatura::FolosesteDispecerul(comenzi::Dispecerul());
    ACAPI_AddOnAddOnCommunication_RegisterSupportedService(legatura::Serviciu, legatura::VersiuneServiciu);
    ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, Serviciu);
    std::vector<double> predare;
    std::vector<double> direct;
    for (auto _ : st) {
        auto t0 = std::chrono::steady_clock::now();
        comenzi::Executa("rezumat", "{}");
        direct.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        std::atomic<bool> gata{false};
        double durata = 0;
        std::thread fir([&] {
            auto t1 = std::chrono::steady_clock::now();
            std::string r, e;
            legatura::PeFirulPrincipal("rezumat", "{}", 45, &r, &e);
            durata = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t1).count();
            gata = true;
            gazda::control::Posteaza([] {});
        });
        gazda::control::RuleazaPanaCand([&] { return gata.load(); }, 10s);
        fir.join();
        predare.push_back(durata);
    }
    st.counters["mediana_directa_us"] = Median(direct);
    st.counters["mediana_predare_us"] = Median(predare);
    st.counters["adaos_us"] = Median(predare) - Median(direct);
}

// The hand-off registers the in-process connection's handler; the add-on, once loaded, keeps its
// connection polling to the end, so it comes last.
BENCHMARK(BM_Predarea)->Name("predare")->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();
// Threads and sockets swing more on a busy machine than work on one thread: more pairs.
BENCHMARK(BM_Client)->Name("client_http")->Apply(CaPereche)->MinTime(2.0);
BENCHMARK(BM_DrumComplet)->Name("drum_complet")->Apply(CaPereche)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gazda::control::DescarcaAddOn();  // the connection says goodbye before the service goes
    benchmark::Shutdown();
    return 0;
}
