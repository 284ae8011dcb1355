// A station archive opened through the serve shell's --pick answer, filtered, and one session read
// into the inspector; a second pick with nothing to answer it is a cancel that keeps the report.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { artifactDir, launchBrowser, rawRequest, startServe } from './harness.js';
import { openInspector, scratchFile, waitNote, waitText } from './inspector-page.js';

// Two stations: CP-A charges 4.5 kWh over 30 minutes; CP-B faults and sends meter values of a
// transaction it never started.
const archive = [
  'CP-A: [2,"a1","StartTransaction",{"connectorId":1,"idTag":"T1","meterStart":1000,"timestamp":"2026-03-01T10:00:00Z"}]',
  'CP-B: [2,"b1","StatusNotification",{"connectorId":1,"errorCode":"NoError","status":"Faulted"}]',
  'CP-A: [3,"a1",{"transactionId":7,"idTagInfo":{"status":"Accepted"}}]',
  'CP-A: [2,"a2","MeterValues",{"connectorId":1,"transactionId":7,"meterValue":[{"timestamp":"2026-03-01T10:05:00Z","sampledValue":[{"value":"7400","measurand":"Power.Active.Import","unit":"W"}]}]}]',
  'CP-A: [3,"a2",{}]',
  'CP-B: [2,"b2","MeterValues",{"connectorId":2,"transactionId":99,"meterValue":[{"timestamp":"2026-03-01T11:00:00Z","sampledValue":[{"value":"3","measurand":"Power.Active.Import","unit":"kW"}]}]}]',
  'CP-A: [2,"a3","StopTransaction",{"transactionId":7,"meterStop":5500,"timestamp":"2026-03-01T10:30:00Z","reason":"Local"}]',
  'CP-A: [3,"a3",{"idTagInfo":{"status":"Accepted"}}]',
].join('\n') + '\n';

let serve;
let browser;
let archiveMethods = false;
before(async () => {
  serve = await startServe({ args: ['--pick', scratchFile('stations.txt', archive)] });
  browser = await launchBrowser();
  // ArchiveClear asks no dialog, so probing with it leaves the --pick answer for the test.
  const probe = await rawRequest(serve.port, { method: 'POST', path: '/bridge',
    headers: { 'Content-Type': 'application/json', 'X-Ohmbrook-Token': serve.token, Origin: serve.origin },
    body: JSON.stringify({ method: 'Desk.ArchiveClear', args: [] }) });
  archiveMethods = !/unknown method/.test(probe.body);
});
after(async () => {
  await browser?.close();
  await serve?.stop();
});

const headings = (page) => page.$$eval('.archiveSession h3', (all) => all.map((h) => h.textContent));

test('open, filter, cancel a second pick, read a session into the inspector', async (t) => {
  if (!archiveMethods) {
    t.skip('this build has no native archive methods');
    return;
  }
  const tab = await openInspector(browser, serve.address);
  const { page } = tab;
  await page.click('#sessions');
  await page.click('#archiveButton');
  assert.equal((await waitNote(page)).topic, 'Station archive');
  assert.equal(await page.isVisible('#archiveClear'), false);
  await page.click('#archiveOpen');
  await waitText(page, '.archiveSummary', '8 · Frames / 2 · Sessions');
  assert.deepEqual(await page.$$eval('.archiveTable tr', (rows) => rows.map((r) => [...r.children].map((c) => c.textContent))), [
    ['ID', 'Complete', 'Partial', 'kWh', 'Faults', 'Retries'],
    ['S01', '1', '0', '4.5', '0', '0'],
    ['S02', '0', '1', '0', '1', '0'],
  ]);
  assert.deepEqual(await headings(page), ['S01  /  #1  ·  2026-03-01 10:00:00 UTC', 'S02  /  #2  ·  Partial']);
  assert.deepEqual(await page.$$eval('.archiveSession p', (all) => all.map((p) => p.textContent)),
    ['30 min · Power drops 0 · Above profile —', 'Partial · Power drops 0 · Above profile —']);
  await page.screenshot({ path: join(artifactDir, 'archive-page.png') });

  await page.selectOption('#archiveFilter', 'partial');
  assert.deepEqual(await headings(page), ['S02  /  #2  ·  Partial']);
  await page.selectOption('#archiveFilter', 'all');
  await page.selectOption('#archiveStation', 'S01');
  assert.deepEqual(await headings(page), ['S01  /  #1  ·  2026-03-01 10:00:00 UTC']);

  // No --pick left: the dialog counts as cancelled and the report stays.
  await page.click('#archiveOpen');
  await page.waitForFunction(() => !document.getElementById('archiveOpen').disabled);
  assert.equal(await page.textContent('.archiveSummary'), '8 · Frames / 2 · Sessions');

  await page.click('.archiveSession button:has-text("Open capture · Line 1")');
  await waitText(page, '#loaded', 'S01 · 1');
  assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
  assert.equal(await page.textContent('#all'), 'Messages　6');

  // Closing the file forgets the report on both sides.
  await page.click('#forget');
  await page.click('#sessions');
  await page.click('#archiveButton');
  assert.equal(await page.$('.archiveSummary'), null);
  assert.equal(await page.isVisible('#archiveClear'), false);
  assert.deepEqual(tab.errors, []);
  await tab.close();
});
