/*
 * Checks decoded demand messages and joins each request with the response that follows it. A
 * request passes through the value checks into the one pending slot, and its response fills in the
 * rest and moves the pair to the finished list. Messages therefore have to be added in
 * conversation order, and finish comes last because it gives the list away.
 */
#include "v2g/pairing.h"

#include <cstdlib>

#include "v2g/error.h"
#include "v2g/limits.h"

namespace ohmbrook::v2g {

namespace {

// mantissa × 10^exponent, dividing for negative exponents so that 4538 × 10^-1 is 453.8 exactly
// as written.
double scaled(std::int32_t mantissa, std::int32_t exponent) {
  // The power is built by repeated multiplication, so callers bound the exponent first to keep the
  // loop short.
  double power = 1;
  for (std::int32_t i = 0; i < std::abs(exponent); ++i) power *= 10;
  return exponent < 0 ? mantissa / power : mantissa * power;
}

struct Values {
  double current = 0;  // A
  bool dynamic = false;
  bool bidirectional = false;
  double chargeKW = 0;
  double dischargeKW = 0;
};

std::optional<Values> checked(const Demand& d) {
  Values v;
  if (d[kCurrentExponent] < kMinCurrentExponent || d[kCurrentExponent] > kMaxCurrentExponent) return std::nullopt;
  v.current = scaled(d[kCurrent], d[kCurrentExponent]);
  v.dynamic = d[kControlMode] == kDynamic || d[kControlMode] == kBptDynamic;
  v.bidirectional = d[kControlMode] == kBptScheduled || d[kControlMode] == kBptDynamic;
  if (v.dynamic) {
    for (std::size_t exponent : {kChargePowerExponent, kDischargePowerExponent})
      if (d[exponent] < kMinPowerExponent || d[exponent] > kMaxPowerExponent) return std::nullopt;
    if (d[kChargePower] < 0 || d[kDischargePower] < 0) return std::nullopt;
    // Taking 3 off the exponent turns watts into kilowatts: mantissa 15 with exponent 4 gives 15 ×
    // 10^1 = 150 kW.
    v.chargeKW = scaled(d[kChargePower], d[kChargePowerExponent] - 3);
    v.dischargeKW = scaled(d[kDischargePower], d[kDischargePowerExponent] - 3);
  }
  // A negative current means discharging, which only the two bidirectional modes may report.
  if ((v.current < 0 && !v.bidirectional) || std::abs(v.current) > kMaxCurrentA) return std::nullopt;
  return v;
}

}  // namespace

base::Expected<void> Pairing::add(const Record& record, const Demand& demand) {
  const auto v = checked(demand);
  if (!v) return base::unexpected(kInvalidLog);
  if (record.req) {
    // Emplacing replaces any request still waiting, with every field back at its default.
    Pair& p = pending_.emplace();
    p.request = record.ms;
    p.line = record.line;
    p.bpt = v->bidirectional;
    p.dynamic = v->dynamic;
    p.evMaxKW = v->chargeKW;
    p.evExportKW = v->dischargeKW;
    if (!v->dynamic) p.target = v->current;
    return {};
  }
  // The test for a pending request stands first because the delay is measured from it.
  if (!pending_ || demand[kResponseCode] != 0 || record.ms - pending_->request > kMaxResponseDelayMS)
    return base::unexpected(kInvalidLog);
  Pair& p = *pending_;
  p.response = record.ms;
  p.present = v->current;
  p.currentLimit = demand[kCurrentLimit] != 0;
  p.powerLimit = demand[kPowerLimit] != 0;
  p.voltageLimit = demand[kVoltageLimit] != 0;
  p.stationMaxKW = v->chargeKW;
  p.stationExportKW = v->dischargeKW;
  if (relative_) {
    p.relative = true;
    p.outputLine = record.line;
  }
  // The reference points into the pending slot, so the pair must be moved out before the slot is
  // cleared.
  pairs_.push_back(std::move(p));
  pending_.reset();
  return {};
}

base::Expected<std::vector<Pair>> Pairing::finish() && {
  if (pairs_.empty() || pending_) return base::unexpected(kInvalidLog);
  return std::move(pairs_);
}

}  // namespace ohmbrook::v2g
