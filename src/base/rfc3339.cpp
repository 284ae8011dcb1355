#include "base/rfc3339.h"

namespace ohmbrook::base {
namespace {

using namespace std::chrono;

constexpr long long perSecond = 1'000'000'000;

bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  out = value;
  return true;
}

// The instant, or empty outside what Nanos holds (1677-09-21 to 2262-04-11).
std::optional<Nanos> nanosSinceEpoch(long long wholeSeconds, long long fraction) {
  // Before the epoch, borrow a second so the multiplication stays in range at the lower bound.
  if (wholeSeconds < 0 && fraction > 0) {
    wholeSeconds += 1;
    fraction -= perSecond;
  }
  long long count;
  if (__builtin_mul_overflow(wholeSeconds, perSecond, &count) || __builtin_add_overflow(count, fraction, &count))
    return std::nullopt;
  return Nanos{nanoseconds{count}};
}

// `value` in exactly `width` decimal digits, zeros in front, at `at`.
void putDigits(char* at, long long value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::string formatRfc3339(Nanos time) {
  std::string out;
  out.reserve(30);
  appendRfc3339(out, time);
  return out;
}

void appendRfc3339(std::string& out, Nanos time) {
  // Split in whole seconds first: the day a time falls on can lie before the earliest Nanos.
  long long count = time.time_since_epoch().count();
  long long fraction = count % perSecond;
  long long wholeSeconds = count / perSecond;
  if (fraction < 0) {
    fraction += perSecond;
    wholeSeconds -= 1;
  }
  sys_seconds second{seconds{wholeSeconds}};
  auto day = floor<days>(second);
  year_month_day ymd{day};
  hh_mm_ss<seconds> clock{second - day};
  // Written into a buffer and appended once: timestamps are written for every recorded frame.
  // Every Nanos falls in the years 1677 to 2262: four digits always.
  char text[] = "0000-00-00T00:00:00.000000000";
  putDigits(text, static_cast<int>(ymd.year()), 4);
  putDigits(text + 5, static_cast<unsigned>(ymd.month()), 2);
  putDigits(text + 8, static_cast<unsigned>(ymd.day()), 2);
  putDigits(text + 11, clock.hours().count(), 2);
  putDigits(text + 14, clock.minutes().count(), 2);
  putDigits(text + 17, clock.seconds().count(), 2);
  std::size_t length = 19;
  if (fraction != 0) {
    putDigits(text + 20, fraction, 9);
    length = 29;
    while (text[length - 1] == '0') --length;
  }
  out.append(text, length);
  out += 'Z';
}

std::optional<Nanos> parseRfc3339(std::string_view s) {
  int y, mo, d, h, mi, sec;
  if (!digitsAt(s, 0, 4, y) || s.size() < 20 || s[4] != '-' || !digitsAt(s, 5, 2, mo) || s[7] != '-' ||
      !digitsAt(s, 8, 2, d) || s[10] != 'T' || !digitsAt(s, 11, 2, h) || s[13] != ':' ||
      !digitsAt(s, 14, 2, mi) || s[16] != ':' || !digitsAt(s, 17, 2, sec))
    return std::nullopt;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  std::size_t pos = 19;
  long long fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::size_t start = pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 9) {
      fraction = fraction * 10 + (s[pos] - '0');
      ++pos;
    }
    std::size_t n = pos - start;
    if (n == 0) return std::nullopt;
    for (std::size_t k = n; k < 9; ++k) fraction *= 10;
  }
  long long offsetMinutes = 0;
  if (pos < s.size() && s[pos] == 'Z') {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    int oh, om;
    if (!digitsAt(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digitsAt(s, pos + 4, 2, om) ||
        oh > 23 || om > 59)
      return std::nullopt;
    offsetMinutes = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;
  // Whole seconds cannot overflow for four-digit years; only the nanosecond count can.
  long long wholeSeconds = sys_days{ymd}.time_since_epoch().count() * 86400LL + h * 3600LL + mi * 60LL + sec -
                           offsetMinutes * 60;
  return nanosSinceEpoch(wholeSeconds, fraction);
}

Nanos nowUtc() { return time_point_cast<nanoseconds>(system_clock::now()); }

}  // namespace ohmbrook::base
