// The inspector's logic without a page: list texts, filters, paging, protocol label,
// raw frame, counters, chart geometry and captions, and reading a chosen file.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { analyze, example, meterSeries } from '../../ui/analyze.js';
import { errorMessage, setLanguage, tr } from '../../ui/i18n.js';
import { decodeCapture, sizeRoute } from '../../ui/inspector/capture-file.js';
import {
  bounds, chartPoints, sampleAt, thinnedIndexes, timeTicks, valueTicks,
} from '../../ui/inspector/chart-geometry.js';
import { frameFacts, lineText, rawFrameText } from '../../ui/inspector/frame-text.js';
import { protocolLabel } from '../../ui/inspector/protocol.js';
import {
  filterRows, keyTarget, messageText, pagerText, pageSize, pageStartOf, rttText, utcText,
} from '../../ui/inspector/rows.js';
import {
  peakText, sampleText, seriesCaption, spansConnectors, spansDays, tickText, timeTickText,
} from '../../ui/inspector/series-caption.js';
import { breakdownText, traffic } from '../../ui/inspector/traffic.js';
import { envelope } from './analyze-capture-text.js';

function heartbeats(count) {
  const lines = [];
  for (let i = 1; i <= count; i++) {
    const ts = new Date(Date.UTC(2026, 10, 17, 8, 0, i)).toISOString();
    lines.push(envelope(ts, 'station', [2, 'hb-' + i, 'Heartbeat', {}]));
    lines.push(envelope(ts, 'server', [3, 'hb-' + i, { currentTime: ts }]));
  }
  return lines.join('\n');
}

describe('message list', () => {
  const rows = analyze(example('gap'));

  test('search matches name and id in lower case; replies carry the request name', () => {
    const mixed = analyze([
      envelope('2026-11-17T08:00:00Z', 'station', [2, 'a-1', 'Heartbeat', {}]),
      envelope('2026-11-17T08:00:01Z', 'server', [3, 'a-1', { currentTime: '2026-11-17T08:00:01Z' }]),
      envelope('2026-11-17T08:00:02Z', 'station', [2, 'HEART-9', 'StatusNotification', { connectorId: 1, status: 'Available', errorCode: 'NoError' }]),
      envelope('2026-11-17T08:00:03Z', 'server', [3, 'HEART-9', {}]),
      envelope('2026-11-17T08:00:04Z', 'station', [2, 'b-2', 'Authorize', { idTag: 'X' }]),
    ].join('\n'));
    const lines = (query, flags = false) => filterRows(mixed, query, flags).map((r) => r.line);
    assert.deepEqual(lines('  HeArT '), [1, 2, 3, 4]);
    assert.deepEqual(lines('b-2'), [5]);
    assert.deepEqual(lines(''), [1, 2, 3, 4, 5]);
    assert.deepEqual(lines('', true), [5]);
    assert.deepEqual(lines('heart', true), []);
    // Inside payloads: a value of a frame, its member names, still names and ids, case folded.
    const inPayloads = (query) => filterRows(mixed, query, false, true).map((r) => r.line);
    assert.deepEqual(inPayloads('available'), [3]);
    assert.deepEqual(inPayloads('"idtag":"x"'), [5]);
    assert.deepEqual(inPayloads('heart'), [1, 2, 3, 4]);
    assert.deepEqual(lines('available'), [], 'payloads are only searched when asked');
    assert.deepEqual(inPayloads('2026-11-17t08:00:01z'), [2]);
  });

  test('a keystroke that extends the query tests only the last matches, never another search\'s', () => {
    const capture = (...names) => analyze(names.map((name, i) => JSON.stringify([2, 'id-' + i, name, {}])).join('\n'));
    const first = capture('Heartbeat', 'Authorize', 'Heartbeat');
    const second = capture('Authorize', 'Heartbeat', 'Heartbeat');
    const steps = [
      // data, query, payloads → lines
      [first, 'he', false, [1, 3]],
      [first, 'hear', false, [1, 3]],
      [second, 'heart', false, [2, 3]], // another capture of the same length
      [second, 'heart', true, [2, 3]],
      [second, 'a', false, [1, 2, 3]], // a shorter query looks at every row again
      [second, 'au', false, [1]],
      [second, 'au', true, [1]],
      [second, 'id-1', false, [2]],
      [second, '"id-1"', true, [2]], // a payload query the name search never matched
      [first, '', false, [1, 2, 3]],
    ];
    for (const [data, query, payloads, lines] of steps) {
      assert.deepEqual(filterRows(data, query, false, payloads).map((r) => r.line), lines, `${query} ${payloads}`);
    }
  });

  test('list keys: arrows by one, page keys by a screen, Home and End to the ends, clamped', () => {
    const cases = [
      // key, from, rows, screen rows → to (null: nothing moves)
      ['ArrowDown', 0, 300, 20, 1],
      ['ArrowDown', 119, 300, 20, 120], // the last row of a page moves onto the next page
      ['ArrowDown', 299, 300, 20, null],
      ['ArrowUp', 120, 300, 20, 119],
      ['ArrowUp', 0, 300, 20, null],
      ['PageDown', 10, 300, 20, 30],
      ['PageDown', 290, 300, 20, 299],
      ['PageUp', 10, 300, 20, 0],
      ['PageDown', 3, 300, 0, 4], // a list too short for one row still moves
      ['Home', 250, 300, 20, 0],
      ['End', 3, 300, 20, 299],
      ['End', 299, 300, 20, null],
      ['Enter', 3, 300, 20, null],
      ['ArrowDown', 0, 0, 20, null],
    ];
    for (const [key, from, count, screen, to] of cases) {
      assert.equal(keyTarget(key, from, count, screen), to, `${key} from ${from} of ${count}`);
    }
  });

  test('detail facts: full UTC time to the millisecond, message id and direction', () => {
    const byLine = (line) => rows.find((r) => r.line === line);
    const facts = frameFacts(byLine(2), tr);
    assert.deepEqual(facts.map(([label]) => label), ['Time', 'Message ID', 'Direction']);
    assert.match(facts[0][1], /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} UTC$/);
    assert.equal(facts[2][1], 'Server → Station');
    const [bare] = analyze('[2,"only-id","Heartbeat",{}]');
    assert.deepEqual(frameFacts(bare, tr), [['Time', '—'], ['Message ID', 'only-id'], ['Direction', '—']]);
    const [late] = analyze(envelope('2026-12-31T23:59:59.999+01:00', 'station', [2, 'n', 'Heartbeat', {}]));
    assert.equal(frameFacts(late, tr)[0][1], '2026-12-31 22:59:59.999 UTC');
    assert.deepEqual(frameFacts(null, tr), []);
    setLanguage('ja');
    assert.deepEqual(frameFacts(late, tr)[2], ['方向', 'ステーション → サーバー']);
    setLanguage('en');
  });

  test('the flagged filter keeps capture order and an unmatched search empties the page', () => {
    assert.deepEqual(filterRows(rows, '', true).map((r) => r.line), [17, 19]);
    const none = filterRows(rows, 'no such action', true);
    assert.equal(none.length, 0);
    assert.equal(pagerText(pageStartOf(none, undefined), 0, 0), '1–0 / 0');
  });

  test('pages of 120 start where the target is', () => {
    const many = analyze(heartbeats(200));
    assert.equal(pageSize, 120);
    const cases = [[0, 0], [119, 0], [120, 120], [399, 360]];
    for (const [index, start] of cases) assert.equal(pageStartOf(many, many[index]), start, String(index));
    assert.equal(pageStartOf(many, undefined), 0);
    assert.equal(pagerText(360, 40, 400), '361–400 / 400');
  });

  test('cells: time of day in UTC, markers before the name, round trip', () => {
    const byLine = (line) => rows.find((r) => r.line === line);
    assert.equal(utcText(Date.parse('2026-11-17T23:59:58.999+00:00')), '23:59:58');
    assert.equal(utcText(null), '—');
    assert.equal(messageText(byLine(1)), 'StatusNotification');
    assert.equal(messageText(byLine(2)), '↳ StatusNotification');
    assert.equal(messageText(byLine(17)), '⚠ MeterValues');
    assert.equal(rttText(byLine(2), tr), '86 ms');
    assert.equal(rttText(byLine(17), tr), '—');
    assert.equal(lineText(byLine(2), tr), 'LINE 2　 /　 CALLRESULT');
    const tx = analyze(example('tx'));
    assert.equal(lineText(tx[0], tr), 'LINE 1　 /　 CALL · Started · #0');
  });
});

describe('protocol label', () => {
  const bare = (frame) => JSON.stringify(frame);
  test('declared protocol first, then what the frames show', () => {
    const declared = (ocpp) => JSON.stringify({ ts: '2026-11-17T08:00:00Z', from: 'station', ocpp, frame: [2, '1', 'Heartbeat', {}] });
    const cases = [
      [declared('ocpp1.6'), 'gap', ' /　OCPP 1.6J'],
      [declared('ocpp2.0.1'), 'local', ' /　OCPP 2.0.1'],
      [declared('ocpp2.1'), 'local', ' /　OCPP 2.1'],
      [example('tx'), 'tx', ' /　OCPP 2.0.1'],
      [bare([2, '1', 'Authorize', { idToken: { idToken: 'A', type: 'ISO14443' } }]), 'local', ' /　OCPP 2.0.1'],
      [bare([2, '1', 'Heartbeat', {}]), 'local', ' /　OCPP JSON'],
      [bare([2, '1', 'StopTransaction', { transactionId: 1, meterStop: 1, timestamp: '2026-11-17T08:00:00Z' }]), 'local', ' /　OCPP 1.6J'],
      [bare([2, '1', 'Heartbeat', {}]), 'clean', ' /　OCPP 1.6J'],
      [bare([3, '1', { idToken: 'x' }]), 'local', ' /　OCPP JSON'],
    ];
    for (const [text, mode, label] of cases) assert.equal(protocolLabel(analyze(text), mode), label, text);
  });
});

describe('raw frame', () => {
  test('bidirectional controls are replaced; the rest stays as written', () => {
    const controls = ['\u202A', '\u202B', '\u202C', '\u202D', '\u202E', '\u2066', '\u2067', '\u2068', '\u2069'];
    const text = rawFrameText([2, 'id', 'DataTransfer', { data: 'abc' + controls.join('') + '\u200F' }], tr);
    assert.ok(!controls.some((c) => text.includes(c)));
    assert.ok(text.includes('abc' + '\uFFFD'.repeat(9) + '\u200F'));
    assert.equal(rawFrameText([3, 'x', {}], tr), '[\n  3,\n  "x",\n  {}\n]');
  });
});

describe('traffic counters', () => {
  test('requests, replies and one-way messages per direction', () => {
    const counts = traffic(analyze(example('gap')));
    assert.equal(counts.known, true);
    assert.deepEqual(counts.station, { sent: 18, requests: 18, sends: 0, replies: 0 });
    assert.deepEqual(counts.server, { sent: 17, requests: 0, sends: 0, replies: 17 });
    assert.equal(breakdownText({ requests: 2, replies: 3, sends: 1 }, tr), 'Requests 2 · Replies 3 · SEND 1');
    assert.equal(breakdownText(counts.server, tr), 'Requests 0 · Replies 17');
  });

  test('bare lines leave the sender unknown', () => {
    assert.equal(traffic(analyze('[2,"1","Heartbeat",{}]\n[3,"1",{}]')).known, false);
  });
});

describe('chart', () => {
  test('thinning keeps at most 850 points', () => {
    const cases = [[1, 1], [850, 850], [851, 426], [1700, 850], [1701, 567]];
    for (const [count, points] of cases) assert.equal(thinnedIndexes(count).length, points, String(count));
    assert.deepEqual(thinnedIndexes(1701).slice(-1), [1698]);
  });

  test('scale: energy from its lowest reading, the rest from zero, flat lines at the edges', () => {
    const energy = [120.051, 120.160, 120.683];
    assert.deepEqual(bounds(energy, 'energy'), { top: 120.683, bottom: 120.051 });
    assert.deepEqual(chartPoints(energy, 'energy').map(([, y]) => y), [81, 68.06, 6]);
    assert.deepEqual(chartPoints([4, 4, 4], 'power').map(([, y]) => y), [6, 6, 6]);
    assert.deepEqual(chartPoints([0, 0], 'power').map(([, y]) => y), [81, 81]);
    assert.deepEqual(chartPoints([0, 5, 10], 'power'), [[0, 81], [425, 43.5], [850, 6]]);
    assert.deepEqual(chartPoints([7], 'power'), [[425, 6]], 'a lone sample is one point in the middle');
  });

  test('value ticks, time ticks and the sample under the pointer', () => {
    assert.deepEqual(valueTicks({ top: 11, bottom: 0 }), [{ value: 11, y: 6 }, { value: 5.5, y: 43.5 }, { value: 0, y: 81 }]);
    assert.deepEqual(valueTicks({ top: 0, bottom: 0 }), [{ value: 0, y: 81 }]);
    assert.deepEqual([tickText(5.5, 'power'), tickText(120.0514, 'energy'), tickText(11, 'power')], ['5.5', '120.051', '11']);
    const t0 = Date.parse('2026-11-17T08:40:00Z');
    assert.deepEqual(timeTicks([t0, t0 + 1000, t0 + 2000, t0 + 3000, t0 + 4000]).map(({ index, x }) => [index, x]),
      [[0, 0], [2, 425], [4, 850]]);
    assert.deepEqual(timeTicks([t0]).map(({ x }) => x), [425]);
    assert.deepEqual(timeTicks([null, t0, null]).map(({ index }) => index), [1], 'samples without a time get no tick');
    assert.equal(timeTickText(t0, false), '08:40:00');
    assert.equal(spansDays([t0, t0 + 86400000]), true);
    assert.equal(timeTickText(t0, true), '2026-11-17 08:40');
    const cases = [[0, 5, 0], [0.49, 5, 2], [0.51, 5, 2], [1, 5, 4], [-0.2, 5, 0], [1.3, 5, 4], [0.7, 1, 0]];
    for (const [fraction, count, index] of cases) assert.equal(sampleAt(fraction, count), index, `${fraction} of ${count}`);
    assert.equal(sampleText('power', 2, 12, t0 + 80, 7.4, tr), '3 / 12　·　2026-11-17 08:40:00.080 UTC　·　7.40 kW');
    assert.equal(sampleText('energy', 0, 1, null, 120.0514, tr), '1 / 1　·　time unknown　·　120.051 kWh');
  });

  test('captions and the line under the title for the built-in examples', () => {
    const gap = meterSeries(analyze(example('gap')));
    assert.equal(gap.length, 1);
    assert.equal(seriesCaption(gap[0], spansConnectors(gap), tr), 'Power');
    assert.equal(peakText(gap[0], bounds(gap[0].values, 'power').top, tr), '12 samples　·　Peak 11.00 kW');
    const telemetry = meterSeries(analyze(example('telemetry')));
    assert.deepEqual(telemetry.map((s) => seriesCaption(s, spansConnectors(telemetry), tr)),
      ['Power', 'SoC · EV', 'Voltage', 'Current', 'Power.Offered']);
    const offered = telemetry[4];
    assert.equal(peakText(offered, bounds(offered.values, 'offered').top, tr), '12 · Offered limit · 11.00 kW');
    const energy = { key: 'energy', values: [120.051, 120.683], unit: 'kWh' };
    assert.equal(peakText(energy, 120.683, tr), '2 samples　·　Peak 120.683 kWh');
  });

  test('phase, connector and location join the caption when they tell series apart', () => {
    const series = (key, connectorId, phase, location) => ({ key, connectorId, phase, location, values: [1] });
    const two = [series('voltage', 1, 'L1-N', 'Outlet'), series('voltage', null, '', 'Inlet')];
    assert.equal(spansConnectors(two), true);
    assert.deepEqual(two.map((s) => seriesCaption(s, true, tr)), ['Voltage · L1-N · #1', 'Voltage · #— · Inlet']);
    setLanguage('ru');
    assert.equal(seriesCaption(series('energy', 1, '', 'Outlet'), false, tr), 'Показания счётчика');
    assert.equal(seriesCaption(series('exportCurrent', 1, '', 'Outlet'), false, tr), 'Current.Export');
    setLanguage('en');
  });
});

describe('opening a file', () => {
  test('8 MiB is the last size read; beyond it the archive takes it only with the native service', () => {
    assert.equal(sizeRoute(8388608, false), 'read');
    assert.equal(sizeRoute(8388609, false), 'refuse');
    assert.equal(sizeRoute(8388609, true), 'archive');
  });

  test('strict UTF-8 with the byte-order mark dropped', () => {
    const text = '[2,"1","Heartbeat",{}]';
    const bytes = new TextEncoder().encode(text);
    assert.equal(decodeCapture(new Uint8Array([0xef, 0xbb, 0xbf, ...bytes])), text);
    assert.equal(decodeCapture(new Uint8Array([0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf])), '\uFEFF');
    for (const bad of [[0x5b, 0xff, 0x5d], [0xc3], [0xed, 0xa0, 0x80], [0xc0, 0xaf]]) {
      let error;
      try {
        decodeCapture(new Uint8Array(bad));
      } catch (e) {
        error = e;
      }
      assert.ok(error, bad.join(','));
      assert.equal(errorMessage(error), 'Check the file format and UTF-8 encoding.');
    }
  });
});
