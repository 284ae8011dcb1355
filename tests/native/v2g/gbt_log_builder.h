// GB/T CAN logs made in the test from the frame layouts of GB/T 27930-2015 (no recording of a
// real GB/T session is at hand): one session written as candump text or as the CSV export.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ohmbrook::v2g::testing {

struct CanFrame {
  std::string id;
  std::int64_t time;  // µs for candump, SYS_MS for the CSV export
  std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> le16(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

// Battery charging demand: raw 0.1 V and raw 0.1 A from −400 A, mode 1 (CV) or 2 (CC).
inline CanFrame bcl(std::int64_t time, std::uint32_t volts, std::uint32_t amps, std::uint8_t mode = 2) {
  auto d = le16(volts);
  for (auto b : le16(amps)) d.push_back(b);
  d.push_back(mode);
  return {"181056F4", time, d};
}

// Charger charging status: voltage, current, charging time in minutes, permission in byte 6.
inline CanFrame ccs(std::int64_t time, std::uint32_t volts, std::uint32_t amps, std::uint8_t permission = 1) {
  auto d = le16(volts);
  for (auto b : le16(amps)) d.push_back(b);
  for (auto b : le16(12)) d.push_back(b);
  d.push_back(static_cast<std::uint8_t>(0xFC | permission));
  return {"1812F456", time, d};
}

// Battery status: highest and lowest temperature (raw, −50 °C offset), permission in bits 4–5
// of byte 6.
inline CanFrame bsm(std::int64_t time, std::uint8_t high, std::uint8_t low, std::uint8_t permission = 1) {
  return {"181356F4", time, {0x03, high, 0x07, low, 0x02, 0x00, static_cast<std::uint8_t>(permission << 4)}};
}

inline std::string hexOf(const std::vector<std::uint8_t>& data, const char* separator = "") {
  std::string out;
  char digits[3];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02X", data[i]);
    if (i > 0) out += separator;
    out += digits;
  }
  return out;
}

// candump -l style: "(seconds.micros) iface ID#DATA". `relative`: seconds as candump -tz writes
// them, counted from the first frame.
inline std::string candumpLine(const CanFrame& f, bool relative = false, const std::string& iface = "can0") {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, relative ? "(%03lld.%06lld)" : "(%lld.%06lld)",
                static_cast<long long>(f.time / 1'000'000), static_cast<long long>(f.time % 1'000'000));
  return std::string(stamp) + " " + iface + " " + f.id + "#" + hexOf(f.data);
}

inline std::string candump(const std::vector<CanFrame>& frames, bool relative = false) {
  std::string out;
  for (const CanFrame& f : frames) out += candumpLine(f, relative) + "\n";
  return out;
}

// The CSV export: a header, then "index,Exd,SYS_MS,ID,DATA" with every frame padded to 8 bytes.
inline std::string csvLine(std::size_t index, const CanFrame& f, const std::string& kind = "Exd") {
  auto padded = f.data;
  padded.resize(8, 0);
  return std::to_string(index) + "," + kind + "," + std::to_string(f.time) + "," + f.id + "," + hexOf(padded, " ");
}

inline std::string csv(const std::vector<CanFrame>& frames) {
  std::string out = ",,SYS_MS,MAKE_CAN_ID(HEX),DATA(HEX)\n";
  for (std::size_t i = 0; i < frames.size(); ++i) out += csvLine(i + 1, frames[i]) + "\n";
  return out;
}

}  // namespace ohmbrook::v2g::testing
