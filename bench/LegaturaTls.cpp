// The main road over TLS with a network's latency: the add-on loaded by the host against the test
// service speaking HTTPS (its certificate authority made for the run, trusted through
// VELTO_PROBA_CA), behind a relay that holds back each direction by kIntarziere; the floor, a bare
// libcurl loop keeping its connection, against a service of its own behind a relay of its own.
// Each round trip a road adds, or each new connection's handshake, costs here what it would cost
// over a real network.
#include "Drum.hpp"
#include "Pereche.hpp"
#include "Releu.hpp"

namespace {

constexpr auto kIntarziere = std::chrono::microseconds(2000);  // each way

serviciu::Serviciu& Nou() {
    serviciu::Optiuni o;
    o.asteptare = 2000ms;
    o.pastreazaConexiunea = true;
    o.tls = true;
    auto* s = new serviciu::Serviciu(o);
    if (s->Port() == 0) std::abort();
    return *s;
}

// A service behind its relay, for the process's life.
const Capat& CuIntarziere(serviciu::Serviciu& s) {
    auto* r = new releu::Releu(s.Port(), kIntarziere);
    if (r->Port() == 0) std::abort();
    return *new Capat{s, "https://127.0.0.1:" + std::to_string(r->Port())};
}

serviciu::Serviciu& Service() {
    static serviciu::Serviciu& s = Nou();
    return s;
}

void BM_DrumTls(benchmark::State& st) {
    static const Capat& addOn = CuIntarziere(Service());
    static const Capat& podea = CuIntarziere(Nou());
    IncarcaAddOnul(addOn);
    PodeaCurl p(podea);
    st.SetLabel(std::to_string(kPeRand) + " comenzi, TLS, +" + std::to_string(kIntarziere.count() / 1000) + " ms pe sens");
    Pereche(st, {[&] { return DrumComplet(Service()); }}, {std::ref(p)});
    Ritmuri(st);
}

BENCHMARK(BM_DrumTls)->Name("drum_tls")->Apply(CaPereche)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return Ruleaza(argc, argv); }
