// Arbitrary bytes as a project file of the host stand-in: the reader refuses or loads it, and a loaded
// project saves as a file that reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Control.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    const std::string text(reinterpret_cast<const char*>(date), marime);
    if (gazda::control::IncarcaProiectDinText(text) != NoError) return 0;
    const std::string salvat = gazda::control::ProiectCaText();
    if (gazda::control::IncarcaProiectDinText(salvat) != NoError) std::abort();
    return 0;
}
