// The timeline's events and the shared summary made of them. No DOM here.
import { compare, replyEvidence } from './compare.js';

export const summaryFormat = 'Ohmbrook/1';

// The actions a summary may name; any other action is shared as "Other", since a vendor's own
// action name can tell who made the station.
export const knownActions = new Set(['Heartbeat', 'BootNotification', 'StatusNotification', 'StartTransaction',
  'StopTransaction', 'TransactionEvent', 'MeterValues', 'Authorize', 'RemoteStartTransaction',
  'RemoteStopTransaction', 'RequestStartTransaction', 'RequestStopTransaction', 'Reset', 'ChangeAvailability',
  'SetChargingProfile', 'ClearChargingProfile', 'DataTransfer', 'NotifyPeriodicEventStream', 'NotifyEvent',
  'NotifyReport', 'NotifyMonitoringReport', 'NotifyChargingLimit', 'ClearedChargingLimit',
  'LogStatusNotification', 'SecurityEventNotification', 'NotifyDERAlarm', 'ReportDERControl']);

// Request line in A → line in B of the reply that only B recorded.
function repliesOnlyInB(result) {
  const replies = new Map();
  for (const gap of result.gaps) if (gap.side === 'B' && gap.evidence) replies.set(gap.evidence.a, gap.row.line);
  return replies;
}

// One event per row of A; with B, the matches and B's lone replies of the comparison.
export function incidentRows(rows, other) {
  let matches = new Map();
  let replies = new Map();
  if (other) {
    const result = replyEvidence(rows, other, compare(rows, other));
    matches = result.matches;
    replies = repliesOnlyInB(result);
  }
  const end = rows.length > 0 ? rows[rows.length - 1].at : null;
  return rows.map((row) => ({
    line: row.line,
    kind: row.kind,
    source: row.dir === 'station' || row.dir === 'server' ? row.dir : 'unknown',
    action: knownActions.has(row.name) ? row.name : 'Other',
    pair: row.pair ?? 0,
    match: matches.get(row.line) ?? 0,
    replyB: replies.get(row.line) ?? 0,
    issues: [...row.issues],
    coverage: row.at === null || end === null || end < row.at ? null : end - row.at,
  }));
}

// Exactly these members and nothing else of the event: no ids, times, payloads or names.
export function shareJSON(events) {
  return JSON.stringify({
    format: summaryFormat,
    events: events.map(({ line, kind, source, action, pair, match, replyB, issues }) =>
      ({ line, kind, source, action, pair, match, replyB, issues: [...issues] })),
  }, null, 2);
}
