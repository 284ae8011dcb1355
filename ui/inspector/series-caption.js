// Captions, units and the summary line of the meter series.
import { fullTimeText } from './frame-text.js';

// Caption and unit of each channel key; protocol names stay as they are.
const channels = {
  soc: (tr) => ['SoC', '%'],
  offered: (tr) => ['Power.Offered', 'kW'],
  available: (tr) => ['Current.Offered', 'A'],
  power: (tr) => [tr('Power'), tr('kW')],
  energy: (tr) => [tr('Meter reading'), tr('kWh')],
  voltage: (tr) => [tr('Voltage'), tr('V')],
  current: (tr) => [tr('Current'), tr('A')],
  exportCurrent: (tr) => ['Current.Export', tr('A')],
};

export function spansConnectors(seriesList) {
  return new Set(seriesList.map((series) => series.connectorId ?? null)).size > 1;
}

export function seriesCaption(series, multiConnector, tr) {
  const parts = [channels[series.key](tr)[0]];
  if (series.phase) parts.push(series.phase);
  if (multiConnector) parts.push('#' + (series.connectorId ?? '—'));
  if (series.location !== 'Outlet') parts.push(series.location);
  return parts.join(' · ');
}

export function peakText(series, top, tr) {
  if (series.values.length === 0) return '';
  const limit = series.key === 'offered' || series.key === 'available';
  const digits = series.key === 'energy' ? 3 : 2;
  return series.values.length + (limit ? tr(' · Offered limit · ') : tr(' samples　·　Peak ')) +
    top.toFixed(digits) + ' ' + channels[series.key](tr)[1];
}

const digitsOf = (key) => (key === 'energy' ? 3 : 2);

// A value scale label: as few digits as the value needs, never more than the summary line shows.
export function tickText(value, key) {
  return String(Number(value.toFixed(digitsOf(key))));
}

// A time axis label: the time of day, with the date once the samples span more than one day.
export function timeTickText(at, spansDays) {
  const iso = new Date(at).toISOString();
  return spansDays ? iso.slice(0, 10) + ' ' + iso.slice(11, 16) : iso.slice(11, 19);
}

// Times are milliseconds of UTC: whole days of them are UTC dates.
const dayMs = 86400000;

export function spansDays(times) {
  let first = null;
  for (const at of times) {
    if (at === null || at === undefined) continue;
    const day = Math.floor(at / dayMs);
    if (first === null) first = day;
    else if (day !== first) return true;
  }
  return false;
}

// What the chart reads out for the sample under the pointer or the keyboard.
export function sampleText(key, index, count, at, value, tr) {
  const time = at === null || at === undefined ? tr('time unknown') : fullTimeText(at);
  return (index + 1) + ' / ' + count + '　·　' + time + '　·　' + value.toFixed(digitsOf(key)) + ' ' + channels[key](tr)[1];
}
