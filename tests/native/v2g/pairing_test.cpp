#include <gtest/gtest.h>

#include "v2g/error.h"
#include "v2g/pairing.h"

namespace ohmbrook::v2g {
namespace {

constexpr std::int64_t kMS = 1'709'036'779'851;

Record at(bool request, std::int64_t ms, std::int64_t line) {
  Record r;
  r.req = request;
  r.ms = ms;
  r.line = line;
  return r;
}

Demand current(std::int32_t value, std::int32_t exponent, std::int32_t mode = kNoMode) {
  Demand d{};
  d[kCurrent] = value;
  d[kCurrentExponent] = exponent;
  d[kControlMode] = mode;
  return d;
}

Demand dynamicPower(std::int32_t mode, std::int32_t charge, std::int32_t chargeExp, std::int32_t discharge = 0,
                    std::int32_t dischargeExp = 0) {
  Demand d = current(0, 0, mode);
  d[kChargePower] = charge;
  d[kChargePowerExponent] = chargeExp;
  d[kDischargePower] = discharge;
  d[kDischargePowerExponent] = dischargeExp;
  return d;
}

// The pairs of one request and its response, or the read's error.
base::Expected<std::vector<Pair>> exchange(const Demand& request, const Demand& response, std::int64_t delayMS = 2,
                                           bool relative = false) {
  Pairing pairing(relative);
  if (!pairing.add(at(true, kMS, 7), request)) return base::unexpected(kInvalidLog);
  if (!pairing.add(at(false, kMS + delayMS, 8), response)) return base::unexpected(kInvalidLog);
  return std::move(pairing).finish();
}

TEST(Pairing, ValueChecksAtAndPastTheirBounds) {
  Demand limited = current(5, 0);
  limited[kResponseCode] = 1;
  struct Case {
    const char* why;
    Demand request, response;
    std::int64_t delayMS;
    bool ok;
  } cases[] = {
      {"exponent -3", current(1, -3), current(1, 0), 2, true},
      {"exponent -4", current(1, -4), current(1, 0), 2, false},
      {"exponent 3 on the response", current(1, 0), current(1, 3), 2, true},
      {"exponent 4 on the response", current(1, 0), current(1, 4), 2, false},
      {"10000 A", current(1000, 1), current(10000, 0), 2, true},
      {"10001 A", current(10001, 0), current(1, 0), 2, false},
      {"-20 A bidirectional", current(30, 0, kBptScheduled), current(-20, 0, kBptScheduled), 2, true},
      {"-10000 A bidirectional", current(30, 0, kBptScheduled), current(-10000, 0, kBptScheduled), 2, true},
      {"-10001 A bidirectional", current(30, 0, kBptScheduled), current(-10001, 0, kBptScheduled), 2, false},
      {"-20 A scheduled", current(30, 0, kScheduled), current(-20, 0, kScheduled), 2, false},
      {"-20 A DIN", current(30, 0), current(-20, 0), 2, false},
      {"power exponent 6", dynamicPower(kDynamic, 1, 6), dynamicPower(kDynamic, 1, 0), 2, true},
      {"power exponent 7", dynamicPower(kDynamic, 1, 7), dynamicPower(kDynamic, 1, 0), 2, false},
      {"power exponent -3", dynamicPower(kDynamic, 1, -3), dynamicPower(kDynamic, 1, 0), 2, true},
      {"power exponent -4", dynamicPower(kDynamic, 1, -4), dynamicPower(kDynamic, 1, 0), 2, false},
      {"discharge exponent 7", dynamicPower(kBptDynamic, 1, 0, 1, 7), dynamicPower(kBptDynamic, 1, 0), 2, false},
      {"negative power", dynamicPower(kDynamic, -1, 0), dynamicPower(kDynamic, 1, 0), 2, false},
      {"negative discharge power", dynamicPower(kBptDynamic, 1, 0, -1, 0), dynamicPower(kBptDynamic, 1, 0), 2, false},
      {"power outside dynamic mode is not read", current(1, 0, kScheduled), dynamicPower(kScheduled, -1, 9), 2, true},
      {"ResponseCode not OK", current(1, 0), limited, 2, false},
      {"response after 5000 ms", current(1, 0), current(1, 0), 5000, true},
      {"response after 5001 ms", current(1, 0), current(1, 0), 5001, false},
  };
  for (const auto& c : cases) {
    auto pairs = exchange(c.request, c.response, c.delayMS);
    EXPECT_EQ(pairs.ok(), c.ok) << c.why;
  }
}

TEST(Pairing, OpenRequestsAndEmptyReads) {
  Pairing dropped(false);
  ASSERT_TRUE(dropped.add(at(true, kMS, 1), current(10, 0)));
  ASSERT_TRUE(dropped.add(at(true, kMS + 10, 3), current(20, 0)));  // the first was never answered
  ASSERT_TRUE(dropped.add(at(false, kMS + 12, 4), current(19, 0)));
  auto pairs = std::move(dropped).finish();
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 1u);
  EXPECT_EQ(pairs->front().line, 3);
  EXPECT_EQ(pairs->front().target, 20.0);

  Pairing open(false);
  ASSERT_TRUE(open.add(at(true, kMS, 1), current(10, 0)));
  ASSERT_TRUE(open.add(at(false, kMS, 2), current(10, 0)));
  ASSERT_TRUE(open.add(at(true, kMS, 3), current(10, 0)));
  EXPECT_FALSE(std::move(open).finish()) << "a request left without its response";
  EXPECT_FALSE(Pairing(false).finish()) << "nothing paired";
}

TEST(Pairing, RecordsInTheirMemberOrder) {
  Demand response = current(4538, -1);
  response[kCurrentLimit] = 1;
  auto logged = exchange(current(20, -1), response);
  ASSERT_TRUE(logged);
  EXPECT_EQ(base::writeJson(encodeValue(logged->front())),
            R"({"unpairedBCL":0,"unpairedCCS":0,"targetV":0,"presentV":0,"dynamic":false,"evMaxKW":0,)"
            R"("stationMaxKW":0,"evExportKW":0,"stationExportKW":0,"voltageLimit":false,"bpt":false,)"
            R"("request":1709036779851,"response":1709036779853,"target":2,"present":453.8,"currentLimit":true,)"
            R"("powerLimit":false,"line":7})");

  // Dynamic mode: no target current, the power limits in kW.
  Demand station = dynamicPower(kBptDynamic, 150, 3, 2, 4);
  station[kCurrent] = -20;
  station[kPowerLimit] = 1;
  station[kVoltageLimit] = 1;
  auto dynamic = exchange(dynamicPower(kBptDynamic, 11000, 0, 7, 3), station, 40, true);
  ASSERT_TRUE(dynamic);
  EXPECT_EQ(base::writeJson(encodeValue(dynamic->front())),
            R"({"relative":true,"unpairedBCL":0,"unpairedCCS":0,"outputLine":8,"targetV":0,"presentV":0,)"
            R"("dynamic":true,"evMaxKW":11,"stationMaxKW":150,"evExportKW":7,"stationExportKW":20,)"
            R"("voltageLimit":true,"bpt":true,"request":1709036779851,"response":1709036779891,"target":null,)"
            R"("present":-20,"currentLimit":false,"powerLimit":true,"line":7})");

  Pair gbt;
  gbt.bsm = BatteryStatus{12, -5, 31, 2, -40};
  gbt.bsmCount = 3;
  gbt.elapsedUS = true;
  gbt.gbtMode = 2;
  gbt.stop = true;
  const std::string text = base::writeJson(encodeValue(gbt));
  EXPECT_EQ(text.substr(0, text.find(R"("targetV")")),
            R"({"bsm":{"line":12,"low":-5,"high":31,"permission":2,"lag":-40},"bsmCount":3,"elapsedUS":true,)"
            R"("unpairedBCL":0,"unpairedCCS":0,"gbtMode":2,)");
  EXPECT_NE(text.find(R"("presentV":0,"stop":true,"dynamic")"), std::string::npos);
}

}  // namespace
}  // namespace ohmbrook::v2g
