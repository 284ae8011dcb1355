// Lab runs against the bare transport: the eight scenarios without a deliberate delay, back to back,
// and the same exchanges (one connection each, as many calls and replies, closed with 1000) over
// plain WebSocket pairs of the same layer. Prints the ratio of the two medians. The repetitions of
// the two are interleaved at random, so a change in the machine's load hits both alike.
//
//   cmake --build build --target lab_bench && ./build/lab_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/context.h"
#include "lab/lab.h"
#include "net/dial.h"
#include "net/websocket_server.h"

namespace {

using namespace ohmbrook;

// Each scenario with the number of calls its station makes.
constexpr std::array<std::pair<const char*, int>, 8> scenarios{{{"normal", 18},
                                                               {"gap", 18},
                                                               {"blocked", 5},
                                                               {"fault", 13},
                                                               {"201-normal", 17},
                                                               {"201-gap", 17},
                                                               {"201-blocked", 5},
                                                               {"201-fault", 12}}};

void labRuns(benchmark::State& state) {
  const base::Context context = base::Context::background();
  for (auto _ : state) {
    for (const auto& [name, calls] : scenarios) {
      base::Expected<lab::Result, lab::Error> outcome = lab::run(context, name);
      if (!outcome) {
        state.SkipWithError(outcome.error().text.c_str());
        return;
      }
      benchmark::DoNotOptimize(outcome);
    }
  }
}

net::Clock::time_point soon() { return net::Clock::now() + std::chrono::seconds(15); }

// A frame of the size of a typical lab call.
const std::string frame =
    R"([2,"lab-07","MeterValues",{"connectorId":1,"meterValue":[{"sampledValue":[{"measurand":"Power.Active.Import",)"
    R"("unit":"W","value":"3100"}],"timestamp":"2026-12-20T08:02:51.15117Z"}],"transactionId":391}])";
const std::string reply = R"([3,"lab-07",{}])";

// One connection: `calls` calls answered one by one, then the closing handshake.
bool bareExchange(int calls) {
  const base::Context context = base::Context::background();
  net::WebSocketServerOptions options;
  options.address = "127.0.0.1";
  auto [server, listenError] = net::WebSocketServer::listen(options, [&](net::UpgradeRequest& request) {
    auto [socket, error] = request.upgrade(context, "ocpp1.6");
    if (!socket) return;
    for (net::Message message; !socket->read(context, soon(), message);)
      if (socket->write(context, soon(), reply)) return;
  });
  if (!server) return false;
  std::thread serving([s = server.get()] { s->serve(); });
  net::DialOptions dialing;
  dialing.url = "ws://" + server->localAddress() + "/LAB-01";
  dialing.deadline = soon();
  dialing.subprotocol = "ocpp1.6";
  net::DialResult dialed = net::dial(context, dialing);
  bool ok = dialed.socket != nullptr;
  for (int i = 0; ok && i < calls; ++i) {
    net::Message message;
    ok = !dialed.socket->write(context, soon(), frame) && !dialed.socket->read(context, soon(), message);
  }
  if (ok) ok = !dialed.socket->close(context, soon(), 1000, "done");
  dialed.socket.reset();
  server->close();
  serving.join();
  return ok;
}

void barePairs(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& [name, calls] : scenarios) {
      if (!bareExchange(calls)) {
        state.SkipWithError("bare exchange failed");
        return;
      }
    }
  }
}

// Keeps the median of each benchmark to print their ratio.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.aggregate_name == "median") medians[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

// Every run and every bare exchange leaves its ports in TIME_WAIT for a minute: fixed iterations
// keep the whole benchmark to about 5000 connections, well inside the ephemeral port range.
BENCHMARK(labRuns)->Name("lab/eight_scenarios")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(31)->ReportAggregatesOnly(true);
BENCHMARK(barePairs)->Name("bare/eight_exchanges")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(31)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleaved = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleaved.data());  // a later flag of the caller still wins
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double lab = 0, bare = 0;
  for (const auto& [name, value] : reporter.medians) {
    if (name.rfind("lab/", 0) == 0) lab = value;
    if (name.rfind("bare/", 0) == 0) bare = value;
  }
  if (lab > 0 && bare > 0) std::printf("lab run time / bare exchange time (medians): %.2f (target <= 3.0)\n", lab / bare);
  benchmark::Shutdown();
  return 0;
}
