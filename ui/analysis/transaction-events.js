import { maxIdLength } from './limits.js';
import { isCount, isObject } from './json-values.js';

const eventTypes = new Set(['Started', 'Updated', 'Ended']);

// Named reads rather than `member`, as for replies: this runs for every event.
function usableEvent(payload) {
  if (!isObject(payload)) return null;
  const info = payload.transactionInfo;
  const transactionId = isObject(info) ? info.transactionId : undefined;
  const seqNo = payload.seqNo;
  const eventType = payload.eventType;
  if (typeof transactionId !== 'string' || transactionId.length === 0 || transactionId.length > maxIdLength) return null;
  if (!isCount(seqNo) || typeof eventType !== 'string' || !eventTypes.has(eventType)) return null;
  return { transactionId, seqNo, eventType };
}

// Sequence numbers per transaction: repeats are flagged as they come, gaps
// only between the sorted numbers present (offline events may arrive late).
// Returns each row's event text by position, undefined where it has none.
export function checkTransactionEvents(rows) {
  const events = new Array(rows.length).fill(undefined);
  const transactions = new Map();
  for (let i = 0; i < rows.length; i++) {
    const row = rows[i];
    if (row.kind !== 2 || row.name !== 'TransactionEvent') continue;
    const event = usableEvent(row.frame[3]);
    if (event === null) {
      row.issues.push('Invalid transaction event');
      continue;
    }
    events[i] = event.eventType + ' · #' + event.seqNo;
    let numbers = transactions.get(event.transactionId);
    if (numbers === undefined) transactions.set(event.transactionId, (numbers = new Map()));
    if (numbers.has(event.seqNo)) row.issues.push('Repeated sequence number');
    else numbers.set(event.seqNo, row);
  }
  for (const numbers of transactions.values()) {
    const sorted = [...numbers.keys()].sort((a, b) => a - b);
    for (let i = 1; i < sorted.length; i++) {
      if (sorted[i] - sorted[i - 1] > 1) numbers.get(sorted[i]).issues.push('Sequence gap');
    }
  }
  return events;
}
