// The next step the timeline suggests for one finding of one frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace ohmbrook::desktop {

// `coverage` is how many milliseconds of capture follow the frame (-1 when unknown); `replyB`
// whether the other log recorded the reply this one lacks. A name outside the finding table
// fails with "invalid finding".
base::Expected<std::string> incidentStep(std::string_view finding, std::int64_t coverage, bool replyB);

}  // namespace ohmbrook::desktop
