import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, eventTime, meterSeries, powerSnapshot, register, sessions } from '../../ui/analyze.js';
import { example } from '../../ui/analyze.js';
import { shownSeries } from '../../ui/analysis/meter-series.js';
import { timed } from './analyze-capture-text.js';

const at = (minute, second = 0, ms = 0) => `2026-11-17T09:${String(minute).padStart(2, '0')}:${String(second).padStart(2, '0')}.${String(ms).padStart(3, '0')}Z`;

// Station CALLs each answered 50 ms later; `frames` are [action, payload] or [action, payload, reply payload].
function exchanges(frames, extra) {
  const entries = [];
  frames.forEach(([action, payload, reply = {}], i) => {
    entries.push([i * 60000, 'station', [2, 'c' + i, action, payload], extra]);
    if (reply !== null) entries.push([i * 60000 + 50, 'server', [3, 'c' + i, reply], extra]);
  });
  return analyze(timed(entries));
}

const legacyMeter = (sampledValue, extra = {}) => ['MeterValues', { connectorId: 1, meterValue: [{ timestamp: at(0), sampledValue }], ...extra }];
const event = (eventType, seqNo, time, meterValue = [], extra = {}) => ['TransactionEvent', {
  eventType, seqNo, timestamp: time, triggerReason: 'MeterValuePeriodic', transactionInfo: { transactionId: 'T-1' },
  evse: { id: 1, connectorId: 1 }, meterValue, ...extra,
}];
const modernSample = (value, measurand, unit, extra = {}) => ({ value, measurand, unitOfMeasure: { unit, ...extra.unitOfMeasure }, ...extra.sample });

test('OCPP 1.6 samples are decimal text with a plain unit', () => {
  const cases = [
    [{ value: '11', measurand: 'Power.Active.Import', unit: 'kW' }, 'power', 11],
    [{ value: '3100', measurand: 'Power.Active.Import', unit: 'W' }, 'power', 3.1],
    [{ value: '1e3', measurand: 'Power.Active.Import', unit: 'kW' }, null],
    [{ value: '11', measurand: 'Power.Active.Import' }, null],
    [{ value: '312000' }, 'energy', 312],
    [{ value: 11, measurand: 'Power.Active.Import', unit: 'kW' }, null],
    [{ value: '-5', measurand: 'Current.Import', unit: 'A' }, null],
    [{ value: '101', measurand: 'SoC', unit: 'Percent', location: 'EV' }, null],
    [{ value: '100', measurand: 'SoC', unit: '%', location: 'EV' }, 'soc', 100],
    [{ value: '230', measurand: 'Voltage', unit: 'V', phase: 'L4' }, null],
    [{ value: '230', measurand: 'Voltage', unit: 'V', location: 'Car' }, null],
    [{ value: '16', measurand: 'Current.Offered', unit: 'A', format: 'SignedData' }, null],
    [{ value: '16', measurand: 'Current.Offered', unit: 'A', format: 'Raw' }, 'available', 16],
    [{ value: '16', measurand: 'Frequency', unit: 'Hz' }, null],
    ['11', null],
  ];
  for (const [sample, key, value] of cases) {
    const series = meterSeries(exchanges([legacyMeter([sample])]));
    assert.deepEqual(series.map((s) => [s.key, s.values[0]]), key === null ? [] : [[key, value]], JSON.stringify(sample));
  }
});

test('OCPP 2.x samples are numbers with a unit object and a power of ten', () => {
  const cases = [
    [modernSample(15.9, 'Power.Active.Import', 'kW', { unitOfMeasure: { multiplier: 3 } }), 15900],
    [modernSample(15.9, 'Power.Active.Import', 'kW', { unitOfMeasure: { multiplier: 13 } }), null],
    [modernSample(15.9, 'Power.Active.Import', 'kW', { unitOfMeasure: { multiplier: 0.5 } }), null],
    [modernSample(4600, 'Power.Active.Import', 'kW', { unitOfMeasure: { multiplier: -3 } }), 4.6],
    [modernSample('15.9', 'Power.Active.Import', 'kW'), null],
    [modernSample(-1, 'Power.Active.Import', 'W'), null],
    [modernSample(2e12, 'Power.Active.Import', 'kW'), null],
  ];
  for (const [sample, value] of cases) {
    const rows = exchanges([event('Updated', 1, at(0), [{ timestamp: at(0), sampledValue: [sample] }])]);
    assert.deepEqual(meterSeries(rows).map((s) => s.values[0]), value === null ? [] : [value], JSON.stringify(sample));
  }
  const mv = exchanges([['MeterValues', { evseId: 2, meterValue: [{ timestamp: at(0), sampledValue: [modernSample(7, 'Power.Active.Import', 'kW')] }] }]]);
  assert.deepEqual(meterSeries(mv).map((s) => [s.id, s.connectorId, s.values]), [['power/2//Outlet', 2, [7]]]);
});

test('channels stay apart by phase, location and connector; unusable connectors drop the row', () => {
  const voltage = (phase, connectorId) => legacyMeter([{ value: '230', measurand: 'Voltage', unit: 'V', phase }], { connectorId });
  const rows = exchanges([voltage('L1-N', 1), voltage('L2-N', 1), voltage('L1-N', 2), voltage('L1-N', '1'), voltage('L1-N', -1),
    ['MeterValues', { meterValue: [{ sampledValue: [{ value: '5', measurand: 'Current.Import', unit: 'A', location: 'Inlet' }] }] }]]);
  assert.deepEqual(meterSeries(rows).map((s) => [s.id, s.connectorId, s.phase, s.location, s.unit, s.values]), [
    ['voltage/1/L1-N/Outlet', 1, 'L1-N', 'Outlet', 'V', [230]],
    ['voltage/1/L2-N/Outlet', 1, 'L2-N', 'Outlet', 'V', [230]],
    ['voltage/2/L1-N/Outlet', 2, 'L1-N', 'Outlet', 'V', [230]],
    ['current///Inlet', null, '', 'Inlet', 'A', [5]],
  ]);
  const visits = [];
  meterSeries(rows.slice(0, 1), (...args) => visits.push(args));
  assert.equal(visits.length, 1);
  const [entry, row, sample, series, value] = visits[0];
  assert.deepEqual([entry.timestamp, row.line, sample.phase, series.id, value], [at(0), 1, 'L1-N', 'voltage/1/L1-N/Outlet', 230]);
});

test('a 129th channel is dropped while the first 128 keep growing', () => {
  const meter = () => legacyMeter([], {});
  const frames = [];
  for (let round = 0; round < 2; round++) {
    for (let connector = 0; connector <= 129; connector++) {
      const [action, payload] = meter();
      payload.connectorId = connector;
      payload.meterValue[0].sampledValue = [{ value: String(round), measurand: 'Voltage', unit: 'V' }];
      frames.push([action, payload]);
    }
  }
  const series = meterSeries(exchanges(frames));
  assert.equal(series.length, 128);
  assert.deepEqual(series[127].values, [0, 1]);
  assert.equal(series.some((s) => s.connectorId >= 128), false);
});

test('the series listed with only the drawn one gathered are those meterSeries gathers at once', () => {
  const volts = (phase, location) => ({ value: '230', measurand: 'Voltage', unit: 'V', phase, location });
  // Layouts that shift under the list's shortcut: the same position turning from an unusable
  // reading into a usable one, from one phase or connector to another, null and absent names.
  const shifting = exchanges([
    legacyMeter([{ value: 'x', measurand: 'Voltage', unit: 'V' }, volts('L1')]),
    legacyMeter([volts(undefined), volts('L2'), 'not a sample', null]),
    legacyMeter([volts('L1'), volts('L2')], { connectorId: 2 }),
    legacyMeter([{ value: '5', measurand: null }, { value: '6' }, volts('L1', 'Inlet'), volts('L1', 'EV')]),
    event('Updated', 1, at(1), [{ timestamp: at(1), sampledValue: [modernSample(4, 'Power.Active.Import', 'kW'), modernSample(-1, 'SoC', 'Percent')] },
      { sampledValue: [modernSample(50, 'SoC', 'Percent', { sample: { location: 'EV' } })] }]),
    ...Array.from({ length: 131 }, (_, connector) => legacyMeter([volts('L3')], { connectorId: connector })),
    legacyMeter([volts('L3'), { value: '9', measurand: 'Current.Import', unit: 'A' }], { connectorId: 130 }),
  ]);
  const captures = [['shifting layouts and more than 128 series', shifting],
    ...['gap', 'clean', 'telemetry', 'tx'].map((mode) => [mode, analyze(example(mode))])];
  for (const [name, rows] of captures) {
    const visits = [];
    const eager = meterSeries(rows, (entry, row, sample, series, value) => visits.push([entry, row, sample, series.id, value]));
    for (const pick of [null, 'no such series', ...eager.map((s) => s.id)]) {
      const heard = [];
      const listed = shownSeries(rows, pick, (entry, row, sample, series, value) => heard.push([entry, row, sample, series.id, value]));
      const drawn = new Set([eager[0]?.id, pick]);
      const expected = eager.map((s) => ({ ...s, values: drawn.has(s.id) ? s.values : [] }));
      assert.deepEqual(listed, expected, `${name}, picked ${pick}`);
      assert.deepEqual(heard, visits.filter((visit) => drawn.has(visit[3])), `${name}, visits with ${pick} picked`);
    }
  }
  assert.equal(meterSeries(shifting).length, 128);
});

test('an OCPP 1.6 session takes its energy from meterStart and meterStop', () => {
  const charge = (meterStop) => exchanges([
    ['StartTransaction', { connectorId: 2, idTag: 'A', meterStart: 312000, timestamp: at(0) }, { transactionId: 5, idTagInfo: { status: 'Accepted' } }],
    ['StopTransaction', { transactionId: 5, meterStop, timestamp: at(10) }],
  ]);
  const [normal] = sessions(charge(313416));
  assert.deepEqual(normal, {
    first: 1, version: '1.6J', start: normal.start, end: normal.end, connector: 2, ambiguous: false,
    issues: [], flags: [], duration: 600000, energy: 1.416,
  });
  assert.deepEqual([normal.start.line, normal.end.line], [1, 3]);
  const [decreased] = sessions(charge(311000));
  assert.deepEqual([decreased.issues, decreased.energy, decreased.duration], [['Meter decreased'], null, 600000]);
});

test('a start without its reply cannot be joined to its stop', () => {
  const rows = exchanges([
    ['StartTransaction', { connectorId: 1, idTag: 'A', meterStart: 0, timestamp: at(0) }, null],
    ['MeterValues', { connectorId: 1, transactionId: 8, meterValue: [] }],
    ['StopTransaction', { transactionId: 8, meterStop: 10, timestamp: at(5) }],
  ]);
  const result = sessions(rows);
  assert.deepEqual(result.map((s) => [s.first, s.issues, s.connector, s.flags]), [
    [1, ['Missing end', 'Ambiguous session'], null, [{ line: 1, issue: 'No reply in capture' }]],
    [2, ['Missing start'], 1, []],
  ]);
});

test('session ambiguity: conflicting connectors, second starts, and EVSE connectors only with samples', () => {
  const twoConnectors = exchanges([event('Started', 0, at(0)), event('Ended', 1, at(1), [], { evse: { id: 2 } })]);
  assert.deepEqual(sessions(twoConnectors).map((s) => [s.issues, s.connector]), [[['Ambiguous session'], null]]);
  const twice = exchanges([event('Started', 0, at(0)), event('Started', 1, at(1)), event('Ended', 2, at(2))]);
  assert.deepEqual(sessions(twice)[0].issues, ['Ambiguous session']);
  const ports = exchanges([event('Started', 0, at(0)), event('Ended', 1, at(1), [], { evse: { id: 1, connectorId: 2 } })]);
  assert.deepEqual(sessions(ports)[0].issues, ['No boundary readings']);
  const [withSamples] = sessions(ports, true);
  assert.deepEqual([withSamples.issues, withSamples.port, withSamples.samples.length], [['Ambiguous session'], 2, 2]);
});

test('session times come from the event timestamps only', () => {
  const energy = (value, context) => ({ timestamp: at(0), sampledValue: [{ value, context, unitOfMeasure: { unit: 'kWh' } }] });
  const rows = exchanges([
    event('Started', 0, at(5, 0, 0), [energy(10, 'Transaction.Begin')]),
    event('Ended', 1, at(4, 59, 999), [energy(12.5, 'Transaction.End')]),
  ]);
  const [session] = sessions(rows, true);
  assert.deepEqual([session.issues, session.duration, session.energy, session.samples.length], [['Missing or invalid time'], null, 2.5, 2]);
  const missing = exchanges([event('Started', 0, 'yesterday'), event('Ended', 1, at(1))]);
  assert.deepEqual(sessions(missing)[0].issues, ['Missing or invalid time', 'No boundary readings']);
});

test('boundary readings: exactly one outlet register sample of the boundary', () => {
  const reading = (samples, begin, time = at(0)) => {
    const [, payload] = event(begin ? 'Started' : 'Ended', 0, at(0), [{ timestamp: time, sampledValue: samples }]);
    return register({ name: 'TransactionEvent', frame: [2, '1', 'TransactionEvent', payload] }, begin);
  };
  const wh = (value, extra = {}) => ({ value, unitOfMeasure: { unit: 'Wh', ...extra.unitOfMeasure }, ...extra.sample });
  const cases = [
    [[wh(1500)], true, 1.5],
    [[wh(1500)], true, null, at(1)],
    [[wh(1500, { sample: { context: 'Transaction.Begin' } })], true, 1.5, at(1)],
    [[wh(1500, { sample: { context: 'Transaction.End' } })], true, null],
    [[wh(1500, { sample: { context: 'Transaction.End' } }), wh(1600, { sample: { context: 'Transaction.End' } })], false, null],
    [[wh(1500, { sample: { context: 'Transaction.End' } }), wh(1600, { sample: { context: 'Transaction.Begin' } })], false, 1.5],
    [[wh(1500, { sample: { phase: 'L1' } }), wh(2, { sample: { measurand: 'Power.Active.Import' } }), wh(9, { sample: { location: 'EV' } }), wh(3)], true, 0.003],
    [[{ value: 2, unitOfMeasure: { unit: 'kWh', multiplier: 3 } }], true, 2000],
    [[{ value: 2, unitOfMeasure: { unit: 'kWh', multiplier: 13 } }], true, null],
    [[{ value: 2, unitOfMeasure: { unit: 'MWh' } }], true, null],
    [[{ value: '2' }], true, null],
    [[{ value: 2 }], true, 0.002],
  ];
  for (const [samples, begin, expected, time] of cases) assert.equal(reading(samples, begin, time), expected, JSON.stringify(samples));
  const legacy = (payload, begin, name = 'StartTransaction') => register({ name, frame: [2, '1', name, payload] }, begin);
  assert.deepEqual([legacy({ meterStart: 1200 }, true), legacy({ meterStart: -1 }, true), legacy({ meterStart: 1.5 }, true),
    legacy({ meterStop: 900 }, false, 'StopTransaction')], [1.2, null, null, 0.9]);
});

test('session samples keep only meter values between the two event times', () => {
  const power = (time) => ({ timestamp: time, sampledValue: [modernSample(5, 'Power.Active.Import', 'kW')] });
  const rows = exchanges([
    event('Started', 0, at(1), [power(at(0)), power(at(1))]),
    event('Updated', 1, at(2), [power(at(2)), power('late'), 'junk']),
    event('Ended', 2, at(3), [power(at(3)), power(at(4))]),
  ]);
  const [session] = sessions(rows, true);
  assert.deepEqual(session.samples.map((row) => row.frame[3].meterValue.map((entry) => entry.timestamp)), [[at(1)], [at(2)], [at(3)]]);
  assert.equal(rows[0].frame[3].meterValue.length, 2, 'the rows themselves are left as they were');
});

test('power snapshot: the latest meter value with both outlet powers', () => {
  const point = (time, samples) => ({ timestamp: time, sampledValue: samples });
  const power = (kw, extra) => modernSample(kw, 'Power.Active.Import', 'kW', extra);
  const offered = (kw, extra) => modernSample(kw, 'Power.Offered', 'kW', extra);
  const rows = exchanges([
    event('Started', 0, at(0), [point(at(0), [power(1), offered(11)])]),
    event('Updated', 1, at(1), [point(at(1), [power(7), offered(11), power(7, { sample: { phase: 'L1' } })])]),
    event('Updated', 2, at(2), [point(at(2), [power(8)]), point(at(2), [offered(11)])]),
    event('Updated', 3, at(3), [point(at(3), [power(9, { sample: { context: 'Sample.Clock' } }), offered(11)])]),
    event('Updated', 4, at(4), [point(at(4), [power(9), power(9), offered(11)])]),
    event('Ended', 5, at(5), [point(at(5), [power(0)])]),
  ]);
  const [session] = sessions(rows, true);
  assert.deepEqual(powerSnapshot(session), { power: 7, offered: 11, line: 3, count: 2, time: at(1) });
  assert.deepEqual(powerSnapshot(session, { start: Date.parse(at(0)), duration: 60000 }), { power: 1, offered: 11, line: 1, count: 1, time: at(0) });
  assert.equal(powerSnapshot(session, { start: Date.parse(at(2)), duration: 600000 }), null);
  assert.equal(powerSnapshot(sessions(rows)[0]), null, 'needs the samples');
});

test('eventTime reads only real calendar instants', () => {
  const cases = [
    ['2026-11-17T08:40:00Z', Date.parse('2026-11-17T08:40:00Z')],
    ['2026-11-17T08:40:00.98765-01:30', Date.parse('2026-11-17T10:10:00.987Z')],
    ['2024-02-29T00:00:00Z', Date.parse('2024-02-29T00:00:00Z')],
    ['2100-02-29T00:00:00Z', null], ['2026-04-31T00:00:00Z', null], ['2026-11-17T24:00:00Z', null],
    ['2026-11-17T08:60:00Z', null], ['2026-11-17 08:40:00Z', null], ['2026-11-17T08:40:00+2:00', null], [1794904800000, null],
  ];
  for (const [text, expected] of cases) assert.equal(eventTime(text), expected, String(text));
});
