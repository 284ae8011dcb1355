import { maxBytes } from './limits.js';
import { fail, noMessagesMessage, sizeMessage } from './messages.js';
import { captureLines, isBlank } from './lines.js';
import { readCaptureLine } from './capture-line.js';
import { Pairing } from './pairing.js';
import { checkTransactionEvents } from './transaction-events.js';

// Capture text to rows. `directions[i]` gives the sender of bare line i + 1
// when the importer knows it.
export function analyzeFrames(text, directions) {
  if (typeof text !== 'string' || text.length === 0 || text.length > maxBytes) fail(sizeMessage);
  const lines = captureLines(text);
  const state = { envelope: undefined, protocol: undefined };
  const pairing = new Pairing();
  const rows = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (isBlank(line)) continue;
    const row = readCaptureLine(line, i + 1, state, directions === undefined ? undefined : directions[i]);
    pairing.add(row);
    rows.push(row);
  }
  pairing.finish();
  if (rows.length === 0) fail(noMessagesMessage);
  checkTransactionEvents(rows);
  return rows;
}

export function analyze(text) {
  return analyzeFrames(text);
}
