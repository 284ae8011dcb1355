// The station-archive page in real chromium with the archive calls of the bridge answered by the
// test (the report in the native member order), so that answers can be held back and reordered.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { artifactDir, suiteShells } from './harness.js';
import { openInspector, waitNote, waitText } from './inspector-page.js';

const shells = suiteShells();

const station = (label, complete, partial, energy, faults, retries) =>
  ({ retries, label, complete, partial, faults, energy, alerts: 0 });
const session = (label, line, fields) => ({ label, start: '', line, connector: 1, energy: null, duration: null, peak: 0,
  samples: 0, drops: 0, compared: 0, above: 0, interrupted: false, ...fields });

// Twelve sessions of S01, one of S02: two screens of ten.
function report(frames) {
  const sessions = [];
  for (let k = 0; k < 12; k++) {
    sessions.push(session('S01', 1 + k * 4, { start: `2026-03-01T${String(k + 8).padStart(2, '0')}:00:00Z`, energy: 2.5, duration: 1800,
      peak: 11, samples: 4, drops: k === 3 ? 1 : 0 }));
  }
  sessions.push(session('S02', 60, { connector: 2 }));
  return { stations: [station('S01', 12, 0, 30, 0, 1), station('S02', 0, 1, 0, 2, 0)], sessions, frames };
}

const capture = '[2,"1","Heartbeat",{}]\n[3,"1",{"currentTime":"2026-03-01T08:00:00Z"}]';

// Answers the archive methods from `answers` (method → function of args returning a value or a
// promise of one); every other call goes to the serve shell.
async function answerArchive(page, answers) {
  const calls = [];
  await page.route('**/bridge', async (route) => {
    const { method, args } = JSON.parse(route.request().postData());
    if (!Object.hasOwn(answers, method)) return route.continue();
    calls.push(method);
    const result = await answers[method](...args);
    await route.fulfill({ contentType: 'application/json', body: JSON.stringify(result instanceof Error ? { error: result.message } : { result }) });
  });
  return calls;
}

async function openArchivePage(page) {
  await page.click('#sessions');
  await page.click('#archiveButton');
  assert.equal((await waitNote(page)).topic, 'Station archive');
}

const range = (page) => page.textContent('.archiveSessions .pager span');

describe('station-archive page', () => {
  test('ten per screen, selectors restart the list, a failed or cancelled open keeps the report', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    const opens = [report(52), null, new Error('invalid analysis data')];
    const calls = await answerArchive(page, { 'Desk.ArchiveOpen': () => opens.shift(), 'Desk.ArchiveClear': () => null });
    await openArchivePage(page);
    await page.click('#archiveOpen');
    await waitText(page, '.archiveSummary', '52 · Frames / 13 · Sessions');
    assert.equal(await page.$$eval('.archiveSession', (all) => all.length), 10);
    assert.equal(await range(page), '1–10 / 13');
    await page.screenshot({ path: join(artifactDir, 'archive-page.png'), fullPage: true });
    await page.click('.archiveSessions .pager button:has-text("›")');
    assert.equal(await range(page), '11–13 / 13');
    await page.selectOption('#archiveFilter', 'drops');
    assert.equal(await range(page), '1–1 / 1');
    await page.selectOption('#archiveFilter', 'above');
    assert.equal(await range(page), '0');
    await page.selectOption('#archiveFilter', 'partial');
    await page.selectOption('#archiveStation', 'S02');
    assert.deepEqual(await page.$$eval('.archiveSession h3', (all) => all.map((h) => h.textContent)), ['S02  /  #2  ·  Partial']);
    // Cancelled: the report stays; failed: the failure note, and the report stays held for the next render.
    await page.click('#archiveOpen');
    await page.waitForFunction(() => !document.getElementById('archiveOpen').disabled && document.querySelector('.archiveSummary'));
    await page.click('#archiveOpen');
    await waitText(page, '.analysisResult', 'This analysis could not be completed. Check the input and try again.');
    assert.equal(await page.isEnabled('#archiveOpen'), true);
    await page.click('#sessionList .sessionLinks button:has-text("Sessions")');
    await page.click('#archiveButton');
    assert.equal(await page.textContent('.archiveSummary'), '52 · Frames / 13 · Sessions');
    await page.click('#archiveClear');
    assert.equal(await page.$('.archiveSummary'), null);
    assert.equal(await page.isVisible('#archiveClear'), false);
    assert.deepEqual(calls, ['Desk.ArchiveOpen', 'Desk.ArchiveOpen', 'Desk.ArchiveOpen', 'Desk.ArchiveClear']);
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a session read answered after another archive was opened is dropped', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    let release;
    const held = new Promise((done) => { release = done; });
    const opens = [report(52), report(53)];
    const reads = [];
    await answerArchive(page, {
      'Desk.ArchiveOpen': () => opens.shift(),
      'Desk.ArchiveRead': (index) => { reads.push(index); return reads.length === 1 ? held.then(() => capture) : capture; },
    });
    await openArchivePage(page);
    await page.click('#archiveOpen');
    await waitText(page, '.archiveSummary', '52 · Frames / 13 · Sessions');
    await page.click('.archiveSession:nth-of-type(2) .archiveRead');
    await page.click('#archiveOpen');
    await waitText(page, '.archiveSummary', '53 · Frames / 13 · Sessions');
    release();
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), true);
    assert.equal(await page.isVisible('#local'), false);
    // The same button on the new report opens its capture under the session's label and line.
    await page.click('.archiveSession:nth-of-type(2) .archiveRead');
    await waitText(page, '#loaded', 'S01 · 5');
    assert.deepEqual(reads, [1, 1]);
    assert.equal(await page.textContent('#all'), 'Messages　2');
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});
