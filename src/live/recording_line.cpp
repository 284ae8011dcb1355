/*
 * Builds recording lines by appending pieces of text to one string, and formats the clock time
 * shown beside them. Whether a line is made in one call or around a frame written straight into
 * it, finishRecordingLine closes it, so both ways end in the same bytes. Nothing here keeps state
 * or adds a newline; that is left to whoever stores the line.
 */
#include "live/recording_line.h"

#include <chrono>

#include "base/json.h"

namespace ohmbrook::live {

std::string recordingLine(std::string_view frameText, std::string_view from, std::string_view protocol,
                          base::Nanos time) {
  std::string line;
  line.reserve(frameText.size() + 80);
  line += recordingLineStart;
  line += frameText;
  finishRecordingLine(line, from, protocol, time);
  return line;
}

std::string startRecordingLine() {
  std::string line;
  line.reserve(256);  // most lines fit
  line += recordingLineStart;
  return line;
}

// The line must already hold its start and one complete frame, because this begins with a comma
// and ends with the closing brace.
void finishRecordingLine(std::string& line, std::string_view from, std::string_view protocol, base::Nanos time) {
  line += ",\"from\":";
  base::appendJsonString(line, from);
  line += ",\"ocpp\":";
  base::appendJsonString(line, protocol);
  line += ",\"ts\":\"";  // a timestamp's text needs no escapes
  base::appendRfc3339(line, time);
  line += "\"}";
}

std::string clockText(base::Nanos time) {
  auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  std::chrono::hh_mm_ss clock(seconds - std::chrono::floor<std::chrono::days>(seconds));
  auto count = [](auto part) { return static_cast<int>(part.count()); };
  int parts[3] = {count(clock.hours()), count(clock.minutes()), count(clock.seconds())};
  std::string out = "00:00:00";
  // Part i lands at offset i * 3, so the colons at 2 and 5 stay untouched: for 14:05:19, i = 1
  // writes '0' and '5' at offsets 3 and 4.
  for (std::size_t i = 0; i < 3; ++i) {
    out[i * 3] = static_cast<char>('0' + parts[i] / 10);
    out[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return out;
}

}  // namespace ohmbrook::live
