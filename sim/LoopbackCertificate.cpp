/*
 * Makes or reuses a self-signed P-256 key and certificate for one host name, using OpenSSL. kept
 * first tries readKept, which parses the key and the certificate from one PEM file and accepts
 * them only while stillGood holds. Otherwise make builds a new pair and keep writes it back, key
 * before certificate, through a temporary file and a rename. Failures while making throw through
 * check; failures while reading or keeping only lead to making a new pair or skipping the save.
 */
#include "LoopbackCertificate.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sim {

namespace {

// Turns each OpenSSL failure into a std::runtime_error naming the step, so make either returns a
// whole pair or throws.
void check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string("cannot make the loopback certificate: ") + step);
}

void addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Both issuer and subject are this certificate, since it signs itself. No configuration
    // database is used.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "extension");
    // X509_add_ext keeps its own copy, so the local extension is freed here in every case.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// The PEM text a memory BIO holds.
std::string textOf(BIO* bio) {
    char* text = nullptr;
    // The memory BIO's data is not NUL-terminated, so the length it reports bounds the copy.
    long size = BIO_get_mem_data(bio, &text);
    return std::string(text, static_cast<std::size_t>(size));
}

// Good for this name and for at least another hour, signed by its own key.
bool stillGood(const LoopbackCertificate& kept, const std::string& hostName) {
    X509* cert = kept.certificate.get();
    // The certificate must outlive the next hour. For example, one that ends in 30 minutes
    // compares below inAnHour and is replaced instead of expiring mid-run.
    std::time_t inAnHour = std::time(nullptr) + 3600;
    // Also rejects a key that does not match the certificate, a name other than hostName, and a
    // notBefore still in the future.
    return X509_check_private_key(cert, kept.key.get()) == 1 &&
           X509_check_host(cert, hostName.data(), hostName.size(), 0, nullptr) == 1 &&
           X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 &&
           X509_cmp_time(X509_get0_notAfter(cert), &inAnHour) > 0;
}

// The key and certificate in `file`; nothing when it is missing, unreadable or not good.
std::optional<LoopbackCertificate> readKept(const std::filesystem::path& file, const std::string& hostName) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // A file that failed to open has failbit without eofbit and returns here. A read that reached
    // the end sets eofbit and goes on.
    if (!in.good() && !in.eof()) return std::nullopt;
    LoopbackCertificate kept;
    // Two BIOs read the same text because each PEM read consumes its BIO while it searches for its
    // own block. The key and the certificate may come in either order.
    Bio keyText(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), &BIO_free);
    Bio certificateText(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), &BIO_free);
    if (!keyText || !certificateText) return std::nullopt;
    kept.key.reset(PEM_read_bio_PrivateKey(keyText.get(), nullptr, nullptr, nullptr));
    kept.certificate.reset(PEM_read_bio_X509(certificateText.get(), nullptr, nullptr, nullptr));
    if (!kept.key || !kept.certificate || !stillGood(kept, hostName)) return std::nullopt;
    Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    // pem is rebuilt from the parsed certificate, so it holds the certificate alone, never the key
    // stored beside it.
    if (!out || PEM_write_bio_X509(out.get(), kept.certificate.get()) != 1) return std::nullopt;
    kept.pem = textOf(out.get());
    return kept;
}

// Writes the key and the certificate to `file`, readable by its owner only,
// through a temporary file so that no launch ever reads half of one.
void keep(const LoopbackCertificate& made, const std::filesystem::path& file) {
    Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || PEM_write_bio_PrivateKey(out.get(), made.key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return;
    // Key first, then certificate, in one text; readKept finds either block regardless of order.
    std::string text = textOf(out.get()) + made.pem;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // The pid gives concurrent launches different temporary names. The rename then replaces the
    // file in one step.
    temp += ".tmp." + std::to_string(getpid());
    // Mode 0600 limits the key to its owner, and O_NOFOLLOW refuses a symbolic link at the
    // temporary name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    // A short write counts as a failure. close runs in every case, and a failed close also
    // discards the temporary file.
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace

LoopbackCertificate LoopbackCertificate::kept(const std::filesystem::path& file, const std::string& hostName) {
    // A good stored pair is returned without writing anything.
    if (auto reused = readKept(file, hostName)) return std::move(*reused);
    LoopbackCertificate made = make(hostName);
    keep(made, file);
    return made;
}

LoopbackCertificate LoopbackCertificate::make(const std::string& hostName) {
    LoopbackCertificate made;
    made.key.reset(EVP_EC_gen("P-256"));
    check(made.key != nullptr, "key");

    made.certificate.reset(X509_new());
    X509* cert = made.certificate.get();
    check(cert != nullptr, "certificate");
    // Version value 2 means X.509 v3, which the extensions added below require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour back to two days ahead. With stillGood's one-hour margin, a stored pair
    // is reused for about 47 hours after it was made.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    // Length -1 makes OpenSSL measure the NUL-terminated name itself.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(hostName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Its own authority: the device trusts exactly this certificate, for exactly this name.
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    // The subjectAltName DNS entry is what X509_check_host matches in stillGood on later launches.
    addExtension(cert, NID_subject_alt_name, "DNS:" + hostName);
    check(X509_sign(cert, made.key.get(), EVP_sha256()) > 0, "signature");

    Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    check(out && PEM_write_bio_X509(out.get(), cert) == 1, "PEM");
    made.pem = textOf(out.get());
    return made;
}

}  // namespace sim
