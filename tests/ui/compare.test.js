// Comparison of two logs of one exchange: matching, evidence and the shown words.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, example, simulatedServerCapture } from '../../ui/analyze.js';
import { compare, envelopeMessage, median, replyEvidence } from '../../ui/analysis/compare.js';
import { explanationText, gapText, onlyInBNote, summaryText } from '../../ui/analysis/comparison-text.js';
import { recordings } from '../../ui/recordings.js';
import { messages, setLanguage, tr } from '../../ui/i18n.js';

const at = (ms) => new Date(Date.UTC(2026, 0, 1) + ms).toISOString();
const envelope = (ms, from, frame) => JSON.stringify({ ts: at(ms), from, frame });
const capture = (...lines) => analyze(lines.join('\n'));
const full = (a, b) => replyEvidence(a, b, compare(a, b));

test('the examples against their simulated server captures', () => {
  const clean = analyze(example('clean'));
  const result = full(clean, simulatedServerCapture(clean));
  assert.deepEqual([result.matches.size, result.gaps.length, result.ambiguous, result.median], [36, 0, 0, 1310]);

  const gap = analyze(example('gap'));
  const server = simulatedServerCapture(gap);
  const found = full(gap, server);
  assert.equal(found.median, 1310);
  assert.equal(found.gaps.length, 1);
  const [only] = found.gaps;
  assert.deepEqual([only.side, only.reason, only.row.id, only.row.line, only.evidence], ['B', 'Only in B', 'msg-17', 18, { a: 17, b: 17 }]);
  assert.equal(gapText(only, tr), 'Same request · A 17 / B 17 → Reply recorded only in B 18 · Only in B');
});

test('two identical captures match everywhere with no offset', () => {
  const rows = analyze(example('telemetry'));
  const result = compare(rows, analyze(example('telemetry')));
  assert.deepEqual([result.matches.size, result.gaps.length, result.median], [36, 0, 0]);
});

test('content is compared canonically: member order is not a difference, a value is', () => {
  const a = capture(envelope(0, 'station', [2, 'x', 'Heartbeat', { b: 1, a: { d: 2, c: [1, 2] } }]),
    envelope(10, 'station', [2, 'y', 'Heartbeat', { a: 1 }]));
  const b = capture(envelope(5, 'station', [2, 'y', 'Heartbeat', { a: 2 }]),
    envelope(20, 'station', [2, 'x', 'Heartbeat', { a: { c: [1, 2], d: 2 }, b: 1 }]));
  const result = compare(a, b);
  assert.deepEqual([...result.matches], [[1, 2]]);
  assert.deepEqual(result.gaps.map((g) => [g.side, g.row.line, g.other, g.reason]), [['A', 2, 1, 'Different content']]);
  assert.equal(gapText(result.gaps[0], tr), 'Different content · Heartbeat · A line 2 / B line 1');
  assert.equal(result.median, 20);
});

test('an identity seen twice on one side is ambiguous and raises no gap, whatever the other side holds', () => {
  const a = capture(envelope(0, 'station', [2, 'dup', 'Heartbeat', {}]), envelope(1, 'server', [3, 'dup', {}]),
    envelope(2, 'station', [2, 'dup', 'Heartbeat', {}]), envelope(3, 'server', [3, 'dup', {}]));
  const result = compare(a, capture(envelope(0, 'station', [2, 'other', 'Heartbeat', {}])));
  assert.equal(result.ambiguous, 2);
  assert.deepEqual(result.gaps.map((g) => [g.side, g.row.id]), [['B', 'other']]);
  assert.equal(result.median, null);
  assert.match(explanationText(result, 'b.log', tr), /B = b\.log\. No exact matches\.$/);
});

test('median of an even count averages the middle values', () => {
  assert.equal(median([40, 10, 30, 20]), 25);
  assert.equal(median([7]), 7);
  assert.equal(median([]), null);
});

test('a capture of bare frames on either side is refused', () => {
  const bare = analyze('[2,"a","Heartbeat",{}]');
  const enveloped = analyze(example('clean'));
  assert.throws(() => compare(bare, enveloped), { message: envelopeMessage });
  assert.throws(() => compare(enveloped, bare), { message: envelopeMessage });
  assert.ok(Object.hasOwn(messages, envelopeMessage));
});

// The pair is the lab's own: both sides of one run, as the recorder wrote them.
test('a reply deleted from a station capture of a lab run is recorded only in the server log, its request identical', () => {
  const { station, server } = recordings.normal;
  const lines = station.split('\n');
  const deleted = lines.findIndex((line) => line.includes('"lab-12"') && line.includes('[3,'));
  assert.ok(deleted > 0);
  const cut = analyze(lines.filter((_, i) => i !== deleted).join('\n'));
  const serverRows = analyze(server);
  const result = full(cut, serverRows);
  assert.equal(result.gaps.length, 1);
  const [gap] = result.gaps;
  const request = cut.find((row) => row.id === 'lab-12' && row.kind === 2);
  const serverRequest = serverRows.find((row) => row.id === 'lab-12' && row.kind === 2);
  assert.deepEqual([gap.side, gap.reason, gap.row.id, gap.row.kind], ['B', 'Only in B', 'lab-12', 3]);
  assert.deepEqual(gap.evidence, { a: request.line, b: serverRequest.line });
  assert.equal(result.matches.get(request.line), serverRequest.line);
  // The lab's own "gap" run says the same about the reply its station recorder missed.
  const lab = full(analyze(recordings.gap.station), analyze(recordings.gap.server));
  assert.deepEqual(lab.gaps.map((g) => [g.side, Boolean(g.evidence), g.evidence?.a]), [['B', true, 19]]);
});

test('a reply only in A whose request B recorded unanswered carries evidence too', () => {
  const a = capture(envelope(0, 'station', [2, 'r', 'Heartbeat', {}]), envelope(50, 'server', [3, 'r', { currentTime: at(50) }]));
  const b = capture(envelope(7, 'station', [2, 'r', 'Heartbeat', {}]));
  const [gap] = full(a, b).gaps;
  assert.deepEqual([gap.side, gap.evidence], ['A', { a: 1, b: 1 }]);
  // Without a matching request there is no evidence.
  const changed = capture(envelope(7, 'station', [2, 'r', 'Heartbeat', { x: 1 }]));
  assert.equal(full(a, changed).gaps.some((g) => g.evidence), false);
});

test('the summary counts in the language, Russian by its plural categories', () => {
  const result = (gaps) => ({ matches: new Map([[1, 1]]), gaps: Array(gaps).fill({}), ambiguous: 0, median: 0 });
  const cases = [['en', 1, '1 matched　·　1 difference　·　0 ambiguous IDs'], ['en', 2, '1 matched　·　2 differences　·　0 ambiguous IDs'],
    ['ru', 1, ' различие　·　'], ['ru', 3, ' различия　·　'], ['ru', 5, ' различий　·　'], ['ru', 21, ' различие　·　'],
    ['ru', 11, ' различий　·　'], ['ru', 0, ' различий　·　']];
  for (const [code, gaps, expected] of cases) {
    setLanguage(code);
    const text = summaryText(result(gaps), tr, code);
    assert.ok(code === 'en' ? text === expected : text.includes(gaps + expected), `${code} ${gaps}: ${text}`);
  }
  setLanguage('en');
});

test('more than 100 gaps say that only the first 100 are shown', () => {
  const rows = Array.from({ length: 150 }, (_, i) => envelope(i, 'station', [2, 'm' + i, 'Heartbeat', {}]));
  const result = compare(capture(...rows), capture(envelope(0, 'server', [2, 'z', 'Reset', {}])));
  assert.equal(result.gaps.length, 151);
  assert.ok(explanationText(result, 'x', tr).endsWith(' First 100 differences shown.'));
  const b = result.gaps.at(-1);
  assert.deepEqual(onlyInBNote(b.row, tr), { title: 'B · line 1', detail: 'Reset at 2026-01-01T00:00:00.000Z has no matching frame in A.' });
});
