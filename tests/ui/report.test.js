// What "View report" sends to the native side and what its preview shows.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { analyzeFrames } from '../../ui/analyze.js';
import { setLanguage } from '../../ui/i18n.js';
import { collectFindings, previewText } from '../../ui/inspector/report.js';

test('findings come in row order, one pair per issue, a row with two issues twice', () => {
  const rows = [
    { line: 1, issues: [] },
    { line: 2, issues: ['No reply in capture', 'Reply over 5 s'] },
    { line: 5, issues: ['Station fault'] },
  ];
  assert.deepEqual(collectFindings(rows, ' /　OCPP 2.0.1'), {
    lines: [2, 2, 5],
    findings: ['No reply in capture', 'Reply over 5 s', 'Station fault'],
    total: 3,
    version: '2.0.1',
  });
  for (const [label, version] of [[' /　OCPP 1.6J', '1.6J'], [' /　OCPP JSON', 'JSON'], [' /　OCPP 2.1', '2.1']]) {
    assert.equal(collectFindings([], label).version, version);
  }
});

test('a real capture gives the analyser issue labels as findings', () => {
  const rows = analyzeFrames('[2,"a","Heartbeat",{}]\n[2,"b","Heartbeat",{}]\n[3,"b",{"currentTime":"2026-01-01T00:00:00Z"}]');
  const report = collectFindings(rows, ' /　OCPP 1.6J');
  assert.deepEqual(report.lines, [1]);
  assert.deepEqual(report.findings, ['No reply in capture']);
  assert.equal(report.total, 3);
});

test('the preview shows the count, the first eight findings translated, then an ellipsis', () => {
  const lines = Array.from({ length: 9 }, (_, i) => i + 1);
  const findings = lines.map(() => 'Station fault');
  const text = previewText({ lines, findings }).split('\n');
  assert.equal(text[0], 'Findings in capture · 9');
  assert.equal(text[1], 'Line 1 · Station fault');
  assert.equal(text.length, 10);
  assert.equal(text[9], '…');
  assert.equal(previewText({ lines: lines.slice(0, 8), findings }).split('\n').length, 9);
  setLanguage('de');
  assert.equal(previewText({ lines: [4], findings: ['Station fault'] }).split('\n')[1], 'Zeile 4 · Stationsfehler');
  setLanguage('en');
});
