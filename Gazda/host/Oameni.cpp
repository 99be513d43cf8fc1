#include "Oameni.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Control.hpp"

namespace oameni {

namespace {

using gazda::control::Afisare;
using gazda::control::Raspuns;

// The host's stop request, and what was read from the terminal past the last whole line.
std::function<bool()> opresteGazda;
std::string citit;

// One line from the terminal; none at its end or once the host is asked to stop, which a line
// still being waited for does not hold up.
std::optional<std::string> Rand() {
    for (;;) {
        if (std::size_t capat = citit.find('\n'); capat != std::string::npos) {
            std::string r = citit.substr(0, capat);
            citit.erase(0, capat + 1);
            return r;
        }
        if (opresteGazda && opresteGazda()) return std::nullopt;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int gata = poll(&p, 1, 50);
        if (gata < 0 && errno != EINTR) return std::nullopt;
        if (gata <= 0) continue;
        char bucata[4096];
        ssize_t n = read(STDIN_FILENO, bucata, sizeof bucata);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (citit.empty()) return std::nullopt;
            std::string r;
            r.swap(citit);
            return r;  // the last line, without its end
        }
        citit.append(bucata, static_cast<std::size_t>(n));
    }
}

std::optional<int> Numar(const std::string& text) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoi(text);
}

std::optional<Raspuns> Alerta(const Afisare& a) {
    std::fprintf(stderr, "\n== %s ==\n%s\n%s\n", a.titlu.c_str(), a.mare.c_str(), a.mic.c_str());
    for (std::size_t i = 0; i < a.butoane.size(); ++i)
        if (!a.butoane[i].empty()) std::fprintf(stderr, "  %zu) %s\n", i + 1, a.butoane[i].c_str());
    for (;;) {
        std::fprintf(stderr, "butonul> ");
        std::optional<std::string> r = Rand();
        if (!r) return std::nullopt;
        if (std::optional<int> n = Numar(*r)) return Raspuns{Raspuns::Fel::Apasa, *n, 0, {}, {}};
    }
}

// One action in a dialog: "#N" presses button N, any other line is typed into the text field.
std::optional<Raspuns> Dialog(const Afisare& a) {
    std::fprintf(stderr, "\n== %s ==\n", a.titlu.c_str());
    if (!a.mesaje.empty()) std::fprintf(stderr, "%s\n", a.mesaje.back().c_str());
    std::fprintf(stderr, "(#1 OK, #2 Renunta; orice alt rand se scrie in camp)\n> ");
    std::optional<std::string> r = Rand();
    if (!r) return std::nullopt;
    if (r->size() > 1 && (*r)[0] == '#')
        if (std::optional<int> n = Numar(r->substr(1))) return Raspuns{Raspuns::Fel::Apasa, *n, 0, {}, {}};
    return Raspuns{Raspuns::Fel::Tasteaza, 0, 0, *r, {}};
}

// A click in the plan: "x y" in metres, or an empty line for Esc.
std::optional<Raspuns> Clic(const Afisare& a) {
    std::fprintf(stderr, "\n%s\n(x y in metri; rand gol = Esc)\n> ", a.mare.c_str());
    std::optional<std::string> r = Rand();
    if (!r) return std::nullopt;
    double x = 0, y = 0;
    if (std::sscanf(r->c_str(), "%lf %lf", &x, &y) == 2) return Raspuns{Raspuns::Fel::Clic, 0, 0, {}, {}, x, y};
    return Raspuns{Raspuns::Fel::Esc, 0, 0, {}, {}};
}

// Asked to stop while one is open, the host closes it without an answer, as Archicad does when it quits.
std::optional<Raspuns> Terminal(const Afisare& a) {
    std::optional<Raspuns> r = a.fel == Afisare::Fel::Clic ? Clic(a) : a.fel == Afisare::Fel::Alerta ? Alerta(a) : Dialog(a);
    if (!r && opresteGazda && opresteGazda()) return Raspuns{Raspuns::Fel::Inchide, 0, 0, {}, {}};
    return r;
}

}  // namespace

std::string Pregateste(const std::string& fisierRaspunsuri, std::function<bool()> opreste) {
    opresteGazda = std::move(opreste);
    if (fisierRaspunsuri.empty()) {
        gazda::control::IntreabaOamenii(Terminal);
        return {};
    }
    std::ifstream in(fisierRaspunsuri, std::ios::binary);
    if (!in) return "nu se deschide " + fisierRaspunsuri;
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return gazda::control::IncarcaRaspunsuri(json);
}

}  // namespace oameni
