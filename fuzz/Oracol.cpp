// Requests of "modifica" drawn from the fuzzer's bytes (the first picks the project: the sample
// house or the big one), run through the consent oracle on the dialog and the chat: anything it
// finds between what the user was told and what the model then holds stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Control.hpp"
#include "oracol/Generator.hpp"
#include "oracol/Oracol.hpp"
#include "oracol/Proiecte.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const bool pregatit = (oracol::Pregateste(), true);
    static std::map<std::string, oracol::Instantaneu> modele;
    (void)pregatit;
    if (marime == 0) return 0;
    const oracol::Proiect& p = date[0] % 2 == 0 ? oracol::Casa() : oracol::Mare();
    auto it = modele.find(p.nume);
    if (it == modele.end()) {
        gazda::control::IncarcaProiectDinText(p.text, p.cale);
        it = modele.emplace(p.nume, oracol::Ia()).first;
    }
    oracol::DinOcteti s(date + 1, marime - 1);
    const std::string cerere = oracol::Cerere(s, it->second);
    const oracol::Verdict v = oracol::Verifica(p, {}, cerere);
    if (v.greseli.empty()) return 0;
    std::fprintf(stderr, "oracol, %s: %s\n", p.nume.c_str(), cerere.c_str());
    for (const std::string& g : v.greseli) std::fprintf(stderr, "  %s\n", g.c_str());
    std::abort();
}
