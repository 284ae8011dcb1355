// Composite schedules out of a capture, the outlet power inside their windows, the paired reading
// the ChargeX error codes of the detail panel and the figures of the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { analyze } from '../../ui/analyze.js';
import { chargeCodes } from '../../ui/analysis/charge-codes.js';
import {
  isPeriodRows, peakText, periodFigures, rangeSeconds, scheduleLabel, scheduleNotes, scheduleStartText,
} from '../../ui/analysis/limit-view.js';
import { powerInput } from '../../ui/analysis/power-input.js';
import { scheduleSnapshot } from '../../ui/analysis/schedule-snapshot.js';
import { schedules } from '../../ui/analysis/schedules.js';
import { schemaFor } from '../../ui/analysis/schema-lens.js';
import { timed } from './analyze-capture-text.js';

const base = Date.parse('2026-11-17T08:40:00Z');
const at = (offset) => new Date(base + offset).toISOString();

// A GetCompositeSchedule exchange: the server asks, the station answers `reply`.
function asked(offset, id, request, reply) {
  return [[offset, 'server', [2, id, 'GetCompositeSchedule', request]], [offset + 90, 'station', [3, id, reply]]];
}

function legacySchedule(offset, id, { connector = 1, start = at(0), duration = 3600, unit = 'W', periods = [[0, 7400]] } = {}) {
  return asked(offset, id, { connectorId: connector, duration }, {
    status: 'Accepted', connectorId: connector, scheduleStart: start,
    chargingSchedule: { duration, chargingRateUnit: unit, chargingSchedulePeriod: periods.map(([startPeriod, limit]) => ({ startPeriod, limit })) },
  });
}

function modernSchedule(offset, id, { evse = 1, start = at(0), duration = 3600, unit = 'W', periods = [[0, 7400]] } = {}) {
  return asked(offset, id, { evseId: evse, duration }, {
    status: 'Accepted',
    schedule: { evseId: evse, duration, scheduleStart: start, chargingRateUnit: unit, chargingSchedulePeriod: periods.map(([startPeriod, limit]) => ({ startPeriod, limit })) },
  });
}

// One meter value of outlet power in W at `offset`, in the 1.6 or the 2.x form.
function meter(offset, id, watts, { connector = 1, modern = false, timestamp = at(offset) } = {}) {
  const sample = modern ? { value: watts, measurand: 'Power.Active.Import', unitOfMeasure: { unit: 'W' } }
    : { value: String(watts), measurand: 'Power.Active.Import', unit: 'W' };
  const payload = modern ? { evseId: connector, meterValue: [{ timestamp, sampledValue: [sample] }] }
    : { connectorId: connector, meterValue: [{ timestamp, sampledValue: [sample] }] };
  return [[offset, 'station', [2, id, 'MeterValues', payload]], [offset + 60, 'server', [3, id, {}]]];
}

const rowsOf = (...exchanges) => analyze(timed(exchanges.flat()));
const fixture = analyze(readFileSync(new URL('../fixtures/smart-charging/two-protocols.jsonl', import.meta.url), 'utf8'));

describe('a capture with 1.6 and 2.0.1 schedules and two connectors', () => {
  test('every frame of the fixture meets its OCPP schema', () => {
    for (const row of fixture) {
      const schema = schemaFor(row, row.id.startsWith('201-') ? 'ocpp2.0.1' : 'ocpp1.6');
      assert.equal(schema.validate(schema.payload), true, 'line ' + row.line);
    }
  });

  test('accepted replies become schedules in both shapes; the rejected one does not', () => {
    assert.deepEqual(schedules(fixture).map(({ line, id, modern, unit, starts, limits, duration }) => ({ line, id, modern, unit, starts, limits, duration })), [
      { line: 6, id: 1, modern: false, unit: 'W', starts: [0, 900000], limits: [11000, 7400], duration: 3600000 },
      { line: 8, id: 1, modern: true, unit: 'W', starts: [0, 600000], limits: [22000, 16000], duration: 1800000 },
      { line: 12, id: 2, modern: true, unit: 'A', starts: [0], limits: [32], duration: 3600000 },
    ]);
  });

  test('connector 1 and EVSE 1 are different targets, and connector 2 is neither', () => {
    const [connector, evse, amps] = schedules(fixture);
    assert.deepEqual(powerInput(fixture, connector), { times: [300000, 1200000, 1800000], power: [10800, 7650, 7400], lines: [13, 25, 29] });
    assert.deepEqual(powerInput(fixture, evse), { times: [300200, 900200], power: [21500, 16800], lines: [15, 21] });
    assert.deepEqual(powerInput(fixture, amps), { times: [], power: [], lines: [] });
  });

  test('the latest reading with both powers is paired with the limit then in force', () => {
    const [connector, evse] = schedules(fixture);
    assert.deepEqual(scheduleSnapshot(fixture, connector),
      { power: 7.4, offered: 7.4, line: 29, count: 3, time: '2026-11-17T10:30:00.000Z', limit: 7.4, scheduleLine: 6 });
    // EVSE 1 has no transaction in this capture, so no session to read from.
    assert.equal(scheduleSnapshot(fixture, evse), null);
  });
});

describe('schedules', () => {
  test('a reply is skipped for any broken rule of the schedule', () => {
    const cases = [
      ['connector of the reply differs from the request', asked(0, 'a', { connectorId: 2, duration: 60 },
        { status: 'Accepted', connectorId: 1, scheduleStart: at(0), chargingSchedule: { duration: 60, chargingRateUnit: 'W', chargingSchedulePeriod: [{ startPeriod: 0, limit: 1 }] } })],
      ['connector 0 is the whole station', legacySchedule(0, 'a', { connector: 0 })],
      ['status not Accepted', asked(0, 'a', { connectorId: 1, duration: 60 }, { status: 'Rejected', connectorId: 1, scheduleStart: at(0), chargingSchedule: {} })],
      ['start without a zone', legacySchedule(0, 'a', { start: '2026-11-17T08:40:00' })],
      ['duration 0', legacySchedule(0, 'a', { duration: 0 })],
      ['duration not an integer', legacySchedule(0, 'a', { duration: 60.5 })],
      ['duration beyond a safe millisecond count', legacySchedule(0, 'a', { duration: Number.MAX_SAFE_INTEGER })],
      ['unit kW', legacySchedule(0, 'a', { unit: 'kW' })],
      ['no periods', legacySchedule(0, 'a', { periods: [] })],
      ['first period not at 0', legacySchedule(0, 'a', { periods: [[5, 1]] })],
      ['periods not increasing', legacySchedule(0, 'a', { periods: [[0, 1], [60, 2], [60, 3]] })],
      ['a period at the duration', legacySchedule(0, 'a', { duration: 60, periods: [[0, 1], [60, 2]] })],
      ['a negative limit', legacySchedule(0, 'a', { periods: [[0, -1]] })],
      ['a limit above 1,000,000,000', legacySchedule(0, 'a', { periods: [[0, 1e9 + 1]] })],
      ['a limit given as text', legacySchedule(0, 'a', { periods: [[0, '7400']] })],
      ['evseId 0 in the 2.x form', modernSchedule(0, 'a', { evse: 0 })],
    ];
    for (const [name, exchange] of cases) assert.deepEqual(schedules(rowsOf(exchange)), [], name);
    assert.equal(schedules(rowsOf(legacySchedule(0, 'a', { periods: [[0, 0], [60, 1e9]] }))).length, 1, 'limits 0 and 1e9 are taken');
  });

  test('a later schedule cuts an earlier one short; one starting at or before it conflicts', () => {
    const hour = [[0, 11000], [300, 9000], [600, 7400], [1200, 5000]];
    const [cut, next] = schedules(rowsOf(legacySchedule(0, 'a', { periods: hour }), legacySchedule(1000, 'b', { start: at(600000) })));
    assert.deepEqual([cut.duration, cut.starts, cut.limits, cut.replacedBy, cut.conflict], [600000, [0, 300000], [11000, 9000], 4, undefined]);
    assert.deepEqual([next.duration, next.replacedBy], [3600000, undefined]);

    const same = schedules(rowsOf(legacySchedule(0, 'a'), legacySchedule(1000, 'b')));
    assert.deepEqual(same.map((s) => [s.conflict, s.replacedBy]), [[true, 4], [true, undefined]]);

    // A schedule that ended before the next begins, and schedules of other targets, stay whole.
    const apart = schedules(rowsOf(legacySchedule(0, 'a', { duration: 600 }), legacySchedule(1000, 'b', { start: at(600000) }),
      legacySchedule(2000, 'c', { connector: 2 }), modernSchedule(3000, 'd')));
    assert.deepEqual(apart.map((s) => [s.duration, s.replacedBy, s.conflict]),
      [[600000, undefined, undefined], [3600000, undefined, undefined], [3600000, undefined, undefined], [3600000, undefined, undefined]]);
  });
});

describe('powerInput', () => {
  test('the window is [start, start + duration): its end is outside, its start inside', () => {
    const rows = rowsOf(legacySchedule(0, 'a', { duration: 60 }), meter(0, 'm0', 100), meter(59999, 'm1', 200), meter(60000, 'm2', 300),
      meter(30000, 'm3', 400, { timestamp: '2026-11-17T08:40:30' }));
    assert.deepEqual(powerInput(rows, schedules(rows)[0]), { times: [0, 59999], power: [100, 200], lines: [3, 5] });
  });

  test('the 1.6 form ignores 2.x meter values of the same number, and the reverse', () => {
    const rows = rowsOf(legacySchedule(0, 'a'), modernSchedule(100, 'b'), meter(1000, 'm1', 100), meter(2000, 'm2', 200, { modern: true }));
    const [legacy, modern] = schedules(rows);
    assert.deepEqual(powerInput(rows, legacy).power, [100]);
    assert.deepEqual(powerInput(rows, modern).power, [200]);
  });

  test('conflicting and current schedules get no samples', () => {
    const rows = rowsOf(legacySchedule(0, 'a'), legacySchedule(100, 'b'), modernSchedule(200, 'c', { unit: 'A' }), meter(1000, 'm', 100), meter(2000, 'n', 100, { modern: true }));
    for (const schedule of schedules(rows)) assert.deepEqual(powerInput(rows, schedule).times, [], String(schedule.line));
  });

  test('more than 20,000 samples in a window is refused', () => {
    const entry = (k) => ({ timestamp: at(k), sampledValue: [{ value: '1', measurand: 'Power.Active.Import', unit: 'W' }] });
    // 400 meter values per request keep each line within the line limit.
    const request = (k) => [[1000 + k, 'station', [2, 'm' + k, 'MeterValues', { connectorId: 1, meterValue: Array.from({ length: 400 }, (_, j) => entry(k * 400 + j)) }]]];
    const full = rowsOf(legacySchedule(0, 'a'), ...Array.from({ length: 50 }, (_, k) => request(k)));
    assert.equal(powerInput(full, schedules(full)[0]).times.length, 20000);
    const over = rowsOf(legacySchedule(0, 'a'), ...Array.from({ length: 50 }, (_, k) => request(k)), meter(90000, 'last', 1));
    assert.throws(() => powerInput(over, schedules(over)[0]), { message: 'Maximum 20,000 lines per capture.' });
  });
});

describe('scheduleSnapshot', () => {
  const start = (offset, id) => [[offset, 'station', [2, id, 'StartTransaction', { connectorId: 1, idTag: 'T', meterStart: 0, timestamp: at(offset) }]],
    [offset + 50, 'server', [3, id, { transactionId: 5, idTagInfo: { status: 'Accepted' } }]]];
  const stop = (offset, id) => [[offset, 'station', [2, id, 'StopTransaction', { transactionId: 5, meterStop: 10, timestamp: at(offset) }]],
    [offset + 50, 'server', [3, id, { idTagInfo: { status: 'Accepted' } }]]];
  const reading = (offset, id, kw, offeredKw) => [[offset, 'station', [2, id, 'MeterValues', { connectorId: 1, transactionId: 5, meterValue: [{
    timestamp: at(offset), sampledValue: [{ value: String(kw), measurand: 'Power.Active.Import', unit: 'kW' }, { value: String(offeredKw), measurand: 'Power.Offered', unit: 'kW' }],
  }] }]], [offset + 50, 'server', [3, id, {}]]];

  test('the limit of the period holding the reading, in kW', () => {
    const rows = rowsOf(start(0, 's'), legacySchedule(1000, 'c', { periods: [[0, 11000], [600, 7400]] }), reading(300000, 'r1', 10, 11), reading(900000, 'r2', 7, 7.4), stop(1200000, 'e'));
    assert.deepEqual(scheduleSnapshot(rows, schedules(rows)[0]),
      { power: 7, offered: 7.4, line: 7, count: 2, time: at(900000), limit: 7.4, scheduleLine: 4 });
  });

  test('a reading taken before the schedule was fetched is not paired with it', () => {
    const rows = rowsOf(start(0, 's'), reading(300000, 'r1', 10, 11), legacySchedule(400000, 'c'), stop(1200000, 'e'));
    assert.equal(scheduleSnapshot(rows, schedules(rows)[0]), null);
  });

  test('a reading outside the window, or a schedule in A, pairs nothing', () => {
    const late = rowsOf(start(0, 's'), legacySchedule(1000, 'c', { duration: 60 }), reading(300000, 'r1', 10, 11), stop(1200000, 'e'));
    assert.equal(scheduleSnapshot(late, schedules(late)[0]), null);
    const amps = rowsOf(start(0, 's'), legacySchedule(1000, 'c', { unit: 'A' }), reading(300000, 'r1', 10, 11), stop(1200000, 'e'));
    assert.equal(scheduleSnapshot(amps, schedules(amps)[0]), null);
  });
});

describe('chargeCodes', () => {
  const status = (vendorErrorCode) => ({ kind: 2, name: 'StatusNotification', frame: [2, 'x', 'StatusNotification', { connectorId: 1, status: 'Faulted', errorCode: 'OtherError', vendorErrorCode }] });
  const event = (eventData) => ({ kind: 2, name: 'NotifyEvent', frame: [2, 'x', 'NotifyEvent', { eventData }] });

  test('codes CX001 to CX026 are named; their neighbours are not codes', () => {
    const cases = [['CX001', ['CX001 · ConnectorLockFailure']], ['CX010', ['CX010 · InvalidVehicleMode']], ['CX019', ['CX019 · CableOverTempStop']],
      ['CX026', ['CX026 · CutCable']], ['CX000', []], ['CX027', []], ['CX01', []], ['cx010', []], [' CX010', []], ['CX010\n', []], [10, []], [undefined, []]];
    for (const [code, expected] of cases) assert.deepEqual(chargeCodes(status(code)), expected, String(code));
  });

  test('NotifyEvent names every uncleared code once, in order', () => {
    const row = event([{ techCode: 'CX014' }, { techCode: 'CX002', cleared: true }, { techCode: 'CX005', cleared: false }, { techCode: 'CX014' }, null, { techCode: 'E42' }]);
    assert.deepEqual(chargeCodes(row), ['CX014 · PilotFault', 'CX005 · OverVoltage']);
  });

  test('only requests carry codes', () => {
    assert.deepEqual(chargeCodes({ ...status('CX010'), kind: 3 }), []);
    assert.deepEqual(chargeCodes({ kind: 2, name: 'Heartbeat', frame: [2, 'x', 'Heartbeat', { vendorErrorCode: 'CX010' }] }), []);
    assert.deepEqual(chargeCodes(event('CX010')), []);
    assert.deepEqual(chargeCodes(null), []);
  });
});

describe('the page figures', () => {
  const t = (text) => '[' + text + ']';
  const format = (value) => new Intl.NumberFormat('en', { maximumFractionDigits: 6 }).format(value);

  test('labels, start times and notes', () => {
    assert.equal(scheduleLabel({ line: 6, id: 1, modern: false }, t), 'A 6 · [Connector] 1');
    assert.equal(scheduleLabel({ line: 8, id: 2, modern: true }, t), 'A 8 · EVSE 2');
    assert.equal(scheduleStartText(Date.parse('2026-11-17T10:00:00Z')), '2026-11-17 10:00:00 UTC');
    assert.equal(scheduleStartText(Date.parse('2026-11-17T10:00:00.250Z')), '2026-11-17 10:00:00.250Z');
    assert.deepEqual(scheduleNotes({ unit: 'W' }), ['Peak / limit · above / samples']);
    assert.deepEqual(scheduleNotes({ unit: 'A', replacedBy: 9 }), ['Current limits only.', 'New schedule at line']);
    assert.deepEqual(scheduleNotes({ unit: 'W', conflict: true, replacedBy: 9 }), ['Peak / limit · above / samples', 'Conflicting schedule times. Measurements excluded.']);
  });

  test('periods end where the next starts or at the duration; the peak line is the peak sample\'s', () => {
    const [connector] = schedules(fixture);
    const input = powerInput(fixture, connector);
    const figures = periodFigures(connector, [[1, 10800, 0, 0], [2, 7650, 1, 1]], input);
    assert.deepEqual(figures, [
      { from: 0, to: 900, limit: 11000, count: 1, peak: 10800, above: 0, peakLine: 13, excess: -200 },
      { from: 900, to: 3600, limit: 7400, count: 2, peak: 7650, above: 1, peakLine: 25, excess: 250 },
    ]);
    assert.equal(rangeSeconds(figures[1], format, t), '900–3,600 [s]');
    assert.equal(peakText(figures[1], 'W', format), '7,650 / 7,400 W');
    assert.equal(peakText({ from: 0, to: 1, limit: 32, count: 0 }, 'A', format), '— / 32 A');
  });

  test('a native answer must hold four finite numbers per period', () => {
    assert.equal(isPeriodRows([[0, -1, 0, -1]], 1), true);
    for (const bad of [null, [], [[0, -1, 0]], [[0, -1, 0, null]], [[0, -1, 0, Infinity]], [[0, -1, 0, -1], [0, -1, 0, -1]]]) {
      assert.equal(isPeriodRows(bad, 1), false, JSON.stringify(bad));
    }
  });
});
