// The DOM-free logic behind the Sessions dialog and the analysis pages: card texts and links,
// screens, the archive report's filters and texts, the held report against a stubbed bridge,
// the billed-energy form and the firmware table.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { analyze, example, sessions } from '../../ui/analyze.js';
import { badReport, createArchive } from '../../ui/analysis/archive-state.js';
import {
  archiveFacts, archiveHeading, archiveMetrics, archiveSummary, filteredSessions, isArchiveReport, stationRow,
} from '../../ui/analysis/archive-view.js';
import { auditText, billedValue } from '../../ui/analysis/energy-audit.js';
import { cellText, firmwareRows, isStats } from '../../ui/analysis/firmware-table.js';
import { cardHeading, cardLinks, durationText, rangeText, screen } from '../../ui/analysis/session-cards.js';

const t = (text) => '[' + text + ']';
const number = (value, digits = 6) => new Intl.NumberFormat('en', { maximumFractionDigits: digits }).format(value);

describe('session cards', () => {
  test('headings name the connector as EVSE except on 1.6J, and leave it out when unknown', () => {
    const sep = '\u3000 /\u3000 ';
    assert.equal(cardHeading({ version: '1.6J', connector: 2 }, 1, t), '#1' + sep + 'OCPP 1.6J' + sep + '[Connector] 2');
    assert.equal(cardHeading({ version: '2.0.1', connector: 1 }, 3, t), '#3' + sep + 'OCPP 2.0.1' + sep + 'EVSE 1');
    assert.equal(cardHeading({ version: '2.1', connector: null }, 12, t), '#12' + sep + 'OCPP 2.1');
  });

  test('durations in two-digit hours, minutes and whole seconds', () => {
    for (const [ms, text] of [[null, '—'], [0, '00:00:00'], [999, '00:00:00'], [840000, '00:14:00'], [3723500, '01:02:03'], [360000000, '100:00:00']]) {
      assert.equal(durationText(ms), text, String(ms));
    }
  });

  test('links follow what the session has', () => {
    const row = (line) => ({ line });
    const cases = [
      ['complete with a flag', { first: 5, start: row(5), end: row(32), energy: 1.4, duration: 9, flags: [{ line: 17, issue: 'No reply in capture' }, { line: 19, issue: 'Reply over 5 s' }] },
        ['timeline 5', 'audit', 'Start 5', 'End 32', 'No reply in capture 17']],
      ['energy without a duration: no audit', { first: 1, start: row(1), end: row(4), energy: 1, duration: null, flags: [] }, ['timeline 1', 'Start 1', 'End 4']],
      ['neither start nor end', { first: 7, energy: null, duration: null, flags: [] }, ['timeline 7', 'First event 7']],
      ['only an end', { first: 9, end: row(9), energy: null, duration: null, flags: [] }, ['timeline 9', 'End 9']],
    ];
    for (const [name, session, expected] of cases) {
      const links = cardLinks(session).map((l) => (l.kind === 'timeline' ? 'timeline ' + l.line : l.kind === 'audit' ? 'audit' : l.label + ' ' + l.line));
      assert.deepEqual(links, expected, name);
    }
  });

  test('the examples give the sessions the cards are made from', () => {
    const [gap] = sessions(analyze(example('gap')));
    assert.deepEqual(cardLinks(gap).map((l) => l.label), ['Timeline', 'Energy Audit', 'Start', 'End', 'No reply in capture']);
  });

  test('screens of a list and their range texts', () => {
    const six = [1, 2, 3, 4, 5, 6];
    assert.deepEqual(screen(six, 0, 5), { start: 0, shown: [1, 2, 3, 4, 5], previous: false, next: true });
    assert.deepEqual(screen(six, 5, 5), { start: 5, shown: [6], previous: true, next: false });
    // A start past the end (the list shrank) lands on the last screen.
    assert.deepEqual(screen(six, 40, 5).shown, [6]);
    assert.deepEqual(screen([], 0, 10), { start: 0, shown: [], previous: false, next: false });
    assert.equal(rangeText(0, 5, 6), '1–5 / 6');
    assert.equal(rangeText(5, 1, 6), '6–6 / 6');
    assert.equal(rangeText(0, 0, 0), '0');
  });
});

const session = (fields) => ({ label: 'S01', start: '2026-03-01T10:00:00Z', line: 1, connector: 1, energy: 1, duration: 600,
  peak: 7.4, samples: 3, drops: 0, compared: 0, above: 0, interrupted: false, ...fields });

const report = {
  stations: [
    { retries: 2, label: 'S01', complete: 2, partial: 1, faults: 1, energy: 12.3456, alerts: 1 },
    { retries: 0, label: 'S02', complete: 0, partial: 2, faults: 0, energy: 0, alerts: 1 },
  ],
  sessions: [
    session({}),
    session({ line: 5, drops: 2 }),
    session({ label: 'S02', start: '', line: 9, connector: 0, energy: null, duration: null, samples: 0, peak: 0 }),
    session({ line: 12, duration: null, interrupted: true }),
    session({ label: 'S02', line: 20, above: 3, compared: 4 }),
  ],
  frames: 12345,
};

describe('archive report', () => {
  test('filters keep the sessions they name, with their place in the report', () => {
    const cases = [
      ['all', 'all', [0, 1, 2, 3, 4]],
      ['all', 'partial', [2, 3]], // every session without a duration, started or not
      ['all', 'drops', [1]],
      ['all', 'above', [4]],
      ['all', 'stopped', [3]],
      ['S02', 'all', [2, 4]],
      ['S02', 'partial', [2]],
      ['S03', 'all', []],
    ];
    for (const [station, filter, indexes] of cases) {
      assert.deepEqual(filteredSessions(report, station, filter).map((e) => e.index), indexes, station + ' ' + filter);
    }
  });

  test('texts of the summary, a station row and the sessions', () => {
    assert.equal(archiveSummary(report, t, number), '12,345 · [Frames] / 5 · [Sessions]');
    assert.deepEqual(stationRow(report.stations[0], number), ['S01', '2', '1', '12.35', '1', '2']);
    assert.equal(archiveHeading(session({ start: '2026-03-01T10:00:00.25Z' }), t), 'S01  /  #1  ·  2026-03-01 10:00:00 UTC');
    assert.equal(archiveHeading(report.sessions[2], t), 'S02  /  #0  ·  [Partial]');
    assert.deepEqual(archiveMetrics(report.sessions[2], number), [['kWh', '—'], ['kW ↑', '—']]);
    assert.deepEqual(archiveMetrics(session({ energy: 1.005, peak: 11.0456 }), number), [['kWh', '1.01'], ['kW ↑', '11.05']]);
    assert.equal(archiveFacts(session({ duration: 125 }), t, number), '2.08 [min] · [Power drops] 0 · [Above profile] —');
    assert.equal(archiveFacts(report.sessions[3], t, number), '[Partial] · [Power drops] 0 · [Above profile] — · [Unexpected stop]');
    assert.equal(archiveFacts(report.sessions[4], t, number), '10 [min] · [Power drops] 0 · [Above profile] 3/4');
  });

  test('a report is used only with the members and types the page reads', () => {
    assert.ok(isArchiveReport(report));
    assert.ok(isArchiveReport({ stations: [], sessions: [], frames: 0 }));
    const broken = [
      null, [], { stations: [], sessions: null, frames: 0 }, { stations: [], sessions: [], frames: -1 },
      { ...report, sessions: [session({ energy: '1' })] },
      { ...report, sessions: [session({ duration: 1.5 })] },
      { ...report, sessions: [session({ start: null })] },
      { ...report, stations: [{ ...report.stations[0], label: 7 }] },
    ];
    for (const value of broken) assert.equal(isArchiveReport(value), false, JSON.stringify(value)?.slice(0, 80));
  });
});

// A bridge whose answers the test releases one by one.
function stubBridge() {
  const calls = [];
  const call = (method, ...args) => new Promise((resolve, reject) => calls.push({ method, args, resolve, reject }));
  return { calls, call };
}

describe('held archive report', () => {
  test('cancelling the pick keeps the report; a broken answer is refused and keeps it too', async () => {
    const archive = createArchive();
    const bridge = stubBridge();
    const first = archive.open(bridge.call);
    bridge.calls[0].resolve(report);
    assert.equal(await first, report);
    const cancelled = archive.open(bridge.call);
    bridge.calls[1].resolve(null);
    assert.equal(await cancelled, report);
    const broken = archive.open(bridge.call);
    bridge.calls[2].resolve({ stations: [] });
    await assert.rejects(broken, { message: badReport });
    const failed = archive.open(bridge.call);
    bridge.calls[3].reject(new Error('invalid analysis data'));
    await assert.rejects(failed);
    assert.equal(archive.report, report);
    assert.deepEqual(bridge.calls.map((c) => c.method), Array(4).fill('Desk.ArchiveOpen'));
  });

  test('a session read answered after another archive was opened is dropped', async () => {
    const archive = createArchive();
    const bridge = stubBridge();
    const opened = archive.open(bridge.call);
    bridge.calls[0].resolve(report);
    await opened;
    const read = archive.read(bridge.call, 3);
    assert.deepEqual(bridge.calls[1].args, [3]);
    const other = archive.open(bridge.call);
    bridge.calls[2].resolve({ ...report, frames: 1 });
    await other;
    bridge.calls[1].resolve('[2,"1","Heartbeat",{}]');
    assert.equal(await read, null);
    // Within the same report the text comes through; a non-text answer is refused.
    const again = archive.read(bridge.call, 0);
    bridge.calls[3].resolve('[2,"1","Heartbeat",{}]');
    assert.equal(await again, '[2,"1","Heartbeat",{}]');
    const odd = archive.read(bridge.call, 0);
    bridge.calls[4].resolve(42);
    await assert.rejects(odd, { message: badReport });
  });

  test('clearing forgets at once, before the native side answers, and drops a pending read', async () => {
    const archive = createArchive();
    const bridge = stubBridge();
    const opened = archive.open(bridge.call);
    bridge.calls[0].resolve(report);
    await opened;
    const read = archive.read(bridge.call, 0);
    const cleared = archive.clear(bridge.call);
    assert.equal(archive.report, null);
    assert.equal(bridge.calls[2].method, 'Desk.ArchiveClear');
    bridge.calls[2].resolve(null);
    await cleared;
    bridge.calls[1].resolve('[2,"1","Heartbeat",{}]');
    assert.equal(await read, null);
  });
});

describe('energy audit and firmware table', () => {
  test('the billed field accepts up to nine digits and six decimals, a comma as the point', () => {
    const cases = [['12.35', 12.35], ['12,5', 12.5], [' 7 ', 7], ['123456789.123456', 123456789.123456], ['0', 0],
      ['12.1234567', null], ['1e3', null], ['1234567890', null], ['-1', null], ['1.', null], ['.5', null], ['', null], ['1,2,3', null]];
    for (const [text, value] of cases) assert.equal(billedValue(text), value, JSON.stringify(text));
    assert.equal(auditText(5, number), 'Δ +5 Wh');
    assert.equal(auditText(0, number), 'Δ 0 Wh');
    assert.equal(auditText(-0.5, number), 'Δ -0.5 Wh');
  });

  test('rows in order, only "Firmware" untranslated, negatives as a dash', () => {
    const a = { version: '1.2.3', excluded: 1 };
    const b = { version: '—', excluded: 0 };
    const rows = firmwareRows(a, [5, 1, 0, 3, 300], b, [0, 0, 0, 0, -1]);
    assert.deepEqual(rows.map(([label, translated]) => [label, translated]), [['Firmware', false], ['Excluded', true], ['Requests', true],
      ['No reply in capture', true], ['Errors / declines', true], ['Timed replies', true], ['p95 · ms', true]]);
    assert.deepEqual(rows.map(([, , left, right]) => [cellText(left, number), cellText(right, number)]),
      [['1.2.3', '—'], ['1', '0'], ['5', '0'], ['1', '0'], ['0', '0'], ['3', '0'], ['300', '—']]);
    assert.ok(isStats([5, 1, 0, 3, 300]));
    for (const bad of [[5, 1, 0, 3], [5, 1, 0, 3, 1.5], [5, 1, 0, 3, -2], null, '5,1,0,3,300']) assert.equal(isStats(bad), false, String(bad));
  });
});
