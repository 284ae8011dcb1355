// The demand messages of one DIN 70121 conversation of a packet capture read alone.
#pragma once

#include <vector>

#include "base/expected.h"
#include "v2g/demand.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

struct SelectedDemand {
  Record record;  // `ms` counts from the negotiation request
  Demand demand;
};

// Checks the conversation again (negotiation, strict alternation, no gap) and decodes it from the
// fourth message on: the one unbroken run of CurrentDemandReq/Res, from a request, in pairs.
base::Expected<std::vector<SelectedDemand>> selectDin(const std::vector<Record>& rows, DecoderContext& context);

}  // namespace ohmbrook::v2g
