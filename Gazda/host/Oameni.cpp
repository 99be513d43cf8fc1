#include "Oameni.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "Control.hpp"

namespace oameni {

namespace {

using gazda::control::Afisare;
using gazda::control::Raspuns;

std::optional<std::string> Rand() {
    std::string r;
    if (!std::getline(std::cin, r)) return std::nullopt;
    return r;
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

std::optional<Raspuns> Terminal(const Afisare& a) {
    if (a.fel == Afisare::Fel::Clic) return Clic(a);
    return a.fel == Afisare::Fel::Alerta ? Alerta(a) : Dialog(a);
}

}  // namespace

std::string Pregateste(const std::string& fisierRaspunsuri) {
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
