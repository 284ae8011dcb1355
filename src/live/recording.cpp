// Sending and recording frames; the recording feeds the run's activity list and health.
#include "base/rfc3339.h"
#include "live/hub.h"
#include "live/hub_session.h"
#include "live/observe.h"

namespace ohmbrook::live {
namespace {

// "14:05:19", in UTC.
std::string clockText(base::Nanos time) {
  // Time of day is what remains once the whole days are taken off: 50719 seconds past midnight
  // gives 14, 5 and 19, printed as "14:05:19".
  auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  std::chrono::hh_mm_ss clock(seconds - std::chrono::floor<std::chrono::days>(seconds));
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
  return out;
}

}  // namespace

bool Hub::write(const Session& session, const CapturePtr& capture, net::WebSocket& socket, const Frame& frame,
                const std::string& kind) {
  std::string text = encodeFrame(frame);
  // The write yields a true value on failure, so a frame that could not be sent is never recorded
  // as sent.
  if (socket.write(session.context, net::Clock::now() + timings_.write, text)) return false;
  // Who sends never changes after the run is made.
  return record(session, capture, capture->run.client ? "station" : "server", frame, kind);
}

bool Hub::record(const Session& session, const CapturePtr& capture, const std::string& from, const Frame& frame,
                 const std::string& kind) {
  base::Nanos time = base::nowUtc();
  std::string line;
  try {
    base::Json envelope = base::Json::object();
    envelope["frame"] = canonical(frame);
    envelope["from"] = from;
    envelope["ocpp"] = capture->run.protocol;  // fixed when the run was made
    envelope["ts"] = base::formatRfc3339(time);
    line = base::writeJson(envelope);
  } catch (const base::JsonError&) {
    return false;
  }

  std::lock_guard lock(mu_);
  Capture& run = *capture;
  // All limits are checked under the lock and before the first change, so a refused frame leaves
  // text, count and health as they were. The extra 1 is the newline added below.
  if (session.context.done() || line.size() > maxLineBytes || run.buf.size() + line.size() + 1 > maxRecordingBytes ||
      static_cast<std::size_t>(run.run.count) >= maxLines)
    return false;
  run.buf += line;
  run.buf += '\n';
  ++run.run.count;
  // The kind can also be an action name taken from the frame itself, so the message type has to
  // agree before an error is counted.
  if (kind == "CALLRESULTERROR" && isMessageType(frame, 5)) ++run.resultErrors;
  // Health comes from what the station says; the server's own frames are recorded but not
  // observed.
  if (from == "station") observe(run, frame, kind, time);
  run.run.last = clockText(time);
  run.run.recent.push_back(run.run.last + " \u00B7 " + from + " \u00B7 " + kind);
  // Each call adds one entry, so dropping the single oldest one is enough to keep the list within
  // maxRecent.
  if (run.run.recent.size() > maxRecent) run.run.recent.erase(run.run.recent.begin());
  return true;
}

}  // namespace ohmbrook::live
