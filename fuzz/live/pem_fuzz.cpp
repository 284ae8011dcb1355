// The user's PEM files: the block reader on any text, the CA bundle reader, and the identity
// loader on the same text written to a file (it reads through the bounded file reader). A bundle
// that is accepted holds 1 to 32 CA certificates; an identity holds a key and a chain.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "live/certificates.h"
#include "live/pem.h"

namespace {

// One file for the whole run, rewritten for every input and removed at exit.
struct ScratchFile {
  std::string path;
  ScratchFile() {
    char name[] = "/tmp/ohmbrook-pem-fuzz-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::close(fd);
    path = name;
  }
  ~ScratchFile() { ::unlink(path.c_str()); }
};

const std::string& scratchFile() {
  static const ScratchFile file;
  return file.path;
}

void writeScratch(std::string_view text) {
  int fd = ::open(scratchFile().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) std::abort();
  for (std::size_t at = 0; at < text.size();) {
    ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) std::abort();
    at += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ohmbrook::live;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string_view rest = text;
  for (int blocks = 0; blocks < 64; ++blocks) {
    std::size_t before = rest.size();
    auto block = nextPemBlock(rest);
    if (!block) break;
    if (rest.size() >= before) std::abort();  // every block read moves on
    if (block->type == "CERTIFICATE") parseCertificate(block->der);
  }

  auto pool = parseCA(text);
  if (pool && (pool->certificates.empty() || pool->certificates.size() > maxCACertificates)) std::abort();
  if (!pool && pool.error().empty()) std::abort();

  writeScratch(text);
  auto identity = loadIdentity(scratchFile());
  if (identity && (identity->chain.empty() || !identity->key)) std::abort();
  return 0;
}
