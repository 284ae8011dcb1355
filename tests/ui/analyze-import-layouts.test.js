// The log layouts engineers bring besides the first ones, and what a refusal says. The
// fixtures are small files written for these tests from the public descriptions of each
// layout; none is a recording.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { analyze, importCapture } from '../../ui/analyze.js';
import { readCapture } from '../../ui/analysis/import.js';
import { issuesByLine } from './analyze-capture-text.js';

const read = (dir, name) => readFileSync(new URL(`../fixtures/${dir}/${name}`, import.meta.url), 'utf8');
const fixture = (name) => read('import', name);
const summary = (rows) => rows.map((row) => [row.line, row.dir, row.kind, row.name, row.at === null ? null : new Date(row.at).toISOString()]);
const refusal = (text) => {
  try {
    readCapture(text);
  } catch (error) {
    return { message: error.message, layout: error.layout, excerpt: error.excerpt, hint: error.hint };
  }
  assert.fail('the file opened');
};
const evcc = 'Invalid evcc TRACE or multiple stations.';
const frameText = 'Expected an OCPP JSON frame or a timestamped envelope.';

test('every fixture that opened before reads exactly as it did', () => {
  const recorded = JSON.parse(readFileSync(new URL('../fixtures/import-recorded-rows.json', import.meta.url), 'utf8'));
  assert.ok(Object.keys(recorded).length >= 6);
  for (const [name, rows] of Object.entries(recorded)) {
    assert.deepEqual(JSON.parse(JSON.stringify(importCapture(fixture(name)))), rows, name);
  }
});

test('evcc logs from journald and docker: frames keep their lines, other lines are counted', () => {
  const journald = readCapture(fixture('evcc-journald.log'));
  assert.equal(journald.layout, 'evcc TRACE log');
  assert.deepEqual(summary(journald.rows), [
    [3, 'station', 2, 'BootNotification', null], [4, 'server', 3, 'BootNotification', null],
    [7, 'server', 2, 'TriggerMessage', null], [8, 'station', 3, 'TriggerMessage', null],
    [12, 'station', 2, 'StatusNotification', null], [13, 'server', 3, 'StatusNotification', null],
  ]);
  // Lines 1, 2, 5, 6, 9 and 11: another logger, or an ocpp line with no frame of its own.
  assert.deepEqual(journald.passed, { count: 6, first: 1 });
  const compose = readCapture(fixture('evcc-compose.log'));
  assert.deepEqual(summary(compose.rows), [
    [2, 'station', 2, 'Heartbeat', null], [3, 'server', 3, 'Heartbeat', null], [5, 'server', 2, 'GetConfiguration', null],
  ]);
  assert.deepEqual(compose.passed, { count: 2, first: 1 });
  assert.deepEqual(issuesByLine(compose.rows), { 5: ['No reply in capture'] });
});

test('evcc lines that claim a frame without one, or are not evcc lines, stop the import', () => {
  const line = (rest) => `evcc  | [ocpp  ] TRACE 2026/06/17 08:12:02 ${rest}`;
  const first = line('recv CP-017: [2,"1","Heartbeat",{}]');
  const cases = [
    ['claimed frame cut short', [first, line('send CP-017: [3,"1",{}')], 2, evcc],
    ['claimed frame is no JSON', [first, line('send CP-017: [3,"1",{]')], 2, frameText],
    ['direction word without a station', [first, line('sent [3,"1",{}]')], 2, evcc],
    ['another station', [first, line('send CP-018: [3,"1",{}]')], 2, evcc],
    ['another service prefix', [first, 'other | [ocpp  ] TRACE 2026/06/17 08:12:02 send CP-017: [3,"1",{}]'], 2, evcc],
    ['a line without the prefix', [first, '[ocpp  ] TRACE 2026/06/17 08:12:02 send CP-017: [3,"1",{}]'], 2, evcc],
    ['not in evcc form', [first, 'evcc  | panic: runtime error'], 2, evcc],
    ['another journald host', ['Jun 17 08:12:01 garage evcc[1]: [main  ] INFO 2026/06/17 08:12:01 start',
      'Jun 17 08:12:01 shed evcc[1]: [main  ] INFO 2026/06/17 08:12:01 start'], 2, evcc],
  ];
  for (const [name, lines, number, message] of cases) {
    assert.equal(refusal(lines.join('\n')).message, `Line ${number} · ${message}`, name);
  }
  // Without a prefix, the other loggers may come first as well.
  const bare = '[lp-1  ] DEBUG 2026/06/17 08:12:03 charge power: 0W\n[ocpp  ] TRACE 2026/06/17 08:12:04 sent CP-017: [2,"9","Reset",{"type":"Soft"}]';
  assert.deepEqual(summary(importCapture(bare)), [[2, 'server', 2, 'Reset', null]]);
});

test('Home Assistant OCPP logs: directions from send and receive, JSON over several lines', () => {
  const read = readCapture(fixture('home-assistant.log'));
  assert.equal(read.layout, 'Home Assistant OCPP log');
  assert.deepEqual(summary(read.rows), [
    [2, 'station', 2, 'BootNotification', null], [4, 'server', 3, 'BootNotification', null],
    [6, 'server', 2, 'RemoteStartTransaction', null], [7, 'station', 3, 'RemoteStartTransaction', null],
  ]);
  assert.deepEqual(read.rows[0].frame[3], { chargePointModel: 'Bench', chargePointVendor: 'Ohmbrook' });
  // Lines 1, 5 and 8, and the two lines of the traceback below line 8.
  assert.deepEqual(read.passed, { count: 5, first: 1 });
  const head = '2026-06-17 08:12:02.250 DEBUG (MainThread) [ocpp] CP-017: receive message [2,"1","Heartbeat",{}]\n';
  const message = 'Line 2 · Invalid Home Assistant OCPP log or multiple stations.';
  assert.equal(refusal(head + '2026-06-17 08:12:02.260 DEBUG (MainThread) [ocpp] CP-018: send [3,"1",{}]').message, message);
  assert.equal(refusal(head + '2026-06-17 08:12:02.260 DEBUG (MainThread) [ocpp] CP-017: send [3,"1",\n  {}').message, message);
});

test('EVerest HTML session logs: one envelope per table row, on the row\'s line', () => {
  const read = readCapture(fixture('everest-session.html'));
  assert.equal(read.layout, 'EVerest HTML session log');
  assert.deepEqual(summary(read.rows), [
    [5, 'station', 2, 'BootNotification', '2026-06-17T06:12:02.120Z'], [8, 'server', 3, 'BootNotification', '2026-06-17T06:12:02.210Z'],
    [10, 'station', 2, 'Heartbeat', '2026-06-17T06:12:09.000Z'],
  ]);
  assert.equal(read.rows[1].delay, 90);
  const page = (rows) => `<html><body><table>\n${rows.join('\n')}\n</table></body></html>`;
  const row = (time, arrow, cell) => `<tr><td>${time}</td><td>${arrow}</td><td>${cell}</td></tr>`;
  const call = row('2026-06-17T06:12:02.120Z', 'ChargePoint&gt;CentralSystem', '<pre>[2,"1","Heartbeat",{}]</pre>');
  const everest = 'Invalid EVerest log or multiple connections.';
  const cases = [
    ['a new connection after a message', [call, row('2026-06-17T06:20:00.000Z', 'SYS&gt;', 'Connected to ws://csms.test/')], 3],
    ['a message without its frame', [row('2026-06-17T06:12:02.120Z', 'ChargePoint&gt;CentralSystem', 'Heartbeat')], 2],
    ['a message without its time', [row('', 'ChargePoint&gt;CentralSystem', '<pre>[2,"1","Heartbeat",{}]</pre>')], 2],
    ['two rows on one line', [call + call], 2],
    ['a row left open', ['<tr><td>2026-06-17T06:12:02.120Z</td>'], 2],
  ];
  for (const [name, rows, number] of cases) assert.equal(refusal(page(rows)).message, `Line ${number} · ${everest}`, name);
});

test('envelope lines from other tools read as the analyser reads them', () => {
  const text = fixture('envelopes-other-tools.jsonl');
  assert.deepEqual(importCapture(text), analyze(text));
  assert.deepEqual(importCapture(text).map((row) => row.protocol), [undefined, undefined, undefined]);
  // The record rules still hold where the record is not an envelope line as it stands.
  const record = '{"time":"2026-06-17T06:12:02Z","ts":"2026-06-17T06:12:02Z","source":"cp","message":[2,"1","Heartbeat",{}]}';
  assert.equal(refusal(record).message, `Line 1 · ${frameText}`);
});

test('a table whose header names no column it can be read by is refused at the header', () => {
  const refused = refusal(read('import-refused', 'table-unknown-header.csv'));
  assert.equal(refused.message, `Line 1 · ${frameText}`);
  assert.equal(refused.layout, 'delimited table');
  assert.match(refused.hint, /ts, time or timestamp.*from, source or direction.*frame, message, payload or ocpp/);
  assert.equal(refusal('stationId,note\nCP-017,x').message, `Line 1 · ${frameText}`);
  const named = 'Time Stamp;ts;FROM;message\nfirst;2026-06-17T06:12:02Z;station;"[2,""1"",""Heartbeat"",{}]"';
  assert.equal(readCapture(named).layout, 'delimited table');
});

test('a refusal names the layout and shows the safe start of the line it names', () => {
  const long = `evcc  | [ocpp  ] TRACE 2026/06/17 08:12:02 recv CP-017: [2,"1","DataTransfer",{"data":"${'x'.repeat(200)}"`;
  const cases = [
    ['evcc-broken-frame.log', 2, 'evcc TRACE log', 'evcc  | [ocpp  ] TRACE 2026/06/17 08:12:02 send CP-017: [3,"1",{"currentTime":"2026-06-17T06:12:02Z"}'],
    ['everest-reconnect.log', 7, 'EVerest session log', '2026-06-17T06:20:30.000Z: SYS>  Connecting to ws://csms.test/ocpp/CP-017'],
  ];
  for (const [name, number, layout, excerpt] of cases) {
    const refused = refusal(read('import-refused', name));
    assert.deepEqual([refused.message.split(' · ')[0], refused.layout, refused.excerpt], [`Line ${number}`, layout, excerpt], name);
  }
  const cut = refusal(long).excerpt;
  assert.equal([...cut].length, 120);
  assert.ok(cut.endsWith('…') && long.startsWith(cut.slice(0, -1)));
  // Controls and reordering marks would let a line pass itself off as something else in the note.
  const hostile = refusal('hello\u202Eevil\u0007\tend\u2066x');
  assert.deepEqual([hostile.layout, hostile.excerpt], ['delimited table', 'hello\uFFFDevil\uFFFD end\uFFFDx']);
  assert.equal(refusal('plain words').layout, 'no known layout');
  assert.equal(refusal('😀'.repeat(130)).excerpt, '😀'.repeat(119) + '…');
});

test('an EVerest log appended to across connections opens one connection at a time', () => {
  const text = read('import-refused', 'everest-reconnect.log');
  let connections;
  assert.throws(() => readCapture(text), (error) => {
    connections = error.connections;
    return error.message === 'Line 7 · Invalid EVerest log or multiple connections.';
  });
  assert.deepEqual(connections, [{ first: 1, last: 6 }, { first: 7, last: 12 }]);
  const lines = connections.map((range) => readCapture(text, range).rows.map((row) => [row.line, row.name]));
  assert.deepEqual(lines, [[[2, 'Heartbeat'], [4, 'Heartbeat']], [[8, 'BootNotification'], [10, 'BootNotification']]]);
  // Two notes of one reconnect ("connecting", then "connected") open one connection, not two.
  const twice = text.replace('2026-06-17T06:20:31.000Z: ChargePoint', '2026-06-17T06:20:30.500Z: SYS>  Connected\n2026-06-17T06:20:31.000Z: ChargePoint');
  assert.throws(() => readCapture(twice), (error) => error.connections.length === 2 && error.connections[1].first === 7);
});

test('a first line with commas and quotes in it is still read as the log it is', () => {
  const cases = [
    ['Jun 17 08:12:02 garage evcc[1234]: [ocpp  ] TRACE 2026/06/17 08:12:02 recv CP-017: [2,"1","Heartbeat",{"a":"b"}]', 'evcc TRACE log'],
    ['2026-06-17 08:12:02.250 DEBUG (MainThread) [ocpp] CP-017: receive message [2,"1","Heartbeat",{"a":"b"}]', 'Home Assistant OCPP log'],
    ['<tr><td>2026-06-17T06:12:02.120Z</td><td>ChargePoint&gt;CentralSystem</td><td><pre>[2,"1","Heartbeat",{"a":"b"}]</pre></td></tr>', 'EVerest HTML session log'],
  ];
  for (const [line, layout] of cases) {
    const read = readCapture(line);
    assert.deepEqual([read.layout, read.rows.map((row) => row.name)], [layout, ['Heartbeat']], layout);
  }
  // A header that breaks the field rules and fits no log is refused as a table, as before.
  assert.deepEqual(Object.values(refusal('a,"b"c\n1,2')).slice(0, 2), [`Line 1 · ${frameText}`, 'delimited table']);
});

test('mangled logs of every layout open or are refused with a line, never crash the reader', () => {
  const texts = ['import', 'import-refused'].flatMap((dir) =>
    readdirSync(new URL(`../fixtures/${dir}/`, import.meta.url)).map((name) => read(dir, name)));
  const pieces = ['\n', '"', ',', '\t', '[', ']', '{', '<tr>', '</tr>', '<pre>', '</pre>', ':', '|', '&quot;',
    '\u202e', 'SYS>  Connected', 'recv ', 'sent JSON message to '];
  let seed = 7;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) >>> 0;
    return seed % n;
  };
  for (let i = 0; i < 3000; i++) {
    let text = texts[next(texts.length)];
    for (let k = 0; k <= next(3); k++) {
      const at = next(text.length + 1);
      text = next(2) === 0 ? text.slice(0, at) + pieces[next(pieces.length)] + text.slice(at) : text.slice(0, at) + text.slice(at + 1 + next(8));
    }
    try {
      assert.ok(Array.isArray(readCapture(text).rows));
    } catch (error) {
      assert.equal(error.name, 'CaptureError', `${error.stack}\n${JSON.stringify(text)}`);
      if (error.line !== undefined) assert.ok(typeof error.excerpt === 'string' && typeof error.layout === 'string', error.message);
    }
  }
});
