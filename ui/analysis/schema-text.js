// The words of the schema lens, through the page's tr (the identity in the command-line
// check). Schema literals (paths, member names, types, enum values, format names) stay as they are.
import { noProtocol, noRequest } from './schema-lens.js';

const shownValues = 8;

export function protocolVersion(protocol) {
  return protocol.slice(4); // "ocpp1.6" → "1.6"
}

export function subjectText(result) {
  return 'OCPP ' + protocolVersion(result.protocol) + ' ' + result.subject;
}

function valuesText(values) {
  const shown = values.slice(0, shownValues).join(', ');
  return values.length > shownValues ? shown + ', …' : shown;
}

// What the rule asks for.
export function expectedText(v, tr) {
  switch (v.rule) {
    case 'required': return tr('required member missing');
    case 'additionalProperties': return tr('member not allowed here');
    case 'type': return tr('expected ') + v.types;
    case 'enum': return tr('expected one of ') + valuesText(v.values);
    case 'const': return tr('expected ') + v.value;
    case 'format': return v.format === 'date-time' ? tr('expected an RFC 3339 date-time with time zone') : tr('expected format ') + v.format;
    case 'maxLength': return tr('expected at most ') + v.limit + tr(' characters');
    case 'minLength': return tr('expected at least ') + v.limit + tr(' characters');
    case 'maxItems': return tr('expected at most ') + v.limit + tr(' items');
    case 'minItems': return tr('expected at least ') + v.limit + tr(' items');
    case 'maximum': return tr('expected at most ') + v.limit;
    case 'minimum': return tr('expected at least ') + v.limit;
    case 'exclusiveMaximum': return tr('expected less than ') + v.limit;
    case 'exclusiveMinimum': return tr('expected more than ') + v.limit;
    case 'multipleOf': return tr('expected a multiple of ') + v.limit;
    default: return tr('breaks the rule ') + v.rule;
  }
}

// "/connectorId · expected integer · found string"; the payload itself is "/".
export function violationText(v, tr) {
  const found = v.found === 'missing' ? '' : ' · ' + tr('found ') + v.found;
  return (v.path || '/') + ' · ' + expectedText(v, tr) + found;
}

// The line under "Schema": valid, invalid or why the row is not checked.
export function schemaStateText(result, tr) {
  if (result.state === 'valid') return tr('Valid') + ' (' + subjectText(result) + ')';
  if (result.state === 'invalid') return tr('Invalid') + ' (' + subjectText(result) + ')';
  if (result.reason === noProtocol) return tr('Not checked: the capture declares no OCPP version.');
  if (result.reason === noRequest) return tr('Not checked: the reply has no request in the capture.');
  return tr('Not checked: no schema for ') + subjectText(result) + '.';
}

// The listed violations, with the count of those left out.
export function violationLines(result, tr) {
  const lines = result.violations.map((v) => violationText(v, tr));
  if (result.more > 0) lines.push(tr('… more: ') + result.more);
  return lines;
}

// "Rows checked 34 · Not checked 2" under the count of rows with violations.
export function schemaBreakdownText(check, tr) {
  const unchecked = check.unchecked > 0 ? tr(' · Not checked ') + check.unchecked : '';
  return tr('Rows checked ') + check.checked + unchecked;
}
