import { maxLineLength } from './limits.js';
import { evccMessage, fail } from './messages.js';
import { isBlank } from './lines.js';
import { analyzeLines } from './analyzer.js';
import { PassedOver } from './passed-over.js';

// The first form evcc's trace took; a file that begins with it was always read as evcc's.
export const evccStart = /^\[ocpp\s*\]\s+TRACE\s/;
// Any line of evcc's log: a logger tag, a level and a local wall time without an offset.
const logLine = /^\[([^\]\n]{1,32})\]\s+(?:TRACE|DEBUG|INFO|WARN|ERROR|FATAL)\s+\d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d(?:\.\d+)?\s+(.*)$/s;
// What the service manager puts before each line; the same on every line of one file.
const journald = /^[A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d (\S+) ([^\s[\]:]+)(?:\[\d+\])?: /;
const compose = /^([A-Za-z0-9][\w.-]*)\s*\| /;
// A frame claim (the older library form first, as it too begins with "sent"): the direction words, a station id, a colon, then what must be a frame.
// Frames may hold any character inside their strings, so "." spans everything.
const claims = [
  [/^(?:sent|received) JSON message\s/, /^(sent JSON message to|received JSON message from)\s+([^:\s]{1,128}):\s*(\[.*\])$/s],
  [/^(?:recv|send|sent)\s/, /^(recv|send|sent)\s+([^:\s]{1,128}):\s*(\[.*\])$/s],
];

// evcc plays the central system: what it receives comes from the station.
const fromStation = new Set(['recv', 'received JSON message from']);

function prefixOf(line) {
  if (logLine.test(line.trim())) return { pattern: null, who: '' };
  for (const pattern of [journald, compose]) {
    const m = pattern.exec(line);
    if (m !== null && logLine.test(line.slice(m[0].length).trim())) return { pattern, who: m.slice(1).join(' ') };
  }
  return null;
}

// True when the first non-blank line is a line of evcc's log, with or without a prefix.
export function isEvccLog(line, prefixed) {
  const prefix = prefixOf(line);
  return prefix !== null && (prefix.pattern !== null) === prefixed;
}

// The line without its prefix, or null when the prefix is not the file's.
function withoutPrefix(line, prefix) {
  if (prefix.pattern === null) return line.trim();
  const m = prefix.pattern.exec(line);
  if (m === null || m.slice(1).join(' ') !== prefix.who) return null;
  return line.slice(m[0].length).trim();
}

// [station, frame text, direction], 'passed' for a log line with no frame, or null.
function readLine(line, prefix) {
  const rest = withoutPrefix(line, prefix);
  const m = rest === null ? null : logLine.exec(rest);
  if (m === null) return null;
  if (m[1].trim() !== 'ocpp') return 'passed';
  const message = m[2];
  const claim = claims.find(([start]) => start.test(message));
  if (claim === undefined) return 'passed';
  const frame = claim[1].exec(message);
  return frame === null ? null : [frame[2], frame[3], fromStation.has(frame[1]) ? 'station' : 'server'];
}

// One station's frames out of evcc's whole log. Lines of its other loggers and ocpp lines
// that carry no frame stay blank and are counted; the wall times are dropped (no offset,
// seconds at best), so no round-trip times are measured.
export function importEvcc(lines, first) {
  // A file that only begins like the first trace form fails on its first line.
  const prefix = prefixOf(lines[first]) ?? { pattern: null, who: '' };
  const output = new Array(lines.length).fill('');
  const directions = new Array(lines.length);
  const passed = new PassedOver();
  let station;
  for (let i = first; i < lines.length; i++) {
    const line = lines[i];
    if (isBlank(line)) continue;
    const parts = line.length > maxLineLength ? null : readLine(line, prefix);
    if (parts === 'passed') {
      passed.add(i + 1);
      continue;
    }
    if (parts === null || (station !== undefined && parts[0] !== station)) fail(evccMessage, i + 1);
    station = parts[0];
    output[i] = parts[1];
    directions[i] = parts[2];
  }
  return { rows: analyzeLines(output, directions), passed: passed.summary() };
}
