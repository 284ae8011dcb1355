#include "live/hub.h"

#include <algorithm>
#include <set>

#include "live/certificates.h"
#include "live/hub_session.h"
#include "live/station_rules.h"

namespace ohmbrook::live {
namespace {

constexpr std::size_t maxStations = 8;

}  // namespace

Hub::Hub(HubTimings timings) : timings_(timings) {}

Hub::~Hub() {
  stopSession(nullptr, "Stopped");
  reapSessions();
}

bool Hub::start(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                const std::vector<std::string>& passwords) {
  return startSession(address, port, ids, passwords, std::nullopt);
}

bool Hub::startMutual(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                      const std::vector<std::string>& commonNames, const std::optional<net::TrustPool>& clientCAs) {
  if (!clientCAs || clientCAs->certificates.empty()) return false;
  return startSession(address, port, ids, commonNames, clientCAs);
}

bool Hub::startSession(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                       const std::vector<std::string>& secrets, const std::optional<net::TrustPool>& clientCAs) {
  reapSessions();
  const bool mutual = clientCAs.has_value();
  auto addresses = interfaces();
  if (std::find(addresses.begin(), addresses.end(), address) == addresses.end() || port < 1024 || port > 65535 ||
      ids.empty() || ids.size() > maxStations || secrets.size() != ids.size())
    return false;

  std::map<std::string, base::Digest> clients;
  std::set<base::Digest> digests;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    bool fits = mutual ? validStationId(ids[i]) && validCommonName(secrets[i]) : valid(ids[i], secrets[i]);
    base::Digest digest = base::sha256(secrets[i]);
    if (!fits || clients.count(ids[i]) || !digests.insert(digest).second) return false;
    clients[ids[i]] = digest;
  }

  std::lock_guard lock(mu_);
  if (session_ || !runs_.empty()) return false;
  auto authority = certificate(address);
  if (!authority) return false;

  auto session = std::make_shared<Session>();
  session->mutual = mutual;
  net::WebSocketServerOptions options;
  options.address = address;
  options.port = static_cast<std::uint16_t>(port);
  options.tls = net::TlsServerConfig{authority->server, clientCAs};
  options.maxConnections = maxRuns;
  options.headerTimeout = std::chrono::seconds(5);
  options.writeTimeout = std::chrono::seconds(8);
  options.maxHeaderBytes = 8192;
  Session* raw = session.get();
  options.errorLog = [this, raw](const std::string& line) { logTls(*raw, line); };
  auto [server, error] = net::WebSocketServer::listen(
      std::move(options), [this, raw](net::UpgradeRequest& request) { admit(*raw, request); });
  if (!server) {
    doctor_ = "Port unavailable";
    return false;
  }
  session->server = std::move(server);

  deadline_ = std::chrono::steady_clock::now() + timings_.session;
  ca_ = authority->caPem;
  clients_ = std::move(clients);
  address_ = "wss://" + session->server->localAddress() + "/ocpp/";
  doctor_ = "Listening";
  tries_ = 0;
  session_ = session;
  session->serving = std::thread([this, raw] {
    if (raw->server->serve()) stopSession(raw, "Listener failed");
  });
  session->watch = std::thread([this, raw] {
    if (!raw->context.sleepFor(timings_.session)) stopSession(raw, "Time limit");
  });
  return true;
}

void Hub::stop() { stopSession(nullptr, "Stopped"); }

void Hub::stopSession(const Session* session, const std::string& reason) {
  std::lock_guard lock(mu_);
  if (session && session != session_.get()) return;  // a late stop of an ended session
  if (!session_) {
    doctor_ = "Stopped";
    return;
  }
  session_->context.cancel();
  session_->server->close();
  retired_.push_back(std::move(session_));
  clients_.clear();
  ca_.clear();
  address_.clear();
  doctor_ = reason;
  for (auto& capture : runs_)
    if (activeRun(capture->run)) capture->run.state = "Stopped";
}

void Hub::reapSessions() {
  std::vector<std::shared_ptr<Session>> ended;
  {
    std::lock_guard lock(mu_);
    ended.swap(retired_);
  }
  for (auto& session : ended) {
    if (session->serving.joinable()) session->serving.join();
    if (session->watch.joinable()) session->watch.join();
    session->server.reset();  // waits for its connection threads, which end with the context
  }
}

bool Hub::clear() {
  {
    std::lock_guard lock(mu_);
    if (session_) return false;
    runs_.clear();
    doctor_.clear();
  }
  reapSessions();
  return true;
}

std::string Hub::ca() const {
  std::lock_guard lock(mu_);
  return ca_;
}

void Hub::logTls(const Session& session, const std::string& line) {
  if (line.find("TLS handshake error") == std::string::npos) return;
  std::lock_guard lock(mu_);
  if (!session.context.done()) doctor_ = "Check TLS certificate";
}

void Hub::setState(const Session& session, const CapturePtr& capture, const std::string& state) {
  std::lock_guard lock(mu_);
  if (session.context.done()) return;
  if (state == "Connected") capture->established = true;
  capture->run.state = state;
  doctor_ = state;
}

}  // namespace ohmbrook::live
