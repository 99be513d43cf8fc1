// velto-serviciu: the test service on its own, for pointing the host program at it with VELTO_SERVER.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "Serviciu.hpp"

namespace {

const char* Folosire =
    "folosire: velto-serviciu [--port N] [--cheie K] [--comenzi FISIER.json] [--asteptare MS]\n"
    "                         [--pana-la-raspunsuri [--limita S]]\n"
    "  --comenzi             un tablou JSON de {\"id\", \"fel\", \"parametri\"}, date pe rind la asteptari\n"
    "  --pana-la-raspunsuri  iese (0) cind toate comenzile au primit raspuns; 1 la depasirea limitei\n";

// The defaults hold for options not given: no command file, wait for a signal, and a limit of 600
// seconds.
struct Argumente {
    serviciu::Optiuni optiuni;
    std::string comenzi;
    bool panaLaRaspunsuri = false;
    long limitaS = 600;
};

bool Citeste(int argc, char** argv, Argumente& a) {
    for (int i = 1; i < argc; ++i) {
        std::string n = argv[i];
        // This option is the only one without a value, so it is handled before the next argument
        // is taken as one.
        if (n == "--pana-la-raspunsuri") {
            a.panaLaRaspunsuri = true;
            continue;
        }
        // An option at the end of the line with its value missing makes main print the usage and
        // return 2, as an unknown option does.
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (n == "--port")
            a.optiuni.port = std::atoi(v.c_str());
        else if (n == "--cheie")
            a.optiuni.cheie = v;
        else if (n == "--comenzi")
            a.comenzi = v;
        else if (n == "--asteptare")
            a.optiuni.asteptare = serviciu::milliseconds(std::atol(v.c_str()));
        else if (n == "--limita")
            a.limitaS = std::atol(v.c_str());
        else
            return false;
    }
    return true;
}

// Runs once a request is finished. Status 0 marks a connection cut without an answer. Bodies are
// shown for hellos and answers only.
void Afiseaza(const serviciu::Cerere& c) {
    std::string linie = c.metoda + " " + c.cale + (c.interogare.empty() ? "" : "?" + c.interogare) + " -> " +
                        (c.status ? std::to_string(c.status) : std::string("(conexiune taiata)"));
    if (c.cale == "/archicad/raspuns" || c.cale == "/archicad/salut") linie += "  " + c.corp;
    std::printf("%s\n", linie.c_str());
    // Flushed line by line, so a program reading through a pipe sees each request as it happens.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Argumente a;
    if (!Citeste(argc, argv, a)) {
        std::fputs(Folosire, stderr);
        return 2;
    }
    std::vector<serviciu::Comanda> comenzi;
    std::string eroare;
    // The commands are read before the service starts, so a bad file ends the run with 2 and no
    // port is opened.
    if (!a.comenzi.empty() && !serviciu::CitesteComenzi(a.comenzi, comenzi, eroare)) {
        std::fprintf(stderr, "velto-serviciu: %s\n", eroare.c_str());
        return 2;
    }

    // Signals are taken by one thread of their own, blocked everywhere else (the server's threads included).
    sigset_t semnale;
    sigemptyset(&semnale);
    sigaddset(&semnale, SIGINT);
    sigaddset(&semnale, SIGTERM);
    // New threads inherit the mask, so this must come before the service is built. A server thread
    // started earlier could receive SIGINT and end the process.
    pthread_sigmask(SIG_BLOCK, &semnale, nullptr);

    serviciu::Serviciu s(a.optiuni);
    if (s.Port() == 0) {
        std::fprintf(stderr, "velto-serviciu: portul %d nu e liber\n", a.optiuni.port);
        return 1;
    }
    // Set before the commands are queued, so their delivery is printed too.
    s.LaFiecareCerere(Afiseaza);
    for (auto& c : comenzi) s.AdaugaComanda(std::move(c));
    // Port 0 in the options means any free port, and the caller learns the chosen one from this
    // line.
    std::printf("velto-serviciu: %s cheie %s\n", s.Adresa().c_str(), s.Cheie().c_str());
    std::fflush(stdout);

    std::thread([&s, semnale] {
        int semnal = 0;
        sigwait(&semnale, &semnal);
        s.Opreste();
    }).detach();

    int cod = 0;
    // A signal also ends this wait, and then the code is 1, as at the time limit. Without the
    // option the program runs until a signal and returns 0.
    if (a.panaLaRaspunsuri)
        cod = s.AsteaptaToateRaspunsurile(std::chrono::seconds(a.limitaS)) ? 0 : 1;
    else
        s.AsteaptaOprirea();
    s.Opreste();
    return cod;
}
