/*
 * Turns each frame sent or received into one recording line and adds it to the run. send and
 * received both start a line with the frame's text and differ in whether the socket is used and
 * which side is named as the sender. Both end in record, which completes the line, prepares the
 * activity entry and then changes the run through the hub. A false result means the frame is not
 * in the recording, and callers end the run on it.
 */
#include "live/run_recorder.h"

#include "base/rfc3339.h"
#include "live/observe.h"
#include "live/recording_line.h"
#include "net/websocket.h"

namespace ohmbrook::live {

// The hub and the session are held by reference and must outlive the recorder; the run is held
// through its pointer.
RunRecorder::RunRecorder(Hub& hub, const Hub::Session& session, const base::Context& context, Hub::RunPtr run,
                         std::string protocol, bool client)
    : hub_(hub), session_(session), context_(context), run_(std::move(run)), protocol_(std::move(protocol)),
      client_(client) {}

bool RunRecorder::send(net::WebSocket& socket, const Frame& frame, std::string_view kind,
                       std::chrono::steady_clock::duration timeout) {
  std::string line = startRecordingLine();
  appendFrame(line, frame);
  // The peer gets the frame alone, without the envelope's start. This view points into `line`, so
  // it must not be used after the move below.
  std::string_view text = std::string_view(line).substr(recordingLineStart.size());
  // Sending comes first: a failed write leaves no trace in the recording.
  if (socket.write(context_, net::Clock::now() + timeout, text)) return false;
  return record(client_ ? "station" : "server", frame, std::move(line), kind);
}

bool RunRecorder::received(const Frame& frame, std::string_view kind) {
  std::string line = startRecordingLine();
  try {
    base::appendJson(line, frame);  // read frames are canonical already
  } catch (const base::JsonError&) {
    return false;
  }
  return record(client_ ? "server" : "station", frame, std::move(line), kind);
}

bool RunRecorder::record(std::string_view from, const Frame& frame, std::string line, std::string_view kind) {
  base::Nanos time = base::nowUtc();
  finishRecordingLine(line, from, protocol_, time);
  // The length of one line depends on nothing shared, so an oversized one is refused without
  // taking the lock.
  if (line.size() > maxLineBytes) return false;
  // Everything that needs no shared state is made before the lock is taken.
  std::string last = clockText(time);
  std::string recent;
  recent.reserve(last.size() + from.size() + kind.size() + 6);
  recent.append(last).append(" \u00B7 ").append(from).append(" \u00B7 ").append(kind);
  bool resultErrorFrame = kind == "CALLRESULTERROR" && isMessageType(frame, 5);

  // The size and count limits depend on what other frames have added, so they are checked in the
  // same locked step that appends. Returning false there comes before any change, which keeps
  // text, count and activity list in step.
  return hub_.changeRun(session_, [&] {
    RunRecord& record = *run_;
    if (record.recording.size() + line.size() + 1 > maxRecordingBytes ||
        static_cast<std::size_t>(record.run.count) >= maxLines)
      return false;
    record.recording += line;
    record.recording += '\n';
    ++record.run.count;
    if (resultErrorFrame) ++record.counts.resultErrors;
    if (from == "station") observe(record, frame, kind, time);
    // The activity entry was built from this text earlier, so both strings can now be moved.
    record.run.last = std::move(last);
    record.run.recent.push_back(std::move(recent));
    if (record.run.recent.size() > maxRecent) record.run.recent.erase(record.run.recent.begin());
    return true;
  });
}

}  // namespace ohmbrook::live
