// The schema lens: each row's payload checked against its protocol's OCPP JSON schema, beside
// the findings (it raises no issue label). A request is checked by its action, a reply by its
// request's action, CALLERROR and CALLRESULTERROR by the OCPP-J error frame rules, a SEND by
// its action. No DOM here; violations name paths, rules and types, never values.
import { validators } from '../schema-validators.js';
import { maxViolations } from './limits.js';

// Why a row is not checked.
export const noProtocol = 'protocol';
export const noRequest = 'request';
export const noSchema = 'schema';

function replyName(action, protocol) {
  return action + (protocol === 'ocpp1.6' ? '.conf' : 'Response');
}

// The schema that governs the row: { protocol, subject, validate, payload }, or { reason } when
// the row cannot be checked. `fallback` is the protocol of a source that declares none itself.
export function schemaFor(row, fallback) {
  const protocol = row.protocol ?? fallback;
  const table = validators[protocol];
  if (table === undefined) return { reason: noProtocol };
  const frame = row.frame;
  if (row.kind === 4 || row.kind === 5) {
    const subject = row.kind === 4 ? 'CALLERROR' : 'CALLRESULTERROR';
    return { protocol, subject, validate: table.error, payload: { errorCode: frame[2], errorDescription: frame[3], errorDetails: frame[4] } };
  }
  if (row.kind === 3) {
    if (row.issues.includes('No request in capture')) return { protocol, reason: noRequest };
    const subject = replyName(row.name, protocol);
    return { protocol, subject, validate: Object.hasOwn(table.response, row.name) ? table.response[row.name] : undefined, payload: frame[2] };
  }
  const part = row.kind === 6 ? table.send : table.request;
  const action = frame[2];
  return { protocol, subject: action, validate: Object.hasOwn(part, action) ? part[action] : undefined, payload: frame[3] };
}

function jsonType(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'array';
  if (typeof value === 'number') return Number.isInteger(value) ? 'integer' : 'number';
  return typeof value;
}

function escapeMember(name) {
  return name.replaceAll('~', '~0').replaceAll('/', '~1');
}

// The value a JSON pointer of ajv's names inside the payload.
function valueAt(payload, pointer) {
  let value = payload;
  if (pointer === '') return value;
  for (const token of pointer.slice(1).split('/')) {
    if (typeof value !== 'object' || value === null) return undefined;
    const key = token.replaceAll('~1', '/').replaceAll('~0', '~');
    value = Object.hasOwn(value, key) ? value[key] : undefined;
  }
  return value;
}

// One ajv error as { path, rule, found } plus what the rule expects: `types`, `values`,
// `limit`, `format` or `value`. `found` is the JSON type of what is there ("missing" when nothing is).
function violation(error, payload) {
  const { instancePath, keyword, params } = error;
  if (keyword === 'required') {
    return { path: instancePath + '/' + escapeMember(params.missingProperty), rule: keyword, found: 'missing' };
  }
  if (keyword === 'additionalProperties') {
    const path = instancePath + '/' + escapeMember(params.additionalProperty);
    return { path, rule: keyword, found: jsonType(valueAt(payload, path)) };
  }
  const found = jsonType(valueAt(payload, instancePath));
  const base = { path: instancePath, rule: keyword, found };
  if (keyword === 'type') return { ...base, types: [params.type].flat().join(', ') };
  if (keyword === 'enum') return { ...base, values: params.allowedValues.map(String) };
  if (keyword === 'format') return { ...base, format: params.format };
  if (keyword === 'const') return { ...base, value: JSON.stringify(params.allowedValue) };
  if (typeof params.limit === 'number') return { ...base, limit: params.limit };
  return base;
}

// { state: "valid" | "invalid" | "unchecked", protocol, subject, violations, more, reason }.
export function checkRow(row, fallback) {
  const schema = schemaFor(row, fallback);
  if (schema.reason !== undefined) return { state: 'unchecked', protocol: schema.protocol, reason: schema.reason };
  const { protocol, subject, validate, payload } = schema;
  if (validate === undefined) return { state: 'unchecked', protocol, subject, reason: noSchema };
  if (validate(payload)) return { state: 'valid', protocol, subject };
  const errors = validate.errors;
  const violations = errors.slice(0, maxViolations).map((error) => violation(error, payload));
  return { state: 'invalid', protocol, subject, violations, more: errors.length - violations.length };
}

// Every row of a capture: `results[i]` belongs to `rows[i]`; `invalid` counts the rows with
// violations, `unchecked` those no schema governs.
export function schemaCheck(rows, fallback) {
  const results = new Array(rows.length);
  let invalid = 0;
  let unchecked = 0;
  for (let i = 0; i < rows.length; i++) {
    const result = checkRow(rows[i], fallback);
    if (result.state === 'invalid') invalid += 1;
    else if (result.state === 'unchecked') unchecked += 1;
    results[i] = result;
  }
  return { results, invalid, unchecked, checked: rows.length - unchecked };
}
