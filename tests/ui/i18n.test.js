// Every text the interface translates has five non-empty translations.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join, relative } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { errorMessage, messages, setLanguage, tr } from '../../ui/i18n.js';
import { formatHelp } from '../../ui/inspector/help.js';
import { reportExplanation } from '../../ui/inspector/report.js';
import { exampleTitles, scenarioLabels } from '../../ui/inspector/title.js';
import { exampleCases } from '../../ui/inspector/example-cases.js';
import { layoutNames } from '../../ui/analysis/import.js';
import { tableHeaderHint } from '../../ui/analysis/messages.js';
import { archiveFilters, stationHeads } from '../../ui/analysis/archive-view.js';
import { firmwareRows } from '../../ui/analysis/firmware-table.js';
import { cardLinks } from '../../ui/analysis/session-cards.js';
import { failureNote, nativeNote } from '../../ui/pages/analysis-page.js';
import { shareNotice } from '../../ui/analysis/timeline-text.js';

const ui = fileURLToPath(new URL('../../ui/', import.meta.url));

function scripts(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return scripts(path);
    return entry.name.endsWith('.js') ? [path] : [];
  });
}

// Literal arguments of tr(...) calls, decoded as the script would decode them.
function literalKeys(source) {
  const keys = [];
  const call = /\btr\(\s*('(?:[^'\\\n]|\\.)*'|"(?:[^"\\\n]|\\.)*")\s*\)/g;
  for (const match of source.matchAll(call)) keys.push(new Function('return ' + match[1])());
  return keys;
}

// Texts of the page that the start-up walk translates; the rest are fixed by design.
const untranslated = new Set(['Ohmbrook', 'EN', 'AI', 'UTC', 'RTT', '‹', '›', 'Ctrl F',
  'OCPP 1.6J', 'OCPP 2.0.1', 'English', 'Русский', 'Deutsch', 'Español', '日本語', '简体中文']);

function pageTexts() {
  const html = readFileSync(join(ui, 'index.html'), 'utf8')
    .replace(/<head>[\s\S]*<\/head>/, '').replace(/<script[\s\S]*?<\/script>/g, '');
  return [...html.matchAll(/>([^<]+)</g)].map((m) => m[1].trim()).filter(Boolean);
}

// Texts that reach tr at run time rather than as literals.
const issueLabels = ['No reply in capture', 'No request in capture', 'Duplicate request ID', 'Ambiguous reply',
  'Station fault', 'Check clock order', 'Reply over 5 s', 'Protocol error', 'Request declined',
  'Invalid transaction event', 'Repeated sequence number', 'Sequence gap'];
const failureMessages = ['Choose a non-empty capture up to 8 MiB.', 'Maximum 20,000 lines per capture.',
  'No messages found.', 'Limit 8 MiB per capture.'];
// The next steps Desk.Incident answers with, shown translated.
const incidentAnswers = ['Check capture coverage first.', 'Inspect the station fault code.',
  'Inspect the response and rejection reason.', 'Compare response times on each side.', 'Check clock order',
  'Reply recorded in B. Check the connection and completeness of A.', 'Compare the request with the other log.'];
const sessionLabels = ['Missing start', 'Missing end', 'Ambiguous session', 'Missing or invalid time',
  'No boundary readings', 'Meter decreased'];

function assertTranslated(key, where) {
  assert.ok(Object.hasOwn(messages, key), `${where}: no entry for ${JSON.stringify(key)}`);
}

test('every entry has exactly five non-empty translations that keep the edge spacing of the key', () => {
  for (const [key, list] of Object.entries(messages)) {
    assert.equal(list.length, 5, key);
    for (const text of list) {
      assert.ok(typeof text === 'string' && text.trim(), `empty translation of ${JSON.stringify(key)}`);
      assert.equal(/^\s/.test(text), /^\s/.test(key), `leading space of ${JSON.stringify(key)}: ${text}`);
      // A full-width colon carries its own spacing in Chinese and Japanese.
      assert.equal(/[\s：]$/.test(text), /\s$/.test(key), `trailing space of ${JSON.stringify(key)}: ${text}`);
    }
  }
});

test('every literal passed to tr anywhere in ui/ has an entry', () => {
  let found = 0;
  for (const file of scripts(ui)) {
    for (const key of literalKeys(readFileSync(file, 'utf8'))) {
      assertTranslated(key, relative(ui, file));
      found += 1;
    }
  }
  assert.ok(found > 50, 'the scan found the tr calls');
});

test('the page texts and the run-time keys have entries', () => {
  for (const text of pageTexts()) if (!untranslated.has(text)) assertTranslated(text, 'index.html');
  const dynamic = [...Object.values(exampleTitles), ...Object.values(scenarioLabels), formatHelp, reportExplanation,
    ...issueLabels, ...sessionLabels, ...failureMessages, ...Object.values(layoutNames), tableHeaderHint,
    ...archiveFilters.map((f) => f.label), ...stationHeads.filter((h) => h !== 'kWh'), failureNote, nativeNote,
    ...firmwareRows({}, [], {}, []).filter(([, translated]) => translated).map(([label]) => label),
    ...cardLinks({ first: 1, start: { line: 1 }, end: { line: 2 }, energy: 1, duration: 1, flags: [] })
      .map((l) => l.label), 'First event',
    ...exampleCases.flatMap((entry) => (entry.translated ? [entry.label, entry.hint] : [entry.hint])),
    shareNotice, ...incidentAnswers];
  for (const key of dynamic) assertTranslated(key, 'run-time key');
});

test('tr falls back to the key for English and for unknown texts', () => {
  setLanguage('en');
  assert.equal(tr('Close file'), 'Close file');
  setLanguage('de');
  assert.equal(tr('Close file'), 'Datei schließen');
  assert.equal(tr('MeterValues'), 'MeterValues');
  assert.equal(tr('constructor'), 'constructor');
  setLanguage('en');
});

test('errorMessage keeps the line number with the standard reason and names other known texts', () => {
  const standard = 'Line 12 · Expected an OCPP JSON frame or a timestamped envelope.';
  const cases = [
    ['Line 12 · Expected an OCPP JSON frame or a timestamped envelope.', standard],
    ['Line 12 · something else entirely', standard],
    ['Line 12', standard],
    ['Line 3 · Expected one station.', 'Line 3 · Expected an OCPP JSON frame or a timestamped envelope.'],
    ['Line 12345 · Invalid EVerest log or multiple connections.', 'Line 12345 · Expected an OCPP JSON frame or a timestamped envelope.'],
    ['Maximum 20,000 lines per capture.', 'Maximum 20,000 lines per capture.'],
    ['The encoded data was not valid for encoding utf-8', 'Check the file format and UTF-8 encoding.'],
    ['Lines 12 · nope', 'Check the file format and UTF-8 encoding.'],
  ];
  for (const [message, shown] of cases) assert.equal(errorMessage(new Error(message)), shown, message);
  setLanguage('ja');
  assert.equal(errorMessage(new Error('Line 7 · x')), '行 7 · OCPP JSON フレームまたはタイムスタンプ付きエンベロープが必要です。');
  // A refusal from the importer adds the layout, the line's start and any hint below, translated.
  const refused = Object.assign(new Error('Line 1 · x'), { layout: 'delimited table', excerpt: 'when;who', hint: tableHeaderHint });
  assert.deepEqual(errorMessage(refused).split('\n').slice(1), ['読み取り形式：区切り文字付きの表', '行の先頭：when;who', tr(tableHeaderHint)]);
  setLanguage('en');
});
