import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { analyze, example, importCapture } from '../../ui/analyze.js';
import { envelope, issuesByLine } from './analyze-capture-text.js';

const fixture = (name) => readFileSync(new URL(`../fixtures/import/${name}`, import.meta.url), 'utf8');
const summary = (rows) => rows.map((row) => [row.line, row.dir, row.kind, row.name, row.at === null ? null : new Date(row.at).toISOString()]);
const failure = (n, text) => ({ message: `Line ${n} · ${text}` });
const frameFailure = (n) => failure(n, 'Expected an OCPP JSON frame or a timestamped envelope.');

test('evcc trace lines become bare frames with directions and no times', () => {
  const rows = importCapture(fixture('evcc-trace.log'));
  assert.deepEqual(summary(rows), [
    [1, 'station', 2, 'BootNotification', null], [2, 'server', 3, 'BootNotification', null],
    [4, 'station', 2, 'Heartbeat', null], [5, 'server', 3, 'Heartbeat', null],
    [6, 'server', 2, 'GetConfiguration', null],
  ]);
  assert.deepEqual(issuesByLine(rows), { 6: ['No reply in capture'] });
  const trace = '[ocpp ] TRACE 2026/11/17 08:40:00 recv CP-017: [2,"1","Heartbeat",{}]';
  assert.deepEqual(summary(importCapture(trace)), [[1, 'station', 2, 'Heartbeat', null]]);
  const evcc = 'Invalid evcc TRACE or multiple stations.';
  assert.throws(() => importCapture(trace + '\n[ocpp ] TRACE 2026/11/17 08:40:01 send CP-018: [3,"1",{}]'), failure(2, evcc));
  assert.throws(() => importCapture(trace + '\n[ocpp ] TRACE 2026-11-17 08:40:01 send CP-017: [3,"1",{}]'), failure(2, evcc));
  assert.throws(() => importCapture(trace + '\n[ocpp ] TRACE 2026/11/17 08:40:01 send CP-017: [3,"1",{]'), frameFailure(2));
});

test('bare frames go to the analyser unchanged', () => {
  const rows = importCapture(fixture('bare-frames.jsonl'));
  assert.deepEqual(rows.map((row) => row.dir), ['', '', '', '']);
  assert.deepEqual(issuesByLine(rows), { 4: ['Request declined'] });
  assert.throws(() => importCapture('  [2,"1","Heartbeat",{}]\n{"ts":1}'), frameFailure(2));
});

test('EVerest session logs put each frame on its header line', () => {
  const rows = importCapture(fixture('everest-session.log'));
  assert.deepEqual(summary(rows), [
    [2, 'station', 2, 'BootNotification', '2026-11-17T08:40:00.120Z'],
    [6, 'server', 3, 'BootNotification', '2026-11-17T08:40:00.210Z'],
    [10, 'station', 2, 'Heartbeat', '2026-11-17T08:40:07.000Z'],
    [12, 'server', 3, 'Heartbeat', '2026-11-17T08:40:13.500Z'],
  ]);
  assert.deepEqual(rows[0].frame, [2, '1', 'BootNotification', { chargePointModel: 'Bench', chargePointVendor: 'Ohmbrook' }]);
  assert.deepEqual(issuesByLine(rows), { 12: ['Reply over 5 s'] });
});

test('EVerest logs fail on a second connection or a frame without its header', () => {
  const head = '2026-11-17T08:40:00.000Z: ChargePoint>CentralSystem  Heartbeat\n[2,"1","Heartbeat",{}]\n';
  const everest = 'Invalid EVerest log or multiple connections.';
  const cases = [
    [head + '2026-11-17T08:41:00.000Z: SYS>  Connected to ws://csms/', 3, everest],
    [head + '2026-11-17T08:41:00.000Z: SYS>  Session logging started', 3, everest],
    [head + '2026-11-17T08:41:00.000Z: SYS>  Connecting to ws://csms/', 3, everest],
    [head + '2026-11-17T08:41:00.000Z: SYS>  Disconnected\n[3,"1",{}]', 4, everest],
    ['2026-11-17T08:40:00.000Z: ChargePoint>  Heartbeat\n[2,"1","Heartbeat",{}]', 1, everest],
    ['2026-11-17T08:40:00.000Z: ChargePoint>CentralSystem  Heartbeat\n\n2026-11-17T08:41:00.000Z: SYS>  note', 1, everest],
    ['2026-11-17T08:40:00.000Z: ChargePoint>CentralSystem\n[2,"1","Heartbeat",{}', 1, everest],
    ['2026-11-17T08:40:00.000Z: ChargePoint>CentralSystem\n{"frame":[2,"1","Heartbeat",{}]}', 1, everest],
    ['2026-11-17T08:40:00.000Z: ChargePoint>CentralSystem\n[2,"1","Heart beat",{}]', 1, 'Expected an OCPP JSON frame or a timestamped envelope.'],
  ];
  for (const [text, line, message] of cases) assert.throws(() => importCapture(text), failure(line, message), text);
  const early = '2026-11-17T08:39:59.000Z: SYS>  Connected to ws://csms/\n' + head;
  assert.equal(importCapture(early)[0].line, 2);
});

test('station-prefixed frames import without directions or times from one station only', () => {
  const rows = importCapture(fixture('station-prefixed.txt'));
  assert.deepEqual(summary(rows), [[1, '', 2, 'BootNotification', null], [2, '', 3, 'BootNotification', null], [4, '', 2, 'StatusNotification', null]]);
  assert.deepEqual(issuesByLine(rows), { 4: ['Station fault', 'No reply in capture'] });
  assert.throws(() => importCapture('CP-017: [2,"1","Heartbeat",{}]\nCP-018: [3,"1",{}]'), failure(2, 'Expected one station.'));
  assert.throws(() => importCapture('CP-017: [2,"1","Heartbeat",{}]\nCP-017 [3,"1",{}]'), failure(2, 'Expected one station.'));
});

test('JSON records map their members by role, direction word and protocol', () => {
  const rows = importCapture(fixture('json-records.jsonl'));
  assert.deepEqual(summary(rows), [
    [1, 'station', 2, 'Heartbeat', '2026-11-17T08:40:00.000Z'], [2, 'server', 3, 'Heartbeat', '2026-11-17T08:40:06.200Z'],
    [4, 'station', 2, 'Authorize', '2026-11-17T08:41:00.000Z'], [5, 'server', 3, 'Authorize', '2026-11-17T08:41:00.090Z'],
    [6, 'station', 2, 'DataTransfer', '2026-11-17T08:42:00.000Z'], [7, 'server', 4, 'DataTransfer', '2026-11-17T08:42:00.050Z'],
  ]);
  assert.deepEqual(rows.map((row) => row.protocol), Array(6).fill('ocpp1.6'));
  assert.deepEqual(rows[5].frame, [4, '3', 'NotSupported', 'no vendor data', {}]);
  assert.deepEqual(issuesByLine(rows), { 2: ['Reply over 5 s'], 7: ['Protocol error'] });
  const own = '{"ts":"2026-11-17T08:40:00Z","from":"Station","frame":[2,"1","Heartbeat",{}]}';
  assert.equal(importCapture(own)[0].dir, 'station');
});

test('broken records fail their line', () => {
  // Records in their own member names: the record rules hold for them in full.
  const record = (fields) => JSON.stringify({ time: '2026-11-17T08:40:00Z', source: 'cp', message: [2, '1', 'Heartbeat', {}], ...fields });
  const structured = (fields) => JSON.stringify({ schemaVersion: '1.0', transport: 'json', direction: 'cp-to-csms', messageType: 'CALL', messageId: '9', action: 'Heartbeat', payload: {}, timestamp: '2026-11-17T08:40:00Z', ...fields });
  const cases = [
    ['two time members', [record({ ts: '2026-11-17T08:40:00Z' })], 1],
    ['two frame members in any case', [record({ Frame: [2, '2', 'Heartbeat', {}] })], 1],
    ['unknown direction word', [record({ source: 'vehicle' })], 1],
    ['time not text', [record({ time: 1794904800000 })], 1],
    ['frame not an array', [record({ message: { kind: 2 } })], 1],
    ['frame text not JSON', [record({ message: '[2,"1"' })], 1],
    ['number that JSON cannot hold', ['{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","DataTransfer",{"x":1e400}]}'], 1],
    ['number too long for JSON', [`{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","DataTransfer",{"x":${'9'.repeat(310)}}]}`], 1],
    ['unknown protocol in a member named ocpp', [record({ ocpp: 'ocpp9' })], 1],
    ['record not an object', [record({}), '[1]'], 2],
    ['station id of the wrong type', [record({ stationId: 1.5 })], 1],
    ['station id beyond integers', [record({ stationId: 2 ** 53 })], 1],
    ['station id only on later records', [record({}), record({ chargePointId: 'CP-1' })], 2],
    ['station changes', [record({ stationId: 7 }), record({ stationId: '7' })], 2],
    ['raw action differs', [structured({ raw: '[2,"9","Heartbeat",{}]', action: 'Authorize' })], 1],
    ['raw id differs', [structured({ raw: '[2,"8","Heartbeat",{}]' })], 1],
    ['raw kind differs', [structured({ raw: '[3,"9",{}]' })], 1],
    ['unknown schema version', [structured({ schemaVersion: '2.0' })], 1],
    ['other transport', [structured({ transport: 'soap' })], 1],
    ['unknown direction', [structured({ direction: 'station' })], 1],
    ['unknown message type', [structured({ messageType: 'RESULT' })], 1],
    ['unknown OCPP version', [structured({ ocppVersion: '1.5' })], 1],
    ['too deep for the frame', [record({ message: JSON.parse('[2,"1","DataTransfer",{"x":' + '['.repeat(40) + ']'.repeat(40) + '}]') })], 1],
  ];
  for (const [name, lines, line] of cases) assert.throws(() => importCapture(lines.join('\n')), frameFailure(line), name);
});

test('program envelope lines read the same through the importer as through the analyser', () => {
  for (const mode of ['gap', 'telemetry', 'tx']) {
    const text = example(mode);
    assert.deepEqual(importCapture(text), analyze(text), mode);
  }
  const declared = envelope('2026-11-17T08:40:00Z', 'station', [2, '1', 'Heartbeat', {}], { ocpp: 'ocpp2.0.1', note: 'x' });
  assert.deepEqual(importCapture(declared), analyze(declared));
  const finite = `{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","DataTransfer",{"x":1e300,"y":${'9'.repeat(300)}}]}`;
  assert.deepEqual(importCapture(finite), analyze(finite));
});

test('the written envelope line must fit the line limit, not only the record', () => {
  // 1e5 is written out as 100000, so this record grows by three characters per number.
  const record = (count) => `{"time":"2026-11-17T08:40:00Z","source":"cp","message":[2,"1","DataTransfer",{"v":[${Array(count).fill('1e5').join(',')}]}]}`;
  assert.ok(record(16000).length <= 65536);
  assert.equal(importCapture(record(9000))[0].frame[3].v.length, 9000);
  assert.throws(() => importCapture(record(16000)), frameFailure(1));
});

test('structured records build the frame of each message type', () => {
  const base = { schemaVersion: '1.0', transport: 'json', direction: 'csms-to-cp', messageId: '4', timestamp: '2026-11-17T08:40:00Z', chargePointId: 17 };
  const frameOf = (fields) => importCapture(JSON.stringify({ ...base, ...fields }))[0].frame;
  assert.deepEqual(frameOf({ messageType: 'CALL', action: 'Reset', payload: { type: 'Soft' } }), [2, '4', 'Reset', { type: 'Soft' }]);
  assert.deepEqual(frameOf({ messageType: 'CALLRESULT', payload: { status: 'Accepted' } }), [3, '4', { status: 'Accepted' }]);
  assert.deepEqual(frameOf({ messageType: 'CALLERROR', error: { code: 'InternalError', description: 'x', details: { a: 1 } } }), [4, '4', 'InternalError', 'x', { a: 1 }]);
  assert.deepEqual(frameOf({ messageType: 'SEND', action: 'NotifyPeriodicEventStream', payload: {}, ocppVersion: '2.1' }), [6, '4', 'NotifyPeriodicEventStream', {}]);
  assert.throws(() => frameOf({ messageType: 'CALLERROR' }), frameFailure(1));
});

test('delimited tables: header roles, quoted cells, trimmed fields', () => {
  const rows = importCapture(fixture('delimited-table.csv'));
  assert.deepEqual(summary(rows), [
    [2, 'station', 2, 'Heartbeat', '2026-11-17T08:40:00.000Z'], [3, 'server', 3, 'Heartbeat', '2026-11-17T08:40:00.080Z'],
    [5, 'station', 2, 'StatusNotification', '2026-11-17T08:45:00.000Z'],
  ]);
  const csv = 'ts,from,frame\n2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}]"';
  assert.deepEqual(importCapture(csv)[0].frame, [2, '1', 'Heartbeat', {}]);
  const tsv = 'timestamp\tsource\tpayload\tocpp\n2026-11-17T08:40:00Z\tcp\t"[2,""1"",""Heartbeat"",{}]"\tocpp2.0.1';
  assert.equal(importCapture(tsv)[0].protocol, 'ocpp2.0.1');
});

test('broken tables fail the line that breaks the field rules', () => {
  const header = 'ts,from,frame\n';
  const cases = [
    ['unquoted cell with a quote', header + '2026-11-17T08:40:00Z,station,[2,"1","Heartbeat",{}]', 2],
    ['one field fewer', 'ts;from;frame\n2026-11-17T08:40:00Z;station', 2],
    ['trailing separator adds a field', header + '2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}]",', 2],
    ['line ends inside quotes', header + '2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}]', 2],
    ['text after the closing quote', header + '2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}]"x', 2],
    ['repeated header name', 'ts,from,frame,ts\n', 1],
    ['more than 256 columns', 'ts,from,frame,' + Array.from({ length: 254 }, (_, i) => 'c' + i).join(',') + '\n', 1],
    ['two columns for one role', 'ts,time,from,frame\n2026-11-17T08:40:00Z,2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}]"', 2],
    ['frame cell with more after the frame', header + '2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}],""from"":""server"""', 2],
  ];
  for (const [name, text, line] of cases) assert.throws(() => importCapture(text), frameFailure(line), name);
  const widest = 'ts,from,frame,' + Array.from({ length: 253 }, (_, i) => 'c' + i).join(',') + '\n';
  assert.throws(() => importCapture(widest), { message: 'No messages found.' });
});

test('the size limit holds for the file, not for the longer envelope lines it is rewritten into', () => {
  const cell = (i) => `"[2,""${i}"",""DataTransfer"",{""vendorId"":""${'x'.repeat(340)}""}]"`;
  const lines = Array.from({ length: 19999 }, (_, i) => `2026-11-17T08:40:00Z,cp,${cell(i)}`);
  const csv = 'ts,from,frame\n' + lines.join('\n');
  assert.ok(csv.length <= 8388608 && csv.length > 8000000, String(csv.length));
  const rows = importCapture(csv);
  assert.equal(rows.length, 19999);
  assert.ok(rows.every((row) => row.dir === 'station' && row.issues[0] === 'No reply in capture'));
});

test('the line limit comes before the layout; unknown layouts reach the analyser', () => {
  const csv = 'ts,from,frame\n' + Array(20000).fill('2026-11-17T08:40:00Z,station,"[2,""1"",""Heartbeat"",{}]"').join('\n');
  assert.throws(() => importCapture(csv), { message: 'Maximum 20,000 lines per capture.' });
  assert.throws(() => importCapture(''), { message: 'Choose a non-empty capture up to 8 MiB.' });
  assert.throws(() => importCapture('\n \n'), { message: 'No messages found.' });
  assert.throws(() => importCapture('hello world'), frameFailure(1));
});
