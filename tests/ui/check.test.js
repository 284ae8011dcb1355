import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { example } from '../../ui/analyze.js';

const bin = fileURLToPath(new URL('../../bin/ohmbrook-check', import.meta.url));
let dir;
const file = (name, content) => {
  const path = join(dir, name);
  writeFileSync(path, content);
  return path;
};
const run = (...args) => spawnSync(bin, args, { encoding: 'utf8', cwd: dir });

before(() => {
  dir = mkdtempSync(join(tmpdir(), 'ohmbrook-check-'));
});
after(() => rmSync(dir, { recursive: true, force: true }));

test('clean captures exit 0 with a summary only', () => {
  const result = run(file('clean.jsonl', example('clean')));
  assert.equal(result.status, 0);
  assert.equal(result.stdout, 'No findings in 1 file (36 messages).\n');
  assert.equal(result.stderr, '');
});

test('findings are listed as FILE:LINE: label and exit 1', () => {
  const gap = file('gap.jsonl', example('gap'));
  const table = file('table.csv', 'ts,from,frame\n2026-11-17T08:40:00Z,cp,"[2,""1"",""Heartbeat"",{}]"\n');
  const result = run(gap, table);
  assert.equal(result.status, 1);
  assert.equal(result.stdout, [
    `${gap}:17: No reply in capture`, `${gap}:19: Reply over 5 s`, `${table}:2: No reply in capture`,
    '3 findings in 2 of 2 files (36 messages).', '',
  ].join('\n'));
});

test('files that cannot be read or analysed exit 2 and name their problem', () => {
  const gap = file('gap2.jsonl', example('gap'));
  const cases = [
    [join(dir, 'missing.jsonl'), 'Cannot read the file (no such file).'],
    [dir, 'Cannot read the file (is a directory).'],
    [file('latin1.jsonl', Buffer.from([0x5b, 0xe9, 0x5d])), 'Check the file format and UTF-8 encoding.'],
    [file('large.jsonl', 'x'.repeat(8388609)), 'Limit 8 MiB per capture.'],
    [file('broken.jsonl', '[2,"1","Heartbeat",{}]\n[2,"2"]'), 'Line 2 · Expected an OCPP JSON frame or a timestamped envelope.'],
    [file('stations.txt', 'CP-1: [2,"1","Heartbeat",{}]\nCP-2: [3,"1",{}]'), 'Line 2 · Expected one station.'],
  ];
  for (const [path, message] of cases) {
    const result = run(path, gap);
    assert.equal(result.status, 2, message);
    assert.equal(result.stderr, `${path}: ${message}\n`);
    assert.match(result.stdout, /:17: No reply in capture\n/);
    assert.match(result.stdout, /; 1 file could not be analysed\.\n$/);
  }
});

test('a byte-order mark is dropped before the capture is read', () => {
  const result = run(file('bom.jsonl', '\uFEFF' + example('clean')));
  assert.equal(result.status, 0);
});

test('--json prints the findings of every file instead', () => {
  const gap = file('gap3.jsonl', example('gap'));
  const missing = join(dir, 'nothing.jsonl');
  const result = run('--json', gap, missing);
  assert.equal(result.status, 2);
  assert.deepEqual(JSON.parse(result.stdout), { files: [
    { file: gap, messages: 35, findings: [
      { line: 17, name: 'MeterValues', issues: ['No reply in capture'] },
      { line: 19, name: 'MeterValues', issues: ['Reply over 5 s'] },
    ] },
    { file: missing, error: 'Cannot read the file (no such file).' },
  ] });
  assert.equal(JSON.parse(run('--json', file('ok.jsonl', example('clean'))).stdout).files[0].findings.length, 0);
});

test('usage errors exit 2; --help exits 0', () => {
  assert.equal(run().status, 2);
  assert.match(run().stderr, /^Usage: ohmbrook-check/);
  const unknown = run('--jsn', join(dir, 'x'));
  assert.deepEqual([unknown.status, unknown.stderr.split('\n')[0]], [2, 'Unknown option --jsn']);
  assert.equal(run('--help').status, 0);
  file('-dash.jsonl', example('clean'));
  assert.equal(run('-dash.jsonl').status, 2);
  assert.equal(run('--', '-dash.jsonl').status, 0);
});

test('--schemas reports each violation by line and fails the run; without it the same file passes', () => {
  const malformed = fileURLToPath(new URL('../fixtures/schema/malformed-status.jsonl', import.meta.url));
  const plain = run(malformed);
  assert.equal(plain.status, 0);
  assert.equal(plain.stdout, 'No findings in 1 file (6 messages).\n');

  const checked = run('--schemas', malformed);
  assert.equal(checked.status, 1);
  assert.equal(checked.stdout, [
    `${malformed}:3: schema OCPP 1.6 StatusNotification: /connectorId · expected integer · found string`,
    `${malformed}:3: schema OCPP 1.6 StatusNotification: /status · expected one of Available, Preparing, Charging, SuspendedEVSE, SuspendedEV, Finishing, Reserved, Unavailable, … · found string`,
    `${malformed}:3: schema OCPP 1.6 StatusNotification: /timestamp · expected an RFC 3339 date-time with time zone · found string`,
    'No findings in 1 file (6 messages).',
    'Schema: 1 row with violations, 6 rows checked.', '',
  ].join('\n'));
  assert.doesNotMatch(checked.stdout, /Plugged/);

  const [result] = JSON.parse(run('--json', '--schemas', malformed).stdout).files;
  assert.equal(result.schema.checked, 6);
  assert.deepEqual(result.schema.rows.map((row) => [row.line, row.schema, row.violations.map((v) => [v.path, v.rule, v.found])]), [
    [3, 'OCPP 1.6 StatusNotification', [['/connectorId', 'type', 'string'], ['/status', 'enum', 'string'], ['/timestamp', 'format', 'string']]],
  ]);
  assert.equal(result.schema.rows[0].violations[1].values.length, 9);
});

test('--schemas on a capture without a declared protocol passes and says what it could not check', () => {
  const result = run('--schemas', file('undeclared.jsonl', example('clean')));
  assert.equal(result.status, 0);
  assert.match(result.stdout, /\nSchema: no violations, 0 rows checked, 36 not checked \(no declared protocol, no request or no schema\)\.\n$/);
});
