// The station catalogue and the vehicle studies in the Live Connections dialog of the real serve
// shell: search by maker, compare with the captured station, local guidance from the native side,
// a vehicle study held against a station and a session of the capture.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { example } from '../../ui/analysis/examples.js';
import { artifactDir, launchBrowser, startServe } from './harness.js';
import { chooseFile, openInspector, scratchFile, sharedTab } from './inspector-page.js';

let serve;
let browser;

before(async () => {
  [serve, browser] = await Promise.all([startServe(), launchBrowser()]);
});

after(async () => {
  await browser?.close();
  await serve?.stop();
});

async function openSection(page, id) {
  await page.click('#live');
  await page.waitForSelector('#liveBox');
  await page.click(`#${id} > summary`);
}

const texts = (page, selector) => page.$$eval(selector, (all) => all.map((e) => e.textContent));

describe('Station and vehicle reference data', () => {
  const tab = sharedTab(async () => {
    const opened = await openInspector(browser, serve.address, { viewport: { width: 1320, height: 1400 } });
    opened.page.on('request', (request) => {
      const method = request.url().endsWith('/bridge') ? JSON.parse(request.postData() ?? '{}').method : null;
      if (method) calls.push(method);
    });
    return opened;
  });
  const calls = [];

  test('the telemetry example: search by maker, a record, guidance from the catalogue only', async () => {
    const { page } = tab;
    await page.click('#sessions');
    await page.click('#examplesButton');
    await page.click('[data-case="telemetry"]');
    await openSection(page, 'stationCatalog');
    await page.waitForSelector('#stationSearch');
    const credits = await page.textContent('#stationCatalog .referenceCredits');
    assert.match(credits, /evcc \(evcc-io\/evcc\) · MIT · 62 records/);
    assert.match(credits, /Charger OCPP Support \(c\) Aleksi Kallio · CC BY 4\.0 · 14 records/);
    await page.fill('#stationSearch', 'zaptec go');
    await page.waitForFunction(() => document.querySelector('#stationCatalog .range').textContent === '1–2 / 2');
    assert.deepEqual(await texts(page, '.stationRecord strong'), ['Zaptec · Go (OCPP)', 'Zaptec · Zaptec Go']);
    // The example names no station: no BootNotification button, the flags stay 0.
    assert.equal(await page.$$eval('#stationCatalog .steps button', (b) => b.some((x) => x.textContent.startsWith('BootNotification'))), false);
    await page.click('.stationRecord >> nth=1');
    assert.equal(await page.inputValue('#stationDetail .field input'), 'https://github.com/kallioaleksi/charger-ocpp-support');
    await page.click('#stationDetail button.primary');
    await page.waitForSelector('.stationAdvice li');
    assert.equal(await page.textContent('.stationAdvice .label'), 'Catalog only');
    assert.deepEqual(await texts(page, '.stationAdvice li'), ['Confirm OCPP support and the security profile with the operator.']);
    assert.equal(await page.inputValue('.stationAdvice textarea'), 'Explain how to verify OCPP access without sharing secrets.\nZaptec · Zaptec Go\n' +
      'charger-ocpp-support\nConfirm OCPP support and the security profile with the operator.');
    await page.locator('#stationCatalog').screenshot({ path: join(artifactDir, 'station-compat-telemetry.png') });
  });

  test('a vehicle study against a station: the axis, the status and no session for a capture without a station', async () => {
    const { page } = tab;
    await page.click('#vehicleStudies > summary');
    await page.waitForSelector('#studyGroup');
    assert.deepEqual(await texts(page, '#studyGroup option'), ['Open EV Data · DC · 1321', 'KU Leuven · DC · min · 1']);
    await page.selectOption('#studyGroup', { label: 'KU Leuven · DC · min · 1' });
    assert.match(await page.textContent('.studyChart'), /min/);
    assert.match(await page.textContent('.studyView .note'), /^Measured session over time/);
    await page.selectOption('#studyGroup', { index: 0 });
    await page.selectOption('#studyCar', 'Hyundai 5 n 80 kWh');
    assert.match(await page.textContent('.studyChart'), /SoE \(%\)/);
    await page.fill('#vehicleStudies input[type=search]', 'zaptec go');
    await page.selectOption('#pairStation', { index: 2 });
    await page.waitForSelector('.pairResult .status');
    assert.equal(await page.textContent('.pairResult .status'), 'Power type unknown');
    assert.match(await page.textContent('.pairResult'), /No matching session/);
    assert.equal(await page.isVisible('#pairSession'), false);
    await page.click('.pairResult button.primary');
    await page.waitForSelector('.pairAdvice li');
    assert.equal(await page.textContent('.pairAdvice .label'), 'Catalog only · Power type unknown');
    await page.locator('#vehicleStudies').screenshot({ path: join(artifactDir, 'vehicle-compat-telemetry.png') });
    await page.click('#close');
  });

  test('a capture that boots as a listed station: its session, its series and the pair flags they give', async () => {
    const { page } = tab;
    const boot = JSON.stringify({ ts: '2026-11-17T08:39:00.000Z', from: 'station',
      frame: [2, 'boot-1', 'BootNotification', { chargePointVendor: 'Zaptec', chargePointModel: 'Zaptec Go', firmwareVersion: '2.6.0.3' }] }) + '\n' +
      JSON.stringify({ ts: '2026-11-17T08:39:00.080Z', from: 'server', frame: [3, 'boot-1', { status: 'Accepted', currentTime: '2026-11-17T08:39:00Z', interval: 60 }] });
    const blocked = JSON.stringify({ ts: '2026-11-17T09:10:00.000Z', from: 'station', frame: [2, 'auth-9', 'Authorize', { idTag: 'DEMO-18' }] }) + '\n' +
      JSON.stringify({ ts: '2026-11-17T09:10:00.050Z', from: 'server', frame: [3, 'auth-9', { idTagInfo: { status: 'Blocked' } }] });
    await chooseFile(page, scratchFile('zaptec-telemetry.jsonl', boot + '\n' + example('telemetry') + '\n' + blocked));
    await page.waitForFunction(() => document.getElementById('name').textContent === 'zaptec-telemetry.jsonl');
    await openSection(page, 'vehicleStudies');
    await page.waitForSelector('#studyGroup');
    assert.match((await texts(page, '#pairStation option'))[1], /^Zaptec · Zaptec Go/, 'the captured station comes first');
    await page.selectOption('#pairStation', { index: 1 });
    await page.waitForSelector('#pairSession');
    assert.match(await page.textContent('.pairResult'), /BootNotification · Zaptec · Zaptec Go · 2\.6\.0\.3/);
    await page.selectOption('#pairSession', { index: 1 });
    const result = await page.textContent('.pairResult');
    assert.match(result, /Vehicle selected manually/);
    assert.match(result, /SoC · EV · 40\.00 – 45\.00 %/);
    await page.click('.pairResult button.primary');
    await page.waitForSelector('.pairAdvice li');
    assert.equal(await page.textContent('.pairAdvice .label'), 'Open capture · Power type unknown');
    assert.deepEqual(await texts(page, '.pairAdvice li'), ['Confirm OCPP support and the security profile with the operator.',
      'Compare offered limits with imported power.', 'Compare at similar SoC and battery temperature.']);
    await page.locator('#vehicleStudies').screenshot({ path: join(artifactDir, 'vehicle-compat-session.png') });
    // The catalogue's BootNotification button fills the search with the captured model.
    await page.click('#stationCatalog > summary');
    await page.click('#stationCatalog .steps button >> text=BootNotification');
    assert.equal(await page.inputValue('#stationSearch'), 'Zaptec Go');
    assert.equal(await page.inputValue('#stationFirmware'), '2.6.0.3');
    // Same maker, model and firmware as the capture: what the capture showed goes into the advice.
    await page.click('.stationRecord >> text=Zaptec · Zaptec Go');
    await page.click('#stationDetail button.primary');
    await page.waitForSelector('.stationAdvice li');
    assert.equal(await page.textContent('.stationAdvice .label'), 'BootNotification · Open capture');
    assert.deepEqual(await texts(page, '.stationAdvice li'), ['Driver authorization was declined. Check token validity and permissions.']);
    await page.locator('#stationCatalog').screenshot({ path: join(artifactDir, 'station-compat-boot.png') });
    // Opened again in a new dialog, neither data set was fetched a second time.
    assert.equal(calls.filter((m) => m === 'Desk.VehicleStudies').length, 1);
    assert.equal(calls.filter((m) => m === 'Desk.StationCatalog').length, 1);
  });
});
