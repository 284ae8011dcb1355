// Decodes every V2GTP message of the six recorded sessions (986 messages) many times over and
// prints nanoseconds per message, MB/s of EXI, the process's peak resident memory and the
// decoder's own high-water mark of working memory. Both wall time and the thread's CPU time are
// given: on a machine shared with other work the CPU time is the figure that describes the code.
//
//   cmake --build build --target exi_bench && (cd <repo> && ./build/exi_bench [rounds] [passes])
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <sys/resource.h>
#include <time.h>

// The recorded sessions are read from the repository the bench runs in.
#define OHMBROOK_SOURCE_DIR "."
#include "v2g/exi/decoder.h"
#include "v2g/pcap_builder.h"
#include "v2g/wire.h"

namespace {

using namespace ohmbrook::v2g;
using Clock = std::chrono::steady_clock;

struct Message {
  Bytes exi;
  exi::SchemaSet set;
};

// The first event code tells the handshake, DIN (77) and ISO-2 (76) apart.
exi::SchemaSet schemaOf(const Bytes& bytes) {
  if (bytes.size() > 1 && bytes[1] == 0x9A) return exi::SchemaSet::Din;
  if (bytes.size() > 1 && bytes[1] == 0x98) return exi::SchemaSet::Iso2;
  return exi::SchemaSet::AppProtocol;
}

double threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  int passes = argc > 2 ? std::atoi(argv[2]) : 200;
  if (rounds < 1) rounds = 1;
  if (passes < 1) passes = 1;
  std::vector<Message> messages;
  std::size_t bytes = 0;
  for (const char* session : testing::kSessions) {
    auto records = wire(testing::sessionCapture(session), kHeaderDinIso2);
    if (!records) {
      std::fprintf(stderr, "%s: %s (run from the repository root)\n", session, records.error().c_str());
      return 1;
    }
    std::set<std::tuple<Endpoint, Endpoint, std::uint32_t>> seen;  // TCP retransmissions once
    for (Record& r : *records) {
      if (!seen.insert({r.src, r.dst, r.seq}).second) continue;
      bytes += r.payload.size();
      messages.push_back({std::move(r.payload), exi::SchemaSet::AppProtocol});
      messages.back().set = schemaOf(messages.back().exi);
    }
  }
  std::size_t highWater = 0, nodes = 0;
  for (const Message& m : messages) {
    exi::Usage usage;
    auto root = exi::decode(m.exi, m.set, {}, &usage);
    if (!root) {
      std::fprintf(stderr, "message refused: %s\n", root.error().c_str());
      return 1;
    }
    highWater = std::max(highWater, usage.workingBytes);
    nodes += usage.nodes;
  }

  std::vector<double> wallNs, cpuNs;
  std::size_t sink = 0;
  const double decodes = static_cast<double>(passes) * static_cast<double>(messages.size());
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    double c0 = threadCpuNs();
    for (int p = 0; p < passes; ++p) {
      for (const Message& m : messages) sink += exi::decode(m.exi, m.set)->children.size();
    }
    cpuNs.push_back((threadCpuNs() - c0) / decodes);
    wallNs.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / decodes);
  }
  double ns = median(cpuNs);
  double mbPerSecond = static_cast<double>(bytes) / static_cast<double>(messages.size()) / ns * 1e3;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%zu messages, %zu bytes of EXI, %zu nodes; %d rounds of %d passes (checksum %zu)\n", messages.size(), bytes,
              nodes, rounds, passes, sink);
  std::printf("median CPU %.0f ns per message (rounds %.0f..%.0f), %.1f MB/s of EXI; median wall %.0f ns\n", ns,
              *std::min_element(cpuNs.begin(), cpuNs.end()), *std::max_element(cpuNs.begin(), cpuNs.end()), mbPerSecond,
              median(wallNs));
  std::printf("peak resident memory %ld KiB; decoder working memory high water %zu bytes\n", usage.ru_maxrss, highWater);
  return 0;
}
