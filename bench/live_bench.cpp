// The live hub under 24 stations at once over TLS, each sending Heartbeat calls back to back,
// against a wss:// server on the npm `ws` package (bench/live_ws_server.mjs) that answers the same
// calls the same way: one node process, and node's `cluster` with as many workers as the hub has
// cores to run on. Every server is a child process of its own, so its CPU time is read from /proc
// and holds none of the stations' work; the same native stations drive all of them, in turn, round
// by round. The hub and the one-process ws server also run pinned to one core each, with the
// stations kept off that core. Medians of the rounds are printed with their ratios.
//
// A hub session admits at most 8 station IDs, each once at a time, so the 24 stations go to three
// hubs of the hub process, 8 to each; all 24 go to one ws server.
//
//   cmake --build build --target live_bench && ./build/live_bench [calls per station] [rounds]
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <openssl/pem.h>

#include "base/context.h"
#include "base/encoding.h"
#include "live/certificates.h"
#include "live/hub.h"
#include "net/dial.h"

namespace {

using namespace ohmbrook;
using namespace std::chrono_literals;

constexpr int stations = 24;
constexpr int maxCalls = 4999;  // a hub run records at most 10000 lines: calls and replies
constexpr int hubs = 3;
constexpr int stationsPerHub = stations / hubs;

std::string stationId(int index) { return "CP" + std::to_string(index + 1); }
// 16 bytes or more, different for every station.
std::string password(int index) { return "bench-password-" + std::to_string(1000 + index); }

// ---- the hub process: `live_bench --hubs`. Each line on its input starts fresh sessions (a
// session admits at most 24 runs) and answers "PORT base64(CA)" per hub, then "ready".

bool restartHubs(std::vector<std::unique_ptr<live::Hub>>& running, std::mt19937& random) {
  for (auto& hub : running) {
    hub->stop();
    hub->clear();
  }
  std::string answer;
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
    answer += std::to_string(port) + " " + base::base64Encode(hub.ca()) + "\n";
  }
  std::cout << answer << "ready" << std::endl;
  return true;
}

int serveHubs() {
  std::vector<std::unique_ptr<live::Hub>> running;
  for (int h = 0; h < hubs; ++h) running.push_back(std::make_unique<live::Hub>());
  std::mt19937 random(std::random_device{}());
  std::string line;
  while (std::getline(std::cin, line))
    if (!restartHubs(running, random)) return 1;
  for (auto& hub : running) hub->stop();
  return 0;
}

// ---- the driver

using CpuSet = std::vector<int>;

CpuSet allowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  CpuSet cpus;
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

void pinCallingThread(const CpuSet& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cpus) CPU_SET(c, &set);
  ::sched_setaffinity(0, sizeof set, &set);
}

// A server as a child process on the given cores: its input (closing it ends the server) and
// its output, where it reports its port.
struct Child {
  pid_t pid = -1;
  int input = -1;
  FILE* output = nullptr;
  std::vector<pid_t> family;  // itself and, for cluster, its workers

  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (input >= 0) ::close(input);
    if (output) std::fclose(output);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
  }

  std::optional<std::string> readLine() {
    char* text = nullptr;
    std::size_t capacity = 0;
    ssize_t length = ::getline(&text, &capacity, output);
    std::optional<std::string> line;
    if (length > 0) line = std::string(text, static_cast<std::size_t>(length) - (text[length - 1] == '\n' ? 1 : 0));
    std::free(text);
    return line;
  }
  bool writeLine(const std::string& line) {
    std::string text = line + "\n";
    return ::write(input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
};

bool spawn(Child& child, const std::vector<std::string>& args, const CpuSet& cpus) {
  int toChild[2], fromChild[2];
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return false;
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Threads made later (node's, the hub's) inherit these cores.
    pinCallingThread(cpus);
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  child.input = toChild[1];
  child.output = ::fdopen(fromChild[0], "r");
  if (pid < 0) return false;
  child.pid = pid;
  child.family = {pid};
  return true;
}

// Processes whose parent is `pid`.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == pid) out.push_back(std::stoi(name));
  }
  return out;
}

// User and system time of the processes so far, every thread included (ended ones too).
double cpuSeconds(const std::vector<pid_t>& processes) {
  static const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  double total = 0;
  for (pid_t pid : processes) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    total += static_cast<double>(utime + stime) / tick;
  }
  return total;
}

struct Target {
  std::string name;
  std::vector<int> ports;             // by station
  std::vector<net::TrustPool> roots;  // by station
  bool basic = false;                 // the hub wants each station's credentials
  Child* server = nullptr;
  bool pinned = false;
};

struct Round {
  double framesPerSecond = 0;  // calls and replies
  double p99Milliseconds = 0;
  double cpuMicrosPerFrame = 0;  // of the server
  double coresBusy = 0;          // server CPU time / wall time
  bool ok = false;
};

// Every station dials, all start together and make `calls` calls one after another.
Round drive(const Target& target, int calls, const CpuSet& stationCpus) {
  std::vector<std::vector<double>> times(stations);
  std::atomic<int> failures{0};
  std::barrier ready(stations + 1);
  std::barrier done(stations + 1);
  std::vector<std::thread> threads;
  for (int s = 0; s < stations; ++s) {
    threads.emplace_back([&, s] {
      pinCallingThread(stationCpus);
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
        times[station].push_back(std::chrono::duration<double, std::milli>(net::Clock::now() - sent).count());
      }
      done.arrive_and_wait();
      if (dialed) (*dialed)->closeNow();
    });
  }
  ready.arrive_and_wait();
  double cpuBefore = cpuSeconds(target.server->family);
  auto started = net::Clock::now();
  done.arrive_and_wait();
  double seconds = std::chrono::duration<double>(net::Clock::now() - started).count();
  double cpu = cpuSeconds(target.server->family) - cpuBefore;
  for (auto& thread : threads) thread.join();

  std::vector<double> all;
  for (const auto& station : times) all.insert(all.end(), station.begin(), station.end());
  Round round;
  round.ok = failures == 0 && all.size() == static_cast<std::size_t>(stations) * static_cast<std::size_t>(calls);
  if (all.empty()) return round;
  std::sort(all.begin(), all.end());
  double frames = 2.0 * static_cast<double>(all.size());
  round.framesPerSecond = frames / seconds;
  round.p99Milliseconds = all[std::min(all.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(all.size())))];
  round.cpuMicrosPerFrame = cpu * 1e6 / frames;
  round.coresBusy = cpu / seconds;
  return round;
}

// Fresh hub sessions for a round: station s goes to hub s / 8.
bool startHubs(Target& target) {
  target.ports.clear();
  target.roots.clear();
  if (!target.server->writeLine("start")) return false;
  for (int h = 0; h < hubs; ++h) {
    auto line = target.server->readLine();
    if (!line) return false;
    auto space = line->find(' ');
    if (space == std::string::npos) return false;
    auto pem = base::base64Decode(line->substr(space + 1));
    if (!pem) return false;
    auto roots = live::parseCA(*pem);
    if (!roots) return false;
    for (int s = 0; s < stationsPerHub; ++s) {
      target.ports.push_back(std::atoi(line->c_str()));
      target.roots.push_back(*roots);
    }
  }
  return target.server->readLine() == "ready";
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Series {
  std::vector<Round> rounds;
  double median(double Round::*field) const {
    std::vector<double> values;
    for (const auto& round : rounds) values.push_back(round.*field);
    return ::median(values);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  if (argc > 1 && std::strcmp(argv[1], "--hubs") == 0) return serveHubs();
  int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (calls < 1 || calls > maxCalls || rounds < 1) {
    std::fprintf(stderr, "usage: live_bench [calls per station, 1 to %d] [rounds]\n", maxCalls);
    return 2;
  }
  // The script beside this source, or under the working directory when the source moved.
  std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "live_ws_server.mjs";
  if (!std::filesystem::exists(script)) script = std::filesystem::path("bench") / "live_ws_server.mjs";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

  CpuSet all = allowedCpus();
  if (all.size() < 2) {
    std::fprintf(stderr, "live_bench needs two cores or more: one for a pinned server, the rest for the stations\n");
    return 1;
  }
  CpuSet serverCore{all.back()};
  CpuSet otherCores(all.begin(), all.end() - 1);
  // Cluster gets a worker for every core the hub's threads may run on.
  int workers = std::min<int>(stations, static_cast<int>(all.size()));

  // The reference gets a certificate of the same kind as the hub's, from its own test CA.
  auto authority = live::certificate("127.0.0.1");
  if (!authority) return 1;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ohmbrook-live-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);  // it holds a private key for a moment
  std::ofstream(dir / "cert.pem") << certificatePem(authority->server.chain.front().get());
  std::ofstream(dir / "key.pem") << keyPem(authority->server.key.get());
  auto wsArgs = [&](int count) {
    return std::vector<std::string>{"node", script.string(), (dir / "cert.pem").string(), (dir / "key.pem").string(),
                                    std::to_string(count)};
  };
  Child hubFree, hubPinned, wsFree, wsPinned, wsCluster;
  bool spawned = spawn(hubFree, {self, "--hubs"}, all) && spawn(hubPinned, {self, "--hubs"}, serverCore) &&
                 spawn(wsFree, wsArgs(0), all) && spawn(wsPinned, wsArgs(0), serverCore) &&
                 spawn(wsCluster, wsArgs(workers), all);
  auto roots = live::parseCA(authority->caPem);
  std::vector<int> wsPorts;
  for (Child* ws : {&wsFree, &wsPinned, &wsCluster}) {
    auto line = spawned ? ws->readLine() : std::nullopt;
    wsPorts.push_back(line ? std::atoi(line->c_str()) : 0);
    if (wsPorts.back() <= 0) spawned = false;
  }
  std::filesystem::remove_all(dir);
  if (!spawned || !roots) {
    std::fprintf(stderr, "the servers did not start (node and npm ws needed)\n");
    return 1;
  }
  // The workers are up once the port is printed.
  for (pid_t worker : childrenOf(wsCluster.pid)) wsCluster.family.push_back(worker);

  auto wsTarget = [&](std::string name, Child& child, int port, bool pinned) {
    return Target{std::move(name), std::vector<int>(stations, port), std::vector<net::TrustPool>(stations, *roots),
                  false, &child, pinned};
  };
  std::vector<Target> targets{
      Target{"hub", {}, {}, true, &hubFree, false},
      wsTarget("ws", wsFree, wsPorts[0], false),
      wsTarget("ws cluster", wsCluster, wsPorts[2], false),
      Target{"hub pinned", {}, {}, true, &hubPinned, true},
      wsTarget("ws pinned", wsPinned, wsPorts[1], true),
  };
  std::vector<Series> series(targets.size());

  std::printf("%d stations over TLS, %d Heartbeat calls each, %d rounds after one warm-up; %zu cores, cluster of %d "
              "workers; pinned servers on core %d, their stations on the other cores\n",
              stations, calls, rounds, all.size(), workers, serverCore.front());
  for (int r = 0; r <= rounds; ++r) {
    // The order turns each round so that no server always follows the same one.
    for (std::size_t k = 0; k < targets.size(); ++k) {
      Target& target = targets[(k + static_cast<std::size_t>(r)) % targets.size()];
      if (target.basic && !startHubs(target)) {
        std::fprintf(stderr, "the hubs did not start\n");
        return 1;
      }
      Round round = drive(target, calls, target.pinned ? otherCores : all);
      if (!round.ok) {
        std::fprintf(stderr, "round %d failed on %s\n", r, target.name.c_str());
        return 1;
      }
      std::printf("  round %d %-10s %7.0f frames/s, p99 %6.3f ms, %5.1f us CPU per frame, %4.1f cores busy%s\n", r,
                  target.name.c_str(), round.framesPerSecond, round.p99Milliseconds, round.cpuMicrosPerFrame,
                  round.coresBusy, r == 0 ? " (warm-up)" : "");
      std::fflush(stdout);
      if (r > 0) series[static_cast<std::size_t>(&target - targets.data())].rounds.push_back(round);
    }
  }
  std::printf("medians:\n");
  for (std::size_t k = 0; k < targets.size(); ++k)
    std::printf("  %-10s %7.0f frames/s, p99 %6.3f ms, %5.1f us CPU per frame, %4.1f cores busy\n",
                targets[k].name.c_str(), series[k].median(&Round::framesPerSecond),
                series[k].median(&Round::p99Milliseconds), series[k].median(&Round::cpuMicrosPerFrame),
                series[k].median(&Round::coresBusy));
  auto ratio = [&](std::size_t a, std::size_t b, double Round::*field) {
    return series[a].median(field) / series[b].median(field);
  };
  constexpr std::size_t hub = 0, ws = 1, cluster = 2, hubOne = 3, wsOne = 4;
  std::printf("hub / ws CPU per frame: %.2f (target <= 0.80); hub / ws cluster: %.2f; pinned: %.2f\n",
              ratio(hub, ws, &Round::cpuMicrosPerFrame), ratio(hub, cluster, &Round::cpuMicrosPerFrame),
              ratio(hubOne, wsOne, &Round::cpuMicrosPerFrame));
  std::printf("pinned to one core each: hub / ws throughput %.2f (target >= 1.00), p99 %.2f (target < 1.00)\n",
              ratio(hubOne, wsOne, &Round::framesPerSecond), ratio(hubOne, wsOne, &Round::p99Milliseconds));
  std::printf("unpinned: hub / ws throughput %.2f, p99 %.2f; hub / ws cluster throughput %.2f, p99 %.2f\n",
              ratio(hub, ws, &Round::framesPerSecond), ratio(hub, ws, &Round::p99Milliseconds),
              ratio(hub, cluster, &Round::framesPerSecond), ratio(hub, cluster, &Round::p99Milliseconds));
  return 0;
}
