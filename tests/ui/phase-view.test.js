// The chart geometry, time line and phase cards of the AC · RMS page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chartLines, isLive, isPhaseTrace, phaseCard, timeLine } from '../../ui/analysis/phase-view.js';

const t = (text) => '[' + text + ']';
const format = (value) => new Intl.NumberFormat('en', { maximumFractionDigits: 6 }).format(value);

// L1 live with equal minima at 0 and 2, L2 live on current only, L3 zero throughout.
const trace = {
  samples: [[10, 230, 0, 0, 16, 5, 0], [12, 232, 0, 0, 15, 0, 0], [14, 230, 0, 0, 17, 6, 0]],
  min: [0, 0, 0, 1, 1, 0],
  max: [1, 0, 0, 2, 2, 0],
};

test('only phases that ever carried voltage or current are drawn', () => {
  assert.deepEqual([0, 1, 2].map((phase) => isLive(trace, phase)), [true, true, false]);
  assert.deepEqual(chartLines(trace, 'A').lines.map((line) => line.phase), [0, 1]);
  const dark = { ...trace, samples: trace.samples.map(([time]) => [time, 0, 0, 0, 0, 0, 0]) };
  assert.deepEqual(chartLines(dark, 'V').lines, []);
});

test('x spans the width less 8 px a side; y spans the drawn channels of the unit, flat lines sit at 115', () => {
  const amps = chartLines(trace, 'A', 1050);
  assert.deepEqual(amps.x, [8, 525, 1042]);
  // Amperes run from 0 (L2 at sample 1) to 17 (L1 at sample 2).
  assert.equal(amps.lines[0].points, '8,' + (220 - 16 / 17 * 210) + ' 525,' + (220 - 15 / 17 * 210) + ' 1042,10');
  assert.equal(amps.lines[1].points, '8,' + (220 - 5 / 17 * 210) + ' 525,220 1042,' + (220 - 6 / 17 * 210));
  // Volts of the drawn phases run from 0 (L2) to 232 (L1).
  assert.equal(chartLines(trace, 'V').lines[1].points, '8,220 525,220 1042,220');
  const flat = { samples: [[0, 230, 0, 0, 0, 0, 0], [1, 230, 0, 0, 0, 0, 0]], min: [0, 0, 0, 0, 0, 0], max: [0, 0, 0, 0, 0, 0] };
  assert.equal(chartLines(flat, 'V').lines[0].points, '8,115 1042,115');
});

test('time line and cards follow the slider; extremes point at the first of equal values', () => {
  assert.equal(timeLine(trace, 1, format, t), 'CSV #3 · 12 [s] · 2 / 3');
  const l1 = phaseCard(trace, 0, 'V', 2, format, t);
  assert.deepEqual(l1, { name: 'L1', reading: '230 [V] · 17 [A]', live: true, low: { text: '↓ 230 [V]', at: 0 }, high: { text: '↑ 232 [V]', at: 1 } });
  assert.deepEqual(phaseCard(trace, 1, 'A', 0, format, t).low, { text: '↓ 0 [A]', at: 1 });
  assert.deepEqual(phaseCard(trace, 2, 'V', 0, format, t), { name: 'L3', reading: '0 [V] · 0 [A]', live: false });
});

test('an answer that is not a trace is refused', () => {
  assert.equal(isPhaseTrace(trace), true);
  const cases = [null, {}, { ...trace, samples: trace.samples.slice(0, 1), min: [0, 0, 0, 0, 0, 0], max: [0, 0, 0, 0, 0, 0] },
    { ...trace, min: [0, 0, 0, 1, 1] }, { ...trace, max: [3, 0, 0, 0, 0, 0] }, { ...trace, samples: [...trace.samples.slice(0, 2), [1, 2, 3]] },
    { ...trace, samples: [...trace.samples.slice(0, 2), [1, 2, 3, 4, 5, 6, '7']] }];
  for (const answer of cases) assert.equal(isPhaseTrace(answer), false, JSON.stringify(answer));
});
