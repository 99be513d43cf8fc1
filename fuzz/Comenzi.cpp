// Arbitrary bytes as the parameters of the commands the dispatcher's table knows, on the sample
// project, with every dialog refused: no crash, and a "modifica" never changes the model.
// An input "name\0parameters" runs that one command. Any other input is the parameters of every
// command when the seeds are replayed, and of one command picked by its first byte when fuzzing:
// a run then costs one command, not all of them, and libFuzzer makes hundreds a second. The
// project is loaded once and loaded again from its text only after a command changed it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"

namespace {

const std::string kProiect = std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln";

// The project as loaded, for the reloads.
std::string Pregatit() {
    gazda::control::SeteazaFirulPrincipal();
    // Every alert and dialog is answered "no" (the first button), quietly.
    gazda::control::IntreabaOamenii([](const gazda::control::Afisare&) {
        gazda::control::Raspuns r;
        r.buton = 1;
        return std::optional<gazda::control::Raspuns>(r);
    });
    if (gazda::control::IncarcaProiect(kProiect) != NoError) std::abort();
    return gazda::control::ProiectCaText();
}

// The commands of the main thread (those of the connection thread talk to the service themselves).
std::vector<std::string> Comenzile() {
    std::vector<std::string> r;
    for (const std::string& n : comenzi::Numele())
        if (const comenzi::Comanda* c = comenzi::Gaseste(n); c != nullptr && !c->PeFirulLegaturii()) r.push_back(n);
    return r;
}

void Ruleaza(const std::string& nume, const std::string& parametri, const std::string& proiect) {
    const std::string inainte = nume == "modifica" ? gazda::control::ProiectCaText() : std::string();
    try {
        comenzi::Executa(nume, parametri);
    } catch (const std::exception&) {
    }
    if (nume == "modifica" && gazda::control::ProiectCaText() != inainte) std::abort();  // changed without consent
    if (gazda::control::AreSchimbariNesalvate() && gazda::control::IncarcaProiectDinText(proiect, kProiect) != NoError)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const std::string proiect = Pregatit();
    static const std::vector<std::string> nume = Comenzile();
    const char* text = reinterpret_cast<const char*>(date);
    if (const void* zero = std::memchr(text, 0, std::min<std::size_t>(marime, 40)); zero != nullptr) {
        const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
        const std::string numele(text, n);
        for (const std::string& c : nume)
            if (c == numele) return Ruleaza(c, std::string(text + n + 1, marime - n - 1), proiect), 0;
    }
    const std::string parametri(text, marime);
#ifdef VELTO_FUZZ_REPETA
    for (const std::string& c : nume) Ruleaza(c, parametri, proiect);
#else
    if (marime > 0) Ruleaza(nume[date[0] % nume.size()], parametri, proiect);
#endif
    return 0;
}
