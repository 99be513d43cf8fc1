// Test helpers of the exports: the temporary folder's files, the checkers the system has (qpdf,
// pdfinfo, pngcheck, unzip) and the notes a PNG carries.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace proba {

// What a shell command printed (stdout and stderr) and whether it ended with 0.
inline bool Ruleaza(const std::string& comanda, std::string* iesire = nullptr) {
    std::string tot;
    FILE* p = popen((comanda + " 2>&1").c_str(), "r");
    if (p == nullptr) return false;
    std::array<char, 4096> b{};
    std::size_t n = 0;
    while ((n = std::fread(b.data(), 1, b.size(), p)) > 0) tot.append(b.data(), n);
    const int rc = pclose(p);
    if (iesire != nullptr) *iesire = tot;
    return rc == 0;
}

inline std::string Ghilimele(const std::string& cale) {
    std::string r = "'";
    for (char c : cale) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

inline std::string Citeste(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The tEXt notes of a PNG file, by key.
inline std::map<std::string, std::string> NotePng(const std::string& cale) {
    const std::string o = Citeste(cale);
    std::map<std::string, std::string> r;
    std::size_t i = 8;
    while (i + 12 <= o.size()) {
        const auto u = [&](std::size_t k) { return static_cast<unsigned char>(o[k]); };
        const std::size_t n = (std::size_t(u(i)) << 24) | (std::size_t(u(i + 1)) << 16) | (std::size_t(u(i + 2)) << 8) | u(i + 3);
        const std::string tip = o.substr(i + 4, 4);
        if (i + 12 + n > o.size()) break;
        if (tip == "tEXt") {
            const std::string date = o.substr(i + 8, n);
            const auto zero = date.find('\0');
            if (zero != std::string::npos) r[date.substr(0, zero)] = date.substr(zero + 1);
        }
        i += 12 + n;
    }
    return r;
}

}  // namespace proba
