// Texts and figures of the "Smart Charging" page, free of the DOM.
import { screen } from './session-cards.js';

export const periodsPerScreen = 20;

export function scheduleLabel(schedule, tr) {
  return 'A ' + schedule.line + ' · ' + (schedule.modern ? 'EVSE' : tr('Connector')) + ' ' + schedule.id;
}

// "2026-11-17 10:00:00 UTC"; a fraction other than zero stays as ISO writes it.
export function scheduleStartText(ms) {
  return new Date(ms).toISOString().replace('T', ' ').replace(/\.000Z$/, ' UTC');
}

// The caption of the figures, or why there are none.
export function scheduleNotes(schedule) {
  const notes = [schedule.unit === 'W' ? 'Peak / limit · above / samples' : 'Current limits only.'];
  if (schedule.conflict) notes.push('Conflicting schedule times. Measurements excluded.');
  else if (schedule.replacedBy !== undefined) notes.push('New schedule at line');
  return notes;
}

// The native answer: one row of four numbers per period.
export function isPeriodRows(answer, periods) {
  return Array.isArray(answer) && answer.length === periods &&
    answer.every((row) => Array.isArray(row) && row.length === 4 && row.every((n) => typeof n === 'number' && Number.isFinite(n)));
}

// One period's figures: range in seconds, limit, and with samples their peak, counts and the
// line of the peak sample.
export function periodFigures(schedule, rows, input) {
  return schedule.starts.map((start, k) => {
    const end = k + 1 < schedule.starts.length ? schedule.starts[k + 1] : schedule.duration;
    const [count, peak, above, position] = rows[k];
    const figures = { from: start / 1000, to: end / 1000, limit: schedule.limits[k], count };
    if (count === 0) return figures;
    return { ...figures, peak, above, peakLine: input.lines[position], excess: peak - schedule.limits[k] };
  });
}

export function rangeSeconds(figures, format, tr) {
  return format(figures.from) + '–' + format(figures.to) + ' ' + tr('s');
}

export function peakText(figures, unit, format) {
  return (figures.count === 0 ? '—' : format(figures.peak)) + ' / ' + format(figures.limit) + ' ' + unit;
}

// The screen of periods starting at `start`, with its pager state.
export function periodScreen(list, start) {
  return screen(list, start, periodsPerScreen);
}
