// The live hub: the shared state of a listening session (its stations, its runs, its doctor
// text) and the session control. Each admitted station is served by its own
// StationConnection, which reaches the shared state only through the operations below.
//
// One mutex guards every field and every run record; it is never held while waiting on the
// network. Every change made on behalf of a session is dropped once that session has ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/expected.h"
#include "live/limits.h"
#include "live/run_record.h"
#include "live/status_records.h"
#include "net/tls.h"

namespace ohmbrook::live {

struct ClientPlan;

inline constexpr const char* invalidConfiguration = "invalid live configuration";

// The product keeps the defaults; tests pass shorter ones.
struct HubTimings {
  std::chrono::steady_clock::duration session = sessionLimit;
  std::chrono::steady_clock::duration stationRead = stationReadTimeout;
  std::chrono::milliseconds rateWindow = requestCountWindow;  // requests are counted per window
  std::chrono::steady_clock::duration write = frameWriteTimeout;
  std::int64_t bootInterval = live::bootInterval;  // seconds, in the hub's boot replies
  // The program's own station.
  std::chrono::steady_clock::duration dial = clientDialLimit;
  std::chrono::steady_clock::duration replyWait = clientReplyWait;
  std::chrono::steady_clock::duration clientRead = clientReadTimeout;
  std::chrono::steady_clock::duration reconnectDelay = firstReconnectDelay;  // doubled after each attempt
};

// Who an upgrade request says it is, and whether it has the admissible form.
struct StationLogin {
  std::string id;
  base::Digest digest;  // of the password or the certificate's common name
  bool wellFormed = false;
};

// Why a station was not admitted: the HTTP status it gets and the doctor text.
struct Refusal {
  int status = 401;
  std::string doctor;
};

class Hub {
 public:
  explicit Hub(HubTimings timings = {});
  ~Hub();  // stops and waits for every thread of its sessions
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;

  // "127.0.0.1", then the machine's private IPv4 addresses sorted as text.
  static std::vector<std::string> interfaces();

  // False ("invalid live configuration") on any refusal; nothing changes then.
  bool start(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
             const std::vector<std::string>& passwords);
  bool startMutual(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                   const std::vector<std::string>& commonNames, const net::TrustPool& clientCAs);
  // A station-client session towards a central system at `url` (wss only): password credentials,
  // or with `identity` a client certificate and no password. Trusts the system's roots, or only
  // `roots`. Each attempt is one run; with `reconnect` a central system that drops a booted
  // station gets up to three more attempts. False ("invalid live configuration") on a refusal.
  bool dial(const std::string& url, const std::string& id, const std::string& password, const std::string& protocol);
  bool connect(const std::string& url, const std::string& id, const std::string& password,
               const std::string& protocol, const std::optional<net::Identity>& identity, bool reconnect);
  bool connectPrivate(const std::string& url, const std::string& id, const std::string& password,
                      const std::string& protocol, const std::optional<net::Identity>& identity, bool reconnect,
                      const std::optional<net::TrustPool>& roots);
  // The virtual lab: a password session on 127.0.0.1:`port` and three station clients of its
  // own (one per protocol, fresh passwords) connected to it, stopped together with it.
  bool virtualLab(std::int64_t port);

  void stop();
  bool clear();
  std::string ca() const;

  Status snapshot() const;
  Status diagnostics() const;
  std::optional<std::string> fleetJSON() const;
  // The JSON lines recorded for run `index`; nothing when there is no such run or it is empty.
  std::optional<std::string> recording(std::int64_t index) const;

  struct Session;
  using RunPtr = std::shared_ptr<RunRecord>;

  // For the connections of `session`. Each takes the lock and does nothing once the session ended.

  // Counts the request, checks the login against the stations and the session's limits, and
  // records a new run "Connecting" speaking `protocol` (nothing offered: a refusal).
  base::Expected<RunPtr, Refusal> join(const Session& session, const StationLogin& login,
                                       const std::optional<std::string>& protocol);
  // The run's state, copied into the doctor text.
  void setState(const Session& session, RunRecord& record, const std::string& state);
  // Runs `change` on the connection's own run record under the lock; false when the session ended.
  template <class Change>
  bool changeRun(const Session& session, Change&& change);
  // For the station client: the run of its next attempt (null once the session ended), and the
  // end of the session with the last attempt's reason.
  RunPtr nextClientRun(const Session& session, const std::string& id, const std::string& protocol);
  void finish(const Session& session, const std::string& reason);

 private:
  bool startSession(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                    const std::vector<std::string>& secrets, const std::optional<net::TrustPool>& clientCAs);
  bool startClient(ClientPlan plan);
  RunPtr appendClientRun(const std::string& id, const std::string& protocol);  // under the lock
  void stopSession(const Session* session, const std::string& reason);
  void reapSessions();
  void logTls(const Session& session, const std::string& line);
  bool ended(const Session& session) const;

  Status takeSnapshot(bool withHealth) const;

  const HubTimings timings_;
  mutable std::mutex mu_;
  std::chrono::steady_clock::time_point deadline_;
  std::string address_;
  std::string doctor_;
  std::shared_ptr<Session> session_;  // set exactly while a session runs
  std::string ca_;
  std::vector<RunPtr> runs_;
  std::map<std::string, base::Digest> clients_;
  std::int64_t tries_ = 0;
  std::int64_t window_ = 0;  // the rate window `tries_` counts in
  std::vector<std::shared_ptr<Session>> retired_;  // stopped sessions whose threads are not joined yet
  std::vector<std::unique_ptr<Hub>> peers_;         // the virtual lab's stations
  std::vector<std::unique_ptr<Hub>> retiredPeers_;  // stopped with the session, released outside the lock
};

template <class Change>
bool Hub::changeRun(const Session& session, Change&& change) {
  std::lock_guard lock(mu_);
  if (ended(session)) return false;
  return change();
}

}  // namespace ohmbrook::live
