// Local diagnosis against the lab recordings, and what its prompt may carry.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, example } from '../../ui/analyze.js';
import { adviceFor, diagnose, diagnosisView, fingerprint, issueOrder, nearest, promptRequest, promptText } from '../../ui/analysis/diagnosis.js';
import { messages, setLanguage, tr } from '../../ui/i18n.js';
import { recordings } from '../../ui/recordings.js';

test('each recording is its own nearest case, and names its scenario', () => {
  const titles = { normal: null, gap: 'Missing reply', blocked: 'Blocked card', late: 'Delayed reply', fault: 'Overheating',
    '201-normal': null, '201-gap': 'Missing reply', '201-blocked': 'Blocked card', '201-late': 'Delayed reply', '201-fault': 'Connector fault' };
  for (const key of Object.keys(recordings)) {
    const rows = analyze(recordings[key].station);
    assert.deepEqual(nearest(rows, recordings)[0], { key, distance: 0 }, key);
    const result = diagnose(rows, recordings);
    // A clean capture is not matched at all: without findings the bank is not consulted.
    assert.equal(result.match, titles[key] === null ? null : key, key);
    assert.equal(diagnosisView(result, recordings).similar ?? null, titles[key], key);
  }
});

test('the synthetic examples against the recordings', () => {
  const cases = [
    // mode, match, lines, nearest two with their distances
    ['declined', 'blocked', [4], [['blocked', 0], ['201-blocked', 0.36]]],
    ['gap', null, [17, 19], [['gap', 9], ['late', 9]]],
    ['access', 'blocked', [2], [['blocked', 0.16]]],
    ['tx', null, [7], [['201-normal', 9.2]]],
    ['clean', null, [], [['normal', 0]]],
    ['telemetry', null, [], [['normal', 0]]],
  ];
  for (const [mode, match, lines, near] of cases) {
    const rows = analyze(example(mode));
    const result = diagnose(rows, recordings);
    assert.equal(result.match, match, mode);
    assert.deepEqual(result.lines, lines, mode);
    const found = nearest(rows, recordings).slice(0, near.length).map(({ key, distance }) => [key, Math.round(distance * 100) / 100]);
    assert.deepEqual(found, near, mode);
  }
  assert.deepEqual(diagnosisView(diagnose(analyze(example('clean')), recordings), recordings), { findings: false });
});

test('fingerprint positions read structure, not text', () => {
  const print = fingerprint(analyze(example('tx')));
  assert.equal(print.length, 17);
  assert.deepEqual(print.slice(12), [0.6, 0, 0.6, 0.6, 0.5 * 6 / 10]);
  assert.equal(print[issueOrder.indexOf('Sequence gap')], 3);
  assert.deepEqual(fingerprint(analyze(example('clean'))).slice(12), [0, 0.4, 0.6, 0.6, 0.5]);
});

test('eight flagged rows list six lines and say there are more; advice covers four kinds', () => {
  const line = (i, frame) => JSON.stringify({ ts: new Date(Date.UTC(2026, 0, 1, 0, i)).toISOString(), from: 'station', frame });
  const rows = analyze(Array.from({ length: 8 }, (_, i) => line(i, [2, 'q' + i, 'Heartbeat', {}])).join('\n'));
  const shown = diagnosisView(diagnose(rows, recordings), recordings);
  assert.deepEqual([shown.lines, shown.more, shown.similar], [[1, 2, 3, 4, 5, 6], true, 'Missing reply']);
  assert.equal(adviceFor('Ambiguous reply'), 'Check repeated message IDs and pairing.');
  assert.equal(adviceFor('Duplicate request ID'), adviceFor('Ambiguous reply'));
  for (const issue of issueOrder) assert.ok(Object.hasOwn(messages, adviceFor(issue)), issue);
});

test('the prompt carries the fixed request, the kind and the issue labels, and nothing of the capture', () => {
  // Every value here is something that must never leave: ids, tags, vendors, serials, free text.
  const secrets = ['SECRET-ID-7781', 'TAG-DEAD-BEEF', 'AcmeVendorX', 'SN-99-4411', 'wss://backend.example.net/ocpp', 'Firmware 9.9.9-custom'];
  const frames = [
    ['station', [2, secrets[0], 'BootNotification', { chargePointVendor: secrets[2], chargePointSerialNumber: secrets[3], firmwareVersion: secrets[5] }]],
    ['server', [3, secrets[0], { status: 'Accepted', currentTime: '2026-01-01T00:00:00Z', interval: 60 }]],
    ['station', [2, 'auth-' + secrets[1], 'Authorize', { idTag: secrets[1] }]],
    ['server', [3, 'auth-' + secrets[1], { idTagInfo: { status: 'Blocked', parentIdTag: secrets[4] } }]],
    ['station', [2, secrets[3], 'DataTransfer', { vendorId: secrets[2], data: secrets[5] }]],
  ];
  const text = frames.map(([from, frame], i) => JSON.stringify({ ts: new Date(Date.UTC(2026, 0, 1, 0, 0, i)).toISOString(), from, frame })).join('\n');
  const rows = analyze(text);
  const result = diagnose(rows, recordings);
  const view = diagnosisView(result, recordings);
  for (const code of ['en', 'ru', 'ja']) {
    setLanguage(code);
    const said = [JSON.stringify(result), JSON.stringify(view), ...rows.map((row) => promptText(row, tr)), promptText(null, tr)].join('\n');
    for (const secret of secrets) assert.ok(!said.includes(secret), `${code}: ${secret} leaked`);
    for (const part of secrets.flatMap((s) => s.split(/[-/.: ]/)).filter((p) => p.length > 4)) assert.ok(!said.includes(part), `${code}: ${part}`);
  }
  setLanguage('en');
  const declined = rows.find((row) => row.issues.includes('Request declined'));
  assert.equal(promptText(declined, tr), promptRequest + '\nCALLRESULT\nRequest declined');
  assert.equal(promptText(rows[0], tr), promptRequest + '\nCALL');
  assert.equal(promptText(null, tr), promptRequest);
  setLanguage('de');
  assert.equal(promptText(declined, tr).split('\n')[2], tr('Request declined'));
  setLanguage('en');
});
