// OCPP 2.0.1 TransactionEvent payloads of one transaction, numbered from 0.
#pragma once

#include <cstdint>
#include <string>

#include "base/json.h"

namespace ohmbrook::lab {

// 26 characters of the RFC 4648 base32 alphabet, 130 bits from the secure source.
std::string randomBase32Id();

// The lab's tag as an OCPP 2.0.1 IdToken, in Authorize and in the Started event alike.
base::Json localIdToken();

class TransactionEvents {
 public:
  explicit TransactionEvents(std::string transactionId) : transactionId_(std::move(transactionId)) {}

  // The next event at time `at`; stoppedReason may be empty; power is read on "Updated" only.
  base::Json next(const std::string& eventType, const std::string& triggerReason, const std::string& chargingState,
                  const std::string& stoppedReason, std::int64_t registerWh, std::int64_t powerW, const std::string& at);

 private:
  std::string transactionId_;
  std::int64_t seqNo_ = 0;
};

}  // namespace ohmbrook::lab
