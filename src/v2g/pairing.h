// Demand messages into request/response pairs, with the checks on their values.
#pragma once

#include <optional>
#include <vector>

#include "base/expected.h"
#include "v2g/demand.h"
#include "v2g/pair.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

// Pairs demand messages in order; every check that fails fails the whole read.
class Pairing {
 public:
  // `relative`: the times count from the conversation's negotiation (a capture read alone), and
  // each pair carries the response's packet number.
  explicit Pairing(bool relative) : relative_(relative) {}

  // A request opens a pair (dropping an unanswered one); a response completes it.
  base::Expected<void> add(const Record& record, const Demand& demand);

  // The pairs, unless none was completed or a request is left without its response.
  base::Expected<std::vector<Pair>> finish() &&;

 private:
  bool relative_;
  std::optional<Pair> pending_;
  std::vector<Pair> pairs_;
};

}  // namespace ohmbrook::v2g
