
function leap(year) {
  return year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
}

function daysInMonth(year, month) {
  if (month === 2) return leap(year) ? 29 : 28;
  return month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
}

// Days since 1970-01-01 of a proleptic Gregorian date; plain arithmetic so
// that years below 100 are not shifted as Date.UTC would shift them.
function civilDays(year, month, day) {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400;
  const dayOfYear = Math.floor((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Unsigned decimal of `count` digits at `start`, or -1.
function digits(text, start, count) {
  let value = 0;
  for (let i = start; i < start + count; i++) {
    const digit = text.charCodeAt(i) - 48;
    if (!(digit >= 0 && digit <= 9)) return -1;
    value = value * 10 + digit;
  }
  return value;
}

// The fixed punctuation of YYYY-MM-DDThh:mm:ss.
function dateTimeSeparators(text) {
  return text.charCodeAt(4) === 45 && text.charCodeAt(7) === 45 && text.charCodeAt(10) === 84 &&
    text.charCodeAt(13) === 58 && text.charCodeAt(16) === 58;
}

// Minutes east of UTC of the zone at `start` ("Z" or "+hh:mm"), or null when
// it is malformed or does not end the text.
function zoneMinutes(text, start) {
  const sign = text.charCodeAt(start);
  if (sign === 90) return start + 1 === text.length ? 0 : null;
  if ((sign !== 43 && sign !== 45) || start + 6 !== text.length || text.charCodeAt(start + 3) !== 58) return null;
  const hours = digits(text, start + 1, 2);
  const minutes = digits(text, start + 4, 2);
  if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59) return null;
  return (sign === 45 ? -1 : 1) * (hours * 60 + minutes);
}

// Milliseconds since 1970 of an RFC 3339 time text (YYYY-MM-DDThh:mm:ss,
// optional fraction, Z or offset) with a real calendar date and clock, digits
// beyond milliseconds dropped; null for anything else. Hand-parsed because
// the analyser reads one per line.
export function eventTime(text) {
  if (typeof text !== 'string' || text.length < 20 || !dateTimeSeparators(text)) return null;
  const year = digits(text, 0, 4);
  const month = digits(text, 5, 2);
  const day = digits(text, 8, 2);
  const hour = digits(text, 11, 2);
  const minute = digits(text, 14, 2);
  const second = digits(text, 17, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  if (hour < 0 || minute < 0 || second < 0 || hour > 23 || minute > 59 || second > 59) return null;
  let ms = 0;
  let end = 19;
  if (text.charCodeAt(19) === 46) {
    end = 20;
    while (end < text.length && text.charCodeAt(end) >= 48 && text.charCodeAt(end) <= 57) {
      if (end < 23) ms = ms * 10 + text.charCodeAt(end) - 48;
      end++;
    }
    if (end === 20) return null;
    for (let i = Math.min(end, 23); i < 23; i++) ms *= 10;
  }
  const zone = zoneMinutes(text, end);
  if (zone === null) return null;
  return (civilDays(year, month, day) * 86400 + (hour * 60 + minute - zone) * 60 + second) * 1000 + ms;
}

// The examples' time form: UTC with exactly three fractional digits.
export function isoTime(ms) {
  return new Date(ms).toISOString();
}
