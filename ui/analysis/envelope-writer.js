import { isoTime } from './instant.js';

// Envelope lines as the examples write them: `ts`, `from`, `frame`, compact,
// joined by LF without a final line end.
export function envelopeText(entries) {
  return entries.map(({ at, from, frame }) => JSON.stringify({ ts: isoTime(at), from, frame })).join('\n');
}
