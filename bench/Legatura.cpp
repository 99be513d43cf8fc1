// The main road's speed: commands per second through the local service (long poll, hand-off to
// the main thread, "rezumat" on the sample project, answer), paired with a bare libcurl loop that
// makes the same two requests per command against a service of its own; the add-on's HTTP client
// paired with the same loop; and the added latency of the hand-off alone (connection thread → main
// thread → back).
#include <algorithm>
#include <thread>
#include <vector>

#include "Drum.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Pereche.hpp"
#include "Platforma/Platforma.hpp"

namespace {

// The add-on's service, and a second one for the floors: a service hands a command only to the
// session of its latest hello, and the add-on's long poll, always waiting, would take it first.
// Both keep their connections open, as the real service does. The test service's library looks at
// an idle kept connection about once a millisecond: a request on a connection that waited while the
// other worked can wait that long at the service. The add-on's polls and answers each have a
// connection, and so do the floor's, so both pay that wait alike.
serviciu::Optiuni Optiuni() {
    serviciu::Optiuni o;
    o.asteptare = 2000ms;
    o.pastreazaConexiunea = true;
    return o;
}
serviciu::Serviciu& Service() {
    static serviciu::Serviciu s(Optiuni());
    return s;
}
serviciu::Serviciu& ServiciuPodea() {
    static serviciu::Serviciu s(Optiuni());
    return s;
}
const Capat& AlAddOnului() {
    static const Capat c{Service(), Service().Adresa()};
    return c;
}
const Capat& AlPodelei() {
    static const Capat c{ServiciuPodea(), ServiciuPodea().Adresa()};
    return c;
}

// The main road's rate beside bare libcurl's.
void BM_DrumComplet(benchmark::State& st) {
    IncarcaAddOnul(AlAddOnului());
    PodeaCurl podea(AlPodelei());
    st.SetLabel(std::to_string(kPeRand) + " comenzi");
    Pereche(st, {[&] { return DrumComplet(Service()); }}, {std::ref(podea)});
    Ritmuri(st);
}

// The add-on's own HTTP client making the floor's two requests, beside libcurl making them: how
// much of the gap is the client. Each side has a service of its own, as a service hands a command
// only to the session of its latest hello; the client's is the add-on's, not loaded yet.
void BM_Client(benchmark::State& st) {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::IncarcaProiect(Sample());
    PodeaCurl podea(AlPodelei());
    const std::string rezultat = comenzi::Executa("rezumat", "{}");
    http::Client c;
    c.Configureaza(platforma::Lat(Service().Adresa()), L"x");
    c.PastreazaConexiunea(true);  // as the add-on's polls and answers do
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

int main(int argc, char** argv) { return Ruleaza(argc, argv); }
