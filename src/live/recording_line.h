// One line of a run's recording: {"frame":…,"from":…,"ocpp":…,"ts":…}.
#pragma once

#include <string>
#include <string_view>

#include "base/rfc3339.h"

namespace ohmbrook::live {

// Written piece by piece around the frame's canonical text (as encodeFrame writes it), so the
// line is the same bytes a document of those four members would give, without building one.
std::string recordingLine(std::string_view frameText, std::string_view from, std::string_view protocol,
                          base::Nanos time);

// The same line written in two steps around a frame written straight into it, so that the text
// sent or received is never copied: the frame's text goes right after the line's start, then
// finishRecordingLine adds the rest.
inline constexpr std::string_view recordingLineStart = "{\"frame\":";
std::string startRecordingLine();
void finishRecordingLine(std::string& line, std::string_view from, std::string_view protocol, base::Nanos time);

// "14:05:19", in UTC.
std::string clockText(base::Nanos time);

}  // namespace ohmbrook::live
