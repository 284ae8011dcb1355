// Vehicle charging studies: their groups, choice labels, description and the chart's geometry.
// Most studies are power over the battery's state in percent ("%"); timed sessions are power
// over minutes ("min"); the two are never laid on one axis.
import { discharging } from './vehicle-pair.js';

export const chartSize = { width: 490, height: 180 };

export function studyGroup(study) {
  if (study.axis === '%') return 'curve';
  return study.source === 'KIT' ? 'kit' : 'lab';
}

// Groups that have studies, in the order the credits list them.
export function groupsOf(studies, credits) {
  return credits.map((credit) => ({ ...credit, studies: studies.filter((s) => studyGroup(s) === credit.group) }))
    .filter((group) => group.studies.length > 0);
}

export function carsOf(group) {
  return [...new Set(group.studies.map((s) => s.car))].sort();
}

// A state of charge or temperature range: a pair joined, or a text the source wrote as it is.
function rangeText(value, joiner, unit) {
  if (Array.isArray(value)) return value.join(joiner) + unit;
  return typeof value === 'string' ? value : '';
}

export function measurementLabel(study, position, tr) {
  return [discharging(study) ? tr('Discharge') : study.mode, study.limit ? study.limit + ' kW' : '', study.date ?? '',
    Array.isArray(study.soc) ? study.soc.join('→') + '%' : '', '#' + (position + 1)].filter(Boolean).join(' · ');
}

export function describe(study, group, tr) {
  const kit = study.source === 'KIT';
  const soc = rangeText(study.soc, ' → ', '%');
  const temp = rangeText(study.temp, ' … ', ' °C');
  return [study.source, study.mode, study.plug ?? '',
    study.limit ? tr(group.limit) + ' · ' + study.limit + ' kW' : '',
    soc ? 'SoC ' + soc : kit ? 'SoC —' : '',
    temp ? tr('Ambient temperature') + ' ' + temp : kit ? tr('Ambient temperature') + ' —' : '']
    .filter(Boolean).join(' · ');
}

export function axisTitle(study) {
  return study.axis === '%' ? 'SoE (%)' : 'min';
}

// The point the slider starts at: the highest power, or the lowest for a discharging test.
export function peakIndex(study) {
  let best = 0;
  const lower = discharging(study);
  study.points.forEach(([, y], i) => {
    const current = study.points[best][1];
    if (lower ? y < current : y > current) best = i;
  });
  return best;
}

export function chartScale(study) {
  const ys = study.points.map(([, y]) => y);
  const low = Math.min(0, ...ys);
  const high = Math.max(0.1, ...ys);
  const end = study.axis === '%' ? 100 : Math.max(0.01, study.points.at(-1)[0]);
  const x = (value) => 50 + 412 * value / end;
  const y = (value) => 145 - 123 * (value - low) / (high - low);
  const grid = [0, 1, 2, 3, 4].map((k) => low + k * (high - low) / 4);
  const ticks = [0, 1, 2, 3, 4].map((k) => k * end / 4);
  // A missing stretch breaks the line; a sparse published curve's own breakpoints stay joined.
  const spread = end * 4 / study.points.length;
  const gap = study.axis === '%' ? Math.max(2.5, spread) : spread;
  return { low, high, end, x, y, grid, ticks, gap, tickDigits: end < 10 ? 1 : 0 };
}

// The curve as one path, broken wherever two points lie further apart in x than the gap.
export function curvePath(study, scale) {
  let path = '';
  study.points.forEach(([px, py], i) => {
    const jump = i === 0 || px - study.points[i - 1][0] > scale.gap;
    path += (jump ? 'M' : 'L') + scale.x(px).toFixed(1) + ' ' + scale.y(py).toFixed(1);
  });
  return path;
}

export function readout(study, point) {
  const [x, y] = study.points[point];
  return x.toFixed(1) + (study.axis === '%' ? '% SoE' : ' min') + ' · ' + y.toFixed(2) + ' kW';
}

export function nearestPoint(study, x) {
  let best = 0;
  study.points.forEach(([px], i) => {
    if (Math.abs(px - x) < Math.abs(study.points[best][0] - x)) best = i;
  });
  return best;
}

export function tiles(study, tr) {
  const [px, py] = study.points[peakIndex(study)];
  const percent = study.axis === '%';
  return [
    [tr('Observed peak'), py.toFixed(2) + ' kW'],
    [percent ? 'SoE · ' + tr('Observed peak') : tr('Observed peak') + ' · min', px.toFixed(1) + (percent ? '%' : '')],
    ['SoC', rangeText(study.soc, ' → ', '%') || '—'],
    [tr('Ambient temperature'), rangeText(study.temp, ' … ', ' °C') || '—'],
  ];
}

export function studyNote(study, tr) {
  return tr(study.axis === '%' ? 'Published curve. Battery charge axis, not vehicle telemetry.'
    : 'Measured session over time. The conditions of that session limit power.') + ' ' +
    tr('Battery temperature, BMS request and station limits are missing. The cause cannot be determined.');
}
