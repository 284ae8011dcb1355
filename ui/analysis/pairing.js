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
export class Pairing {
  constructor() {
    this.open = { station: new Map(), server: new Map(), '': new Map() };
  }

  add(row) {
    if (row.kind === 6) return;
    const exchanges = this.open[requesterDirection(row)];
    if (row.kind === 5) this.#resultError(row, exchanges);
    else if (row.kind === 2) this.#call(row, exchanges);
    else this.#reply(row, exchanges);
  }

  // Every request still waiting at the end has no reply in this capture.
  finish() {
    for (const exchanges of Object.values(this.open)) {
      for (const row of exchanges.values()) if (row.kind === 2) row.issues.push('No reply in capture');
    }
  }

  #resultError(row, exchanges) {
    row.issues.push('Protocol error');
    const result = exchanges.get(row.id);
    if (result === undefined || result.kind !== 3) {
      row.issues.push('No request in capture');
      return;
    }
    row.name = result.name;
    row.pair = result.line;
    exchanges.delete(row.id);
  }

  #call(row, exchanges) {
    const earlier = exchanges.get(row.id);
    if (earlier !== undefined && earlier.kind === 2) {
      row.issues.push('Duplicate request ID');
      earlier.issues.push('Ambiguous reply');
    }
    exchanges.set(row.id, row);
    if (row.name === 'StatusNotification' && stationFault(row.frame[3])) row.issues.push('Station fault');
  }

  #reply(row, exchanges) {
    const request = exchanges.get(row.id);
    if (request === undefined || request.kind !== 2) {
      row.issues.push('No request in capture');
    } else {
      row.name = request.name;
      if (request.issues.includes('Duplicate request ID')) {
        exchanges.delete(row.id);
        row.issues.push('Ambiguous reply');
      } else {
        if (row.kind === 3) exchanges.set(row.id, row);
        else exchanges.delete(row.id);
        request.pair = row.line;
        row.pair = request.line;
        if (row.at !== null && request.at !== null) {
          const delay = row.at - request.at;
          request.delay = delay;
          row.delay = delay;
          if (delay < 0) row.issues.push('Check clock order');
          else if (delay > slowReplyMs) row.issues.push('Reply over 5 s');
        }
      }
    }
    if (row.kind === 4) row.issues.push('Protocol error');
    else if (declined(row.frame[2])) row.issues.push('Request declined');
  }
}
