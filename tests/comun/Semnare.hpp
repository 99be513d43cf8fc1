// P-256 keys made by the openssl command-line tool, and signatures with them, for the tests of the
// signature check and of the signed update offers.
#pragma once

#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace semnare {

using Octeti = std::vector<unsigned char>;

// Runs the openssl tool with its output thrown away; true when it exits with 0.
inline bool OpenSsl(std::vector<std::string> argumente) {
    argumente.insert(argumente.begin(), "openssl");
    std::vector<char*> argv;
    for (auto& a : argumente) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actiuni;
    posix_spawn_file_actions_init(&actiuni);
    posix_spawn_file_actions_addopen(&actiuni, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actiuni, 2, "/dev/null", O_WRONLY, 0);
    pid_t copil = 0;
    const int pornit = posix_spawnp(&copil, "openssl", &actiuni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actiuni);
    int stare = 0;
    return pornit == 0 && waitpid(copil, &stare, 0) == copil && WIFEXITED(stare) && WEXITSTATUS(stare) == 0;
}

inline Octeti CitesteOcteti(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    return Octeti(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// One DER INTEGER of an ECDSA signature as 32 big-endian bytes; moves `i` past it.
inline std::array<unsigned char, 32> IntregDin(const Octeti& der, std::size_t* i) {
    std::array<unsigned char, 32> v{};
    if (*i + 2 > der.size() || der[*i] != 0x02) return v;
    std::size_t lungime = der[*i + 1];
    std::size_t inceput = *i + 2;
    *i = inceput + lungime;
    while (lungime > 32) ++inceput, --lungime;
    std::copy(der.begin() + static_cast<long>(inceput), der.begin() + static_cast<long>(inceput + lungime),
              v.end() - static_cast<long>(lungime));
    return v;
}

inline std::string Hex(const Octeti& o) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : o) {
        s.push_back(kHex[c >> 4]);
        s.push_back(kHex[c & 15]);
    }
    return s;
}

// The SHA-256 of some bytes, as lower-case hex.
inline std::string Sha256(const std::string& octeti) {
    Octeti r(32);
    unsigned int n = 0;
    EVP_Digest(octeti.data(), octeti.size(), r.data(), &n, EVP_sha256(), nullptr);
    return Hex(r);
}

// A P-256 key made by the openssl tool in the folder `dosar`: the public point X || Y, and a signer of texts.
class CheieOpenSsl {
public:
    CheieOpenSsl(const std::string& dosar, const std::string& nume) : d(dosar), privata(dosar + "/" + nume + ".pem") {
        const std::string publica = d + "/" + nume + ".der";
        valida = OpenSsl({"ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", privata}) &&
                 OpenSsl({"ec", "-in", privata, "-pubout", "-outform", "DER", "-out", publica});
        const Octeti spki = CitesteOcteti(publica);
        valida = valida && spki.size() >= 65 && spki[spki.size() - 65] == 0x04;
        if (valida) punct.assign(spki.end() - 64, spki.end());
    }
    bool Valida() const { return valida; }
    const Octeti& Punct() const { return punct; }

    // The raw r || s signature of the text, as the tool makes it over its SHA-256 digest.
    Octeti Semneaza(const std::string& text) const {
        const std::string mesaj = d + "/mesaj";
        const std::string semnatura = d + "/semnatura.der";
        std::ofstream(mesaj, std::ios::binary) << text;
        if (!OpenSsl({"dgst", "-sha256", "-sign", privata, "-out", semnatura, mesaj})) return {};
        const Octeti der = CitesteOcteti(semnatura);
        std::size_t i = 2;
        const auto r = IntregDin(der, &i);
        const auto s = IntregDin(der, &i);
        Octeti rs(r.begin(), r.end());
        rs.insert(rs.end(), s.begin(), s.end());
        return rs;
    }

private:
    std::string d;
    std::string privata;
    Octeti punct;
    bool valida = false;
};

}  // namespace semnare
