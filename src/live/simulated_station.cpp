/*
 * Plays a charging station on an open connection: it sends a boot request, then heartbeats, and
 * answers the central system's calls in between. A Reader thread owns all reading and passes
 * results through a single slot, while simulate does all sending and decides what each frame
 * means. One timer serves as the reply deadline while a request is open and as the time of the
 * next heartbeat otherwise. At most one request is open at a time, and a reply must carry its id.
 * Leaving simulate by any path destroys the Reader, which ends its read and joins the thread.
 */
#include "live/simulated_station.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "live/replies.h"
#include "live/station_replies.h"
#include "live/station_rules.h"
#include "net/ocpp_protocols.h"
#include "net/websocket.h"

namespace ohmbrook::live {
namespace {

using base::Json;
using Clock = std::chrono::steady_clock;

struct ReadResult {
  std::optional<Frame> frame;
  std::string reason;  // when there is no frame
  bool dropped = false;
};

// Reads on a thread of its own and hands each result over without buffering: the next read
// starts only once the last result was taken. Released (or destroyed) it stops reading.
class Reader {
 public:
  // The context is a cancellable child, so a release can end a read without ending the session.
  // The thread starts last because it uses the members set before it.
  Reader(const base::Context& session, net::WebSocket& socket, Clock::duration timeout)
      : context_(session.withCancel()), socket_(socket), timeout_(timeout) {
    // next() also waits for the end of the session, which nothing else would signal to this
    // condition variable.
    wake_ = session.onDone([this] { notify(); });
    session_ = session;
    thread_ = std::thread([this] { readAll(); });
  }
  // The flag is set before the cancel, so a read that ends because of it finds released_ and
  // returns without filling the slot. The notify frees a thread that is waiting for its result to
  // be taken. The callback is removed while the mutex it locks still exists.
  ~Reader() {
    {
      std::lock_guard lock(mu_);
      released_ = true;
    }
    changed_.notify_all();
    context_.cancel();  // ends a read in progress
    thread_.join();
    session_.removeOnDone(wake_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The next result, or nothing when `until` passed or the session ended first.
  std::optional<ReadResult> next(Clock::time_point until) {
    std::unique_lock lock(mu_);
    changed_.wait_until(lock, until, [&] { return slot_.has_value() || session_.done(); });
    // The end of the session wins over a result already waiting. Callers see the same empty answer
    // for that and for a timeout, and must ask the session which it was.
    if (!slot_ || session_.done()) return std::nullopt;
    std::optional<ReadResult> out = std::move(slot_);
    // A moved-from optional still has a value; the reset is what marks the slot empty and lets the
    // reader go on.
    slot_.reset();
    changed_.notify_all();
    return out;
  }

 private:
  void notify() {
    // Without the lock the signal could fall between a waiter's check of its condition and its
    // sleep, and be lost.
    std::lock_guard lock(mu_);
    changed_.notify_all();
  }

  void readAll() {
    for (;;) {
      ReadResult result;
      auto read = readFrame(context_, socket_, timeout_, &result.dropped);
      // A failed read is handed over like any other result, and the thread ends once it has been
      // taken.
      bool last = !read;
      if (read)
        result.frame = std::move(*read);
      else
        result.reason = read.error();
      std::unique_lock lock(mu_);
      if (released_) return;
      slot_ = std::move(result);
      changed_.notify_all();
      // Holding here until the slot is empty keeps the reader from overwriting a result that was
      // not yet seen.
      changed_.wait(lock, [&] { return !slot_.has_value() || released_; });
      if (last || released_) return;
    }
  }

  base::Context context_;  // the session's, ended early on release
  base::Context session_;
  net::WebSocket& socket_;
  Clock::duration timeout_;
  std::mutex mu_;
  std::condition_variable changed_;
  std::optional<ReadResult> slot_;
  bool released_ = false;
  std::size_t wake_ = 0;
  std::thread thread_;
};

// The id "1" has to match the number simulate starts from, or the boot reply would not be
// recognised. 1.6 takes flat fields, the later protocols a nested station and a reason.
Frame bootRequest(const std::string& protocol) {
  Json payload = Json::object();
  if (net::isOcpp16(protocol)) {
    payload["chargePointModel"] = "Virtual";
    payload["chargePointVendor"] = "Ohmbrook";
  } else {
    payload["chargingStation"] = Json{{"model", "Virtual"}, {"vendorName", "Ohmbrook"}};
    payload["reason"] = "PowerUp";
  }
  return Json::array({2, "1", "BootNotification", std::move(payload)});
}

bool actionText(const Json& value) {
  return value.is_string() && validActionName(value.get_ref<const std::string&>());
}

// The boot reply's verdict: nothing when the station is booted, else the run's end reason.
// A usable `interval` becomes the heartbeat interval.
std::optional<std::string> bootVerdict(const Json& payload, std::int64_t& heartbeatSeconds) {
  // An interval that is missing, no number or out of range keeps the earlier value and does not
  // fail the boot. A fraction is rounded down, so 90.7 becomes 90, while 0.5 is below 1 and
  // ignored.
  auto status = payload.find("status");
  if (status == payload.end() || !status->is_string()) return "Unexpected response";
  const std::string& text = status->get_ref<const std::string&>();
  if (text == "Rejected") return "Boot rejected";
  if (text == "Pending") return "Registration pending";
  if (text != "Accepted") return "Unexpected response";
  auto interval = payload.find("interval");
  if (interval != payload.end() && interval->is_number()) {
    double seconds = interval->get<double>();
    if (seconds >= 1 && seconds <= maxHeartbeatInterval) heartbeatSeconds = static_cast<std::int64_t>(std::floor(seconds));
  }
  return std::nullopt;
}

}  // namespace

SimulationEnd simulate(const base::Context& session, net::WebSocket& socket, RunRecorder& recorder,
                       const HubTimings& timings) {
  const std::string& protocol = recorder.protocol();
  // Set before the reader starts, because from then on one thread reads this socket while another
  // writes to it.
  socket.enableDuplex();
  Reader reader(session, socket, timings.clientRead);
  if (!recorder.send(socket, bootRequest(protocol), "BootNotification", timings.write)) return {"Disconnected"};

  // The id of the latest request; 1 is the boot request and higher numbers are heartbeats.
  std::int64_t message = 1;
  std::int64_t heartbeatSeconds = bootInterval;
  bool waiting = true;
  bool booted = false;
  Clock::time_point timer = Clock::now() + timings.replyWait;
  for (;;) {
    auto result = reader.next(timer);
    if (session.done()) return {"Stopped"};
    // The timer ran out. With a request open that is a missing reply; otherwise a heartbeat is
    // due. After a boot reply with interval 300, message 2 goes out 300 seconds later and the
    // timer then becomes its reply deadline.
    if (!result) {
      if (waiting) return {"Timeout"};
      ++message;
      Frame heartbeat = Json::array({2, std::to_string(message), "Heartbeat", Json::object()});
      if (!recorder.send(socket, heartbeat, "Heartbeat", timings.write)) return {"Disconnected"};
      timer = Clock::now() + timings.replyWait;
      waiting = true;
      continue;
    }
    // A lost connection counts as dropped only after a successful boot; runClient uses this to
    // decide whether to try again.
    if (!result->frame) return {result->reason, result->dropped && booted};

    const Frame& frame = *result->frame;
    if (resultError(frame, protocol)) {
      if (!recorder.received(frame, "CALLRESULTERROR")) return {"Recording full"};
      continue;
    }
    // The other side may call at any moment, even before its boot reply. Answering leaves
    // `waiting` and the timer as they are.
    if (frame.size() == 4 && isMessageType(frame, 2)) {
      if (!actionText(frame[2])) return {"Invalid frame"};
      const std::string& action = frame[2].get_ref<const std::string&>();
      if (!recorder.received(frame, action) ||
          !recorder.send(socket, stationReply(protocol, frame, heartbeatSeconds), action, timings.write))
        return {"Disconnected"};
      continue;
    }
    // Ids are compared as text. A reply to an older request, or a second reply to the same one, is
    // not awaited and falls through to "Unexpected response".
    bool awaited = waiting && base::isText(frame[1], std::to_string(message));
    if (awaited && frame.size() == 5 && isMessageType(frame, 4)) {
      if (!actionText(frame[2]) || !frame[3].is_string()) return {"Invalid frame"};
      if (!recorder.received(frame, "CALLERROR")) return {"Recording full"};
      return {"Protocol error"};
    }
    if (awaited && frame.size() == 3 && isMessageType(frame, 3)) {
      if (!recorder.received(frame, message == 1 ? "BootNotification" : "Heartbeat")) return {"Recording full"};
      if (message == 1) {
        if (auto refused = bootVerdict(frame[2], heartbeatSeconds)) return {*refused};
        booted = true;
      }
      // The interval counts from the arrival of the reply, not from the moment the request was
      // sent.
      timer = Clock::now() + std::chrono::seconds(heartbeatSeconds);
      waiting = false;
      continue;
    }
    return {"Unexpected response"};
  }
}

}  // namespace ohmbrook::live
