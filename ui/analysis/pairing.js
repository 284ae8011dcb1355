import { declined, stationFault } from './payload-findings.js';
import { ExchangeTable, maxPositions } from './exchange-table.js';
import { flag } from './row-issues.js';

const slowReplyMs = 5000;
const released = [];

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
// to), never both: a CALL drops the answer, a reply replaces the CALL.
//
// The pending CALLs are few at any time, so their table stays small. Answers
// matter only to a CALLRESULTERROR: their table is built when the first one
// arrives, from the rows before it, and kept from then on.
//
// A pair is given as soon as the reply is read, while both rows are fresh in
// the cache, and each position gets its pair at most once: a CALL leaves the
// pending table when it is answered.
//
// One pairing serves one capture after another (`begin`, then `end`): compiled
// code checks the shapes of the pairing and its tables, and a shape lives only
// while some object has it, so a pairing made per capture lost them at every
// full collection and the walk was compiled again for each capture.
export class Pairing {
  constructor() {
    this.rows = released;
    this.pending = new ExchangeTable();
    this.answered = null;
    // The CALLs that repeat the id of a CALL still waiting, by position.
    this.repeated = new Uint8Array(0);
  }

  // Starts on `rows`, empty, for at most `capacity` rows.
  begin(rows, capacity) {
    if (this.rows !== released) throw new Error('The pairing is still in use.');
    if (capacity > maxPositions) throw new RangeError('Too many rows to pair.');
    this.rows = rows;
    this.pending.reset(rows);
    this.answered = null;
    if (this.repeated.length < capacity) this.repeated = new Uint8Array(capacity);
    else this.repeated.fill(0, 0, capacity);
  }

  // Lets the capture go, also when its analysis failed.
  end() {
    this.rows = released;
    this.pending.release();
    this.answered = null;
  }

  // `at` is the row's position in `rows`, which holds the rows before it.
  add(row, at) {
    if (row.kind === 6) return;
    const side = requesterSide(row);
    if (row.kind === 5) this.#resultError(row, side);
    else if (row.kind === 2) this.#call(row, at, side);
    else this.#reply(row, at, side);
  }

  // Every request still waiting at the end has no reply in this capture.
  finish() {
    this.pending.forEach((at) => flag(this.rows[at], 'No reply in capture'));
  }

  // The answers the rows before the first CALLRESULTERROR left, as the pass
  // would have kept them: a paired CALLRESULT answers its key, a CALL drops it.
  #answers() {
    const answered = new ExchangeTable(this.rows);
    const { rows } = this;
    for (let i = 0; i < rows.length; i++) {
      const row = rows[i];
      if (row.kind === 2) answered.take(requesterSide(row), row.id);
      else if (row.kind === 3 && row.pair !== undefined) answered.put(requesterSide(row), row.id, i);
    }
    return answered;
  }

  #resultError(row, side) {
    flag(row, 'Protocol error');
    if (this.answered === null) this.answered = this.#answers();
    const resultAt = this.answered.take(side, row.id);
    if (resultAt < 0) {
      flag(row, 'No request in capture');
      return;
    }
    const result = this.rows[resultAt];
    row.name = result.name;
    row.pair = result.line;
  }

  #call(row, at, side) {
    if (this.answered !== null) this.answered.take(side, row.id);
    const earlierAt = this.pending.put(side, row.id, at);
    if (earlierAt >= 0) {
      flag(row, 'Duplicate request ID');
      flag(this.rows[earlierAt], 'Ambiguous reply');
      this.repeated[at] = 1;
    }
    if (row.name === 'StatusNotification' && stationFault(row.frame[3])) flag(row, 'Station fault');
  }

  #reply(row, at, side) {
    const requestAt = this.pending.take(side, row.id);
    if (requestAt < 0) {
      flag(row, 'No request in capture');
    } else {
      const request = this.rows[requestAt];
      row.name = request.name;
      if (this.repeated[requestAt] !== 0) {
        flag(row, 'Ambiguous reply');
      } else {
        if (row.kind === 3 && this.answered !== null) this.answered.put(side, row.id, at);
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
