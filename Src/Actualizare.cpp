#include "Actualizare.hpp"

#include <cstdio>

#include "Platforma.hpp"

namespace actualizare {

std::string Sha256(const std::string& octeti) {
    unsigned char rezumat[32];
    if (!platforma::Sha256(octeti.data(), octeti.size(), rezumat)) return {};
    std::string hex;
    hex.reserve(64);
    for (unsigned char b : rezumat) {
        char doua[3];
        std::snprintf(doua, sizeof doua, "%02x", b);
        hex += doua;
    }
    return hex;
}

}  // namespace actualizare
