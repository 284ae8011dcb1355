// The timeline's events, their texts and the Safe Share summary.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, example, simulatedServerCapture } from '../../ui/analyze.js';
import { incidentRows, knownActions, shareJSON } from '../../ui/analysis/incidents.js';
import { everySecret, secretCaptureText, secrets } from './secret-capture.js';
import { eventFacts, eventLabel, investigateArgs, listedEvents, startOf, timelineText } from '../../ui/analysis/timeline-text.js';

const at = (ms) => new Date(Date.UTC(2026, 0, 1) + ms).toISOString();
const envelope = (ms, from, frame) => JSON.stringify({ ts: at(ms), from, frame });
const capture = (...lines) => analyze(lines.join('\n'));
const byLine = (events) => new Map(events.map((event) => [event.line, event]));
const t = (text) => '‹' + text + '›';

test('each row becomes one event with its kind, side, known action, links and coverage', () => {
  const rows = capture(
    envelope(0, 'station', [2, 'a1', 'Authorize', { idTag: 'TAG-1' }]),
    envelope(400, 'server', [3, 'a1', { idTagInfo: { status: 'Accepted' } }]),
    envelope(1000, 'station', [2, 'f1', 'FirmwareStatusNotification', { status: 'Installed' }]),
    envelope(7000, 'station', [2, 'm1', 'MeterValues', { connectorId: 1, meterValue: [] }]),
    envelope(7500, 'server', [3, 'lost', {}]),
    envelope(10000, 'station', [2, 'h1', 'Heartbeat', {}]));
  const events = incidentRows(rows);
  assert.deepEqual(events[0], { line: 1, kind: 2, source: 'station', action: 'Authorize', pair: 2, match: 0, replyB: 0,
    issues: [], coverage: 10000 });
  const cases = [
    // [line, action, pair, issues, coverage, why]
    [2, 'Authorize', 1, [], 9600, 'a reply carries its request\'s action'],
    [3, 'Other', 0, ['No reply in capture'], 9000, 'an action outside the list is shared as Other'],
    [4, 'MeterValues', 0, ['No reply in capture'], 3000, 'three seconds before the end'],
    [5, 'Other', 0, ['No request in capture'], 2500, 'a reply without request has no action'],
    [6, 'Heartbeat', 0, ['No reply in capture'], 0, 'the last row covers nothing after it'],
  ];
  const found = byLine(events);
  for (const [line, action, pair, issues, coverage, why] of cases) {
    const event = found.get(line);
    assert.deepEqual([event.action, event.pair, event.issues, event.coverage], [action, pair, issues, coverage], why);
  }
  // The issues are a copy: the timeline must not change what the inspector shows.
  events[2].issues.push('Station fault');
  assert.deepEqual(rows[2].issues, ['No reply in capture']);
});

test('coverage is unknown without times or when the last row is earlier', () => {
  const bare = analyze([JSON.stringify([2, 'x', 'Heartbeat', {}]), JSON.stringify([2, 'y', 'Heartbeat', {}])].join('\n'));
  assert.deepEqual(incidentRows(bare).map((e) => [e.source, e.coverage]), [['unknown', null], ['unknown', null]]);
  const backwards = capture(envelope(9000, 'station', [2, 'x', 'Heartbeat', {}]), envelope(1000, 'station', [2, 'y', 'Reset', {}]));
  assert.deepEqual(incidentRows(backwards).map((e) => e.coverage), [null, 0]);
  assert.deepEqual(incidentRows([]), []);
});

test('with B, matches and the replies only B recorded link back to A', () => {
  const gap = analyze(example('gap'));
  const server = simulatedServerCapture(gap);
  const events = incidentRows(gap, server);
  const request = byLine(events).get(17);
  assert.deepEqual([request.issues, request.match, request.replyB], [['No reply in capture'], 17, 18]);
  assert.equal(events.filter((e) => e.replyB !== 0).length, 1);
  assert.ok(events.filter((e) => e.line !== 17).every((e) => e.match > 0), 'every other frame matched');
  assert.ok(incidentRows(gap).every((e) => e.match === 0 && e.replyB === 0), 'no links without B');
});

test('the event texts: label, facts, heading and Investigate arguments', () => {
  const event = { line: 17, kind: 2, source: 'station', action: 'MeterValues', pair: 0, match: 17, replyB: 18,
    issues: ['No reply in capture'], coverage: 12000 };
  assert.equal(eventLabel(event), 'A 17  ·  CALL MeterValues');
  const labels = [[3, 'RESULT'], [4, 'ERROR'], [5, 'CALLRESULTERROR'], [6, 'SEND']];
  for (const [kind, name] of labels) assert.equal(eventLabel({ ...event, kind }), 'A 17  ·  ' + name + ' MeterValues');
  const facts = [
    [event, Date.UTC(2026, 0, 1, 8, 30, 5, 42), '‹Station› · 2026-01-01 08:30:05.042 UTC · B 17 · B ↩ 18'],
    [{ ...event, source: 'server', pair: 3, match: 0, replyB: 0 }, null, '‹Server› · A ↔ 3'],
    [{ ...event, source: 'unknown', match: 0, replyB: 0 }, null, ''],
  ];
  for (const [shown, time, text] of facts) assert.equal(eventFacts(shown, time, t), text);
  assert.equal(timelineText(36, null, t), '‹Capture order› · A 36');
  assert.equal(timelineText(36, 37, t), '‹Capture order› · A 36 · B 37');
  assert.deepEqual(investigateArgs(event, 'No reply in capture'), ['No reply in capture', 12000, true]);
  assert.deepEqual(investigateArgs({ ...event, coverage: null, replyB: 0 }, 'Sequence gap'), ['Sequence gap', -1, false]);
});

test('the first screen starts at the given line; Flagged keeps only events with findings', () => {
  const events = incidentRows(analyze(example('gap')));
  assert.equal(startOf(events, undefined), 0);
  assert.equal(startOf(events, 25), 24);
  assert.equal(startOf(events, 99999), 0);
  const flagged = listedEvents(events, true);
  assert.deepEqual(flagged.map((e) => e.line), [17, 19]);
  assert.deepEqual(JSON.parse(shareJSON(flagged)).events.map((e) => [e.line, e.issues]),
    [[17, ['No reply in capture']], [19, ['Reply over 5 s']]]);
  assert.equal(listedEvents(events, false), events);
});

test('Safe Share carries no id, time, tag, serial, vendor string or file name', () => {
  const rows = analyze(secretCaptureText());
  const text = shareJSON(incidentRows(rows, analyze(rows.map((row) => JSON.stringify({ ts: secrets.times[0], from: row.dir,
    frame: row.frame })).join('\n'))));
  for (const secret of everySecret) assert.ok(!text.includes(secret), secret);
  // Nothing but the fixed members and values from fixed lists: digits, the known names, the findings.
  const summary = JSON.parse(text);
  assert.deepEqual(Object.keys(summary), ['format', 'events']);
  assert.equal(summary.format, 'Ohmbrook/1');
  assert.equal(summary.events.length, rows.length);
  for (const event of summary.events) {
    assert.deepEqual(Object.keys(event), ['line', 'kind', 'source', 'action', 'pair', 'match', 'replyB', 'issues']);
    assert.ok(knownActions.has(event.action) || event.action === 'Other', event.action);
    assert.ok(['station', 'server', 'unknown'].includes(event.source));
  }
  assert.deepEqual(summary.events.map((e) => e.action), ['BootNotification', 'BootNotification', 'Authorize', 'Other', 'DataTransfer', 'Other']);
  assert.equal(text, JSON.stringify(summary, null, 2));
});
