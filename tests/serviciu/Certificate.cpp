/*
 * Makes a throwaway certificate authority and a server certificate signed by it, for TLS on the
 * local machine. Fa creates both keys, has Semnat build the authority and then the server's
 * certificate, and writes the authority's certificate to a new temporary folder. The authority's
 * key lives only until Fa returns; the Server keeps the rest and removes the folder when
 * destroyed.
 */
#include "Certificate.hpp"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace certificate {

namespace {

// Adds one extension from its text form. X509_add_ext stores a copy, so `e` is freed on success
// and on failure alike.
bool Extensie(X509* emitent, X509* x, int nid, const char* valoare) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, emitent, x, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valoare);
    const bool ok = e != nullptr && X509_add_ext(x, e, -1) == 1;
    X509_EXTENSION_free(e);
    return ok;
}

// A certificate for `nume` with `cheie`, signed by `emitent` (itself when null) with `cheieEmitent`.
Certificat Semnat(const char* nume, EVP_PKEY* cheie, X509* emitent, EVP_PKEY* cheieEmitent, long serie, bool autoritate) {
    // Version 2 is how X.509 writes v3, which extensions need. Validity starts an hour back, so a
    // small clock difference does not reject the certificate.
    Certificat x(X509_new());
    if (!x || X509_set_version(x.get(), 2) != 1 || ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serie) != 1 ||
        !X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600) || !X509_gmtime_adj(X509_getm_notAfter(x.get()), 86400) ||
        X509_set_pubkey(x.get(), cheie) != 1)
        return nullptr;
    X509_NAME* subiect = X509_get_subject_name(x.get());
    if (X509_NAME_add_entry_by_txt(subiect, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(nume), -1, -1, 0) != 1 ||
        X509_set_issuer_name(x.get(), emitent ? X509_get_subject_name(emitent) : subiect) != 1)
        return nullptr;
    // The authority has no issuer yet, so it serves as its own.
    X509* e = emitent ? emitent : x.get();
    // "hash" is computed from the public key, which must be set by now. "keyid" copies the
    // issuer's key identifier, so the authority has to be finished before the server's certificate
    // is built.
    const bool ok = autoritate ? Extensie(e, x.get(), NID_basic_constraints, "critical,CA:TRUE") &&
                                     Extensie(e, x.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
                                     Extensie(e, x.get(), NID_subject_key_identifier, "hash")
                               : Extensie(e, x.get(), NID_basic_constraints, "critical,CA:FALSE") &&
                                     Extensie(e, x.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                                     Extensie(e, x.get(), NID_ext_key_usage, "serverAuth") &&
                                     Extensie(e, x.get(), NID_authority_key_identifier, "keyid");
    // Signing comes last because the signature covers everything set above.
    if (!ok || X509_sign(x.get(), cheieEmitent, EVP_sha256()) <= 0) return nullptr;
    return x;
}

}  // namespace

Server::~Server() {
    std::error_code ec;
    if (!dosar.empty()) std::filesystem::remove_all(dosar, ec);
}

std::unique_ptr<Server> Fa() {
    auto s = std::make_unique<Server>();
    Cheie cheieAutoritate(EVP_EC_gen("P-256"));
    s->cheie.reset(EVP_EC_gen("P-256"));
    // Every failure returns the object as filled so far; callers test `certificat` and
    // `autoritate` before using it.
    if (!cheieAutoritate || !s->cheie) return s;
    Certificat autoritate = Semnat("Velto-ai proba", cheieAutoritate.get(), nullptr, cheieAutoritate.get(), 1, true);
    if (!autoritate) return s;
    s->certificat = Semnat("127.0.0.1", s->cheie.get(), autoritate.get(), cheieAutoritate.get(), 2, false);
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, so `sablon` then holds the real folder.
    std::string sablon = std::string(tmp && *tmp ? tmp : "/tmp") + "/velto-ca-XXXXXX";
    if (mkdtemp(sablon.data()) == nullptr) return s;
    s->dosar = sablon;
    const std::string cale = sablon + "/autoritate.pem";
    if (std::FILE* f = std::fopen(cale.c_str(), "w")) {
        // The path is set only after a complete write, so a non-empty `autoritate` names a written
        // file.
        if (PEM_write_X509(f, autoritate.get()) == 1) s->autoritate = cale;
        std::fclose(f);
    }
    return s;
}

}  // namespace certificate
