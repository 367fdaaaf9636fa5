#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "sim/LoopbackCertificate.h"

namespace {

namespace fs = std::filesystem;
using sim::LoopbackCertificate;

constexpr const char* kHost = "feeds.vorl.example";

class KeptCertificate : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(folder_); }

    std::string contents() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A key and certificate as `make` gives them, changed by `change` and signed again.
    void keepChanged(const std::function<void(X509*)>& change) {
        LoopbackCertificate made = LoopbackCertificate::make(kHost);
        change(made.certificate.get());
        X509_sign(made.certificate.get(), made.key.get(), EVP_sha256());
        std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PrivateKey(out.get(), made.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        PEM_write_bio_X509(out.get(), made.certificate.get());
        char* text = nullptr;
        long size = BIO_get_mem_data(out.get(), &text);
        std::ofstream(file_, std::ios::binary).write(text, size);
    }

    fs::path folder_ = fs::temp_directory_path() / ("vorl-certificate-" + std::to_string(getpid()));
    fs::path file_ = folder_ / "LoopbackServer" / "identity.pem";
};

TEST_F(KeptCertificate, MadeOnceKeptPrivatelyAndReused) {
    LoopbackCertificate first = LoopbackCertificate::kept(file_, kHost);
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the key is readable by its owner only";
    EXPECT_NE(contents().find("PRIVATE KEY"), std::string::npos);

    LoopbackCertificate second = LoopbackCertificate::kept(file_, kHost);
    EXPECT_EQ(second.pem, first.pem);
    EXPECT_EQ(EVP_PKEY_eq(second.key.get(), first.key.get()), 1);
    EXPECT_EQ(X509_check_private_key(second.certificate.get(), second.key.get()), 1);
    for (auto& entry : fs::directory_iterator(file_.parent_path()))
        EXPECT_EQ(entry.path(), file_) << "no temporary file left behind";
}

TEST_F(KeptCertificate, MadeAgainWhenTheKeptOneWillNotDo) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"a damaged file", [&] { std::ofstream(file_, std::ios::binary) << "-----BEGIN PRIVATE KEY-----\ngarbage\n"; }},
        {"an empty file", [&] { std::ofstream(file_, std::ios::trunc); }},
        {"expired", [&] { keepChanged([](X509* c) { X509_gmtime_adj(X509_getm_notAfter(c), -60); }); }},
        {"expiring within the hour", [&] { keepChanged([](X509* c) { X509_gmtime_adj(X509_getm_notAfter(c), 600); }); }},
        {"not valid yet", [&] { keepChanged([](X509* c) { X509_gmtime_adj(X509_getm_notBefore(c), 3600); }); }},
        {"for another name",
         [&] {
             LoopbackCertificate other = LoopbackCertificate::kept(folder_ / "other.pem", "other.example");
             fs::copy_file(folder_ / "other.pem", file_, fs::copy_options::overwrite_existing);
         }},
        {"a key that does not match",
         [&] {
             std::string keyOnly = contents().substr(0, contents().find("-----BEGIN CERTIFICATE"));
             LoopbackCertificate::kept(folder_ / "another.pem", kHost);
             std::ifstream in(folder_ / "another.pem");
             std::string another((std::istreambuf_iterator<char>(in)), {});
             std::ofstream(file_, std::ios::trunc) << keyOnly << another.substr(another.find("-----BEGIN CERTIFICATE"));
         }},
    };
    for (const Case& c : cases) {
        LoopbackCertificate::kept(file_, kHost);
        c.spoil();
        std::string spoiled = contents();
        LoopbackCertificate made = LoopbackCertificate::kept(file_, kHost);
        EXPECT_EQ(X509_check_host(made.certificate.get(), kHost, 0, 0, nullptr), 1) << c.what;
        EXPECT_EQ(X509_check_private_key(made.certificate.get(), made.key.get()), 1) << c.what;
        EXPECT_EQ(X509_cmp_current_time(X509_get0_notAfter(made.certificate.get())), 1) << c.what;
        EXPECT_NE(contents(), spoiled) << c.what << ": replaced";
        EXPECT_EQ(LoopbackCertificate::kept(file_, kHost).pem, made.pem) << c.what << ": the new one is kept";
    }
}

}  // namespace
