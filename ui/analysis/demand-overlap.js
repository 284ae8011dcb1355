// OCPP current samples laid over vehicle demand exchanges: which sample falls inside which pair.
import { eventTime } from './instant.js';
import { meterSeries } from './meter-series.js';

const contexts = new Set(['Sample.Periodic', 'Sample.Clock']);
const keys = new Set(['current', 'exportCurrent']);

// The first pair whose response is not before `time`, or pairs.length.
function firstEndingAtOrAfter(pairs, time) {
  let low = 0;
  let high = pairs.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (pairs[middle].response < time) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Pair index → { line, value } of the one OCPP current sample inside that exchange; a pair that
// two samples land on has none, because either could be the one the vehicle saw.
export function demandOverlap(session, pairs) {
  const hits = new Map();
  if (session.connector === null || session.connector === undefined || session.ambiguous ||
    !Number.isFinite(session.duration) || !Array.isArray(session.samples)) return hits;
  const cancelled = new Set();
  meterSeries(session.samples, (entry, row, sample, series, value) => {
    if (series.connectorId !== session.connector || series.phase !== '' || series.location !== 'Outlet' ||
      !keys.has(series.key) || !contexts.has(sample.context ?? 'Sample.Periodic')) return;
    const time = eventTime(entry.timestamp);
    if (time === null) return;
    const index = firstEndingAtOrAfter(pairs, time);
    const pair = pairs[index];
    if (pair === undefined || pair.relative || pair.request > time) return;
    const next = pairs[index + 1];
    if (next !== undefined && !(next.request > time)) return;
    if ((pair.present < 0) !== (series.key === 'exportCurrent')) return;
    if (hits.has(index)) cancelled.add(index);
    else hits.set(index, { line: row.line, value });
  });
  for (const index of cancelled) hits.delete(index);
  return hits;
}
