import { isObject } from './json-values.js';

const maxVersionLength = 64;

function firmwareVersion(payload) {
  if (!isObject(payload)) return null;
  const station = payload.chargingStation;
  const version = (isObject(station) ? station.firmwareVersion : undefined) ?? payload.firmwareVersion;
  return typeof version === 'string' && version.trim() !== '' && version.length <= maxVersionLength ? version : null;
}

// The per-capture figures that the firmware comparison is computed from:
// one delay entry per countable request (-1 no reply, -2 reply without a
// usable delay), the failures, the left-out requests, the version and the
// request mix.
export function firmwareInput(rows) {
  const byLine = new Map(rows.map((row) => [row.line, row]));
  const versions = new Set();
  const mix = new Map();
  const delays = [];
  let failures = 0;
  let excluded = 0;
  for (const row of rows) {
    if (row.kind !== 2) continue;
    if (row.name === 'BootNotification') {
      const version = firmwareVersion(row.frame[3]);
      if (version !== null) versions.add(version);
    }
    const reply = row.pair === undefined ? undefined : byLine.get(row.pair);
    if (row.issues.includes('Ambiguous reply') || row.issues.includes('Duplicate request ID') ||
        (reply === undefined && !row.issues.includes('No reply in capture'))) {
      excluded++;
      continue;
    }
    const key = row.dir + '/' + row.name;
    mix.set(key, (mix.get(key) ?? 0) + 1);
    if (reply === undefined) delays.push(-1);
    else delays.push(Number.isInteger(row.delay) && row.delay >= 0 ? row.delay : -2);
    if (reply !== undefined && (reply.kind === 4 || reply.issues.includes('Request declined'))) failures++;
  }
  const sortedMix = [...mix].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return { delays, failures, excluded, version: versions.size === 1 ? [...versions][0] : '—', mix: JSON.stringify(sortedMix) };
}
