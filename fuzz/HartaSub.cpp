// Arbitrary bytes as a map picture: the JPEG check, libjpeg's memory and work bounded, and the base64
// reader of the command. No crash, no allocation past the bound (scripts/fuzz runs it with a malloc
// limit), no reading past the scans a picture may have, no decoded picture longer than its limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "HartaSub.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    const std::vector<unsigned char> octeti(date, date + marime);
    int scanari = 0;
    (void)harta_sub::CitesteJpeg(octeti, &scanari);
    if (scanari > harta_sub::ScanariMaxime + 1) std::abort();
    constexpr std::size_t kMaxim = 4096;
    std::vector<unsigned char> decodat;
    if (harta_sub::DinBase64(std::string(octeti.begin(), octeti.end()), kMaxim, &decodat) && decodat.size() > kMaxim)
        std::abort();
    return 0;
}
