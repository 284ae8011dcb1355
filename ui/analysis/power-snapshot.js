import { eventTime, isoTime } from './instant.js';
import { meterSeries } from './meter-series.js';

// The latest instant at which one meter value gave both the active and the
// offered power of the session's outlet.
export function powerSnapshot(session, window) {
  if (session === null || typeof session !== 'object') return null;
  if (session.connector === null || session.ambiguous || !Number.isFinite(session.duration) || !Array.isArray(session.samples)) return null;
  const points = new Map();
  meterSeries(session.samples, (entry, row, sample, series, value) => {
    if (series.key !== 'power' && series.key !== 'offered') return;
    if (series.connectorId !== session.connector || series.phase !== '' || series.location !== 'Outlet') return;
    const at = eventTime(entry.timestamp);
    if (at === null) return;
    if (window && (at < window.start || at >= window.start + window.duration)) return;
    let point = points.get(at);
    if (point === undefined) points.set(at, (point = { at, entry, row, context: sample.context ?? 'Sample.Periodic', usable: true, power: null, offered: null }));
    if (point.entry !== entry || point.context !== (sample.context ?? 'Sample.Periodic') || point[series.key] !== null) point.usable = false;
    point[series.key] = value;
  });
  let latest = null;
  let count = 0;
  for (const point of points.values()) {
    if (!point.usable || point.power === null || point.offered === null) continue;
    count++;
    if (latest === null || point.at > latest.at) latest = point;
  }
  if (latest === null) return null;
  return { power: latest.power, offered: latest.offered, line: latest.row.line, count, time: isoTime(latest.at) };
}
