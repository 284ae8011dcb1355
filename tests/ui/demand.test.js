import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, demandOverlap, sessions } from '../../ui/analyze.js';
import { publishedTests, studyLine } from '../../ui/analysis/demand-studies.js';
import {
  addFile, bsmTile, completeChoice, currentBars, dynamicTiles, nextBsm, pairLine, pairRemarks, protocols, sessionOption,
  statusLine, streamNote, streamOption, streamProblems, summaryTiles, unpairedLine,
} from '../../ui/analysis/demand-view.js';
import { messages } from '../../ui/i18n.js';
import { timed } from './analyze-capture-text.js';

const base = Date.parse('2026-11-17T09:00:00Z');
const iso = (ms) => new Date(base + ms).toISOString();

// One OCPP 2.0.1 transaction on EVSE 1 from 0 to 60 s whose Updated events carry the given
// samples: [seconds, value, measurand = Current.Import, extra sample members].
function transaction(samples) {
  const event = (eventType, seqNo, at, meterValue = []) => [2, 'e' + seqNo, 'TransactionEvent', {
    eventType, seqNo, timestamp: iso(at), triggerReason: 'MeterValuePeriodic', transactionInfo: { transactionId: 'T-1' },
    evse: { id: 1, connectorId: 1 }, meterValue,
  }];
  const frames = [event('Started', 0, 0)];
  samples.forEach(([seconds, value, measurand = 'Current.Import', extra = {}], i) => {
    frames.push(event('Updated', i + 1, seconds * 1000, [{ timestamp: iso(seconds * 1000),
      sampledValue: [{ value, measurand, unitOfMeasure: { unit: 'A' }, ...extra }] }]));
  });
  frames.push(event('Ended', samples.length + 1, 60000));
  const entries = frames.flatMap((frame, i) => [[i * 10, 'station', frame], [i * 10 + 5, 'server', [3, frame[1], {}]]]);
  const [session] = sessions(analyze(timed(entries, base)), true);
  return session;
}

// Demand pairs of 1 s exchanges starting at the given seconds.
const pairs = (...starts) => starts.map((second, i) => ({ request: base + second * 1000, response: base + second * 1000 + 200,
  present: 10, target: 12, line: 100 + i }));

test('an OCPP current sample is laid over the demand exchange it falls in, and only when it is alone there', () => {
  const cases = [
    ['inside the second exchange', [[20.1, 30]], [10, 20, 40], { 1: 30 }],
    ['between request and response of the first', [[10.1, 16]], [10, 30], { 0: 16 }],
    ['after the response, before the next request: in no exchange', [[10.5, 16]], [10, 30], {}],
    ['at the next request: it belongs to that exchange', [[20.1, 16]], [10, 20.1], { 1: 16 }],
    ['inside two overlapping exchanges', [[20.15, 16]], [20, 20.1], {}],
    ['before every exchange', [[5, 16]], [10, 20], {}],
    ['after the last response', [[40, 16]], [10, 20], {}],
    ['two samples in one exchange cancel each other', [[10.05, 16], [10.1, 17], [20.1, 18]], [10, 20], { 1: 18 }],
    ['three samples in one exchange', [[10.05, 1], [10.1, 2], [10.15, 3]], [10], {}],
    ['a phase sample is not the outlet current', [[10.1, 16, 'Current.Import', { phase: 'L1' }]], [10], {}],
    ['a sample taken at the EV', [[10.1, 16, 'Current.Import', { location: 'EV' }]], [10], {}],
    ['a trigger sample', [[10.1, 16, 'Current.Import', { context: 'Trigger' }]], [10], {}],
    ['a clock-aligned sample counts', [[10.1, 16, 'Current.Import', { context: 'Sample.Clock' }]], [10], { 0: 16 }],
    ['export current while the vehicle draws', [[10.1, 16, 'Current.Export']], [10], {}],
    ['a power sample', [[10.1, 16, 'Power.Active.Import']], [10], {}],
  ];
  for (const [why, samples, starts, expected] of cases) {
    const hits = demandOverlap(transaction(samples), pairs(...starts));
    assert.deepEqual(Object.fromEntries([...hits].map(([index, hit]) => [index, hit.value])), expected, why);
  }
  const discharging = pairs(10).map((pair) => ({ ...pair, present: -8 }));
  assert.deepEqual([...demandOverlap(transaction([[10.1, 9, 'Current.Export']]), discharging).values()].map((hit) => hit.value), [9]);
  assert.equal(demandOverlap(transaction([[10.1, 9, 'Current.Import']]), discharging).size, 0, 'import while discharging');
});

test('the overlap names the OCPP row and refuses sessions and pairs without comparable time', () => {
  const session = transaction([[10.1, 16]]);
  const [hit] = demandOverlap(session, pairs(10)).values();
  assert.equal(session.samples.find((row) => row.line === hit.line).name, 'TransactionEvent');
  const cases = [
    ['no connector', { ...session, connector: null }],
    ['ambiguous', { ...session, ambiguous: true }],
    ['no duration', { ...session, duration: null }],
    ['no samples', { ...session, samples: undefined }],
  ];
  for (const [why, broken] of cases) assert.equal(demandOverlap(broken, pairs(10)).size, 0, why);
  assert.equal(demandOverlap(session, pairs(10).map((pair) => ({ ...pair, relative: true }))).size, 0, 'relative pairs');
});

test('a file choice is sent only when complete, of the right kinds and sizes', () => {
  const file = (name, size = 100) => ({ name, size });
  const cases = [
    ['DIN', [file('eventlog.html')], false, 'the event log alone'],
    ['DIN', [file('eventlog.html'), file('ethernet-traffic.dump')], true, 'log and capture'],
    ['DIN', [file('EVENTLOG.HTML'), file('trace.PCAP')], true, 'case ignored'],
    ['DIN', [file('a.html'), file('b.dump'), file('c.dump')], false, 'three files'],
    ['DIN', [file('a.html'), file('b.html')], false, 'two event logs'],
    ['ISO2', [file('a.html'), file('b.dump', 9 * 1024 * 1024)], false, 'a 9 MiB capture'],
    ['ISO20', [file('a.html', 0), file('b.dump')], false, 'an empty event log'],
    ['ISO20', [file('a.html', 8 * 1024 * 1024), file('b.dump')], true, 'exactly 8 MiB'],
    ['DIN-PCAP', [file('b.pcap')], true, 'a capture alone'],
    ['DIN-PCAP', [file('b.pcapng')], true, 'pcapng, converted in the page'],
    ['ISO20', [file('b.pcapng'), file('a.html')], true, 'pcapng with its event log'],
    ['DIN-PCAP', [file('a.html')], false, 'an event log is no capture'],
    ['GBT2015', [file('can.csv')], true, 'a CAN log'],
    ['GBT2015', [file('can.dump')], false, 'a capture is no CAN log'],
  ];
  for (const [protocol, files, complete, why] of cases) assert.equal(completeChoice(protocol, files) !== null, complete, why);
  // Each pick of the native dialog adds one file; a second of the same kind replaces the first.
  let files = addFile('DIN', [], file('old.dump'));
  files = addFile('DIN', files, file('eventlog.html'));
  files = addFile('DIN', files, file('new.dump'));
  assert.deepEqual(files.map((f) => f.name), ['eventlog.html', 'new.dump']);
  assert.deepEqual(addFile('DIN-PCAP', files, file('one.pcap')).map((f) => f.name), ['one.pcap']);
  assert.equal(completeChoice('DIN', addFile('DIN', files, file('notes.txt'))), null, 'a file of no kind keeps the choice open');
});

test('conversations and pairs read as the page shows them', () => {
  const t = (text) => '‹' + text + '›';
  const stream = { first: 43, last: 608, messages: 226, repeats: 2, spanMS: 47640, status: '' };
  assert.equal(streamOption(stream, 1), 'TCP 2 · PCAP #43–608');
  assert.equal(streamNote(stream, t), 'V2GTP · 226 · ‹TCP repeats› 2 · Δt 47640 ms');
  assert.equal(streamNote({ ...stream, status: 'clock' }, t), 'V2GTP · 226 · ‹TCP repeats› 2');

  const relative = { relative: true, request: 6091, response: 6189, line: 143, outputLine: 145, target: 3, present: 0 };
  assert.equal(pairLine('DIN-PCAP', [relative, relative], 0), '1 / 2 · PCAP #143 / #145 · Δt (ms) 6091 → 6189');
  assert.equal(pairLine('GBT2015', [{ ...relative, elapsedUS: true }], 0), '1 / 1 · CAN #143 / #145 · Δt (µs) 6091 → 6189');
  assert.equal(pairLine('GBT2015', [relative], 0), '1 / 1 · CAN #143 / #145 · SYS_MS 6091 → 6189');
  const absolute = { request: Date.parse('2023-05-04T10:11:12.345Z'), response: Date.parse('2023-05-04T10:11:12.400Z'), line: 7 };
  assert.equal(pairLine('ISO2', [absolute], 0), '1 / 1 · HTML #7 · 2023-05-04T10:11:12.345Z · 55 ms');

  assert.deepEqual(summaryTiles('ISO20', [{ bpt: true, dynamic: true, currentLimit: true }, { powerLimit: true }], t),
    [['BPT ‹Dynamic›', 2], ['‹Current limit hits›', 1], ['‹Power limit hits›', 1]]);
  assert.deepEqual(summaryTiles('GBT2015', [{ gbtMode: 2 }, { gbtMode: 1 }, { gbtMode: 2 }], t), [['BCL / CCS', 3], ['CC', 2], ['CV', 1]]);
  assert.equal(unpairedLine('GBT2015', [{ relative: true, unpairedBCL: 4, unpairedCCS: 1 }], t), '‹Unpaired frames› · BCL 4 / CCS 1');
  assert.equal(unpairedLine('DIN-PCAP', [relative], t), null);
  assert.equal(statusLine([relative], null, new Map(), t), '‹No UTC reference. OCPP comparison disabled.›');
  assert.equal(statusLine([absolute], null, new Map(), t), '‹Select an OCPP transaction to compare timestamps.›');
  assert.equal(statusLine([absolute, absolute], {}, new Map([[1, {}]]), t), '‹Time overlaps only› · 1 / 2');
  assert.equal(sessionOption({ version: '2.0.1', connector: 1, port: 2, first: 5 }, t), 'OCPP 2.0.1 · EVSE 1 / #2 · #5');
  assert.equal(sessionOption({ version: '1.6J', connector: 3, first: 9 }, t), 'OCPP 1.6J · ‹Connector› 3 · #9');
});

test('current bars share one scale, and the remarks follow the pair', () => {
  const t = (text) => text;
  assert.deepEqual(currentBars('DIN', { target: 40, present: -20, request: 0 }, { value: 10 }).map((bar) => [bar.text, bar.share]),
    [['EVTargetCurrent · 40.00 A', 1], ['EVSEPresentCurrent · -20.00 A', 0.5], ['OCPP · Current.Export · 10.00 A', 0.25]]);
  assert.deepEqual(currentBars('GBT2015', { target: 0.2, present: null, relative: true }).map((bar) => [bar.text, bar.share]),
    [['BCL · 0.20 A', 0.2], ['CCS · —', null]], 'scaled to at least 1 A; no OCPP bar without absolute time');
  assert.deepEqual(currentBars('ISO2', { target: 5, present: 5 }, undefined)[2].text, 'OCPP · Current.Import · —');

  const cases = [
    [{ target: 10, present: 0 }, ['Zero output in this sample. Check adjacent readings and station flags.'], 'zero output'],
    [{ target: 0, present: 0 }, [], 'no demand, no output'],
    [{ target: 10, present: 0.5, currentLimit: true, voltageLimit: true }, ['EVSECurrentLimitAchieved · EVSEVoltageLimitAchieved'], 'flags in order'],
    [{ dynamic: true, target: null, present: 20, evMaxKW: 50, stationMaxKW: 150 }, ['Vehicle reports the lower power ceiling.'], 'charging'],
    [{ dynamic: true, target: null, present: -5, evMaxKW: 50, stationMaxKW: 150, evExportKW: 11, stationExportKW: 7 },
      ['Station reports the lower power ceiling.'], 'export limits while discharging'],
    [{ dynamic: true, target: null, present: 20, evMaxKW: 50, stationMaxKW: 50 }, [], 'equal ceilings'],
  ];
  for (const [pair, expected, why] of cases) assert.deepEqual(pairRemarks('ISO20', pair, t), expected, why);
  assert.deepEqual(pairRemarks('GBT2015', { target: 10, present: 0 }, t), [], 'CAN frames are no reply');
  assert.deepEqual(dynamicTiles({ bpt: true, evMaxKW: 11.0375, stationMaxKW: 22, evExportKW: 7, stationExportKW: 7 }, t, String).map(([, v]) => v),
    ['11.0375 kW', '22 kW', '7 kW', '7 kW']);
});

test('BSM frames: the next one wraps round, and the tile reads the permission', () => {
  const list = [{ bsm: {} }, {}, { bsm: {} }, {}];
  assert.deepEqual([0, 1, 2, 3].map((at) => nextBsm(list, at)), [2, 2, 0, 0]);
  assert.equal(nextBsm([{}, {}], 1), 1);
  const t = (text) => text;
  const pair = { relative: true, bsm: { line: 12, low: 21, high: 24, permission: 1, lag: 30 } };
  assert.deepEqual(bsmTile(pair, t), { reading: 'BMS · 21 … 24 °C', permission: 'BMS permission on', lag: 'BSM #12 → CCS · Δ 30 SYS_MS' });
  assert.equal(bsmTile({ ...pair, elapsedUS: true, bsm: { ...pair.bsm, permission: 3 } }, t).permission, 'BMS permission unknown');
});

test('every text the page translates at run time has an entry', () => {
  const seen = new Set();
  const t = (text) => { seen.add(text); return text; };
  summaryTiles('ISO20', [{ dynamic: true }], t);
  summaryTiles('ISO20', [{}], t);
  summaryTiles('DIN', [{}], t);
  unpairedLine('GBT2015', [{ relative: true }], t);
  for (const permission of [0, 1, 2]) bsmTile({ bsm: { permission } }, t);
  dynamicTiles({ bpt: true }, t, String);
  pairRemarks('DIN', { target: 1, present: 0 }, t);
  pairRemarks('ISO20', { dynamic: true, present: 1, evMaxKW: 1, stationMaxKW: 2 }, t);
  pairRemarks('ISO20', { dynamic: true, present: 1, evMaxKW: 2, stationMaxKW: 1 }, t);
  for (const line of publishedTests.flatMap((study) => study.lines)) studyLine(line, t);
  for (const key of [...seen, ...Object.values(streamProblems)]) assert.ok(Object.hasOwn(messages, key), key);
  assert.equal(protocols.length, 5);
});
