import { maxDepth } from './limits.js';

// A number literal parses to an infinity only with a three-digit exponent or
// a run of some two hundred digits; other records need no walk.
const longExponent = /\d[eE][+-]?\d\d\d/;
const longRun = 210;

function isDigit(code) {
  return code >= 48 && code <= 57;
}

// Every run of `longRun` digits covers one of the sampled positions.
function hasLongDigitRun(text) {
  const step = longRun / 2;
  for (let i = step - 1; i < text.length; i += step) {
    if (!isDigit(text.charCodeAt(i))) continue;
    let start = i;
    while (start > 0 && isDigit(text.charCodeAt(start - 1))) start--;
    let end = i + 1;
    while (end < text.length && isDigit(text.charCodeAt(end))) end++;
    if (end - start >= longRun) return true;
  }
  return false;
}

// False when a number is not finite or a container sits deeper than the
// bound, which also keeps the walk shallow.
function finite(value, depth) {
  if (typeof value === 'number') return Number.isFinite(value);
  if (typeof value !== 'object' || value === null) return true;
  if (depth > maxDepth) return false;
  const items = Array.isArray(value) ? value : Object.values(value);
  for (let i = 0; i < items.length; i++) {
    const item = items[i];
    if (typeof item === 'number' ? !Number.isFinite(item) : typeof item === 'object' && item !== null && !finite(item, depth + 1)) return false;
  }
  return true;
}

// Whether values parsed from the JSON text `source` can be written as JSON again.
export function writable(value, source) {
  if (!longExponent.test(source) && !hasLongDigitRun(source)) return true;
  return finite(value, 0);
}
