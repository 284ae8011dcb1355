// The live hub: a listening session that admits stations over wss://, answers and records them.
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

#include "base/context.h"
#include "base/encoding.h"
#include "live/capture.h"
#include "live/frame.h"
#include "live/status_records.h"
#include "net/tls.h"
#include "net/websocket.h"

namespace ohmbrook::net {
class UpgradeRequest;
}

namespace ohmbrook::live {

inline constexpr const char* invalidConfiguration = "invalid live configuration";
inline constexpr std::size_t maxRuns = 24;

// The product keeps the defaults; tests pass shorter ones.
struct HubTimings {
  std::chrono::steady_clock::duration session = std::chrono::hours(1);
  std::chrono::steady_clock::duration stationRead = std::chrono::seconds(150);
  std::chrono::milliseconds rateWindow = std::chrono::minutes(1);  // requests are counted per window
  std::chrono::steady_clock::duration write = std::chrono::seconds(5);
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
                   const std::vector<std::string>& commonNames, const std::optional<net::TrustPool>& clientCAs);
  void stop();
  bool clear();
  std::string ca() const;

  Status snapshot() const;
  Status diagnostics() const;
  std::optional<std::string> fleetJSON() const;
  std::optional<std::string> capture(std::int64_t index) const;

  struct Session;

 private:
  using CapturePtr = std::shared_ptr<Capture>;

  bool startSession(const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                    const std::vector<std::string>& secrets, const std::optional<net::TrustPool>& clientCAs);
  void stopSession(const Session* session, const std::string& reason);
  void reapSessions();
  void logTls(const Session& session, const std::string& line);

  // Admission and the central-system loop, on the request's own thread.
  void admit(Session& session, net::UpgradeRequest& request);
  std::string serve(const Session& session, const CapturePtr& capture, net::WebSocket& socket);
  void setState(const Session& session, const CapturePtr& capture, const std::string& state);

  // Frame transport and recording.
  bool write(const Session& session, const CapturePtr& capture, net::WebSocket& socket, const Frame& frame,
             const std::string& kind);
  bool record(const Session& session, const CapturePtr& capture, const std::string& from, const Frame& frame,
              const std::string& kind);

  Status takeSnapshot(bool withHealth) const;

  const HubTimings timings_;
  mutable std::mutex mu_;
  std::chrono::steady_clock::time_point deadline_;
  std::string address_;
  std::string doctor_;
  std::shared_ptr<Session> session_;  // set exactly while a session runs
  std::string ca_;
  std::vector<CapturePtr> runs_;
  std::map<std::string, base::Digest> clients_;
  std::int64_t tries_ = 0;
  std::int64_t minute_ = 0;
  std::vector<std::shared_ptr<Session>> retired_;  // stopped sessions whose threads are not joined yet
};

}  // namespace ohmbrook::live
