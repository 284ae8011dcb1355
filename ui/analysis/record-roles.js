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
