// RFC 3339 timestamps: UTC with "Z", up to nine fraction digits.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ohmbrook::base {

using Nanos = std::chrono::sys_time<std::chrono::nanoseconds>;

// "2026-03-01T10:00:00.25Z": trailing fraction zeros dropped, none on a whole second.
std::string formatRfc3339(Nanos time);
void appendRfc3339(std::string& out, Nanos time);

// Accepts "Z" or a numeric offset and one to nine fraction digits; refuses impossible dates, a
// leap second (":60") and instants outside what Nanos holds (1677-09-21T00:12:43.145224192Z to
// 2262-04-11T23:47:16.854775807Z).
std::optional<Nanos> parseRfc3339(std::string_view text);

Nanos nowUtc();

}  // namespace ohmbrook::base
