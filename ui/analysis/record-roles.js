import { protocols } from './limits.js';
import { fail, frameMessage } from './messages.js';

const roleByName = new Map([
  ['ts', 'time'], ['time', 'time'], ['timestamp', 'time'],
  ['from', 'direction'], ['source', 'direction'], ['direction', 'direction'],
  ['frame', 'frame'], ['message', 'frame'], ['payload', 'frame'], ['ocpp', 'frame'],
  ['stationid', 'station'], ['chargepointid', 'station'], ['station_id', 'station'],
]);

// The four roles of a record found by member name (any case). A member named
// exactly "ocpp" that holds a known protocol declares it instead of being a frame.
export function recordRoles(names, values, number) {
  const entry = { time: undefined, direction: undefined, frame: undefined, station: undefined, protocol: undefined };
  const seen = new Set();
  for (let i = 0; i < names.length; i++) {
    const name = names[i];
    const value = values[i];
    if (name === 'ocpp' && typeof value === 'string' && protocols.includes(value)) {
      entry.protocol = value;
      continue;
    }
    const role = roleByName.get(name.toLowerCase());
    if (role === undefined) continue;
    if (seen.has(role)) fail(frameMessage, number);
    seen.add(role);
    entry[role] = value;
  }
  return entry;
}

// True for a record that reads the same as a program envelope line: "ts" as
// text, "from" as the analyser spells it, "frame" as a list, a known "ocpp"
// at most, and no other member that names a role.
export function isEnvelope(record) {
  for (const name in record) {
    if (name === 'ts' || name === 'from' || name === 'frame') continue;
    if (name === 'ocpp' ? !protocols.includes(record.ocpp) : roleByName.has(name.toLowerCase())) return false;
  }
  return typeof record.ts === 'string' && (record.from === 'station' || record.from === 'server') && Array.isArray(record.frame);
}

// True when a table header names a column of the time, the direction or the frame; a
// header that names none cannot give a single envelope line.
export function namesReadableColumn(names) {
  const lower = names.map((name) => name.toLowerCase());
  if (lower.includes('schemaversion') && lower.includes('messagetype')) return true;
  return lower.some((name) => ['time', 'direction', 'frame'].includes(roleByName.get(name)));
}
