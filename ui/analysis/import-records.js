import { maxLineLength } from './limits.js';
import { fail, frameMessage } from './messages.js';
import { isBlank } from './lines.js';
import { splitFields } from './fields.js';
import { recordRoles } from './record-roles.js';
import { isStructured, structuredRoles } from './structured-record.js';
import { frameJson } from './json-writer.js';
import { analyze } from './analyzer.js';
import { parseJson } from './json-values.js';

const maxColumns = 256;
const directionWords = new Map([
  ['station', 'station'], ['cp', 'station'], ['charger', 'station'], ['cp->csms', 'station'],
  ['server', 'server'], ['csms', 'server'], ['central', 'server'], ['csms->cp', 'server'],
]);

function bad(number) {
  fail(frameMessage, number);
}

function jsonRecord(line, number) {
  const record = parseJson(line);
  if (typeof record !== 'object' || record === null || Array.isArray(record)) bad(number);
  const names = Object.keys(record);
  if (isStructured((name) => Object.hasOwn(record, name))) {
    return structuredRoles((name) => (Object.hasOwn(record, name) ? record[name] : undefined), number);
  }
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

function frameText(frame, number) {
  if (typeof frame === 'string') {
    if (!Array.isArray(parseJson(frame))) bad(number);
    return frame;
  }
  if (!Array.isArray(frame)) bad(number);
  const text = frameJson(frame);
  if (text === null) bad(number);
  return text;
}

function validStation(value) {
  return value === undefined || typeof value === 'string' || Number.isSafeInteger(value);
}

// One envelope line for one record; the station seen first binds the file.
function envelopeLine(entry, number, file) {
  if (!validStation(entry.station)) bad(number);
  if (!file.fixed) {
    file.fixed = true;
    file.station = entry.station;
  } else if (file.station !== entry.station) {
    bad(number);
  }
  const text = frameText(entry.frame, number);
  if (typeof entry.time !== 'string' || typeof entry.direction !== 'string') bad(number);
  const from = directionWords.get(entry.direction.trim().toLowerCase());
  if (from === undefined) bad(number);
  const ocpp = entry.protocol === undefined ? '' : `,"ocpp":"${entry.protocol}"`;
  return `{"ts":${JSON.stringify(entry.time)},"from":"${from}","frame":${text}${ocpp}}`;
}

function headerNames(line, separator, number) {
  if (line.length > maxLineLength) bad(number);
  const names = splitFields(line, separator, number);
  if (names.length > maxColumns || new Set(names).size !== names.length) bad(number);
  return names;
}

// JSON records (no separator) or a delimited table whose first non-blank
// line is the header; both become envelope lines on the same line numbers.
export function importRecords(lines, first, separator) {
  const output = new Array(lines.length).fill('');
  const names = separator === null ? null : headerNames(lines[first], separator, first + 1);
  const file = { fixed: false, station: undefined };
  for (let i = separator === null ? first : first + 1; i < lines.length; i++) {
    const line = lines[i];
    if (isBlank(line)) continue;
    const number = i + 1;
    if (line.length > maxLineLength) bad(number);
    const entry = names === null ? jsonRecord(line, number) : tableRecord(names, line, separator, number);
    output[i] = envelopeLine(entry, number, file);
  }
  return analyze(output.join('\n'));
}
