import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, example, firmwareInput, meterSeries, sessions, simulatedServerCapture, transactionExample } from '../../ui/analyze.js';
import { issuesByLine } from './analyze-capture-text.js';

test('each example demonstrates its finding', () => {
  const cases = [
    ['gap', 35, { 17: ['No reply in capture'], 19: ['Reply over 5 s'] }],
    ['declined', 6, { 4: ['Request declined'] }],
    ['clean', 36, {}],
    ['telemetry', 36, {}],
    ['access', 2, { 2: ['Request declined'] }],
    ['tx', 12, { 7: ['Sequence gap'] }],
    ['anything else', 36, {}],
  ];
  for (const [mode, count, findings] of cases) {
    const rows = analyze(example(mode));
    assert.equal(rows.length, count, mode);
    assert.deepEqual(issuesByLine(rows), findings, mode);
  }
  assert.equal(example('tx'), transactionExample());
  assert.equal(example('other'), example('clean'));
});

test('examples are written as compact envelope lines without a final line end', () => {
  const text = example('gap');
  assert.equal(text.endsWith('\n'), false);
  const lines = text.split('\n');
  assert.equal(lines[0], '{"ts":"2026-11-17T08:40:00.000Z","from":"station","frame":[2,"msg-1","StatusNotification",' +
    '{"connectorId":1,"status":"Preparing","errorCode":"NoError","timestamp":"2026-11-17T08:40:00.000Z"}]}');
  assert.equal(lines[1], '{"ts":"2026-11-17T08:40:00.086Z","from":"server","frame":[3,"msg-1",{}]}');
  const rows = analyze(text);
  assert.deepEqual([rows[16].id, rows[17].id, rows[18].delay], ['msg-17', 'msg-18', 7210]);
  assert.deepEqual(rows.filter((row) => row.name === 'MeterValues' && row.kind === 3).map((row) => row.delay),
    [60, 64, 68, 72, 7210, 84, 88, 92, 96, 100, 104]);
});

test('the gap example holds one charging session', () => {
  const [session, ...others] = sessions(analyze(example('gap')));
  assert.equal(others.length, 0);
  assert.deepEqual([session.first, session.duration, session.energy, session.connector, session.issues], [5, 840000, 1.416, 1, []]);
  assert.deepEqual(session.flags, [{ line: 17, issue: 'No reply in capture' }, { line: 19, issue: 'Reply over 5 s' }]);
});

test('the telemetry example carries four more channels per meter value', () => {
  const series = meterSeries(analyze(example('telemetry')));
  assert.deepEqual(series.map((s) => [s.id, s.values.length]), [
    ['power/1//Outlet', 12], ['soc/1//EV', 12], ['voltage/1//Outlet', 12], ['current/1//Outlet', 12], ['offered/1//Outlet', 12],
  ]);
  assert.deepEqual(series[0].values, [3, 7, 10, 11, 11, 10, 11, 9, 7, 4, 2, 0]);
  assert.deepEqual(series[1].values, [40, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45, 45]);
  assert.deepEqual(series[3].values.slice(0, 3), [7.5, 17.5, 25]);
  assert.deepEqual(series[4].values[0], 11);
});

test('the transaction example is an OCPP 2.0.1 session without an energy register', () => {
  const rows = analyze(transactionExample());
  assert.deepEqual(rows.filter((row) => row.kind === 2).map((row) => row.event),
    ['Started · #0', 'Updated · #1', 'Updated · #2', 'Updated · #4', 'Updated · #5', 'Ended · #6']);
  assert.deepEqual(rows.filter((row) => row.kind === 3).map((row) => row.delay), Array(6).fill(73));
  const [session] = sessions(rows);
  assert.deepEqual([session.version, session.duration, session.energy, session.issues, session.connector], ['2.0.1', 360000, null, ['No boundary readings'], 1]);
  assert.deepEqual(meterSeries(rows)[0].values, [0, 4.1, 7.9, 10.5, 4.6, 0]);
});

test('the simulated server capture is the example 1310 ms later, with the reply the gap example lost', () => {
  const clean = analyze(example('clean'));
  const server = simulatedServerCapture(clean);
  assert.equal(server.length, 36);
  server.forEach((row, i) => {
    assert.deepEqual([row.frame, row.dir, row.at - clean[i].at, row.line], [clean[i].frame, clean[i].dir, 1310, i + 1]);
  });
  assert.deepEqual(issuesByLine(server), {});

  const gap = analyze(example('gap'));
  const lost = simulatedServerCapture(gap);
  assert.equal(lost.length, 36);
  assert.deepEqual([lost[17].frame, lost[17].dir, lost[17].pair, lost[17].delay], [[3, 'msg-17', {}], 'server', 17, 92]);
  assert.deepEqual(issuesByLine(lost), { 20: ['Reply over 5 s'] });
  assert.throws(() => simulatedServerCapture(analyze('[2,"1","Heartbeat",{}]')), /timestamped envelope rows/);
});

test('firmware input counts requests, failures and the request mix', () => {
  const frames = [
    '[2,"1","BootNotification",{"chargingStation":{"model":"M","vendorName":"V","firmwareVersion":"4.2.0"}}]',
    '[3,"1",{"status":"Accepted"}]',
    '[2,"2","BootNotification",{"firmwareVersion":"4.2.0"}]',
    '[2,"3","Authorize",{}]', '[3,"3",{"idTokenInfo":{"status":"Blocked"}}]',
    '[2,"4","Reset",{}]', '[4,"4","NotSupported","",{}]',
    '[2,"5","Heartbeat",{}]', '[2,"5","Heartbeat",{}]', '[3,"5",{}]',
  ];
  const input = firmwareInput(analyze(frames.join('\n')));
  assert.deepEqual(input, {
    delays: [-2, -1, -2, -2], failures: 2, excluded: 2, version: '4.2.0',
    mix: '[["/Authorize",1],["/BootNotification",2],["/Reset",1]]',
  });
  const timedInput = firmwareInput(analyze(example('gap')));
  assert.deepEqual([timedInput.delays.length, timedInput.delays.filter((d) => d === -1).length, timedInput.delays[9]], [18, 1, 7210]);
  const versions = firmwareInput(analyze('[2,"1","BootNotification",{"firmwareVersion":"1"}]\n[2,"2","BootNotification",{"firmwareVersion":"2"}]'));
  assert.equal(versions.version, '—');
});
