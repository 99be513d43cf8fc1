// A certificate authority made at run time for the TLS test service, and the service's certificate
// it signs for 127.0.0.1; no key is ever written to disk, only the authority's certificate, which
// the client is told to trust.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace certificate {

struct StergeCheia {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct StergeCertificatul {
    void operator()(X509* x) const { X509_free(x); }
};
using Cheie = std::unique_ptr<EVP_PKEY, StergeCheia>;
using Certificat = std::unique_ptr<X509, StergeCertificatul>;

struct Server {
    Cheie cheie;             // the server's private key (P-256)
    Certificat certificat;   // for IP 127.0.0.1 and "localhost", signed by the authority, valid a day
    std::string autoritate;  // the path of the authority's certificate (PEM), in a folder of its own
    std::string dosar;       // that folder, removed by the destructor
    ~Server();
};

// A new authority and a server certificate signed by it; empty members when OpenSSL failed.
std::unique_ptr<Server> Fa();

}  // namespace certificate
