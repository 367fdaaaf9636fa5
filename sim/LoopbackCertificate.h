#pragma once

// A key and a self-signed certificate for the loopback server, for one host
// name. Made once per data folder and kept there (key and certificate in one
// file that only its owner may read), so that a launch does not pay for a new
// key; made again when the kept one is missing, unreadable, for another name,
// or about to expire.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sim {

struct LoopbackCertificate {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, &X509_free};
    std::string pem;  // the certificate, for whoever is to trust it

    // Valid from an hour ago for two days; throws std::runtime_error when OpenSSL fails.
    static LoopbackCertificate make(const std::string& hostName);
    // The one kept in `file` when it is still good, or else a new one, kept
    // there for later launches (a file that cannot be written only costs the reuse).
    static LoopbackCertificate kept(const std::filesystem::path& file, const std::string& hostName);
};

}  // namespace sim
