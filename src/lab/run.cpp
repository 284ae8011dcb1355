#include <chrono>

#include "lab/endpoint.h"
#include "lab/lab.h"
#include "lab/limits.h"
#include "lab/one_shot_server.h"
#include "lab/scenario.h"
#include "lab/station_scripts.h"
#include "net/dial.h"

namespace ohmbrook::lab {
namespace {

// Ends the run context when the run returns, after everything declared later is gone.
struct ContextRelease {
  base::Context context;
  ~ContextRelease() { context.cancel(); }
};

base::Expected<Result, Error> exchange(const base::Context& runContext, const Scenario& scenario,
                                       const Settings& settings) {
  // Declared in reverse order of cleanup: the station's connection goes first, then the server.
  base::Expected<std::unique_ptr<Server>, Error> listening = listenConfigured(runContext, scenario, settings);
  if (!listening) return passOn(listening);
  std::unique_ptr<Server> server = std::move(*listening);

  net::DialOptions dialing;
  dialing.url = server->url();
  dialing.deadline = socketDeadline(runContext);
  dialing.headers = {{"Authorization", "Bearer " + server->token()}};
  dialing.subprotocol = scenario.subprotocol;
  net::DialResult dialed = net::dial(runContext, dialing);
  if (!dialed.socket) return failNetwork(dialed.error);
  net::WebSocket& socket = *dialed.socket;
  if (socket.subprotocol() != scenario.subprotocol) return failProtocol();
  socket.setReadLimit(messageLimit);

  StationEndpoint station(runContext, socket, settings);
  if (auto charged = charge(station, scenario); !charged) return base::unexpected(wrap("station: ", charged.error()));
  if (net::Error closing = socket.close(runContext, socketDeadline(runContext), 1000, "done")) return failNetwork(closing);

  std::optional<ServerReport> report = server->done().wait(runContext);
  if (!report) return base::unexpected(Error{runContext.error(), {}});
  if (!*report) return passOn(*report);
  return Result{station.recording(), std::move(report->value()), scenario.name};
}

}  // namespace

base::Expected<Result, Error> run(const base::Context& context, std::string_view runName) {
  return run(context, runName, builtInSettings());
}

base::Expected<Result, Error> custom(const base::Context& context, std::string_view runName, const Settings& settings) {
  if (auto checked = checkCustom(runName, settings); !checked) return passOn(checked);
  return run(context, runName, settings);
}

base::Expected<Result, Error> run(const base::Context& context, std::string_view runName, const Settings& settings) {
  std::optional<Scenario> scenario = parseScenario(runName);
  if (!scenario) return failWith(unknownScenario);
  ContextRelease release{context.withTimeout(runLimit)};
  return exchange(release.context, *scenario, settings);
}

}  // namespace ohmbrook::lab
