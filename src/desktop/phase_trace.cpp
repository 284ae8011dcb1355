/*
 * Parses a text of comma-separated samples into a PhaseTrace and encodes that trace as JSON.
 * readPhases cuts off the header, walks the rest line by line through dataLine and decimalReal,
 * and notes the index of the lowest and highest sample per channel as it goes. The first fault
 * refuses the whole text with one fixed error, so no partial trace is returned.
 */
#include "desktop/phase_trace.h"

#include <charconv>
#include <cmath>

#include "desktop/limits.h"

namespace ohmbrook::desktop {
namespace {

constexpr const char* kInvalid = "invalid analysis data";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal: optional sign, digits with an optional point, optional exponent. Hexadecimal,
// digit groups, spaces and the words inf and nan are not numbers of this file.
bool decimalReal(std::string_view field, double& out) {
  std::size_t i = 0;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < field.size() && isDigit(field[i])) ++i, ++digits;
  if (i < field.size() && field[i] == '.') {
    ++i;
    while (i < field.size() && isDigit(field[i])) ++i, ++digits;
  }
  // Refuses an empty field, a lone sign and a lone point, while "5." and ".5" pass. It also makes
  // reading field[0] below valid.
  if (digits == 0) return false;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < field.size() && isDigit(field[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  if (i != field.size()) return false;
  // from_chars takes no leading plus.
  std::string_view number = field[0] == '+' ? field.substr(1) : field;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), out);
  // Out of range (1e400) is refused like the infinity it stands for.
  if (error != std::errc{} || end != number.data() + number.size()) return false;
  return std::isfinite(out) && std::fabs(out) <= kPhaseMaxValue;
}

// One data line's seven values, or false.
bool dataLine(std::string_view line, std::array<double, 7>& values) {
  // Measured before the carriage return is removed, so that byte counts towards the limit.
  if (line.size() > kPhaseMaxLineBytes) return false;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t field = 0;
  for (;;) {
    std::size_t comma = line.find(',');
    std::string_view text = line.substr(0, comma);
    // The count is tested first, so an eighth field is refused before it could be written past the
    // array.
    if (field == values.size() || !decimalReal(text, values[field])) return false;
    ++field;
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return field == values.size();
}

}  // namespace

base::Expected<PhaseTrace> readPhases(std::string_view text) {
  if (text.size() > kPhaseMaxBytes) return base::unexpected(kInvalid);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t feed = text.find('\n');
  if (feed == std::string_view::npos) return base::unexpected(kInvalid);
  std::string_view header = text.substr(0, feed);
  if (header.ends_with('\r')) header.remove_suffix(1);
  if (header != kPhaseHeader) return base::unexpected(kInvalid);
  std::string_view rest = text.substr(feed + 1);
  // Drops one final line feed only. A further blank line, or a header with nothing after it,
  // leaves an empty line that dataLine refuses.
  if (rest.ends_with('\n')) rest.remove_suffix(1);

  PhaseTrace trace;
  std::array<double, 7> values{};
  for (;;) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (trace.samples.size() >= kPhaseMaxSamples || !dataLine(line, values)) return base::unexpected(kInvalid);
    auto position = static_cast<std::int64_t>(trace.samples.size());
    // The first column must rise strictly, so equal neighbours are refused. It may be negative,
    // unlike the six channels.
    if (position > 0 && !(values[0] > trace.samples.back()[0])) return base::unexpected(kInvalid);
    for (std::size_t channel = 0; channel < 6; ++channel) {
      double value = values[channel + 1];
      if (value < 0) return base::unexpected(kInvalid);
      // The first sample has nothing to compare with. Its index 0 has to be the starting value of
      // min and max.
      if (position == 0) continue;
      // Strict comparisons: of equal extremes the first stays.
      if (value < trace.samples[static_cast<std::size_t>(trace.min[channel])][channel + 1]) trace.min[channel] = position;
      if (value > trace.samples[static_cast<std::size_t>(trace.max[channel])][channel + 1]) trace.max[channel] = position;
    }
    // Comes after the comparisons, so they see earlier samples only. Channel values 5, 3, 3, 8
    // give min index 1 and max index 3.
    trace.samples.push_back(values);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (trace.samples.size() < 2) return base::unexpected(kInvalid);
  return trace;
}

base::Json encodeValue(const PhaseTrace& trace) {
  base::Json samples = base::Json::array();
  for (const auto& sample : trace.samples) {
    base::Json row = base::Json::array();
    for (double value : sample) row.push_back(value);
    samples.push_back(std::move(row));
  }
  base::Json out = base::Json::object();
  out["samples"] = std::move(samples);
  // These are sample indices, not values: channel c has its lowest value at samples[min[c]][c +
  // 1], as column 0 is not a channel.
  out["min"] = trace.min;
  out["max"] = trace.max;
  return out;
}

}  // namespace ohmbrook::desktop
