// The phase CSV reader on any bytes. A trace it accepts must hold what its layout promises:
// two to 50,000 samples with rising times, no negative or oversized value, and every minimum and
// maximum the first position of its channel's extreme.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop/phase_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ohmbrook::desktop;
  auto trace = readPhases(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!trace) {
    if (trace.error() != "invalid analysis data") std::abort();
    return 0;
  }
  const auto& samples = trace->samples;
  if (samples.size() < 2 || samples.size() > 50'000) std::abort();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i > 0 && !(samples[i][0] > samples[i - 1][0])) std::abort();
    for (std::size_t k = 0; k < 7; ++k)
      if (!std::isfinite(samples[i][k]) || std::fabs(samples[i][k]) > 1e9 || (k > 0 && samples[i][k] < 0)) std::abort();
  }
  for (std::size_t channel = 0; channel < 6; ++channel) {
    auto lo = static_cast<std::size_t>(trace->min[channel]);
    auto hi = static_cast<std::size_t>(trace->max[channel]);
    if (lo >= samples.size() || hi >= samples.size()) std::abort();
    for (std::size_t i = 0; i < samples.size(); ++i) {
      double v = samples[i][channel + 1];
      if (v < samples[lo][channel + 1] || (i < lo && v == samples[lo][channel + 1])) std::abort();
      if (v > samples[hi][channel + 1] || (i < hi && v == samples[hi][channel + 1])) std::abort();
    }
  }
  return 0;
}
