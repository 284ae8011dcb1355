import { maxBytes } from './limits.js';
import { fail, noMessagesMessage, sizeMessage } from './messages.js';
import { captureLines, isBlank } from './lines.js';
import { readCaptureLine, readParsedLine } from './capture-line.js';
import { Pairing } from './pairing.js';
import { checkTransactionEvents } from './transaction-events.js';

const pairing = new Pairing();

// Lines to rows. Each entry is the line's text or, from the importer, a
// `ParsedLine` that it already read; `directions[i]` gives the sender of
// bare line i + 1 when the importer knows it.
export function analyzeLines(lines, directions) {
  const rows = [];
  // The transaction events are checked after the pairing: their findings come last.
  const events = [];
  pairing.begin(rows, lines.length);
  try {
    walk(lines, directions, rows, events);
    pairing.finish();
  } finally {
    pairing.end();
  }
  if (rows.length === 0) fail(noMessagesMessage);
  checkTransactionEvents(events);
  return rows;
}

function walk(lines, directions, rows, events) {
  const state = { envelope: undefined, protocol: undefined };
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    let row;
    if (typeof line === 'string') {
      if (isBlank(line)) continue;
      row = readCaptureLine(line, i + 1, state, directions === undefined ? undefined : directions[i]);
    } else {
      row = readParsedLine(line, i + 1, state);
    }
    pairing.add(row, rows.length);
    rows.push(row);
    if (row.kind === 2 && row.name === 'TransactionEvent') events.push(row);
  }
}

// Capture text to rows.
export function analyzeFrames(text, directions) {
  if (typeof text !== 'string' || text.length === 0 || text.length > maxBytes) fail(sizeMessage);
  return analyzeLines(captureLines(text), directions);
}

export function analyze(text) {
  return analyzeFrames(text);
}
