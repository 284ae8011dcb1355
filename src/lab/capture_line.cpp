/*
 * Builds the text of a recording: encodeFrame gives a frame a stable spelling, and captureLine
 * wraps frame text with its sender and time.
 */
#include "lab/capture_line.h"

#include <chrono>

namespace ohmbrook::lab {

const char* roleName(Role role) { return role == Role::station ? "station" : "server"; }

std::string timestampAt(base::Nanos time) { return base::formatRfc3339(time); }

// Capture times carry microseconds, as the built-in recordings do.
std::string timestamp() { return timestampAt(std::chrono::floor<std::chrono::microseconds>(base::nowUtc())); }

// Nothing is escaped here, so `frame` must already be valid JSON and `ts` free of quotes.
std::string captureLine(Role from, std::string_view frame, std::string_view ts) {
  std::string line;
  // The fixed text and the longer role name take 36 characters, so 40 extra leave room for the
  // whole line.
  line.reserve(frame.size() + ts.size() + 40);
  line.append("{\"frame\":").append(frame).append(",\"from\":\"").append(roleName(from));
  line.append("\",\"ts\":\"").append(ts).append("\"}\n");
  return line;
}

std::string encodeFrame(const base::Json& frame) { return base::writeJson(base::withSortedMembers(frame)); }

}  // namespace ohmbrook::lab
