// velto-gazda: Archicad stood in. Loads the add-on through its entry points, opens a project
// and runs the event loop until SIGINT or SIGTERM.
//
//   velto-gazda [--addon BUNDLE] [--raspunsuri FILE] [--comanda NAME [PARAMS]] [--salveaza FILE] [PROJECT.pln]
//
// --addon takes the bundle folder (VELTO.bundle, as Archicad loads an add-on) or the module file in
// it; without it, the VELTO.bundle next to the program or above it.
// --comanda runs one command on the main thread and prints its answer. The shipped module offers
// no way in besides its four entry points: this needs the test build of the module
// (tests/gazda_modul), which adds the export VeltoExecutaComanda.
// --salveaza writes the project, as it is when the loop ends, to FILE before the host quits.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <atomic>
#include <filesystem>

#include "Control.hpp"
#include "Notify.hpp"
#include "Oameni.hpp"
#include "Profilul.hpp"

namespace {

std::atomic<bool> opreste{false};

void LaSemnal(int) { opreste = true; }

struct Optiuni {
    std::string addon;
    std::string raspunsuri;
    std::string salveaza;
    std::string proiect;
    std::string comanda;
    std::string parametri = "{}";
    bool areComanda = false;
};

std::string AddOnImplicit(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    for (fs::path d = exe.parent_path(); !d.empty() && d != d.parent_path(); d = d.parent_path()) {
        fs::path c = d / "VELTO.bundle";
        if (fs::is_directory(c)) return c.string();
    }
    return "VELTO.bundle";
}

bool Citeste(int argc, char** argv, Optiuni& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--addon" && i + 1 < argc) {
            o.addon = argv[++i];
        } else if (a == "--raspunsuri" && i + 1 < argc) {
            o.raspunsuri = argv[++i];
        } else if (a == "--salveaza" && i + 1 < argc) {
            o.salveaza = argv[++i];
        } else if (a == "--comanda" && i + 1 < argc) {
            o.areComanda = true;
            o.comanda = argv[++i];
            if (i + 1 < argc && argv[i + 1][0] != '-' && !std::string(argv[i + 1]).ends_with(".pln")) o.parametri = argv[++i];
        } else if (!a.empty() && a[0] != '-' && o.proiect.empty()) {
            o.proiect = a;
        } else {
            return false;
        }
    }
    if (o.addon.empty()) o.addon = AddOnImplicit(argv[0]);
    return true;
}

using ExecutaFn = int (*)(const char*, const char*, char**);

int RuleazaComanda(const Optiuni& o) {
    auto executa = reinterpret_cast<ExecutaFn>(gazda::control::SimbolAddOn("VeltoExecutaComanda"));
    if (executa == nullptr) {
        std::fprintf(stderr,
                     "velto-gazda: add-on-ul nu ofera VeltoExecutaComanda (doar modulul de proba o ofera: "
                     "--addon <build>/proba/VELTO.bundle)\n");
        return 2;
    }
    char* raspuns = nullptr;
    int ok = executa(o.comanda.c_str(), o.parametri.c_str(), &raspuns);
    std::printf("%s %s\n", ok ? "rezultat:" : "eroare:", raspuns != nullptr ? raspuns : "");
    std::free(raspuns);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Optiuni o;
    if (!Citeste(argc, argv, o)) {
        std::fprintf(stderr,
                     "folosire: velto-gazda [--addon BUNDLE] [--raspunsuri FILE] [--comanda NUME [PARAMETRI]] [--salveaza FILE] "
                     "[PROIECT.pln]\n");
        return 2;
    }
    gazda::control::SeteazaFirulPrincipal();
    std::signal(SIGINT, LaSemnal);
    std::signal(SIGTERM, LaSemnal);
    if (std::string err = oameni::Pregateste(o.raspunsuri, [] { return opreste.load(); }); !err.empty()) {
        std::fprintf(stderr, "velto-gazda: raspunsurile: %s\n", err.c_str());
        return 2;
    }
    if (std::string err = profilul::PastreazaSeiful(); !err.empty())
        std::fprintf(stderr, "velto-gazda: seiful ramane doar in memorie: %s\n", err.c_str());
    if (std::string err = profilul::PastreazaValorileImplicite(); !err.empty())
        std::fprintf(stderr, "velto-gazda: valorile implicite raman doar in memorie: %s\n", err.c_str());

    if (std::string err = gazda::control::IncarcaAddOn(o.addon); !err.empty()) {
        std::fprintf(stderr, "velto-gazda: add-on-ul %s: %s\n", o.addon.c_str(), err.c_str());
        return 1;
    }
    if (!o.proiect.empty()) {
        if (GSErrCode err = gazda::control::IncarcaProiect(o.proiect); err != NoError) {
            std::fprintf(stderr, "velto-gazda: proiectul %s nu se deschide (cod %d)\n", o.proiect.c_str(), err);
            gazda::control::DescarcaAddOn();
            return 1;
        }
        gazda::control::Eveniment(APINotify_Open);
    }
    int rez = 0;
    if (o.areComanda) {
        rez = RuleazaComanda(o);
    } else {
        std::fprintf(stderr, "velto-gazda: ruleaza (Ctrl-C opreste)\n");
        gazda::control::Ruleaza([] { return opreste.load(); });
    }
    if (!o.salveaza.empty() && gazda::control::SalveazaProiect(o.salveaza) != NoError) {
        std::fprintf(stderr, "velto-gazda: proiectul nu s-a putut salva in %s\n", o.salveaza.c_str());
        rez = 1;
    }
    gazda::control::DescarcaAddOn();
    return rez;
}
