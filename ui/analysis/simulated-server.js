import { envelopeText } from './envelope-writer.js';
import { analyze } from './analyzer.js';

const transportDelay = 1310;
const lostReplyDelay = 92;
const gapExampleRows = 35;
const lostReplyAfter = 17;

// What the central system would have recorded of an example: every frame
// 1310 ms later, plus, for the "gap" example, the reply the station lost.
export function simulatedServerCapture(rows) {
  const entries = rows.map((row) => {
    if (row.at === null || row.dir === '') throw new Error('A simulated server capture needs timestamped envelope rows.');
    return { at: row.at + transportDelay, from: row.dir, frame: row.frame };
  });
  if (rows.length === gapExampleRows) {
    const before = entries[lostReplyAfter - 1];
    entries.splice(lostReplyAfter, 0, { at: before.at + lostReplyDelay, from: 'server', frame: [3, before.frame[1], {}] });
  }
  return analyze(envelopeText(entries));
}
