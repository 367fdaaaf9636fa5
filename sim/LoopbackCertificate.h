#pragma once

// A key and a self-signed certificate made for one run of the loopback
// server, for one host name. Nothing is written to disk.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace sim {

struct LoopbackCertificate {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, &X509_free};
    std::string pem;  // the certificate, for whoever is to trust it

    // Valid from an hour ago for two days; throws std::runtime_error when OpenSSL fails.
    static LoopbackCertificate make(const std::string& hostName);
};

}  // namespace sim
