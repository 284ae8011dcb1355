import { fail, frameMessage } from './messages.js';
import { notJson, parseJson } from './json-values.js';

const kindByType = new Map([['CALL', 2], ['CALLRESULT', 3], ['CALLERROR', 4], ['CALLRESULTERROR', 5], ['SEND', 6]]);
const protocolByVersion = new Map([['1.6', 'ocpp1.6'], ['1.6J', 'ocpp1.6'], ['2.0.1', 'ocpp2.0.1'], ['2.1', 'ocpp2.1']]);
const directionWords = new Map([['cp-to-csms', 'station'], ['csms-to-cp', 'server']]);

export function isStructured(has) {
  return has('schemaVersion') && has('messageType');
}

// Table cells are empty texts where a JSON record would leave the member out.
function given(value) {
  return value !== undefined && value !== null && value !== '';
}

function parsed(value, number) {
  if (typeof value !== 'string') return value;
  const json = parseJson(value);
  if (json === notJson) fail(frameMessage, number);
  return json;
}

function rawFrame(raw, kind, id, action, number) {
  if (typeof raw !== 'string') fail(frameMessage, number);
  const frame = parsed(raw, number);
  if (!Array.isArray(frame) || frame[0] !== kind) fail(frameMessage, number);
  if (given(id) && frame[1] !== id) fail(frameMessage, number);
  if ((kind === 2 || kind === 6) && given(action) && frame[2] !== action) fail(frameMessage, number);
  return raw;
}

function builtFrame(get, kind, id, action, number) {
  if (kind === 3) return [3, id, parsed(get('payload'), number)];
  if (kind === 2 || kind === 6) return [kind, id, action, parsed(get('payload'), number)];
  const error = parsed(get('error'), number);
  const part = (name) => (typeof error === 'object' && error !== null ? error[name] : undefined);
  return [kind, id, part('code'), part('description'), given(part('details')) ? part('details') : {}];
}

// A structured message record rewritten into the roles of a plain record:
// time, direction word, frame (text or parsed), station id, protocol.
export function structuredRoles(get, number) {
  const version = get('schemaVersion');
  if (typeof version !== 'string' || !/^1\.\d+$/.test(version) || get('transport') !== 'json') fail(frameMessage, number);
  const direction = directionWords.get(get('direction'));
  const kind = kindByType.get(get('messageType'));
  if (direction === undefined || kind === undefined) fail(frameMessage, number);
  const id = get('messageId');
  const action = get('action');
  const raw = get('raw');
  const frame = given(raw) ? rawFrame(raw, kind, id, action, number) : builtFrame(get, kind, id, action, number);
  let protocol;
  const declared = get('ocppVersion');
  if (given(declared)) {
    protocol = protocolByVersion.get(declared);
    if (protocol === undefined) fail(frameMessage, number);
  }
  return { time: get('timestamp'), direction, frame, station: get('chargePointId'), protocol };
}
