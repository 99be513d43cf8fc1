#include "Legatura/Proiect.hpp"

#include <mutex>
#include <string>

#include "Proiect/Proiect.hpp"
#include "Dosar.hpp"
#include "Jurnal.hpp"
#include "Legatura/Intern.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma.hpp"

namespace legatura {

namespace {

std::string Hex(const unsigned char* d, std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(kHex[d[i] >> 4]);
        s.push_back(kHex[d[i] & 15]);
    }
    return s;
}

// The same project file gives the same fingerprint whatever the case of its path and its separators.
std::string Amprenta(const std::string& cale) {
    if (cale.empty()) return {};
    std::string t = cale;
    for (char& c : t) {
        if (c == '/') c = '\\';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    unsigned char rezumat[32];
    if (!platforma::Sha256(t.data(), t.size(), rezumat)) return {};
    return Hex(rezumat, sizeof rezumat);
}

}  // namespace

void CitesteProiectul() {
    std::string nume = proiect::NumeleProiectului();
    std::string cale = proiect::CaleaProiectului();
    std::string amprenta = Amprenta(cale);
    std::string dosar = dosar::Citeste();
    std::lock_guard<std::mutex> g(lacat);
    if (amprenta != amprentaCurenta) dosarServer.clear();
    proiectCurent = nume;
    amprentaCurenta = amprenta;
    caleCurenta = cale;
    dosarProjectInfo = dosar;
}

void ProiectSchimbat() {
    CitesteProiectul();
    std::string nume;
    {
        std::lock_guard<std::mutex> g(lacat);
        nume = proiectCurent;
        proiectSchimbat = true;
    }
    jurnal::Scrie("proiect: " + (nume.empty() ? std::string("(niciunul)") : nume));
}

}  // namespace legatura
