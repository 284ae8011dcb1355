import { declined, stationFault } from './payload-findings.js';

const slowReplyMs = 5000;

function requesterDirection(row) {
  if (row.kind === 2 || row.kind === 5) return row.dir;
  if (row.dir === 'station') return 'server';
  if (row.dir === 'server') return 'station';
  return '';
}

// One pass over the rows in line order, keyed by requester direction and
// message id. A key is either pending (the latest CALL still waiting) or
// answered (the CALLRESULT that an OCPP 2.1 CALLRESULTERROR may still refer
// to), never both: a CALL drops the answer, a reply replaces the CALL. So one
// map per direction holds both tables, told apart by the row's kind.
//
// The maps hold row positions in `rows`, and pairs and delays wait in typed
// arrays until `annotate`: rows keep the one shape they were made with while
// the analysis walks them, and the maps point at no young objects.
export class Pairing {
  constructor(rows, capacity) {
    this.rows = rows;
    this.open = { station: new Map(), server: new Map(), '': new Map() };
    this.pairs = new Int32Array(capacity);
    this.delays = new Float64Array(capacity).fill(NaN);
  }

  // `at` is the row's position in `rows`.
  add(row, at) {
    if (row.kind === 6) return;
    const exchanges = this.open[requesterDirection(row)];
    if (row.kind === 5) this.#resultError(row, at, exchanges);
    else if (row.kind === 2) this.#call(row, at, exchanges);
    else this.#reply(row, at, exchanges);
  }

  // Every request still waiting at the end has no reply in this capture.
  finish() {
    for (const exchanges of Object.values(this.open)) {
      for (const at of exchanges.values()) {
        const row = this.rows[at];
        if (row.kind === 2) row.issues.push('No reply in capture');
      }
    }
  }

  // Gives each row its `pair` and `delay`, then its `event` from `events`
  // (by position), in that order of keys.
  annotate(events) {
    const { rows, pairs, delays } = this;
    for (let i = 0; i < rows.length; i++) {
      const row = rows[i];
      if (pairs[i] !== 0) row.pair = pairs[i];
      const delay = delays[i];
      if (delay === delay) row.delay = delay;
      if (events[i] !== undefined) row.event = events[i];
    }
  }

  #at(position) {
    return position === undefined ? undefined : this.rows[position];
  }

  #resultError(row, at, exchanges) {
    row.issues.push('Protocol error');
    const resultAt = exchanges.get(row.id);
    const result = this.#at(resultAt);
    if (result === undefined || result.kind !== 3) {
      row.issues.push('No request in capture');
      return;
    }
    row.name = result.name;
    this.pairs[at] = result.line;
    exchanges.delete(row.id);
  }

  #call(row, at, exchanges) {
    const earlierAt = exchanges.get(row.id);
    const earlier = this.#at(earlierAt);
    if (earlier !== undefined && earlier.kind === 2) {
      row.issues.push('Duplicate request ID');
      earlier.issues.push('Ambiguous reply');
    }
    exchanges.set(row.id, at);
    if (row.name === 'StatusNotification' && stationFault(row.frame[3])) row.issues.push('Station fault');
  }

  #reply(row, at, exchanges) {
    const requestAt = exchanges.get(row.id);
    const request = this.#at(requestAt);
    if (request === undefined || request.kind !== 2) {
      row.issues.push('No request in capture');
    } else {
      row.name = request.name;
      if (request.issues.includes('Duplicate request ID')) {
        exchanges.delete(row.id);
        row.issues.push('Ambiguous reply');
      } else {
        if (row.kind === 3) exchanges.set(row.id, at);
        else exchanges.delete(row.id);
        this.pairs[requestAt] = row.line;
        this.pairs[at] = request.line;
        if (row.at !== null && request.at !== null) {
          const delay = row.at - request.at;
          this.delays[requestAt] = delay;
          this.delays[at] = delay;
          if (delay < 0) row.issues.push('Check clock order');
          else if (delay > slowReplyMs) row.issues.push('Reply over 5 s');
        }
      }
    }
    if (row.kind === 4) row.issues.push('Protocol error');
    else if (declined(row.frame[2])) row.issues.push('Request declined');
  }
}
