#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <openssl/x509v3.h>

#include "live/certificates.h"
#include "live/pem.h"
#include "net/test_certificates.h"

namespace ohmbrook::live {
namespace {

using namespace std::chrono_literals;
using ohmbrook::testing::makeTestCertificate;
using ohmbrook::testing::TestCertificate;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("live-pem-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string file(const std::string& name, const std::string& content) {
    auto path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::filesystem::path dir;
};

long long secondsOf(const ASN1_TIME* time) {
  std::tm tm{};
  ASN1_TIME_to_tm(time, &tm);
  return static_cast<long long>(timegm(&tm));
}

TEST(TestAuthority, CertificatesForTheListeningAddress) {
  auto before = std::time(nullptr);
  auto authority = certificate("192.168.1.20");
  ASSERT_TRUE(authority);
  std::string_view rest = authority->caPem;
  auto block = nextPemBlock(rest);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->type, "CERTIFICATE");
  auto ca = parseCertificate(block->der);
  ASSERT_TRUE(ca);
  X509* server = authority->server.chain.at(0).get();
  ASSERT_EQ(authority->server.chain.size(), 1u);

  EXPECT_EQ(ASN1_INTEGER_get(X509_get0_serialNumber(ca.get())), 1);
  EXPECT_EQ(ASN1_INTEGER_get(X509_get0_serialNumber(server)), 2);
  EXPECT_EQ(net::subjectCommonName(ca.get()), "Ohmbrook temporary lab root");
  EXPECT_EQ(X509_NAME_entry_count(X509_get_subject_name(ca.get())), 1);
  EXPECT_TRUE(net::isCertificateAuthority(ca.get()));
  EXPECT_EQ(X509_get_pathlen(ca.get()), 0);
  EXPECT_EQ(X509_get_key_usage(ca.get()), static_cast<std::uint32_t>(KU_KEY_CERT_SIGN));

  EXPECT_EQ(net::subjectCommonName(server), "192.168.1.20");
  EXPECT_FALSE(net::isCertificateAuthority(server));
  EXPECT_EQ(X509_get_key_usage(server), static_cast<std::uint32_t>(KU_DIGITAL_SIGNATURE));
  EXPECT_EQ(X509_get_extended_key_usage(server), static_cast<std::uint32_t>(XKU_SSL_SERVER));
  EXPECT_EQ(X509_check_ip_asc(server, "192.168.1.20", 0), 1);
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(server, NID_subject_alt_name, nullptr, nullptr));
  ASSERT_TRUE(names);
  EXPECT_EQ(sk_GENERAL_NAME_num(names), 1) << "the IP address alone, no DNS names";
  EXPECT_EQ(sk_GENERAL_NAME_value(names, 0)->type, GEN_IPADD);
  GENERAL_NAMES_free(names);
  EXPECT_EQ(X509_verify(server, X509_get0_pubkey(ca.get())), 1);
  EXPECT_EQ(X509_check_private_key(server, authority->server.key.get()), 1);

  long long start = secondsOf(X509_get0_notBefore(server)), end = secondsOf(X509_get0_notAfter(server));
  EXPECT_EQ(end - start, 2 * 3600 + 5 * 60);
  EXPECT_NEAR(static_cast<double>(start), static_cast<double>(before - 300), 5);
  EXPECT_EQ(secondsOf(X509_get0_notBefore(ca.get())), start);
}

TEST(ParseCA, AcceptsBundlesOfValidCAsSurroundedByWhiteSpaceOnly) {
  auto ca = makeTestCertificate({.commonName = "A", .isCA = true});
  auto second = makeTestCertificate({.commonName = "C", .isCA = true});
  auto expired = makeTestCertificate({.commonName = "B", .isCA = true, .notBefore = -7200s, .notAfter = -60s});
  auto leaf = makeTestCertificate({.commonName = "L", .clientUse = true}, &ca);
  struct Case {
    const char* why;
    std::string pem;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"white space around and between", "\n" + ca.pem() + " \t\r\n" + second.pem() + "\n\n", nullptr},
      {"a comment line before the first block", "CA bundle of the lab\n" + ca.pem(), "text before the first PEM block"},
      {"text between two blocks", ca.pem() + "subject=/CN=C\n" + second.pem(), "text between PEM blocks"},
      {"text after the last block", ca.pem() + "trailing text", "text after the last PEM block"},
      {"one expired CA refuses the bundle", ca.pem() + expired.pem(), "certificate 2 is not valid now"},
      {"a private key refuses the bundle", ca.pem() + ca.keyPem(), "a PEM block that is not a certificate"},
      {"a leaf is no CA", leaf.pem(), "certificate 1 is not a CA"},
      {"nothing at all", " \n", "no certificate"},
      {"a block that is not X.509", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n",
       "certificate 1 does not parse as X.509"},
      {"a block without its end line", "-----BEGIN CERTIFICATE-----\nAAAA\n", "a PEM block that does not decode"},
  };
  for (const auto& c : cases) {
    auto pool = parseCA(c.pem);
    if (!c.error) {
      EXPECT_TRUE(pool) << c.why << ": " << pool.error();
      continue;
    }
    ASSERT_FALSE(pool) << c.why;
    EXPECT_EQ(pool.error(), c.error) << c.why;
  }

  std::string bundle;
  for (int i = 0; i < 32; ++i) bundle += makeTestCertificate({.commonName = "CA " + std::to_string(i), .isCA = true}).pem();
  auto pool = parseCA(bundle);
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->certificates.size(), 32u);
  auto more = parseCA(bundle + ca.pem());
  ASSERT_FALSE(more);
  EXPECT_EQ(more.error(), "more than 32 certificates");
}

TEST(NextPemBlock, RefusesTextBeyondWhatOpenSSLCanMeasure) {
  // Past INT_MAX bytes OpenSSL would take the length for "up to the first zero byte" and read a
  // block out of text it was never given the end of.
  auto ca = makeTestCertificate({.commonName = "A", .isCA = true});
  const std::size_t size = (std::size_t{1} << 31) + 16;
  void* area = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  std::string pem = ca.pem();
  std::memcpy(area, pem.data(), pem.size());
  std::string_view rest(static_cast<const char*>(area), size);
  EXPECT_FALSE(nextPemBlock(rest));
  EXPECT_EQ(rest.size(), size) << "nothing consumed";
  ::munmap(area, size);
}

TEST_F(TempDir, ReadPEMIsBoundedAndRefusesLinks) {
  std::string exact = file("exact.pem", std::string(maxPemBytes, 'a'));
  EXPECT_EQ(readPEM(exact)->size(), maxPemBytes);
  EXPECT_FALSE(readPEM(file("over.pem", std::string(maxPemBytes + 1, 'a'))));
  std::filesystem::create_symlink(exact, dir / "link.pem");
  EXPECT_FALSE(readPEM((dir / "link.pem").string()));
  EXPECT_FALSE(readPEM(dir.string()));
  EXPECT_FALSE(readPEM((dir / "missing.pem").string()));
  EXPECT_FALSE(readPEM("/dev/null"));
}

TEST_F(TempDir, LoadIdentityAcceptsClientCertificatesOnly) {
  auto ca = makeTestCertificate({.commonName = "Root", .isCA = true});
  auto client = makeTestCertificate({.commonName = "CP1", .clientUse = true}, &ca);
  auto plain = makeTestCertificate({.commonName = "CP2"}, &ca);
  auto serverOnly = makeTestCertificate({.commonName = "127.0.0.1", .serverUse = true}, &ca);
  auto expired = makeTestCertificate({.commonName = "CP3", .clientUse = true, .notBefore = -7200s, .notAfter = -1s}, &ca);
  auto other = makeTestCertificate({.commonName = "CP4", .clientUse = true}, &ca);

  auto identity = loadIdentity(file("client.pem", client.pem() + ca.pem() + client.keyPem()));
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->chain.size(), 2u);
  EXPECT_TRUE(loadIdentity(file("plain.pem", plain.keyPem() + plain.pem()))) << "no extended key usage";
  EXPECT_FALSE(loadIdentity(file("server.pem", serverOnly.pem() + serverOnly.keyPem())));
  EXPECT_FALSE(loadIdentity(file("expired.pem", expired.pem() + expired.keyPem())));
  EXPECT_FALSE(loadIdentity(file("ca.pem", ca.pem() + ca.keyPem())));
  EXPECT_FALSE(loadIdentity(file("mismatch.pem", client.pem() + other.keyPem())));
  EXPECT_FALSE(loadIdentity(file("nokey.pem", client.pem())));
}

TEST_F(TempDir, SelectCAUsesThePickDialog) {
  auto ca = makeTestCertificate({.commonName = "Root", .isCA = true});
  std::string path = file("ca.pem", ca.pem());
  std::string title;
  auto pool = selectCA([&](const std::string& asked) {
    title = asked;
    return std::optional<std::string>(path);
  });
  EXPECT_TRUE(pool);
  EXPECT_EQ(title, "Ohmbrook · CA · PEM");
  EXPECT_FALSE(selectCA([](const std::string&) { return std::optional<std::string>(""); }));
  EXPECT_FALSE(selectCA([](const std::string&) { return std::optional<std::string>(); }));
  EXPECT_FALSE(selectCA(nullptr));
}

}  // namespace
}  // namespace ohmbrook::live
