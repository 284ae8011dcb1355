// Texts and filters of the station-archive page, DOM-free, over the native scan report.
export const archiveSessionsPerScreen = 10;

// Heads of the station table; "kWh" is shown as it is.
export const stationHeads = ['ID', 'Complete', 'Partial', 'kWh', 'Faults', 'Retries'];

// Session filters in the order of the selector: value, label and which sessions they keep.
export const archiveFilters = [
  { value: 'all', label: 'Sessions', keeps: () => true },
  { value: 'partial', label: 'Partial', keeps: (s) => s.duration === null },
  { value: 'drops', label: 'Power drops', keeps: (s) => s.drops > 0 },
  { value: 'above', label: 'Above profile', keeps: (s) => s.above > 0 },
  { value: 'stopped', label: 'Unexpected stop', keeps: (s) => s.interrupted === true },
];

// The sessions that pass both selectors, each with its position in the report's list:
// that position is what the native side reads a session's frames by.
export function filteredSessions(report, station, filter) {
  const rule = archiveFilters.find((each) => each.value === filter) ?? archiveFilters[0];
  const kept = [];
  report.sessions.forEach((session, index) => {
    if ((station === 'all' || session.label === station) && rule.keeps(session)) kept.push({ session, index });
  });
  return kept;
}

// `t` translates, `number(value, digits)` formats in the page's language.
export function archiveSummary(report, t, number) {
  return number(report.frames, 0) + ' · ' + t('Frames') + ' / ' + number(report.sessions.length, 0) + ' · ' + t('Sessions');
}

export function stationRow(station, number) {
  return [station.label, number(station.complete, 0), number(station.partial, 0), number(station.energy, 2),
    number(station.faults, 0), number(station.retries, 0)];
}

export function archiveHeading(session, t) {
  const when = session.start ? session.start.replace('T', ' ').slice(0, 19) + ' UTC' : t('Partial');
  return session.label + '  /  #' + session.connector + '  ·  ' + when;
}

// The two metric boxes: kWh and kW ↑ (peak only when there were samples).
export function archiveMetrics(session, number) {
  return [
    ['kWh', session.energy === null ? '—' : number(session.energy, 2)],
    ['kW ↑', session.samples > 0 ? number(session.peak, 2) : '—'],
  ];
}

export function archiveFacts(session, t, number) {
  const facts = [session.duration === null ? t('Partial') : number(session.duration / 60, 2) + ' ' + t('min'),
    t('Power drops') + ' ' + session.drops,
    t('Above profile') + ' ' + (session.compared > 0 ? session.above + '/' + session.compared : '—')];
  if (session.interrupted) facts.push(t('Unexpected stop'));
  return facts.join(' · ');
}

const isCount = (v) => Number.isSafeInteger(v) && v >= 0;
const isReal = (v) => typeof v === 'number' && Number.isFinite(v);
const orNull = (check) => (v) => v === null || check(v);

const stationShape = { label: (v) => typeof v === 'string', complete: isCount, partial: isCount, energy: isReal,
  faults: isCount, retries: isCount, alerts: isCount };
const sessionShape = { label: (v) => typeof v === 'string', start: (v) => typeof v === 'string', line: isCount,
  connector: isCount, energy: orNull(isReal), duration: orNull(isCount), peak: isReal, samples: isCount,
  drops: isCount, compared: isCount, above: isCount, interrupted: (v) => typeof v === 'boolean' };

const fits = (value, shape) => value !== null && typeof value === 'object' &&
  Object.entries(shape).every(([name, check]) => check(value[name]));

// A report is used only when every record has the members the page reads, with their types.
export function isArchiveReport(report) {
  return report !== null && typeof report === 'object' && isCount(report.frames) &&
    Array.isArray(report.stations) && report.stations.every((s) => fits(s, stationShape)) &&
    Array.isArray(report.sessions) && report.sessions.every((s) => fits(s, sessionShape));
}
