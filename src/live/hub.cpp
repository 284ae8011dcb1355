/*
 * Runs the listening side of a hub, plus the stop logic that client sessions share. A start
 * validates its input, opens a WebSocket server and spawns one thread to serve and one to watch
 * the time limit; each upgrade request goes to a StationConnection, which reports back through
 * join and setState. Ending takes two steps: stopSession cancels and retires the session under
 * mu_, and reapSessions later joins its threads without holding mu_. Recorded runs outlive their
 * session and block the next start until clear.
 */
#include "live/hub.h"

#include <algorithm>
#include <set>

#include "live/certificates.h"
#include "live/hub_session.h"
#include "live/station_connection.h"
#include "live/station_rules.h"

namespace ohmbrook::live {
namespace {

// Numbers fixed windows of the wall clock, not sliding ones: with 60000 ms, a time of 125000 ms
// falls in window 2. The window is the divisor, so it must not be zero.
std::int64_t windowNumber(std::chrono::milliseconds window) {
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return now.count() / window.count();
}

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
                      const std::vector<std::string>& commonNames, const net::TrustPool& clientCAs) {
  // Refused here because a present pool, even an empty one, switches startSession to mutual mode.
  if (clientCAs.certificates.empty()) return false;
  return startSession(address, port, ids, commonNames, clientCAs);
}

bool Hub::startSession(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                       const std::vector<std::string>& secrets, const std::optional<net::TrustPool>& clientCAs) {
  // Has to precede the lock below: it takes mu_ itself and joins threads that may be waiting for
  // it.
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
    // Two stations may share neither an ID nor a secret; a repeated digest fails the insert.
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
  options.headerTimeout = upgradeHeaderTimeout;
  options.writeTimeout = upgradeWriteTimeout;
  options.maxHeaderBytes = maxUpgradeHeaderBytes;
  // The callbacks and threads hold a plain pointer; session_, retired_ or reapSessions keeps the
  // session alive until its threads are joined and its server is gone.
  Session* raw = session.get();
  options.errorLog = [this, raw](const std::string& line) { logTls(*raw, line); };
  auto server = net::WebSocketServer::listen(std::move(options), [this, raw](net::UpgradeRequest& request) {
    StationConnection(*this, *raw, timings_).run(request);
  });
  if (!server) {
    doctor_ = "Port unavailable";
    return false;
  }
  session->server = std::move(*server);

  deadline_ = std::chrono::steady_clock::now() + timings_.session;
  ca_ = authority->caPem;
  clients_ = std::move(clients);
  address_ = "wss://" + session->server->localAddress() + "/ocpp/";
  doctor_ = "Listening";
  tries_ = 0;
  session_ = session;
  // Both threads start while mu_ is held, so an immediate stopSession from either waits until
  // session_ and the thread handles are set.
  session->serving = std::thread([this, raw] {
    if (raw->server->serve()) stopSession(raw, "Listener failed");
  });
  session->watch = std::thread([this, raw] {
    if (!raw->context.sleepFor(timings_.session)) stopSession(raw, "Time limit");
  });
  return true;
}

void Hub::stop() { stopSession(nullptr, "Stopped"); }

// A null session means whichever one is running. No thread is joined here, because the caller may
// be one of the session's own threads, which cannot join itself.
void Hub::stopSession(const Session* session, const std::string& reason) {
  std::lock_guard lock(mu_);
  if (session && session != session_.get()) return;  // a late stop of an ended session
  if (!session_) {
    doctor_ = "Stopped";
    return;
  }
  // ended() reads this context, so changes still waiting for mu_ on behalf of this session are
  // dropped once they get it.
  session_->context.cancel();
  if (session_->server) session_->server->close();
  retired_.push_back(std::move(session_));
  for (auto& peer : peers_) {  // the peer's lock is taken while ours is held, always in this order
    peer->stop();
    retiredPeers_.push_back(std::move(peer));
  }
  peers_.clear();
  clients_.clear();
  ca_.clear();
  address_.clear();
  doctor_ = reason;
  for (auto& record : runs_)
    if (activeRun(record->run)) record->run.state = "Stopped";
}

void Hub::reapSessions() {
  std::vector<std::shared_ptr<Session>> ended;
  std::vector<std::unique_ptr<Hub>> peers;
  {
    std::lock_guard lock(mu_);
    // Swapped out first so that joining happens unlocked; a session thread blocked on mu_ in
    // stopSession would otherwise never finish.
    ended.swap(retired_);
    peers.swap(retiredPeers_);
  }
  peers.clear();  // each waits for its own threads
  for (auto& session : ended) {
    if (session->serving.joinable()) session->serving.join();
    if (session->watch.joinable()) session->watch.join();
    if (session->client.joinable()) session->client.join();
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
  if (!ended(session)) doctor_ = "Check TLS certificate";
}

bool Hub::ended(const Session& session) const { return session.context.done(); }

base::Expected<Hub::RunPtr, Refusal> Hub::join(const Session& session, const StationLogin& login,
                                               const std::optional<std::string>& protocol) {
  std::lock_guard lock(mu_);
  std::int64_t window = windowNumber(timings_.rateWindow);
  // Any change of number restarts the count; within one window the 121st request is the first over
  // the limit.
  if (window != window_) {
    window_ = window;
    tries_ = 0;
  }
  ++tries_;  // every request counts, refused or not
  auto refuse = [&](int status, std::string doctor) {
    if (!ended(session)) doctor_ = doctor;
    return base::unexpected(Refusal{status, std::move(doctor)});
  };
  // Finished runs still count towards maxRuns, so a session admits at most 24 connections in
  // total.
  if (ended(session) || tries_ > maxRequestsPerWindow || runs_.size() >= maxRuns) return refuse(401, "Connection limit");

  auto known = clients_.find(login.id);
  // The lookup is tested before known is dereferenced. Malformed, unknown and mismatched logins
  // share one text, so the refusal does not tell which part was wrong.
  if (!login.wellFormed || known == clients_.end() || !base::constantTimeEqual(login.digest, known->second))
    return refuse(401, session.mutual ? "Check ID and certificate CN" : "Check ID and password");
  bool connected = std::any_of(runs_.begin(), runs_.end(), [&](const RunPtr& record) {
    return record->run.id == login.id && activeRun(record->run);
  });
  if (connected) return refuse(401, "Already connected");
  if (!protocol) return refuse(400, "Check OCPP version");

  auto record = std::make_shared<RunRecord>();
  record->run.id = login.id;
  record->run.protocol = *protocol;
  record->run.state = "Connecting";
  runs_.push_back(record);
  return record;
}

void Hub::setState(const Session& session, RunRecord& record, const std::string& state) {
  std::lock_guard lock(mu_);
  if (ended(session)) return;
  if (state == "Connected") record.established = true;
  record.run.state = state;
  doctor_ = state;
}

}  // namespace ohmbrook::live
