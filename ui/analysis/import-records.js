import { maxLineLength } from './limits.js';
import { CaptureError, fail, frameMessage } from './messages.js';
import { isBlank } from './lines.js';
import { splitFields } from './fields.js';
import { isEnvelope, namesReadableColumn, recordRoles } from './record-roles.js';
import { isStructured, structuredRoles } from './structured-record.js';
import { writable } from './writable-json.js';
import { analyzeLines } from './analyzer.js';
import { ParsedLine } from './capture-line.js';
import { parseJson } from './json-values.js';

const maxColumns = 256;
const directionWords = new Map([
  ['station', 'station'], ['cp', 'station'], ['charger', 'station'], ['cp->csms', 'station'],
  ['server', 'server'], ['csms', 'server'], ['central', 'server'], ['csms->cp', 'server'],
]);

function bad(number) {
  fail(frameMessage, number);
}

function jsonRecord(record, number) {
  if (isStructured((name) => Object.hasOwn(record, name))) {
    return structuredRoles((name) => (Object.hasOwn(record, name) ? record[name] : undefined), number);
  }
  if (isEnvelope(record)) return { envelope: record };
  const names = Object.keys(record);
  return recordRoles(names, names.map((name) => record[name]), number);
}

function tableRecord(names, line, separator, number) {
  const values = splitFields(line, separator, number);
  if (values.length !== names.length) bad(number);
  if (isStructured((name) => names.includes(name))) {
    return structuredRoles((name) => {
      const index = names.indexOf(name);
      return index === -1 ? undefined : values[index];
    }, number);
  }
  return recordRoles(names, values, number);
}

// The frame as parsed values, with its text when the record gave it as text.
function frameOf(frame, line, number) {
  if (typeof frame === 'string') {
    const parsed = parseJson(frame);
    if (!Array.isArray(parsed)) bad(number);
    return { frame: parsed, text: frame };
  }
  if (!Array.isArray(frame) || !writable(frame, line)) bad(number);
  return { frame, text: undefined };
}

function validStation(value) {
  return value === undefined || typeof value === 'string' || Number.isSafeInteger(value);
}

// The envelope line written for a record has fixed punctuation around the
// time, the sender, the frame and the declaration.
function envelopeLength(time, from, frame, protocol) {
  const frameLength = frame.text === undefined ? JSON.stringify(frame.frame).length : frame.text.length;
  const declaration = protocol === undefined ? 0 : 10 + protocol.length;
  return 26 + JSON.stringify(time).length + from.length + frameLength + declaration;
}

// Each character of a record adds at most six to the written line (an escaped
// character, or a short number written out), so short records need no count.
function lineLength(line, time, from, frame, protocol) {
  if (line.length * 6 + 64 <= maxLineLength) return () => 0;
  return () => envelopeLength(time, from, frame, protocol);
}

// The station seen first (also none) binds the file.
function bindStation(station, number, file) {
  if (!validStation(station)) bad(number);
  if (!file.fixed) {
    file.fixed = true;
    file.station = station;
  } else if (file.station !== station) {
    bad(number);
  }
}

// A record that already is a program envelope line is read as it stands.
function ownLine(record, line, number, file) {
  bindStation(undefined, number, file);
  if (!writable(record.frame, line)) bad(number);
  const frame = { frame: record.frame, text: undefined };
  return new ParsedLine(record, lineLength(line, record.ts, record.from, frame, record.ocpp), line);
}

// One envelope line for one record.
function envelopeLine(entry, line, number, file) {
  if (entry.envelope !== undefined) return ownLine(entry.envelope, line, number, file);
  bindStation(entry.station, number, file);
  const frame = frameOf(entry.frame, line, number);
  if (typeof entry.time !== 'string' || typeof entry.direction !== 'string') bad(number);
  const from = directionWords.get(entry.direction.trim().toLowerCase());
  if (from === undefined) bad(number);
  const value = { ts: entry.time, from, frame: frame.frame };
  if (entry.protocol !== undefined) value.ocpp = entry.protocol;
  return new ParsedLine(value, lineLength(line, entry.time, from, frame, entry.protocol), frame.text ?? line);
}

// What the analyser would read as an envelope line (it checks the rest itself).
function readsAsEnvelope(record) {
  return typeof record.ts === 'string' && (record.from === 'station' || record.from === 'server') && Array.isArray(record.frame);
}

// A record the record rules refuse may still be an envelope line that another tool wrote
// with a member of its own or a protocol value of its own: the analyser reads those, so
// they open here too, with the file's station left as the records fixed it.
function jsonLine(line, number, file) {
  const record = parseJson(line);
  if (typeof record !== 'object' || record === null || Array.isArray(record)) bad(number);
  const { fixed, station } = file;
  try {
    return envelopeLine(jsonRecord(record, number), line, number, file);
  } catch (error) {
    if (!(error instanceof CaptureError) || !readsAsEnvelope(record)) throw error;
    file.fixed = fixed;
    file.station = station;
    if (!writable(record.frame, line)) bad(number);
    // The line is read as it stands, and it is within the line limit already.
    return new ParsedLine(record, () => 0, line);
  }
}

function headerNames(line, separator, number) {
  if (line.length > maxLineLength) bad(number);
  const names = splitFields(line, separator, number);
  if (names.length > maxColumns || new Set(names).size !== names.length) bad(number);
  return names;
}

// What a table's header line is: 'readable' when it names a column the table could be read
// by, 'unreadable' when it names none, 'broken' when it breaks the field rules.
export function headerKind(line, separator) {
  try {
    return namesReadableColumn(splitFields(line, separator, 0)) ? 'readable' : 'unreadable';
  } catch (error) {
    if (error instanceof CaptureError) return 'broken';
    throw error;
  }
}

// JSON records (no separator) or a delimited table whose first non-blank line is the header,
// read in the order of their lines: `take` reads the lines that have arrived, `finish` the
// rest, and both become envelope lines on the same line numbers.
export class RecordReader {
  constructor(lines, first, separator) {
    this.separator = separator;
    this.names = separator === null ? null : headerNames(lines[first], separator, first + 1);
    this.output = new Array(separator === null ? first : first + 1).fill('');
    this.file = { fixed: false, station: undefined };
  }

  take(lines) {
    const { output, names, separator, file } = this;
    for (let i = output.length; i < lines.length; i++) {
      const line = lines[i];
      if (isBlank(line)) {
        output.push('');
        continue;
      }
      const number = i + 1;
      if (line.length > maxLineLength) bad(number);
      output.push(names === null ? jsonLine(line, number, file) : envelopeLine(tableRecord(names, line, separator, number), line, number, file));
    }
  }

  finish(lines) {
    this.take(lines);
    return analyzeLines(this.output);
  }
}

export function importRecords(lines, first, separator) {
  return new RecordReader(lines, first, separator).finish(lines);
}
