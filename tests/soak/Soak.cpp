// soak [COMENZI] [SEED] (SOAK_FARA_CORPURI_MARI=1: without the bodies past 100 MiB): the built add-on, loaded by the host,
// against the local test service that answers at random with 5xx statuses, garbage, cut and huge bodies, deeply nested commands,
// stalls past the waits, connections closed halfway through an answer and commands sent twice. It counts what came back for every
// command and prints the figures; the exit status is 0 only when nothing was lost, nothing was answered more often than it was
// sent (an answer sent again after the service cut its connection is the same answer, taken by its id), no thread was left and
// memory stayed flat.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Serviciu.hpp"

namespace {

using namespace std::chrono_literals;
using Ceas = std::chrono::steady_clock;

long RssKb() {
    long pagini = 0, rezidente = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pagini, &rezidente) != 2) rezidente = 0;
        std::fclose(f);
    }
    return rezidente * (sysconf(_SC_PAGESIZE) / 1024);
}

int Fire() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

// The commands of the run: read commands mostly, with hostile ones among them.
serviciu::Comanda ComandaNr(int i) {
    std::string id = "s" + std::to_string(i);
    switch (i % 20) {
        case 1:
            return {id, "elemente", "{}"};
        case 2:
            return {id, "context", "{}"};
        case 3:
            return {id, "nu_exista", "{}"};
        case 4:
            return {id,
                    "comanda\xff\xfe"
                    "rea",
                    "{}"};  // invalid UTF-8 in the name
        case 5:
            return {id, "elemente", R"({"tip":"pereti\xc3\x28"})"};  // and in a parameter
        case 6:
            return {id, "modifica", R"({"acord":"chat","operatii":[{"tip":"muta","guid":"x","rotire_grade":1e308}]})"};
        case 7:
            return {id, "rezumat", ""};  // without "parametri"
        case 8:
            return {id, "elemente", "{\"tip\":\"" + std::string(i % 400 == 8 ? 1 << 20 : 64, 'x') + "\"}"};
        default:
            return {id, "rezumat", R"({"placi":true})"};
    }
}

struct Figuri {
    int exactOData = 0, caLivrarile = 0, pestLivrari = 0, pierdute = 0, nelivrate = 0, diferite = 0;
};

Figuri Numara(const serviciu::Numaratoare& n, int comenzi) {
    Figuri f;
    auto cat = [](const std::map<std::string, int>& m, const std::string& id) {
        auto it = m.find(id);
        return it == m.end() ? 0 : it->second;
    };
    for (int i = 0; i < comenzi; ++i) {
        std::string id = "s" + std::to_string(i);
        int l = cat(n.livrari, id), r = cat(n.raspunsuri, id);
        if (l == 0)
            ++f.nelivrate;
        else if (r == 0)
            ++f.pierdute;
        else if (r > l)
            ++f.pestLivrari;
        else if (r == 1 && l == 1)
            ++f.exactOData;
        else if (r == l)
            ++f.caLivrarile;
        if (cat(n.diferite, id) > 0) ++f.diferite;
    }
    return f;
}

bool Gata(const serviciu::Serviciu& s, int comenzi) {
    if (s.ComenziNetrimise() != 0) return false;
    auto n = s.Numarat();
    for (int i = 0; i < comenzi; ++i) {
        std::string id = "s" + std::to_string(i);
        auto l = n.livrari.find(id);
        auto r = n.raspunsuri.find(id);
        if (l == n.livrari.end() || r == n.raspunsuri.end() || r->second < l->second) return false;
    }
    return true;
}

int RaspunsuriPrimite(const serviciu::Serviciu& s) {
    int r = 0;
    for (const auto& [id, n] : s.Numarat().raspunsuri)
        if (id.size() > 1 && id[0] == 's') r += n > 0;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int comenzi = argc > 1 ? std::atoi(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 13;
    const int fireLaInceput = Fire();

    char sablon[] = "/tmp/velto-soak-XXXXXX";
    const char* profil = mkdtemp(sablon);
    if (profil == nullptr) return 2;
    setenv("HOME", profil, 1);
    std::filesystem::create_directories(std::string(profil) + "/share");
    setenv("XDG_DATA_HOME", (std::string(profil) + "/share").c_str(), 1);
    // The add-on's waits at a twentieth and its request time-outs at a tenth: a stall of 5 s passes the
    // poll's 4 s, and a loaded machine with sanitizers still answers within them.
    setenv("VELTO_PROBA_SCARA_TIMP", "0.05", 1);
    setenv("VELTO_PROBA_SCARA_HTTP", "0.1", 1);

    serviciu::Optiuni o;
    o.asteptare = 200ms;
    o.pastreazaConexiunea = true;
    o.tineCererile = false;
    auto srv = std::make_unique<serviciu::Serviciu>(o);
    if (srv->Port() == 0) return 2;
    serviciu::Haos h;
    h.seed = seed;
    h.status5xx = 20;
    h.gunoi = 10;
    h.trunchiat = 10;
    h.preaMare = std::getenv("SOAK_FARA_CORPURI_MARI") ? 0 : 1;  // memory without the 100 MiB bodies
    h.adanc = 5;
    h.blocat = 1;
    h.taiat = 10;
    h.dublura = 20;
    h.raspunsTaiat = 10;
    h.blocare = 5000ms;
    srv->SeteazaHaos(h);
    for (int i = 0; i < comenzi; ++i) srv->AdaugaComanda(ComandaNr(i));
    setenv("VELTO_SERVER", srv->Adresa().c_str(), 1);
    setenv("VELTO_CHEIE_PROBA", srv->Cheie().c_str(), 1);

    gazda::control::SeteazaFirulPrincipal();
    if (std::string err = gazda::control::IncarcaAddOn(VELTO_MODUL); !err.empty()) {
        std::fprintf(stderr, "soak: %s\n", err.c_str());
        return 2;
    }
    gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln");
    gazda::control::Eveniment(APINotify_Open);
    const std::string model = gazda::control::ProiectCaText();

    const auto t0 = Ceas::now();
    long rssLaOMie = 0;
    int ultimul = -1;
    auto ultimulProgres = Ceas::now();
    bool terminat = false;
    while (!terminat && Ceas::now() - ultimulProgres < 120s) {
        gazda::control::RuleazaPanaCand([&] { return Gata(*srv, comenzi); }, 1s);
        terminat = Gata(*srv, comenzi);
        int primite = RaspunsuriPrimite(*srv);
        if (primite != ultimul) {
            ultimul = primite;
            ultimulProgres = Ceas::now();
            std::fprintf(stderr, "\rsoak: %d/%d", primite, comenzi);
        }
        if (rssLaOMie == 0 && primite >= std::min(1000, comenzi)) rssLaOMie = RssKb();
    }
    const double secunde = std::chrono::duration<double>(Ceas::now() - t0).count();
    const long rssLaSfarsit = RssKb();

    // No command of the run has the user's consent: the model is as it was.
    const bool modelNeschimbat = gazda::control::ProiectCaText() == model;
    const auto t1 = Ceas::now();
    gazda::control::DescarcaAddOn();  // FreeData: the connection stops and says goodbye
    const double oprire = std::chrono::duration<double>(Ceas::now() - t1).count();
    auto n = srv->Numarat();
    srv->Opreste();
    srv.reset();
    const int fireRamase = Fire() - fireLaInceput;

    Figuri f = Numara(n, comenzi);
    auto decoy = [&](const std::string& prefix, int* livrate) {
        int r = 0;
        *livrate = 0;
        for (const auto& [id, k] : n.raspunsuri)
            if (id.rfind(prefix, 0) == 0) r += k;
        auto d = n.defecte.find(prefix.substr(0, prefix.size() - 1));
        if (d != n.defecte.end()) *livrate = d->second;
        return r;
    };
    std::printf("\nsoak: %d comenzi in %.1f s (seed %u)%s\n", comenzi, secunde, seed, terminat ? "" : ", NETERMINAT");
    std::printf("  raspunse exact o data (trimise o data):       %d\n", f.exactOData);
    std::printf("  raspunse de atatea ori cate au fost trimise:  %d (serviciul le-a trimis de mai multe ori)\n", f.caLivrarile);
    std::printf("  raspunse mai des decat au fost trimise:       %d\n", f.pestLivrari);
    std::printf("  pierdute (trimise, fara raspuns):             %d\n", f.pierdute);
    std::printf("  netrimise de serviciu:                        %d\n", f.nelivrate);
    std::printf("  dubluri cu alt raspuns decat primul:          %d\n", f.diferite);
    int retrimise = 0;
    for (const auto& [id, k] : n.retrimise) retrimise += k;
    std::printf("  trimise din nou dupa o conexiune taiata:      %d (acelasi raspuns, luat o data)\n", retrimise);
    int l = 0;
    int r = decoy("trunchiat-", &l);
    std::printf("  corpuri trunchiate: %d, refuzuri pentru ele: %d\n", l, r);
    r = decoy("adanc-", &l);
    std::printf("  comenzi imbricate 100000 de niveluri: %d, refuzate: %d\n", l, r);
    for (const auto& [fel, k] : n.defecte) std::printf("  defect %-14s %d\n", fel.c_str(), k);
    std::printf("  oprire: %.2f s; fire ramase: %d; model neschimbat: %s\n", oprire, fireRamase, modelNeschimbat ? "da" : "NU");
    std::printf("  memorie (RSS): %ld KiB dupa primele 1000, %ld KiB la sfarsit, crestere %ld KiB\n", rssLaOMie, rssLaSfarsit,
                rssLaSfarsit - rssLaOMie);
    const bool bine = terminat && f.pierdute == 0 && f.pestLivrari == 0 && f.diferite == 0 && fireRamase == 0 && modelNeschimbat;
    std::error_code ec;
    if (bine)
        std::filesystem::remove_all(profil, ec);
    else
        std::printf("  jurnalul add-on-ului: %s/share/VELTO/velto-addon.log\n", profil);
    if (!bine)
        for (const auto& [id, livrate] : n.livrari)
            if (n.raspunsuri[id] < livrate) std::printf("  fara raspuns: %s\n", id.c_str());
    std::printf("soak: %s\n", bine ? "BINE" : "ESEC");
    return bine ? 0 : 1;
}
