// Local diagnosis: the nearest built-in lab recording by coarse fingerprints, advice per issue
// kind and a prompt about one message. Only issue labels, counts and protocol structure take part:
// no text of the capture (ids, tags, vendor strings) reaches a suggestion or the prompt. No DOM here.
import { analyze } from './analyzer.js';

// The issue kinds in fingerprint order.
export const issueOrder = ['No reply in capture', 'Reply over 5 s', 'Request declined', 'Station fault', 'Protocol error',
  'Sequence gap', 'Repeated sequence number', 'Check clock order', 'Duplicate request ID', 'No request in capture',
  'Invalid transaction event', 'Ambiguous reply'];

// Weights: an issue kind raised on one side only adds 9 to the squared distance, all structure
// together at most 1.49, so a match needs the same set of issue kinds.
const issueWeight = 3;
const matchBelow = 2.5;
const listedLines = 6;
const advisedIssues = 4;

const calls = (rows) => rows.filter((row) => row.kind === 2);
const payloadOf = (row) => row.frame[3];

export function fingerprint(rows) {
  const raised = new Set(rows.flatMap((row) => row.issues));
  const requests = calls(rows);
  const some = (test) => requests.some(test);
  const isEvent = (row) => row.name === 'TransactionEvent';
  const namesStationOrToken = (row) => {
    const payload = payloadOf(row);
    return payload !== null && typeof payload === 'object' && Boolean(payload.chargingStation || payload.idToken);
  };
  const meterCalls = requests.filter((row) => row.name === 'MeterValues' || isEvent(row)).length;
  return [
    ...issueOrder.map((issue) => (raised.has(issue) ? issueWeight : 0)),
    some((row) => isEvent(row) || namesStationOrToken(row)) ? 0.6 : 0,
    some((row) => row.name === 'Authorize') ? 0.4 : 0,
    some((row) => row.name === 'StartTransaction' || isEvent(row)) ? 0.6 : 0,
    some((row) => row.name === 'StopTransaction' || (isEvent(row) && payloadOf(row)?.eventType === 'Ended')) ? 0.6 : 0,
    Math.min(0.5, (0.5 * meterCalls) / 10),
  ];
}

export function distance(x, y) {
  return x.reduce((sum, value, i) => sum + (value - y[i]) ** 2, 0);
}

// key → fingerprint of its station capture, per library, made on first use.
const banks = new WeakMap();

export function caseBank(library) {
  if (!banks.has(library)) {
    banks.set(library, Object.keys(library).map((key) => ({ key, print: fingerprint(analyze(library[key].station)) })));
  }
  return banks.get(library);
}

// Recordings by distance to the rows, nearest first; equal distances keep library order.
export function nearest(rows, library) {
  const print = fingerprint(rows);
  return caseBank(library).map(({ key, print: other }) => ({ key, distance: distance(print, other) }))
    .sort((x, y) => x.distance - y.distance);
}

export function diagnose(rows, library) {
  const flagged = rows.filter((row) => row.issues.length > 0);
  const primary = [...new Set(flagged.flatMap((row) => row.issues))];
  const result = { lines: flagged.slice(0, listedLines).map((row) => row.line), primary, count: flagged.length, match: null };
  if (flagged.length === 0) return result;
  const [best] = nearest(rows, library);
  if (best && best.distance < matchBelow) result.match = best.key;
  return result;
}

export const advice = {
  'No reply in capture': 'The recording may be incomplete. Compare the server response with the same message ID.',
  'No request in capture': 'The request may precede the capture. Inspect the previous file.',
  'Station fault': 'The station reported a fault. Check its event log before assigning a cause.',
  'Reply over 5 s': 'Processing or transport may be slow. Compare timestamps at both endpoints.',
  'Request declined': 'Check the returned status and authorization policy. A refusal alone does not imply hardware failure.',
  'Protocol error': 'Inspect the error code and check the request schema.',
  'Sequence gap': 'Check the previous file and server log for the missing sequence number.',
  'Check clock order': 'Check time zones and clock synchronization before interpreting latency.',
  'Invalid transaction event': 'Check TransactionEvent fields against the selected version.',
  'Repeated sequence number': 'Check for retries of the same transaction event.',
};
export const pairingAdvice = 'Check repeated message IDs and pairing.';

export function adviceFor(issue) {
  return Object.hasOwn(advice, issue) ? advice[issue] : pairingAdvice;
}

export const recordingTitles = {
  normal: 'Normal charge', gap: 'Missing reply', blocked: 'Blocked card', fault: 'Overheating', late: 'Delayed reply',
};

export function matchTitle(key, library) {
  return key === '201-fault' ? 'Connector fault' : recordingTitles[library[key].scenario];
}

// What the dialog lists: the lines, the similar scenario and the first issue kinds with advice,
// all as translation keys or numbers.
export function diagnosisView(result, library) {
  if (result.count === 0) return { findings: false };
  return {
    findings: true,
    lines: result.lines,
    more: result.count > result.lines.length,
    similar: result.match === null ? null : matchTitle(result.match, library),
    advice: result.primary.slice(0, advisedIssues).map((issue) => ({ issue, advice: adviceFor(issue) })),
  };
}

const kindNames = { 2: 'CALL', 3: 'CALLRESULT', 4: 'CALLERROR', 5: 'CALLRESULTERROR', 6: 'SEND' };
export const promptRequest = 'Help me review this OCPP event. Separate observations from hypotheses and list the evidence still needed.';

// The selected row contributes its kind and its translated issue labels, nothing else.
export function promptText(row, tr) {
  const parts = [tr(promptRequest)];
  if (row) {
    parts.push(kindNames[row.kind] ?? '');
    parts.push(row.issues.map((issue) => tr(issue)).join(', '));
  }
  return parts.filter((part) => part !== '').join('\n');
}
