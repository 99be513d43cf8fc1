// Arbitrary bytes as what the palette's page passes to the script object VELTO: the first byte picks
// the function, the page (the portal's own or another) and the kind of argument; the rest is the
// argument's text. No crash, nothing opened, the kept conversation at most 64 bytes, and only the
// portal's page changes it.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "Control.hpp"
#include "ControlPalette.hpp"
#include "Paleta/Paleta.hpp"

namespace {

using gazda::control::ValoareJS;

const char* const kFunctii[] = {"Jeton", "Context", "LeagaDosar", "Deschide", "Muta", "Tine", "Aminteste"};

bool Pregatit() {
    setenv("PATH", "/nicaieri", 1);  // no opener runs: nothing leaves for a browser
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::ProiectNou();
    if (paleta::Inregistreaza() != NoError) std::abort();
    paleta::Arata();
    // The palette goes before the host's registry of palettes, which the exit destroys first.
    std::atexit([] { paleta::Distruge(); });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const bool pregatit = Pregatit();
    (void)pregatit;
    if (marime == 0) return 0;
    const std::uint8_t alege = date[0];
    const bool portal = (alege & 0x80) == 0;
    gazda::control::NavigheazaLa(portal ? "https://velto.ai/asistent?mod=paleta" : "https://rau.ro/asistent?mod=paleta");
    const std::string text(reinterpret_cast<const char*>(date) + 1, marime - 1);
    std::optional<ValoareJS> argument;
    switch ((alege >> 3) & 3) {
        case 0:
            argument = ValoareJS::Text(text);
            break;
        case 1:
            argument = ValoareJS::Numar(static_cast<double>(text.size()));
            break;
        case 2:
            argument = ValoareJS::Bool(text.empty());
            break;
        default:
            break;  // no argument at all
    }
    const std::string inainte = paleta::conversatiaDeschisa;
    (void)gazda::control::CheamaJS("VELTO", kFunctii[(alege & 7) % 7], argument);
    if (paleta::conversatiaDeschisa.size() > 64) std::abort();
    if (!portal && paleta::conversatiaDeschisa != inainte) std::abort();
    return 0;
}
