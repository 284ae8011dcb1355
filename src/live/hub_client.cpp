// The station-client sessions of a hub and the virtual lab built from them.
#include <array>

#include "base/encoding.h"
#include "base/wipe.h"
#include "live/certificates.h"
#include "live/hub.h"
#include "live/hub_session.h"
#include "live/station_client.h"
#include "net/ocpp_protocols.h"

namespace ohmbrook::live {

bool Hub::dial(const std::string& url, const std::string& id, const std::string& password,
               const std::string& protocol) {
  return startClient({url, id, password, protocol, std::nullopt, std::nullopt, false});
}

bool Hub::connect(const std::string& url, const std::string& id, const std::string& password,
                  const std::string& protocol, const std::optional<net::Identity>& identity, bool reconnect) {
  return startClient({url, id, password, protocol, identity, std::nullopt, reconnect});
}

bool Hub::connectPrivate(const std::string& url, const std::string& id, const std::string& password,
                         const std::string& protocol, const std::optional<net::Identity>& identity, bool reconnect,
                         const std::optional<net::TrustPool>& roots) {
  // Missing roots are refused, not passed on, because a plan without roots would trust the
  // system's.
  if (!roots || roots->certificates.empty()) return false;
  return startClient({url, id, password, protocol, identity, roots, reconnect});
}

// Common end of dial, connect and connectPrivate. It owns the plan: a refusal wipes the password,
// and success moves the plan into the client thread.
bool Hub::startClient(ClientPlan plan) {
  if (!validClientPlan(plan)) {
    base::wipe(plan.password);
    return false;
  }
  reapSessions();
  std::lock_guard lock(mu_);
  // Runs left from an earlier session block a new one until clear.
  if (session_ || !runs_.empty()) {
    base::wipe(plan.password);
    return false;
  }
  auto session = std::make_shared<Session>();
  deadline_ = std::chrono::steady_clock::now() + timings_.session;
  // The plan is read here, before the lambda below moves it away.
  address_ = plan.url;
  RunPtr first = appendClientRun(plan.id, plan.protocol);
  session_ = session;
  Session* raw = session.get();
  session->watch = std::thread([this, raw] {
    if (!raw->context.sleepFor(timings_.session)) stopSession(raw, "Time limit");
  });
  session->client = std::thread(
      [this, raw, first, plan = std::move(plan)]() mutable { runClient(*this, *raw, std::move(plan), first, timings_); });
  return true;
}

// mu_ is not recursive, so callers hold it and this must not lock it again.
Hub::RunPtr Hub::appendClientRun(const std::string& id, const std::string& protocol) {
  auto record = std::make_shared<RunRecord>();
  record->run.id = id;
  record->run.protocol = protocol;
  record->run.state = "Connecting";
  record->run.client = true;
  runs_.push_back(record);
  doctor_ = "Connecting";
  return record;
}

Hub::RunPtr Hub::nextClientRun(const Session& session, const std::string& id, const std::string& protocol) {
  std::lock_guard lock(mu_);
  if (ended(session)) return nullptr;
  return appendClientRun(id, protocol);
}

// stopSession joins nothing, so the client thread can use this to end its own session.
void Hub::finish(const Session& session, const std::string& reason) { stopSession(&session, reason); }

// Starts an ordinary password session, then one Hub per station that dials it with the matching
// password. ids, passwords and net::supportedProtocols are paired by index, so LAB16 uses the
// first protocol and LAB21 the third.
bool Hub::virtualLab(std::int64_t port) {
  static constexpr std::array<const char*, 3> ids = {"LAB16", "LAB201", "LAB21"};
  static constexpr std::string_view base32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::vector<std::string> passwords;
  for (std::size_t i = 0; i < ids.size(); ++i) passwords.push_back(base::randomText(virtualPasswordLength, base32));
  auto forget = [&passwords] {
    for (auto& password : passwords) base::wipe(password);
  };
  if (!start("127.0.0.1", port, {ids.begin(), ids.end()}, passwords)) {
    forget();
    return false;
  }

  // Taken only now because start locks mu_ itself. A stop may slip in between and clear session_
  // and ca_, hence the check below.
  std::lock_guard lock(mu_);
  auto pool = parseCA(ca_);
  bool started = session_ && pool;
  for (std::size_t i = 0; started && i < ids.size(); ++i) {
    auto peer = std::make_unique<Hub>(timings_);  // its lock is always taken after ours
    started = peer->connectPrivate(address_ + ids[i], ids[i], passwords[i], std::string(net::supportedProtocols[i]),
                                   std::nullopt, false, *pool);
    // Kept in peers_ so that stopSession stops it with this session; a peer that failed is
    // destroyed at the end of the iteration.
    if (started) peers_.push_back(std::move(peer));
  }
  forget();
  return started;
}

}  // namespace ohmbrook::live
