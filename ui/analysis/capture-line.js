import { maxLineLength, protocols } from './limits.js';
import { fail, frameMessage } from './messages.js';
import { withinDepth } from './depth.js';
import { validFrameShape } from './frame-shape.js';
import { eventTime } from './instant.js';
import { notJson, parseJson, present } from './json-values.js';
import { noIssues } from './row-issues.js';

function bad(number) {
  fail(frameMessage, number);
}

// Applies the line's protocol declaration and the OCPP 2.1 kinds to the
// capture state; returns false on a conflict.
function declare(state, kind, ocpp) {
  if (typeof ocpp === 'string' && protocols.includes(ocpp)) {
    if (state.protocol !== undefined && state.protocol !== ocpp) return false;
    state.protocol = ocpp;
  }
  if (kind === 5 || kind === 6) {
    if (state.protocol !== undefined && state.protocol !== 'ocpp2.1') return false;
    if (present(ocpp) && ocpp !== '' && ocpp !== 'ocpp2.1') return false;
    state.protocol = 'ocpp2.1';
  }
  return true;
}

// An envelope line that the importer built from a record it had parsed:
// `value` is what parsing the written line would give and `writtenLength()`
// that line's length (counted only when needed). `source` is the record's
// own text, whose brackets bound the frame's depth.
export class ParsedLine {
  constructor(value, writtenLength, source) {
    this.value = value;
    this.writtenLength = writtenLength;
    this.source = source;
  }
}

// Validates one non-blank line and makes its row. `state` carries what the
// earlier lines fixed: bare or envelope, and the declared protocol.
export function readCaptureLine(text, number, state, direction) {
  if (text.length > maxLineLength) bad(number);
  const value = parseJson(text);
  if (value === notJson) bad(number);
  return readValue(value, text, number, state, direction);
}

export function readParsedLine(line, number, state) {
  if (line.writtenLength() > maxLineLength) bad(number);
  return readValue(line.value, line.source, number, state, undefined);
}

function readValue(value, text, number, state, direction) {
  const envelope = !Array.isArray(value);
  if (envelope && (typeof value !== 'object' || value === null || !Array.isArray(value.frame))) bad(number);
  if (state.envelope === undefined) state.envelope = envelope;
  else if (state.envelope !== envelope) bad(number);
  const frame = envelope ? value.frame : value;
  if (!withinDepth(frame, text)) bad(number);
  if (!validFrameShape(frame)) bad(number);
  let dir = '';
  let at = null;
  if (envelope) {
    dir = value.from;
    if (dir !== 'station' && dir !== 'server') bad(number);
    at = eventTime(value.ts);
    if (at === null) bad(number);
    if (!declare(state, frame[0], value.ocpp)) bad(number);
  } else {
    if (direction === 'station' || direction === 'server') dir = direction;
    if (!declare(state, frame[0], undefined)) bad(number);
  }
  const kind = frame[0];
  const name = kind === 2 || kind === 6 ? frame[2] : 'Unmatched';
  if (state.protocol === undefined) return { line: number, id: frame[1], kind, dir, at, frame, issues: noIssues, name };
  return { protocol: state.protocol, line: number, id: frame[1], kind, dir, at, frame, issues: noIssues, name };
}
