import { eventTime } from './instant.js';
import { isObject, present } from './json-values.js';
import { maxIdLength } from './limits.js';
import { register } from './boundary-register.js';

const sessionActions = new Set(['StartTransaction', 'StopTransaction', 'MeterValues', 'TransactionEvent']);

function isPositiveInteger(value) {
  return Number.isSafeInteger(value) && value >= 1;
}

// The session key of a row, or null when its transaction id is unusable.
function transactionKey(row, reply) {
  const payload = row.frame[3];
  if (row.name === 'TransactionEvent') {
    const info = payload.transactionInfo;
    const id = isObject(info) ? info.transactionId : undefined;
    return typeof id === 'string' && id.length >= 1 && id.length <= maxIdLength ? '2/' + id : null;
  }
  const id = row.name === 'StartTransaction'
    ? (reply !== undefined && reply.kind === 3 ? reply.frame[2].transactionId : undefined)
    : payload.transactionId;
  return Number.isSafeInteger(id) ? '1/' + id : null;
}

function newSession(row, includeSamples) {
  const version = row.protocol === 'ocpp2.1' ? '2.1' : row.name === 'TransactionEvent' ? '2.0.1' : '1.6J';
  const session = { first: row.line, version, connector: null, ambiguous: false, issues: [], flags: [], duration: null, energy: null };
  if (includeSamples) session.samples = [];
  return session;
}

// Connector facts of one row: the EVSE's connector (2.x, only with samples)
// and the connector or EVSE number; a conflict makes the session ambiguous.
function noteConnector(session, row, includeSamples) {
  const payload = row.frame[3];
  const event = row.name === 'TransactionEvent';
  const evse = event && isObject(payload.evse) ? payload.evse : undefined;
  if (includeSamples && present(evse?.connectorId)) {
    const port = payload.evse.connectorId;
    if (!isPositiveInteger(port) || (session.port !== undefined && session.port !== port)) session.ambiguous = true;
    session.port = port;
  }
  const connector = event ? evse?.id : payload.connectorId;
  if (isPositiveInteger(connector)) {
    if (session.connector !== null && session.connector !== connector) session.ambiguous = true;
    session.connector = connector;
  }
}

function noteEdge(session, row) {
  const eventType = row.name === 'TransactionEvent' ? row.frame[3].eventType : undefined;
  const edge = row.name === 'StartTransaction' || eventType === 'Started' ? 'start'
    : row.name === 'StopTransaction' || eventType === 'Ended' ? 'end' : null;
  if (edge === null) return;
  if (session[edge] !== undefined) session.ambiguous = true;
  else session[edge] = row;
}

function noteFlags(session, ...rows) {
  for (const row of rows) if (row !== undefined && row.issues.length > 0) session.flags.push({ line: row.line, issue: row.issues[0] });
}

// Sample rows cut to the meter values taken between the two event times.
function samplesWithin(samples, from, to) {
  const kept = [];
  for (const row of samples) {
    const payload = row.frame[3];
    if (!Array.isArray(payload.meterValue)) continue;
    const meterValue = payload.meterValue.filter((entry) => {
      const at = eventTime(isObject(entry) ? entry.timestamp : undefined);
      return at !== null && at >= from && at <= to;
    });
    const frame = row.frame.slice();
    frame[3] = { ...payload, meterValue };
    kept.push({ ...row, frame });
  }
  return kept;
}

// Duration from the event times and energy from the two boundary readings,
// each left empty with a reason when it cannot be proved.
function settle(session) {
  if (session.start === undefined) session.issues.push('Missing start');
  if (session.end === undefined) session.issues.push('Missing end');
  if (session.ambiguous) {
    session.issues.push('Ambiguous session');
    session.connector = null;
  }
  if (session.start === undefined || session.end === undefined || session.ambiguous) return;
  const from = eventTime(session.start.frame[3].timestamp);
  const to = eventTime(session.end.frame[3].timestamp);
  if (from === null || to === null || to < from) {
    session.issues.push('Missing or invalid time');
  } else {
    session.duration = to - from;
    if (session.samples !== undefined) session.samples = samplesWithin(session.samples, from, to);
  }
  const begin = register(session.start, true);
  const end = register(session.end, false);
  if (begin === null || end === null) session.issues.push('No boundary readings');
  else if (end < begin) session.issues.push('Meter decreased');
  else session.energy = Math.round((end - begin) * 1e9) / 1e9;
}

// One record per transaction seen in the rows, in order of first appearance.
export function sessions(rows, includeSamples = false) {
  const byLine = new Map(rows.map((row) => [row.line, row]));
  const byKey = new Map();
  for (const row of rows) {
    if (row.kind !== 2 || !sessionActions.has(row.name)) continue;
    const reply = row.pair === undefined ? undefined : byLine.get(row.pair);
    const key = transactionKey(row, reply);
    if (key === null && row.name === 'MeterValues') continue;
    const sessionKey = key ?? 'line/' + row.line;
    let session = byKey.get(sessionKey);
    if (session === undefined) {
      session = newSession(row, includeSamples);
      if (key === null) session.ambiguous = true;
      byKey.set(sessionKey, session);
    }
    if (includeSamples) session.samples.push(row);
    noteConnector(session, row, includeSamples);
    noteEdge(session, row);
    noteFlags(session, row, reply);
  }
  const result = [...byKey.values()];
  for (const session of result) {
    session.flags.sort((a, b) => a.line - b.line);
    settle(session);
  }
  return result;
}
