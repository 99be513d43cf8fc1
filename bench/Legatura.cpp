// The main road's speed: commands per second through the local service (long poll, hand-off to
// the main thread, "rezumat" on the sample project, answer), beside a bare libcurl loop that makes
// the same two requests per command against the same service; and the added latency of the
// hand-off alone (connection thread → main thread → back).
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
#include "Platforma.hpp"
#include "Serviciu.hpp"

namespace {

using namespace std::chrono_literals;

serviciu::Serviciu& Service() {
    static serviciu::Serviciu s(serviciu::Optiuni{"cheie-de-proba", 2000ms, 0});
    return s;
}

std::string Sample() { return std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"; }

// ---- the add-on, loaded by the host, against the service ----

std::atomic<long> raspunsuri{0};
std::atomic<long> tinta{0};

void BM_DrumComplet(benchmark::State& st) {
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
    // Commands wait in the service's queue, as they do for the floor, so each long poll finds one.
    constexpr int kPeRand = 50;
    long n = 0;
    for (auto _ : st) {
        tinta = raspunsuri.load() + kPeRand;
        for (int i = 0; i < kPeRand; ++i) {
            std::string id = "d";
            id += std::to_string(n++);
            Service().AdaugaComanda({id, "rezumat", "{}"});
        }
        gazda::control::RuleazaPanaCand([&] { return raspunsuri.load() >= tinta.load(); }, 30s);
    }
    st.counters["comenzi_pe_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    st.counters["cereri_pe_s"] = benchmark::Counter(2.0 * static_cast<double>(n), benchmark::Counter::kIsRate);
}

// ---- the floor: the same two requests per command with bare libcurl ----

std::size_t Aduna(char* p, std::size_t m, std::size_t n, void* s) {
    static_cast<std::string*>(s)->append(p, m * n);
    return m * n;
}

struct Curl {
    CURL* h = curl_easy_init();
    curl_slist* antete = nullptr;
    Curl() {
        antete = curl_slist_append(antete, "Content-Type: application/json");
        antete = curl_slist_append(antete, ("Authorization: Bearer " + Service().Cheie()).c_str());
    }
    ~Curl() {
        curl_slist_free_all(antete);
        curl_easy_cleanup(h);
    }
    std::string Cere(const std::string& cale, const std::string* corp) {
        std::string raspuns;
        std::string url = Service().Adresa() + cale;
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

void BM_PodeaCurl(benchmark::State& st) {
    gazda::control::IncarcaProiect(Sample());
    const std::string rezultat = comenzi::Executa("rezumat", "{}");
    Curl c;
    std::string salut = "{}";
    std::string sesiune = legatura::CampText(c.Cere("/archicad/salut", &salut), "sesiune");
    long n = 0;
    for (auto _ : st) {
        std::string id = "p";
        id += std::to_string(n++);
        Service().AdaugaComanda({id, "rezumat", "{}"});
        c.Cere("/archicad/asteapta?sesiune=" + sesiune, nullptr);
        std::string corp = "{\"sesiune\":\"" + sesiune + "\",\"comanda\":\"" + id + "\",\"rezultat\":" + rezultat + "}";
        c.Cere("/archicad/raspuns", &corp);
    }
    st.counters["comenzi_pe_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    st.counters["cereri_pe_s"] = benchmark::Counter(2.0 * static_cast<double>(n), benchmark::Counter::kIsRate);
}

// The add-on's own HTTP client making the floor's two requests: how much of the gap is the client.
void BM_PodeaClient(benchmark::State& st) {
    const std::string rezultat = comenzi::Executa("rezumat", "{}");
    http::Client c;
    c.Configureaza(platforma::Lat(Service().Adresa()), L"x");
    std::string sesiune = legatura::CampText(c.Cere(L"POST", L"/archicad/salut", "{}", Service().Cheie(), 30000).corp, "sesiune");
    long n = 0;
    for (auto _ : st) {
        std::string id = "q";
        id += std::to_string(n++);
        Service().AdaugaComanda({id, "rezumat", "{}"});
        c.Cere(L"GET", L"/archicad/asteapta?sesiune=" + platforma::Lat(sesiune), "", Service().Cheie(), 40000);
        std::string corp = "{\"sesiune\":\"" + sesiune + "\",\"comanda\":\"" + id + "\",\"rezultat\":" + rezultat + "}";
        c.Cere(L"POST", L"/archicad/raspuns", corp, Service().Cheie(), 30000);
    }
    st.counters["comenzi_pe_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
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

// The add-on's own connection would take the floor's commands, so it is loaded last.
BENCHMARK(BM_PodeaCurl)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PodeaClient)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Predarea)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_DrumComplet)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gazda::control::DescarcaAddOn();  // the connection says goodbye before the service goes
    benchmark::Shutdown();
    return 0;
}
