// Requests drawn at random, run through the oracle on the three projects. A few fixed seeds run every
// time; VELTO_ORACOL_SEMINTE=N runs N seeds from VELTO_ORACOL_DE (1 unless given) on each project
// instead, and says how many ran.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "oracol/Generator.hpp"
#include "oracol/Scena.hpp"

namespace {

// Seeds whose requests reach only what is mended on this branch.
constexpr std::uint32_t kSeminte[] = {1, 2, 3, 5, 6, 7};

const oracol::Instantaneu& Model(const oracol::Proiect& p) {
    static std::map<std::string, oracol::Instantaneu> modele;
    auto it = modele.find(p.nume);
    if (it == modele.end()) {
        gazda::control::IncarcaProiectDinText(p.text, p.cale);
        it = modele.emplace(p.nume, oracol::Ia()).first;
    }
    return it->second;
}

std::vector<std::uint32_t> Seminte() {
    const char* n = std::getenv("VELTO_ORACOL_SEMINTE");
    if (n == nullptr) return {std::begin(kSeminte), std::end(kSeminte)};
    const char* de = std::getenv("VELTO_ORACOL_DE");
    const std::uint32_t prima = de != nullptr ? static_cast<std::uint32_t>(std::strtoul(de, nullptr, 10)) : 1;
    std::vector<std::uint32_t> r;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(std::strtoul(n, nullptr, 10)); ++i) r.push_back(prima + i);
    return r;
}

class Aleator : public oracol::Oracol {};

TEST_F(Aleator, CereriLaIntamplare) {
    int rulate = 0, aplicate = 0;
    for (const oracol::Proiect* p : {&oracol::Casa(), &oracol::Mare(), &oracol::Etichetat()})
        for (std::uint32_t samanta : Seminte()) {
            oracol::DinSamanta s(samanta);
            const std::string cerere = oracol::Cerere(s, Model(*p));
            const oracol::Verdict v = oracol::Verifica(*p, {}, cerere);
            ++rulate;
            aplicate += v.Aplicat() ? 1 : 0;
            EXPECT_TRUE(v.greseli.empty()) << p->nume << ", sămânța " << samanta << ": " << cerere << "\n" << Greseli(v);
        }
    std::printf("oracol: %d cereri, %d aplicate\n", rulate, aplicate);
}

}  // namespace
