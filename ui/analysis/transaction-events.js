import { maxIdLength } from './limits.js';
import { isCount, isObject } from './json-values.js';
import { flag } from './row-issues.js';

const eventTypes = new Set(['Started', 'Updated', 'Ended']);

// The transaction of a usable event, or null. Named reads rather than `member`, as for
// replies: this runs for every event.
function transactionOf(payload) {
  if (!isObject(payload)) return null;
  const info = payload.transactionInfo;
  const transactionId = isObject(info) ? info.transactionId : undefined;
  if (typeof transactionId !== 'string' || transactionId.length === 0 || transactionId.length > maxIdLength) return null;
  const eventType = payload.eventType;
  if (!isCount(payload.seqNo) || typeof eventType !== 'string' || !eventTypes.has(eventType)) return null;
  return transactionId;
}

// Sequence numbers per transaction: repeats are flagged as they come, gaps
// only between the sorted numbers present (offline events may arrive late).
// Gives each usable event's row its `event` text. `rows` are in line order and
// need not hold the rows of other messages.
export function checkTransactionEvents(rows) {
  const transactions = new Map();
  for (let i = 0; i < rows.length; i++) {
    const row = rows[i];
    if (row.kind !== 2 || row.name !== 'TransactionEvent') continue;
    const payload = row.frame[3];
    const transactionId = transactionOf(payload);
    if (transactionId === null) {
      flag(row, 'Invalid transaction event');
      continue;
    }
    const seqNo = payload.seqNo;
    row.event = payload.eventType + ' · #' + seqNo;
    let numbers = transactions.get(transactionId);
    if (numbers === undefined) transactions.set(transactionId, (numbers = new Map()));
    if (numbers.has(seqNo)) flag(row, 'Repeated sequence number');
    else numbers.set(seqNo, row);
  }
  for (const numbers of transactions.values()) {
    const sorted = [...numbers.keys()].sort((a, b) => a - b);
    for (let i = 1; i < sorted.length; i++) {
      if (sorted[i] - sorted[i - 1] > 1) flag(numbers.get(sorted[i]), 'Sequence gap');
    }
  }
}
