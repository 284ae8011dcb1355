// The schema lens: which schema governs a row, what it reports, and that everything the program
// itself writes passes. Rows come from the analyser, as in the page.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { test } from 'node:test';
import { analyze, example, importCapture } from '../../ui/analyze.js';
import { checkRow, schemaCheck } from '../../ui/analysis/schema-lens.js';
import { schemaStateText, violationLines } from '../../ui/analysis/schema-text.js';
import { maxDepth, maxViolations } from '../../ui/analysis/limits.js';
import { recordings } from '../../ui/recordings.js';
import { schemaModule } from '../../tools/make-schemas.mjs';

const english = (text) => text;

// One capture declaring `ocpp` whose station CALL is `frame` and, for a reply, that reply after
// a CALL of `action`.
function rowOf(ocpp, frame, action) {
  const line = (from, f) => JSON.stringify({ ts: '2026-11-17T08:40:00Z', from, ocpp, frame: f });
  if (frame[0] === 2 || frame[0] === 6) return analyze(line('station', frame) + '\n')[0];
  return analyze(line('station', [2, frame[1], action, {}]) + '\n' + line('server', frame) + '\n')[1];
}

const long = (n) => 'x'.repeat(n);

// [protocol, frame, action of the request for replies, expected violations as [path, rule, found]]
const cases = [
  ['ocpp1.6', [2, '1', 'StatusNotification', { connectorId: 1, errorCode: 'NoError', status: 'Available' }], null, []],
  ['ocpp1.6', [2, '1', 'Authorize', {}], null, [['/idTag', 'required', 'missing']]],
  ['ocpp1.6', [2, '1', 'StatusNotification', { connectorId: 1, errorCode: 'NoError', status: 'Plugged' }], null, [['/status', 'enum', 'string']]],
  ['ocpp1.6', [2, '1', 'Heartbeat', { extra: 1 }], null, [['/extra', 'additionalProperties', 'integer']]],
  ['ocpp1.6', [2, '1', 'StartTransaction', { connectorId: 1, idTag: 'A', meterStart: 0, timestamp: '2026-11-17T08:40:00' }], null,
    [['/timestamp', 'format', 'string']]],
  ['ocpp1.6', [2, '1', 'Authorize', { idTag: long(21) }], null, [['/idTag', 'maxLength', 'string']]],
  ['ocpp1.6', [3, '1', { currentTime: '2026-11-17T08:40:00Z', interval: '60', status: 'Accepted' }], 'BootNotification',
    [['/interval', 'type', 'string']]],
  ['ocpp1.6', [4, '1', 'FormationViolation', 'bad', {}], 'Heartbeat', []],
  ['ocpp1.6', [4, '1', 'Oops', 'bad', {}], 'Heartbeat', [['/errorCode', 'enum', 'string']]],
  ['ocpp2.0.1', [2, '1', 'BootNotification', { reason: 'PowerUp' }], null, [['/chargingStation', 'required', 'missing']]],
  ['ocpp2.0.1', [2, '1', 'StatusNotification', { timestamp: '2026-11-17T08:40:00Z', connectorStatus: 'Plugged', evseId: 1, connectorId: 1 }], null,
    [['/connectorStatus', 'enum', 'string']]],
  ['ocpp2.0.1', [2, '1', 'Heartbeat', { on: true }], null, [['/on', 'additionalProperties', 'boolean']]],
  ['ocpp2.0.1', [2, '1', 'StatusNotification', { timestamp: '2026-11-17T08:40:00', connectorStatus: 'Available', evseId: 1, connectorId: 1 }], null,
    [['/timestamp', 'format', 'string']]],
  ['ocpp2.0.1', [2, '1', 'Authorize', { idToken: { idToken: long(37), type: 'ISO14443' } }], null, [['/idToken/idToken', 'maxLength', 'string']]],
  ['ocpp2.0.1', [4, '1', 'FormationViolation', long(256), {}], 'Heartbeat',
    [['/errorCode', 'enum', 'string'], ['/errorDescription', 'maxLength', 'string']]],
  ['ocpp2.1', [2, '1', 'BootNotification', { reason: 'Boom', chargingStation: { model: 'M', vendorName: 'V' } }], null, [['/reason', 'enum', 'string']]],
  ['ocpp2.1', [2, '1', 'Heartbeat', { a: null }], null, [['/a', 'additionalProperties', 'null']]],
  ['ocpp2.1', [3, '1', { currentTime: '2026-11-17T08:40:00+01:00' }], 'Heartbeat', []],
  ['ocpp2.1', [3, '1', { currentTime: '2026-11-17 08:40' }], 'Heartbeat', [['/currentTime', 'format', 'string']]],
  ['ocpp2.1', [2, '1', 'Authorize', { idToken: { idToken: 'A', type: long(21) } }], null, [['/idToken/type', 'maxLength', 'string']]],
  ['ocpp2.1', [6, '1', 'NotifyPeriodicEventStream', { id: 1, pending: 0, basetime: '2026-11-17T08:40:00Z', data: [{ t: 0, v: '1' }] }], null, []],
  ['ocpp2.1', [6, '1', 'NotifyPeriodicEventStream', { id: 1, pending: 0, basetime: '2026-11-17T08:40:00Z', data: [{ t: '0' }] }], null,
    [['/data/0/v', 'required', 'missing'], ['/data/0/t', 'type', 'string']]],
  ['ocpp2.1', [5, '1', 'Nope', '', {}], null, [['/errorCode', 'enum', 'string']]],
];

test('payloads per protocol: valid ones pass, each broken rule is named by path, rule and type', () => {
  for (const [protocol, frame, action, expected] of cases) {
    const row = frame[0] === 5
      ? importCapture([[2, '1', 'Heartbeat', {}], [3, '1', {}], frame].map((f, i) =>
        JSON.stringify({ ts: '2026-11-17T08:40:00Z', from: i === 1 ? 'server' : 'station', ocpp: protocol, frame: f })).join('\n'))[2]
      : rowOf(protocol, frame, action);
    const result = checkRow(row);
    const label = `${protocol} ${JSON.stringify(frame)}`;
    assert.equal(result.state, expected.length ? 'invalid' : 'valid', label);
    assert.deepEqual((result.violations ?? []).map((v) => [v.path, v.rule, v.found]), expected, label);
  }
});

test('the panel texts name the schema, the member and the rule, never the value', () => {
  const row = rowOf('ocpp1.6', [2, '1', 'StatusNotification', { connectorId: '1', errorCode: 'NoError', status: 'Plugged-SECRET' }]);
  const result = checkRow(row);
  assert.equal(schemaStateText(result, english), 'Invalid (OCPP 1.6 StatusNotification)');
  const lines = violationLines(result, english);
  assert.deepEqual(lines, [
    '/connectorId · expected integer · found string',
    '/status · expected one of Available, Preparing, Charging, SuspendedEVSE, SuspendedEV, Finishing, Reserved, Unavailable, … · found string',
  ]);
  assert.doesNotMatch(lines.join('\n'), /SECRET/);
  const reply = rowOf('ocpp2.0.1', [3, '1', { currentTime: '2026-11-17T08:40:00Z' }], 'Heartbeat');
  assert.equal(schemaStateText(checkRow(reply), english), 'Valid (OCPP 2.0.1 HeartbeatResponse)');
  const idTag = rowOf('ocpp1.6', [2, '1', 'Authorize', { idTag: long(21) }]);
  assert.deepEqual(violationLines(checkRow(idTag), english), ['/idTag · expected at most 20 characters · found string']);
});

test('rows the lens cannot check say why', () => {
  const undeclared = analyze('[2,"1","Heartbeat",{}]\n')[0];
  const orphan = analyze(JSON.stringify({ ts: '2026-11-17T08:40:00Z', from: 'server', ocpp: 'ocpp1.6', frame: [3, '9', {}] }))[0];
  const cases = [
    [checkRow(undeclared), 'Not checked: the capture declares no OCPP version.'],
    [checkRow(undeclared, 'ocpp1.6'), 'Valid (OCPP 1.6 Heartbeat)'],
    [checkRow(orphan), 'Not checked: the reply has no request in the capture.'],
    [checkRow(rowOf('ocpp1.6', [2, '1', 'FooBar', {}])), 'Not checked: no schema for OCPP 1.6 FooBar.'],
    [checkRow(rowOf('ocpp2.1', [2, '1', 'NotifyPeriodicEventStream', {}])), 'Not checked: no schema for OCPP 2.1 NotifyPeriodicEventStream.'],
    [checkRow(rowOf('ocpp2.1', [6, '1', 'Heartbeat', {}])), 'Not checked: no schema for OCPP 2.1 Heartbeat.'],
    [checkRow(rowOf('ocpp1.6', [3, '1', {}], 'FooBar')), 'Not checked: no schema for OCPP 1.6 FooBar.conf.'],
  ];
  for (const [result, text] of cases) assert.equal(schemaStateText(result, english), text);
  // A member named like a prototype key is not a schema.
  assert.equal(checkRow(rowOf('ocpp1.6', [2, '1', 'constructor', {}])).state, 'unchecked');
});

test('a payload broken everywhere keeps the first violations and counts the rest', () => {
  const payload = Object.fromEntries(Array.from({ length: 40 }, (_, i) => ['m' + i, i]));
  const result = checkRow(rowOf('ocpp1.6', [2, '1', 'Heartbeat', payload]));
  assert.equal(result.violations.length, maxViolations);
  assert.equal(result.more, 40 - maxViolations);
  assert.equal(violationLines(result, english).at(-1), `… more: ${40 - maxViolations}`);
});

test('a payload nested to the analyser\'s depth limit is checked', () => {
  // The frame is depth 0 and its payload depth 1: the innermost object sits at the limit.
  let deep = {};
  for (let depth = maxDepth; depth > 2; depth--) deep = { deeper: deep };
  const open = rowOf('ocpp2.0.1', [2, '1', 'Heartbeat', { customData: { vendorId: 'V', ...deep } }]);
  assert.equal(checkRow(open).state, 'valid');
  const typed = rowOf('ocpp1.6', [2, '1', 'DataTransfer', { vendorId: 'V', data: deep }]);
  assert.deepEqual(checkRow(typed).violations.map((v) => [v.path, v.rule, v.found]), [['/data', 'type', 'object']]);
});

test('every built-in recording and example is valid against its protocol', () => {
  for (const [key, recording] of Object.entries(recordings)) {
    const protocol = key.startsWith('201-') ? 'ocpp2.0.1' : 'ocpp1.6';
    for (const side of ['station', 'server']) {
      const check = schemaCheck(analyze(recording[side]), protocol);
      assert.deepEqual([check.invalid, check.unchecked], [0, 0], `${key} ${side}`);
    }
  }
  for (const [mode, protocol] of [['gap', 'ocpp1.6'], ['declined', 'ocpp1.6'], ['clean', 'ocpp1.6'], ['telemetry', 'ocpp1.6'],
    ['access', 'ocpp1.6'], ['tx', 'ocpp2.0.1']]) {
    const check = schemaCheck(analyze(example(mode)), protocol);
    assert.deepEqual([check.invalid, check.unchecked], [0, 0], mode);
  }
});

test('the importer fixtures go through the lens under every protocol without a failure', () => {
  const dir = new URL('../fixtures/import/', import.meta.url);
  for (const name of readdirSync(dir)) {
    const rows = importCapture(readFileSync(new URL(name, dir), 'utf8'));
    for (const protocol of [undefined, 'ocpp1.6', 'ocpp2.0.1', 'ocpp2.1']) {
      const check = schemaCheck(rows, protocol);
      assert.equal(check.results.length, rows.length, name);
      assert.equal(check.checked + check.unchecked, rows.length, name);
    }
  }
});

test('the committed validator module is what the schemas and the generator give now', () => {
  const committed = readFileSync(new URL('../../ui/schema-validators.js', import.meta.url), 'utf8');
  assert.ok(committed === schemaModule(), 'ui/schema-validators.js is stale: run node tools/make-schemas.mjs');
});
