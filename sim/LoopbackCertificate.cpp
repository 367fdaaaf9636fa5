#include "LoopbackCertificate.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace sim {

namespace {

void check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string("cannot make the loopback certificate: ") + step);
}

void addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

LoopbackCertificate LoopbackCertificate::make(const std::string& hostName) {
    LoopbackCertificate made;
    made.key.reset(EVP_EC_gen("P-256"));
    check(made.key != nullptr, "key");

    made.certificate.reset(X509_new());
    X509* cert = made.certificate.get();
    check(cert != nullptr, "certificate");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(hostName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Its own authority: the device trusts exactly this certificate, for exactly this name.
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_subject_alt_name, "DNS:" + hostName);
    check(X509_sign(cert, made.key.get(), EVP_sha256()) > 0, "signature");

    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    check(out && PEM_write_bio_X509(out.get(), cert) == 1, "PEM");
    char* text = nullptr;
    long size = BIO_get_mem_data(out.get(), &text);
    made.pem.assign(text, static_cast<std::size_t>(size));
    return made;
}

}  // namespace sim
