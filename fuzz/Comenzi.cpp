// Arbitrary bytes as the parameters of every command the dispatcher's table knows, on the sample
// project, with every dialog refused: no crash, and a "modifica" never changes the model.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"

namespace {

bool Pregatit() {
    gazda::control::SeteazaFirulPrincipal();
    // Every alert and dialog is answered "no" (the first button), quietly.
    gazda::control::IntreabaOamenii([](const gazda::control::Afisare&) {
        gazda::control::Raspuns r;
        r.buton = 1;
        return std::optional<gazda::control::Raspuns>(r);
    });
    if (gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln") != NoError) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const bool pregatit = Pregatit();
    (void)pregatit;
    static const std::vector<std::string> nume = comenzi::Numele();
    const std::string parametri(reinterpret_cast<const char*>(date), marime);
    for (const std::string& n : nume) {
        const comenzi::Comanda* c = comenzi::Gaseste(n);
        if (c == nullptr || c->PeFirulLegaturii()) continue;  // those talk to the service themselves
        const std::string inainte = n == "modifica" ? gazda::control::ProiectCaText() : std::string();
        try {
            comenzi::Executa(n, parametri);
        } catch (const std::exception&) {
        }
        if (n == "modifica" && gazda::control::ProiectCaText() != inainte) std::abort();  // changed without consent
    }
    return 0;
}
