// Reading a lab recording back in tests: its lines, frames and times.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/rfc3339.h"

namespace ohmbrook::lab::testing {

struct RecordedLine {
  std::string text;        // without the line feed
  std::string frameBytes;  // the frame exactly as embedded
  base::Json envelope;
  const base::Json& frame() const { return envelope["frame"]; }
  std::string from() const { return envelope["from"].get<std::string>(); }
  base::Nanos at() const { return *base::parseRfc3339(envelope["ts"].get<std::string>()); }
  bool isCall() const { return frame()[0] == 2; }
};

inline std::vector<RecordedLine> recordedLines(const std::string& recording) {
  std::vector<RecordedLine> lines;
  std::size_t start = 0;
  // Text after the last line feed is not returned, and an empty recording gives no lines.
  for (std::size_t end; (end = recording.find('\n', start)) != std::string::npos; start = end + 1) {
    RecordedLine line;
    line.text = recording.substr(start, end - start);
    line.envelope = base::parseJson(line.text);
    // Searches from the end because the frame itself could contain the same text.
    std::size_t from = line.text.rfind(",\"from\":\"");
    // The frame starts after the 9 characters of {"frame": and is cut from the raw text. Dumping
    // the parsed frame could change its bytes and hide a difference between the sides.
    line.frameBytes = line.text.substr(9, from - 9);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The calls one side recorded, in order.
inline std::vector<base::Json> calls(const std::vector<RecordedLine>& lines, const std::string& action = "") {
  // Holds copies of the frames, so the result does not depend on the lines staying alive.
  std::vector<base::Json> out;
  for (const auto& line : lines)
    if (line.isCall() && (action.empty() || line.frame()[2] == action)) out.push_back(line.frame());
  return out;
}

// Negative when b is before a; parts of a millisecond are cut off towards zero.
inline std::int64_t millisBetween(base::Nanos a, base::Nanos b) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

}  // namespace ohmbrook::lab::testing
