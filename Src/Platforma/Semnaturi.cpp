/*
 * Computes SHA-256 digests of memory blocks, streamed pieces and files, compares digests written
 * as hexadecimal text, and verifies ECDSA P-256 signatures held as raw bytes. The one-shot and
 * streaming digests use one shared method object, and the file digest feeds the streaming one.
 * Verification turns the raw key into an OpenSSL key and the raw signature into DER, then checks
 * them against a digest the caller has already computed. A failure comes back as false or an empty
 * string, so results must be tested before use.
 */
#include "Platforma/Platforma.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Platforma/Intern.hpp"

namespace platforma {

namespace {

// A single deleter serves four OpenSSL types: the pointer's type picks the overload, and
// unique_ptr does not call it for null.
struct EliberareOpenSsl {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};
template <class T>
using Ssl = std::unique_ptr<T, EliberareOpenSsl>;

constexpr unsigned long UnGiB = 1ul << 30;

// SHA-256 looked up once: handed EVP_sha256(), OpenSSL looks the method up again at every digest,
// which costs as much as digesting a short text. It is let go when the add-on is unloaded.
const EVP_MD* MetodaSha256() {
    // Initialised on the first call, even when threads race for it. A failed fetch is remembered
    // as null, and later calls then use the fallback.
    static const Ssl<EVP_MD> metoda(EVP_MD_fetch(nullptr, "SHA256", nullptr));
    return metoda ? metoda.get() : EVP_sha256();
}

// The public key of the uncompressed P-256 point 0x04 || X || Y; null when it is not on the curve.
Ssl<EVP_PKEY> CheiePublica(const unsigned char* cheie) {
    unsigned char punct[65];
    punct[0] = 0x04;
    std::memcpy(punct + 1, cheie, 64);
    char grup[] = "prime256v1";
    // The parameters only point at `grup` and `punct`, so both arrays must live until
    // EVP_PKEY_fromdata returns. Length 0 tells OpenSSL to measure the group name itself.
    OSSL_PARAM parametri[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, grup, 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, punct, sizeof punct),
        OSSL_PARAM_construct_end(),
    };
    const Ssl<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* k = nullptr;
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 || EVP_PKEY_fromdata(ctx.get(), &k, EVP_PKEY_PUBLIC_KEY, parametri) != 1) {
        return nullptr;
    }
    // Ownership is taken before the curve check, so a rejected key is freed on the early return.
    Ssl<EVP_PKEY> rezultat(k);
    const Ssl<EVP_PKEY_CTX> verificare(EVP_PKEY_CTX_new_from_pkey(nullptr, rezultat.get(), nullptr));
    if (!verificare || EVP_PKEY_public_check(verificare.get()) != 1) return nullptr;
    return rezultat;
}

// The X9.62 DER form of the raw signature r || s.
std::vector<unsigned char> SemnaturaDer(const unsigned char* semnatura) {
    std::vector<unsigned char> corp;
    IntregDer(semnatura, &corp);
    IntregDer(semnatura + 32, &corp);
    // One length byte is enough: each integer takes at most 2 + 33 bytes, so the body is at most
    // 70, below the 128 where DER switches to the long form.
    std::vector<unsigned char> der{0x30, static_cast<unsigned char>(corp.size())};
    der.insert(der.end(), corp.begin(), corp.end());
    return der;
}

}  // namespace

bool Sha256(const void* date, unsigned long n, unsigned char* rezumat) {
    const Ssl<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), MetodaSha256(), nullptr) != 1) return false;
    const auto* octeti = static_cast<const unsigned char*>(date);
    for (unsigned long facut = 0; facut < n;) {
        const unsigned long bucata = std::min(n - facut, UnGiB);
        if (EVP_DigestUpdate(ctx.get(), octeti + facut, bucata) != 1) return false;
        facut += bucata;
    }
    unsigned int lungime = 0;
    return EVP_DigestFinal_ex(ctx.get(), rezumat, &lungime) == 1 && lungime == 32;
}

std::string Sha256Hex(const std::string& octeti) {
    unsigned char rezumat[32];
    if (!Sha256(octeti.data(), octeti.size(), rezumat)) return {};
    return Hex(rezumat, sizeof rezumat);
}

struct Sha256Flux::Context {
    Ssl<EVP_MD_CTX> ctx{EVP_MD_CTX_new()};
    bool bun = false;
};

Sha256Flux::Sha256Flux() : c_(std::make_unique<Context>()) {
    // `bun` stays true only while every OpenSSL step succeeds; Adauga and Hex do nothing useful
    // once it is false.
    c_->bun = c_->ctx && EVP_DigestInit_ex(c_->ctx.get(), MetodaSha256(), nullptr) == 1;
}

Sha256Flux::~Sha256Flux() = default;

void Sha256Flux::Adauga(const void* date, std::size_t n) {
    const auto* octeti = static_cast<const unsigned char*>(date);
    for (std::size_t facut = 0; c_->bun && facut < n;) {
        const std::size_t bucata = std::min<std::size_t>(n - facut, UnGiB);
        c_->bun = EVP_DigestUpdate(c_->ctx.get(), octeti + facut, bucata) == 1;
        facut += bucata;
    }
}

std::string Sha256Flux::Hex() {
    unsigned char rezumat[32];
    unsigned int lungime = 0;
    const bool bun = c_->bun && EVP_DigestFinal_ex(c_->ctx.get(), rezumat, &lungime) == 1 && lungime == 32;
    // Finishing uses up the context: later calls to Adauga are ignored and a second Hex returns an
    // empty string.
    c_->bun = false;
    return bun ? platforma::Hex(rezumat, sizeof rezumat) : std::string();
}

std::string Sha256Fisier(const std::wstring& p) {
    std::uint64_t marime = 0;
    Fisier f = DeschideCitire(p, &marime);
    if (!f) return {};
    Sha256Flux flux;
    std::vector<char> bucata(1 << 16);
    // Exactly the size seen at opening is digested. Bytes appended meanwhile are left out, and a
    // file that ends early or fails to read gives an empty string, not a partial digest.
    for (std::uint64_t ramas = marime; ramas > 0;) {
        const std::size_t n = std::fread(bucata.data(), 1, std::min<std::uint64_t>(ramas, bucata.size()), f.get());
        if (n == 0) return {};
        flux.Adauga(bucata.data(), n);
        ramas -= n;
    }
    return flux.Hex();
}

// Letter case is ignored, so "aB1f" matches "Ab1F". Empty text matches nothing, not even empty
// text, so two failed digests do not count as equal.
bool AceeasiAmprenta(const std::string& a, const std::string& b) {
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (!std::isxdigit(x) || std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// The caller supplies 64 key bytes (X then Y), a 32-byte digest and 64 signature bytes (r then s);
// no lengths are checked here.
bool VerificaEcdsaP256(const unsigned char* cheie, const unsigned char* rezumat, const unsigned char* semnatura) {
    const Ssl<EVP_PKEY> k = CheiePublica(cheie);
    if (!k) return false;
    const std::vector<unsigned char> der = SemnaturaDer(semnatura);
    const Ssl<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, k.get(), nullptr));
    // With no digest set on the context, the digest is verified as given, not hashed again.
    return ctx && EVP_PKEY_verify_init(ctx.get()) == 1 && EVP_PKEY_verify(ctx.get(), der.data(), der.size(), rezumat, 32) == 1;
}

void IntregDer(const unsigned char* v, std::vector<unsigned char>* iesire) {
    // Leading zeros are dropped because DER wants the shortest form, but the last byte is kept, so
    // zero becomes 02 01 00. A top bit of 1 would read as negative, hence the extra zero byte: 32
    // bytes starting with 0x80 are written as 02 21 00 80 and the rest.
    std::size_t inceput = 0;
    while (inceput < 31 && v[inceput] == 0) ++inceput;
    const bool cuZero = (v[inceput] & 0x80) != 0;
    iesire->push_back(0x02);
    iesire->push_back(static_cast<unsigned char>(32 - inceput + (cuZero ? 1 : 0)));
    if (cuZero) iesire->push_back(0x00);
    iesire->insert(iesire->end(), v + inceput, v + 32);
}

}  // namespace platforma
