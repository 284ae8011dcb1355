// A vehicle study against a catalogue row, and the flags the pair advice gets.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, sessions } from '../../ui/analyze.js';
import { example } from '../../ui/analysis/examples.js';
import { capturedStation } from '../../ui/analysis/station-catalog.js';
import {
  candidateRows, evaluatePair, filterCandidates, offeredSessions, pairFlags, rowMatchesStation, sessionLabel, sessionSeries,
} from '../../ui/analysis/vehicle-pair.js';
import { chartScale, curvePath, describe, measurementLabel, peakIndex, readout } from '../../ui/analysis/vehicle-studies.js';
import { timed } from './analyze-capture-text.js';

const row = (source, maker, model, type, spec) => [source, maker, model, type, spec, '', '', '', 'https://example.org/' + model];
const study = (mode, plug, peak, extra = {}) => ({ car: 'Car', source: 'open-ev-data', mode, plug, axis: '%', ref: 'r',
  points: [[0, peak / 2], [50, peak], [100, 1]], ...extra });

test('pair status, rating and flags', () => {
  const dc150 = row('Monta', 'ABB', 'Terra 184', 'DC', '150 kW · CCS2 · RFID');
  const cases = [
    ['a discharging study never compares a rating', study('DC', 'CCS', -10, { test: 'discharging' }), row('OZEV', 'X', 'Y', 'EVSE', 'AC 22 kW · Sockets × 1'),
      { status: 'Check bidirectional support', mode: 'AC', peak: 1, limit: null }, 2],
    ['CCS is listed by CCS2, the rating is read', study('DC', 'CCS', 120), dc150,
      { status: 'Connector family listed', mode: 'DC', peak: 120, limit: 150 }, 0],
    ['a peak above the rating', study('DC', 'ccs', 170.5), dc150,
      { status: 'Connector family listed', mode: 'DC', peak: 170.5, limit: 150 }, 4],
    ['one of several ports is listed', study('DC', 'tesla_suc/chademo', 50), row('Monta', 'A', 'B', 'DC', '50 kW · CHAdeMO'),
      { status: 'Connector family listed', mode: 'DC', peak: 50, limit: 50 }, 0],
    ['a listed type without the plug', study('DC', 'chademo', 50), dc150,
      { status: 'Verify connector variant', mode: 'DC', peak: 50, limit: 150 }, 0],
    ['an empty plug never counts as listed', study('DC', undefined, 50), dc150,
      { status: 'Verify connector variant', mode: 'DC', peak: 50, limit: 150 }, 0],
    ['an ocpp row without AC or DC at the start', study('DC', 'ccs', 50), row('evcc', 'ABB', 'Terra AC', 'ocpp', 'evcc · DC 50 kW'),
      { status: 'Power type unknown', mode: null, peak: 50, limit: null }, 0],
    ['a DC study at an AC station', study('DC', 'ccs', 50), row('OZEV', 'X', 'Y', 'EVSE', 'AC 22.1 kW · Sockets × 1'),
      { status: 'Different power type', mode: 'AC', peak: 50, limit: null }, 1],
  ];
  for (const [why, s, r, want, flags] of cases) {
    const evaluation = evaluatePair(s, r);
    assert.deepEqual(evaluation, want, why);
    assert.equal(pairFlags(s, evaluation, null), flags, why);
  }
});

const bootFrames = (vendor, model) => [[0, 'station', [2, 'b', 'BootNotification', { chargePointVendor: vendor, chargePointModel: model, firmwareVersion: '2.6.0.3' }]],
  [50, 'server', [3, 'b', { status: 'Accepted', currentTime: '2026-11-17T08:40:00Z', interval: 60 }]]];

test('candidates leave out notes and central systems and put the captured station first', () => {
  const rows = [row('Monta', 'ABB', 'Terra', 'DC', '50 kW'), row('Guide', 'Zaptec', 'Go', 'EVSE', 'x'), row('OCA', 'Alon', 'CSMS', 'CSMS', 'x'),
    row('OCA', 'A', 'B', 'EVSE', '⚠ misuse · x'), row('Monta', 'Zaptec', 'Go', 'AC', '22 kW')];
  const station = capturedStation(analyze(timed(bootFrames('ZAPTEC', 'go'))));
  const candidates = candidateRows(rows, station);
  assert.deepEqual(candidates.map((c) => [c.index, c.matches]), [[4, true], [0, false]]);
  assert.deepEqual(filterCandidates(candidates, 'zap GO').shown.map((c) => c.index), [4]);
  const twice = analyze(timed([...bootFrames('Zaptec', 'Go'), ...bootFrames('Zaptec', 'Go').map(([t, f, frame]) => [t + 1000, f, [frame[0], 'b2', ...frame.slice(2)]])]));
  assert.equal(rowMatchesStation(rows[4], capturedStation(twice)), false, 'two boots never match');
});

test('the telemetry example: its session offers SoC and offered power, so flags 8 and 16', () => {
  const text = timed(bootFrames('Zaptec', 'Go')) + '\n' + example('telemetry');
  const rows = analyze(text);
  const offered = offeredSessions(sessions(rows, true), capturedStation(rows).line);
  assert.equal(offered.length, 1);
  assert.equal(sessionLabel(offered[0], (t) => t), 'OCPP 1.6J · Connector 1 · #' + offered[0].first);
  const series = sessionSeries(offered[0]);
  assert.deepEqual(series.map((s) => [s.name, s.location, s.unit, s.min, s.max]),
    [['Power.Active.Import', 'Outlet', 'kW', 0, 11], ['SoC', 'EV', '%', 40, 45], ['Power.Offered', 'Outlet', 'kW', 11, 11]]);
  const s = study('DC', 'ccs', 50);
  assert.equal(pairFlags(s, evaluatePair(s, row('Monta', 'Z', 'G', 'AC', '22 kW')), series), 1 | 8 | 16);
  assert.equal(pairFlags(s, evaluatePair(s, row('Monta', 'Z', 'G', 'DC', '22 kW')), []), 4 | 32);
  assert.deepEqual(offeredSessions(sessions(analyze(example('telemetry')), true), null), [], 'no boot, no session');
});

test('labels and axes: percent curves and timed sessions', () => {
  const curve = study('DC', 'ccs', 85, { limit: '85' });
  const timedStudy = { car: 'KU Leuven BEV1', source: 'KU Leuven BEV energy dynamics', mode: 'DC', axis: 'min', ref: 'r',
    soc: '51.3 -> 92.5 %', date: '2024-08-10', points: [[0, 0], [0.5, 60], [1, 80], [20, 30]] };
  const tr = (t) => t;
  assert.equal(measurementLabel(curve, 0, tr), 'DC · 85 kW · #1');
  assert.equal(measurementLabel({ ...curve, soc: [15, 95], test: 'discharging' }, 2, tr), 'Discharge · 85 kW · 15→95% · #3');
  assert.equal(describe(curve, { limit: 'Vehicle DC maximum' }, tr), 'open-ev-data · DC · ccs · Vehicle DC maximum · 85 kW');
  assert.equal(describe({ ...timedStudy, source: 'KIT' }, { limit: 'Test setting' }, tr), 'KIT · DC · SoC 51.3 -> 92.5 % · Ambient temperature —');
  const scale = chartScale(timedStudy);
  assert.equal(scale.end, 20);
  assert.equal(scale.gap, 20);
  assert.equal(chartScale(curve).end, 100);
  assert.equal(chartScale(curve).x(100), 462);
  assert.equal(chartScale(curve).y(0), 145);
  const segments = (points) => {
    const s = { ...curve, points };
    return curvePath(s, chartScale(s)).split('M').length - 1;
  };
  const dense = Array.from({ length: 80 }, (_, i) => [i, 50]);
  assert.equal(segments([...dense, [95, 10]]), 2, 'a jump wider than the curve\'s spacing starts a segment');
  assert.equal(segments([[0, 80], [40, 80], [70, 64], [90, 32], [100, 11]]), 1, 'five published breakpoints stay one line');
  assert.equal(peakIndex(timedStudy), 2);
  assert.equal(peakIndex({ ...timedStudy, test: 'discharging', points: [[0, -1], [1, -5], [2, -5]] }), 1);
  assert.equal(readout(timedStudy, 2), '1.0 min · 80.00 kW');
  assert.equal(readout(curve, 1), '50.0% SoE · 85.00 kW');
});

test('texts that reach tr at run time have translations: statuses and the study groups', async () => {
  const { messages } = await import('../../ui/i18n.js');
  const { studyGroups } = await import('../../ui/reference-sources.js');
  const statuses = ['Check bidirectional support', 'Power type unknown', 'Different power type', 'Connector family listed', 'Verify connector variant'];
  for (const key of [...statuses, ...studyGroups.flatMap((g) => [g.label, g.note, g.limit])]) assert.ok(Object.hasOwn(messages, key), key);
});
