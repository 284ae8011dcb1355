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

// "14:05:19", in UTC.
std::string clockText(base::Nanos time);

}  // namespace ohmbrook::live
