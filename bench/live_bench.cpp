// The live hub under 24 stations at once over TLS, each sending Heartbeat calls back to back,
// against a wss:// server on the npm `ws` package (bench/live_ws_server.mjs) that answers the same
// calls the same way. The same native stations drive both, alternately, in one run; the medians of
// the rounds are printed side by side with their ratios.
//
// A hub session admits at most 8 station IDs, each once at a time, so the 24 stations go to three
// hubs of this process, 8 to each; all 24 go to the one ws server.
//
//   cmake --build build --target live_bench && ./build/live_bench [calls per station] [rounds]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <openssl/pem.h>

#include "base/context.h"
#include "base/encoding.h"
#include "live/certificates.h"
#include "live/hub.h"
#include "net/dial.h"

extern char** environ;

namespace {

using namespace ohmbrook;
using namespace std::chrono_literals;

constexpr int stations = 24;
constexpr int maxCalls = 4999;  // a hub run records at most 10000 lines: calls and replies

std::string stationId(int index) { return "CP" + std::to_string(index + 1); }
// 16 bytes or more, different for every station.
std::string password(int index) { return "bench-password-" + std::to_string(1000 + index); }

struct Target {
  std::string name;
  std::vector<int> ports;                // by station
  std::vector<net::TrustPool> roots;     // by station
  bool basic = false;  // the hub wants each station's credentials
};

struct Round {
  double framesPerSecond = 0;  // calls and replies
  double p99Milliseconds = 0;
  bool ok = false;
};

// Every station dials, all start together and make `calls` calls one after another.
Round drive(const Target& target, int calls) {
  std::vector<std::vector<double>> times(stations);
  std::atomic<int> failures{0};
  std::barrier ready(stations + 1);
  std::barrier done(stations + 1);
  std::vector<std::thread> threads;
  for (int s = 0; s < stations; ++s) {
    threads.emplace_back([&, s] {
      const base::Context context = base::Context::background();
      net::DialOptions options;
      auto station = static_cast<std::size_t>(s);
      options.url = "wss://127.0.0.1:" + std::to_string(target.ports[station]) + "/ocpp/" + stationId(s);
      options.deadline = net::Clock::now() + 20s;
      options.subprotocol = "ocpp1.6";
      options.tls.roots = target.roots[station];
      if (target.basic)
        options.headers.emplace_back("Authorization", "Basic " + base::base64Encode(stationId(s) + ":" + password(s)));
      auto dialed = net::dial(context, options);
      if (!dialed) {
        std::fprintf(stderr, "%s: %s dial: %s\n", target.name.c_str(), stationId(s).c_str(), dialed.error().text.c_str());
        ++failures;
      }
      ready.arrive_and_wait();
      times[station].reserve(static_cast<std::size_t>(calls));
      for (int i = 0; dialed && i < calls; ++i) {
        std::string frame = "[2,\"" + stationId(s) + "-" + std::to_string(i) + "\",\"Heartbeat\",{}]";
        auto sent = net::Clock::now();
        if ((*dialed)->write(context, sent + 10s, frame)) {
          ++failures;
          break;
        }
        auto reply = (*dialed)->read(context, sent + 10s);
        if (!reply || reply->payload.rfind("[3,", 0) != 0) {
          ++failures;
          break;
        }
        times[station].push_back(
            std::chrono::duration<double, std::milli>(net::Clock::now() - sent).count());
      }
      done.arrive_and_wait();
      if (dialed) (*dialed)->closeNow();
    });
  }
  ready.arrive_and_wait();
  auto started = net::Clock::now();
  done.arrive_and_wait();
  double seconds = std::chrono::duration<double>(net::Clock::now() - started).count();
  for (auto& thread : threads) thread.join();

  std::vector<double> all;
  for (const auto& station : times) all.insert(all.end(), station.begin(), station.end());
  Round round;
  round.ok = failures == 0 && all.size() == static_cast<std::size_t>(stations) * static_cast<std::size_t>(calls);
  if (all.empty()) return round;
  std::sort(all.begin(), all.end());
  round.framesPerSecond = 2.0 * static_cast<double>(all.size()) / seconds;
  round.p99Milliseconds = all[std::min(all.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(all.size())))];
  return round;
}

constexpr int hubs = 3;
constexpr int stationsPerHub = stations / hubs;

// Fresh sessions for a round (a session admits at most 24 runs): station s goes to hub s / 8.
bool startHubs(std::vector<std::unique_ptr<live::Hub>>& running, Target& target, std::mt19937& random) {
  target.ports.clear();
  target.roots.clear();
  for (int h = 0; h < hubs; ++h) {
    running[static_cast<std::size_t>(h)]->stop();
    running[static_cast<std::size_t>(h)]->clear();
  }
  for (int h = 0; h < hubs; ++h) {
    live::Hub& hub = *running[static_cast<std::size_t>(h)];
    std::vector<std::string> ids, passwords;
    for (int s = h * stationsPerHub; s < (h + 1) * stationsPerHub; ++s) {
      ids.push_back(stationId(s));
      passwords.push_back(password(s));
    }
    int port = 0;
    for (int attempt = 0; attempt < 50 && port == 0; ++attempt) {
      int candidate = std::uniform_int_distribution<int>(20000, 60000)(random);
      if (hub.start("127.0.0.1", candidate, ids, passwords)) port = candidate;
    }
    if (port == 0) return false;
    auto roots = live::parseCA(hub.ca());
    if (!roots) return false;
    for (int s = 0; s < stationsPerHub; ++s) {
      target.ports.push_back(port);
      target.roots.push_back(*roots);
    }
  }
  return true;
}

// What `write` puts into a memory BIO, as text; empty when it fails.
template <class Write>
std::string pemText(Write write) {
  BIO* bio = BIO_new(BIO_s_mem());
  std::string out;
  if (bio && write(bio) == 1) {
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    out.assign(data, static_cast<std::size_t>(length));
  }
  BIO_free(bio);
  return out;
}

std::string keyPem(EVP_PKEY* key) {
  return pemText([key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

std::string certificatePem(X509* certificate) {
  return pemText([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); });
}

// The node server as a child process: its port, and the pipe whose closing ends it.
struct NodeServer {
  pid_t pid = -1;
  int input = -1;
  int port = 0;

  ~NodeServer() {
    if (input >= 0) ::close(input);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
  }
};

bool startNode(NodeServer& node, const std::filesystem::path& script, const std::filesystem::path& cert,
               const std::filesystem::path& key) {
  int toChild[2], fromChild[2];
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  std::string scriptText = script.string(), certText = cert.string(), keyText = key.string();
  char program[] = "node";
  char* argv[] = {program, scriptText.data(), certText.data(), keyText.data(), nullptr};
  int spawned = ::posix_spawnp(&node.pid, "node", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  node.input = toChild[1];
  if (spawned != 0) {
    node.pid = -1;
    ::close(fromChild[0]);
    return false;
  }
  std::string line;
  char c;
  while (::read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fromChild[0]);
  node.port = std::atoi(line.c_str());
  return node.port > 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (calls < 1 || calls > maxCalls || rounds < 1) {
    std::fprintf(stderr, "usage: live_bench [calls per station, 1 to %d] [rounds]\n", maxCalls);
    return 2;
  }
  // The script beside this source, or under the working directory when the source moved.
  std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "live_ws_server.mjs";
  if (!std::filesystem::exists(script)) script = std::filesystem::path("bench") / "live_ws_server.mjs";

  // The reference gets a certificate of the same kind as the hub's, from its own test CA.
  auto authority = live::certificate("127.0.0.1");
  if (!authority) return 1;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ohmbrook-live-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);  // it holds a private key for a moment
  std::ofstream(dir / "cert.pem") << certificatePem(authority->server.chain.front().get());
  std::ofstream(dir / "key.pem") << keyPem(authority->server.key.get());
  NodeServer node;
  bool nodeStarted = startNode(node, script, dir / "cert.pem", dir / "key.pem");
  std::filesystem::remove_all(dir);
  if (!nodeStarted) {
    std::fprintf(stderr, "the ws reference server did not start (node and npm ws needed)\n");
    return 1;
  }
  Target reference{"ws", std::vector<int>(stations, node.port),
                   std::vector<net::TrustPool>(stations, *live::parseCA(authority->caPem)), false};
  Target hub{"hub", {}, {}, true};
  std::vector<std::unique_ptr<live::Hub>> running;
  for (int h = 0; h < hubs; ++h) running.push_back(std::make_unique<live::Hub>());
  std::mt19937 random(std::random_device{}());

  std::vector<double> hubRate, hubP99, wsRate, wsP99;
  std::printf("%d stations over TLS, %d Heartbeat calls each, %d rounds after one warm-up\n", stations, calls, rounds);
  for (int r = 0; r <= rounds; ++r) {
    if (!startHubs(running, hub, random)) {
      std::fprintf(stderr, "the hubs did not start\n");
      return 1;
    }
    Round hubRound = drive(hub, calls);
    Round wsRound = drive(reference, calls);
    if (!hubRound.ok || !wsRound.ok) {
      std::fprintf(stderr, "round %d failed (hub %s, ws %s)\n", r, hubRound.ok ? "ok" : "failed", wsRound.ok ? "ok" : "failed");
      return 1;
    }
    std::printf("  round %d: hub %.0f frames/s, p99 %.3f ms; ws %.0f frames/s, p99 %.3f ms%s\n", r,
                hubRound.framesPerSecond, hubRound.p99Milliseconds, wsRound.framesPerSecond, wsRound.p99Milliseconds,
                r == 0 ? " (warm-up)" : "");
    if (r == 0) continue;
    hubRate.push_back(hubRound.framesPerSecond);
    hubP99.push_back(hubRound.p99Milliseconds);
    wsRate.push_back(wsRound.framesPerSecond);
    wsP99.push_back(wsRound.p99Milliseconds);
  }
  for (auto& h : running) h->stop();
  double rate = median(hubRate), p99 = median(hubP99), wsRateMedian = median(wsRate), wsP99Median = median(wsP99);
  std::printf("medians: hub %.0f frames/s, p99 round trip %.3f ms; ws %.0f frames/s, p99 round trip %.3f ms\n", rate,
              p99, wsRateMedian, wsP99Median);
  std::printf("hub / ws throughput: %.2f (target >= 1.00); hub / ws p99: %.2f (target < 1.00)\n", rate / wsRateMedian,
              p99 / wsP99Median);
  return 0;
}
