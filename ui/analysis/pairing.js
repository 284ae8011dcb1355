import { declined, stationFault } from './payload-findings.js';
import { ExchangeTable } from './exchange-table.js';
import { flag } from './row-issues.js';

const slowReplyMs = 5000;

const station = 0;
const server = 1;
const unknown = 2;

function requesterSide(row) {
  const sent = row.dir === 'station' ? station : row.dir === 'server' ? server : unknown;
  if (row.kind === 2 || row.kind === 5 || sent === unknown) return sent;
  return sent === station ? server : station;
}

// One pass over the rows in line order, keyed by requester direction and
// message id. A key is either pending (the latest CALL still waiting) or
// answered (the CALLRESULT that an OCPP 2.1 CALLRESULTERROR may still refer
// to), never both: a CALL drops the answer, a reply replaces the CALL. So one
// table holds both, told apart by the row's kind.
//
// A pair is given as soon as the reply is read, while both rows are fresh in
// the cache, and each position gets its pair at most once: a CALL's entry
// leaves the table when it is answered. What else is known of a position
// waits in typed arrays (the CALLs still waiting, the CALLs that repeat an
// id), so no pass goes back over rows it has no finding for.
export class Pairing {
  constructor(rows, capacity) {
    this.rows = rows;
    this.open = new ExchangeTable(rows, capacity);
    this.waiting = new Uint8Array(capacity);
    this.repeated = new Uint8Array(capacity);
  }

  // `at` is the row's position in `rows`.
  add(row, at) {
    if (row.kind === 6) return;
    const side = requesterSide(row);
    if (row.kind === 5) this.#resultError(row, at, side);
    else if (row.kind === 2) this.#call(row, at, side);
    else this.#reply(row, at, side);
  }

  // Every request still waiting at the end has no reply in this capture.
  finish() {
    const { rows, waiting } = this;
    for (let i = 0; i < rows.length; i++) if (waiting[i] !== 0) flag(rows[i], 'No reply in capture');
  }

  #resultError(row, at, side) {
    flag(row, 'Protocol error');
    const resultAt = this.open.get(side, row.id);
    const result = resultAt < 0 ? undefined : this.rows[resultAt];
    if (result === undefined || result.kind !== 3) {
      flag(row, 'No request in capture');
      return;
    }
    row.name = result.name;
    row.pair = result.line;
    this.open.delete(side, row.id);
  }

  #call(row, at, side) {
    const earlierAt = this.open.put(side, row.id, at);
    if (earlierAt >= 0) {
      const earlier = this.rows[earlierAt];
      if (earlier.kind === 2) {
        flag(row, 'Duplicate request ID');
        flag(earlier, 'Ambiguous reply');
        this.repeated[at] = 1;
        this.waiting[earlierAt] = 0;
      }
    }
    this.waiting[at] = 1;
    if (row.name === 'StatusNotification' && stationFault(row.frame[3])) flag(row, 'Station fault');
  }

  #reply(row, at, side) {
    const requestAt = this.open.get(side, row.id);
    const request = requestAt < 0 ? undefined : this.rows[requestAt];
    if (request === undefined || request.kind !== 2) {
      flag(row, 'No request in capture');
    } else {
      row.name = request.name;
      this.waiting[requestAt] = 0;
      if (this.repeated[requestAt] !== 0) {
        this.open.delete(side, row.id);
        flag(row, 'Ambiguous reply');
      } else {
        if (row.kind === 3) this.open.put(side, row.id, at);
        else this.open.delete(side, row.id);
        request.pair = row.line;
        row.pair = request.line;
        if (row.at !== null && request.at !== null) {
          const delay = row.at - request.at;
          request.delay = delay;
          row.delay = delay;
          if (delay < 0) flag(row, 'Check clock order');
          else if (delay > slowReplyMs) flag(row, 'Reply over 5 s');
        }
      }
    }
    if (row.kind === 4) flag(row, 'Protocol error');
    else if (declined(row.frame[2])) flag(row, 'Request declined');
  }
}
