// A vehicle study held against a catalogue row: power type, connector family, the study's peak
// against the listed rating, and what the open capture measured for that station.
import { meterSeries } from './meter-series.js';
import { searchKey, searchWords } from './station-catalog.js';

export const maxPairSearch = 100;
export const maxCandidates = 100;

export function discharging(study) {
  return study.test === 'discharging';
}

function powerType(row) {
  if (row[3] === 'AC' || row[3] === 'DC') return row[3];
  const lead = /^(AC|DC) /.exec(row[4]);
  return lead ? lead[1] : null;
}

function squeezed(text) {
  return String(text ?? '').replace(/\s/g, '').toUpperCase();
}

// A study may list several ports joined by "/"; the family is listed when any one is.
function plugListed(plug, spec) {
  const listed = squeezed(spec);
  return squeezed(plug).split('/').filter(Boolean).some((port) =>
    port === 'CCS' ? listed.includes('CCS1') || listed.includes('CCS2') : listed.includes(port));
}

const ratingPattern = /^(?:AC |DC )?(\d+(?:\.\d+)?) kW(?: |$)/;

export function studyPeak(study) {
  let peak = -Infinity;
  for (const [, y] of study.points) if (y > peak) peak = y;
  return peak;
}

export function evaluatePair(study, row) {
  const mode = powerType(row);
  const sameType = mode !== null && mode === study.mode;
  const rating = sameType && !discharging(study) ? ratingPattern.exec(row[4]) : null;
  const peak = studyPeak(study);
  let status;
  if (discharging(study)) status = 'Check bidirectional support';
  else if (mode === null) status = 'Power type unknown';
  else if (!sameType) status = 'Different power type';
  else if (plugListed(study.plug, row[4])) status = 'Connector family listed';
  else status = 'Verify connector variant';
  return { status, mode, peak, limit: rating ? Number(rating[1]) : null };
}

// Catalogue rows a vehicle can be held against: stations, not central systems, withdrawn
// certificates or notes; rows naming the captured station first.
export function candidateRows(rows, station) {
  const excluded = new Set(['OCA Withdrawn', 'Integration', 'Firmware', 'Guide', 'Manual']);
  const candidates = [];
  rows.forEach((row, index) => {
    if (row[3] === 'CSMS' || row[3] === 'Solution' || excluded.has(row[0]) || row[4].includes('misuse')) return;
    candidates.push({ index, key: searchKey(row[1] + row[2]), matches: rowMatchesStation(row, station) });
  });
  return [...candidates.filter((c) => c.matches), ...candidates.filter((c) => !c.matches)];
}

export function rowMatchesStation(row, station) {
  if (station === null || station.boots !== 1) return false;
  const vendor = searchKey(station.brand);
  const model = searchKey(station.model);
  return vendor !== '' && model !== '' && vendor === searchKey(row[1]) && model === searchKey(row[2]);
}

export function filterCandidates(candidates, text) {
  const words = searchWords(String(text ?? '').slice(0, maxPairSearch));
  const found = candidates.filter((c) => words.every((word) => c.key.includes(word)));
  return { found: found.length, shown: found.slice(0, maxCandidates) };
}

export function candidateLabel(row) {
  return [row[1], row[2], row[0], row[3], row[4].split(' · ')[0]].filter(Boolean).join(' · ');
}

// Sessions of the capture that can stand for the station after its BootNotification.
export function offeredSessions(list, bootLine) {
  return list.filter((s) => s.connector !== null && !s.ambiguous && s.start !== undefined && s.end !== undefined &&
    Number.isFinite(s.duration) && bootLine !== null && s.first > bootLine);
}

export function sessionLabel(session, tr) {
  const place = session.version === '1.6J'
    ? tr('Connector') + ' ' + session.connector
    : 'EVSE ' + session.connector + (session.port !== undefined ? ' · ' + tr('Connector') + ' ' + session.port : '');
  return 'OCPP ' + session.version + ' · ' + place + ' · #' + session.first;
}

const seriesNames = { soc: 'SoC', power: 'Power.Active.Import', offered: 'Power.Offered' };

// The session's own series without phase: SoC anywhere, imported and offered power at the outlet.
export function sessionSeries(session) {
  return meterSeries(session.samples ?? []).filter((series) => series.key in seriesNames && series.phase === '' &&
    series.connectorId === session.connector && (series.key === 'soc' || series.location === 'Outlet'))
    .map((series) => ({ name: seriesNames[series.key], key: series.key, location: series.location, unit: series.unit,
      min: Math.min(...series.values), max: Math.max(...series.values) }));
}

// Flags for the native pair advice: 2 discharging, 1 other power type, 4 peak above the rating;
// 8, 16, 32 from the chosen session's series.
export function pairFlags(study, evaluation, series) {
  let flags = 0;
  if (discharging(study)) flags = 2;
  else if (evaluation.mode !== null && evaluation.mode !== study.mode) flags = 1;
  else if (evaluation.limit !== null && evaluation.peak > evaluation.limit) flags = 4;
  if (series !== null) {
    if (series.some((s) => s.key === 'offered')) flags |= 8;
    if (series.some((s) => s.key === 'soc')) flags |= 16;
    if (!series.some((s) => s.key === 'power')) flags |= 32;
  }
  return flags;
}
