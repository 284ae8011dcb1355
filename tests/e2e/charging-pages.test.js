// The Smart Charging and AC · RMS pages in real chromium against the serve shell. Phase CSVs reach
// the page through the serve shell's --pick answers, in the order the tests ask for them.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { artifactDir, launchBrowser, startServe, startStatic } from './harness.js';
import { chooseFile, openInspector, scratchFile, waitNote, waitText } from './inspector-page.js';

const fixture = fileURLToPath(new URL('../fixtures/smart-charging/two-protocols.jsonl', import.meta.url));
const header = 'time_s,U_L1_V,U_L2_V,U_L3_V,I_L1_A,I_L2_A,I_L3_A';
const failure = 'This analysis could not be completed. Check the input and try again.';

// L1 and L2 carry load, L3 is dead; Windows line ends behind a byte-order mark.
const trace = '\uFEFF' + [header,
  '0,231.2,229.8,0,15.9,16.1,0',
  '0.5,230.4,230.1,0,16.2,16.0,0',
  '1,228.9,229.5,0,16.4,0,0',
  '1.5,230.4,231.0,0,15.8,0,0',
].join('\r\n') + '\r\n';

// Each refused file, with why; all four fail the same way and leave the page usable.
const refused = [
  ['wrong header', 'time,U1,U2,U3,I1,I2,I3\n0,1,1,1,1,1,1\n1,1,1,1,1,1,1\n'],
  ['non-numeric cell', header + '\n0,230,230,230,16,16,16\n1,230,n/a,230,16,16,16\n'],
  ['CR-only line ends', header + '\r0,230,230,230,16,16,16\r1,230,230,230,16,16,16\r'],
  ['a million rows', header + '\n' + Array.from({ length: 1000000 }, (_, k) => k + ',230,230,230,16,16,16').join('\n') + '\n'],
];

let serve;
let plain;
let browser;
before(async () => {
  const picks = [scratchFile('trace.csv', trace),
    ...refused.map(([name, text], k) => scratchFile(`refused-${k}.csv`, text)),
    scratchFile('again.csv', trace)];
  [serve, plain, browser] = await Promise.all([startServe({ args: picks.flatMap((path) => ['--pick', path]) }), startStatic(), launchBrowser()]);
});
after(async () => {
  await browser?.close();
  await serve?.stop();
  await plain?.stop();
});

const texts = (page, selector) => page.$$eval(selector, (all) => all.map((e) => e.textContent));

describe('Smart Charging', () => {
  test('schedules of both protocols against the power of their own connector or EVSE', async () => {
    const tab = await openInspector(browser, serve.address);
    const { page } = tab;
    await chooseFile(page, fixture);
    await page.click('#sessions');
    await page.click('#limitsButton');
    assert.deepEqual(await waitNote(page), { topic: 'Smart Charging', detail: 'Accepted composite schedules only. Compare outlet power with W limits.' });
    assert.deepEqual(await texts(page, '#scheduleChoice option'), ['A 6 · Connector 1', 'A 8 · EVSE 1', 'A 12 · EVSE 2']);
    await page.waitForSelector('.limitPeriod');
    assert.deepEqual(await texts(page, '.analysisResult > p'), ['2026-11-17 10:00:00 UTC', 'Peak / limit · above / samples']);
    assert.deepEqual(await texts(page, '.limitPeriod'), [
      '0–900 s10,800 / 11,000 W0 / 1A 13',
      '900–3,600 s7,650 / 7,400 W1 / 2A 25+250 W',
    ]);
    assert.deepEqual(await page.$$eval('.limitPeriod meter', (all) => all.map((m) => [m.max, m.value, m.className])),
      [[11000, 10800, ''], [7650, 7650, 'aboveLimit']]);
    assert.equal(await page.textContent('.pairedReading h3'), 'Latest paired reading · 2026-11-17T10:30:00.000Z');
    assert.deepEqual(await texts(page, '.pairedReading .metric'),
      ['Power.Active.Import7.40 kW · #29', 'Power.Offered7.40 kW · #29', 'GetCompositeSchedule7.40 kW · #6']);
    await page.screenshot({ path: join(artifactDir, 'smart-charging.png') });

    await page.selectOption('#scheduleChoice', '1');
    await waitText(page, '.limitPeriod:last-child', '600–1,800 s16,800 / 16,000 W1 / 1A 21+800 W');
    assert.equal(await page.$('.pairedReading'), null);

    await page.selectOption('#scheduleChoice', '2');
    await waitText(page, '.limitPeriod', '0–3,600 s— / 32 A');
    assert.deepEqual(await texts(page, '.analysisResult > p'), ['2026-11-17 10:00:00 UTC', 'Current limits only.']);

    // The peak's button leaves for its line in the inspector.
    await page.selectOption('#scheduleChoice', '0');
    await page.click('.limitPeriod:last-child button');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.equal(await page.getAttribute('#rows .active', 'id'), 'l25');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('an answer for a schedule no longer selected is dropped', async () => {
    const tab = await openInspector(browser, serve.address);
    const { page } = tab;
    await chooseFile(page, fixture);
    // Hold back the first inspection until the user has moved on to the next schedule.
    let release;
    const held = new Promise((done) => { release = done; });
    let first = true;
    await page.route('**/bridge', async (route) => {
      const late = first && route.request().postData().includes('InspectLimits');
      if (late) first = false;
      const response = await route.fetch();
      if (late) await held;
      await route.fulfill({ response });
    });
    await page.click('#sessions');
    await page.click('#limitsButton');
    await page.selectOption('#scheduleChoice', '1');
    await waitText(page, '.limitPeriod:last-child', '600–1,800 s16,800 / 16,000 W1 / 1A 21+800 W');
    release();
    await page.waitForTimeout(300);
    assert.deepEqual(await texts(page, '.limitPeriod'), ['0–600 s21,500 / 22,000 W0 / 1A 15', '600–1,800 s16,800 / 16,000 W1 / 1A 21+800 W']);
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('the page in Russian', async () => {
    const tab = await openInspector(browser, serve.address, { storage: { 'ohmbrook.language': 'ru' }, colorScheme: 'dark' });
    const { page } = tab;
    await chooseFile(page, fixture);
    await page.click('#sessions');
    await page.click('#limitsButton');
    await page.waitForSelector('.limitPeriod');
    assert.equal(await page.textContent('#topic'), 'Умная зарядка');
    assert.equal(await page.textContent('#scheduleChoice option'), 'A 6 · Разъём 1');
    await page.screenshot({ path: join(artifactDir, 'smart-charging-ru.png') });
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('the telemetry example holds no schedule; browser mode names where the check runs', async () => {
    const tab = await openInspector(browser, serve.address);
    await tab.page.click('#sessions');
    await tab.page.click('#examplesButton');
    await tab.page.click('[data-case="telemetry"]');
    await tab.page.click('#sessions');
    await tab.page.click('#limitsButton');
    await waitText(tab.page, '.analysisResult', 'No usable schedule.');
    await tab.close();

    const offline = await openInspector(browser, plain.origin + '/');
    await chooseFile(offline.page, fixture);
    await offline.page.click('#sessions');
    await offline.page.click('#limitsButton');
    await waitText(offline.page, '.analysisResult', 'This analysis runs in the Ohmbrook window or under ohmbrook --serve.');
    assert.deepEqual(offline.errors, []);
    await offline.close();
  });
});

describe('ChargeX codes in the detail panel', () => {
  test('a reported code is named beside the row\'s findings', async () => {
    const capture = [
      [2, 'f1', 'StatusNotification', { connectorId: 1, errorCode: 'OtherError', status: 'Faulted', vendorErrorCode: 'CX010' }],
      [3, 'f1', {}],
      [2, 'f2', 'NotifyEvent', { generatedAt: '2026-11-17T10:00:00Z', seqNo: 0, eventData: [
        { eventId: 1, timestamp: '2026-11-17T10:00:00Z', trigger: 'Alerting', actualValue: 'true', eventNotificationType: 'HardWiredNotification', component: { name: 'EVSE' }, variable: { name: 'Problem' }, techCode: 'CX019' },
        { eventId: 2, timestamp: '2026-11-17T10:00:00Z', trigger: 'Alerting', actualValue: 'false', eventNotificationType: 'HardWiredNotification', component: { name: 'EVSE' }, variable: { name: 'Problem' }, techCode: 'CX005', cleared: true },
      ] }],
    ].map((frame) => JSON.stringify(frame)).join('\n') + '\n';
    const tab = await openInspector(browser, serve.address);
    await chooseFile(tab.page, scratchFile('codes.jsonl', capture));
    await tab.page.click('#l1');
    await waitText(tab.page, '#why', 'Station fault · CX010 · InvalidVehicleMode');
    await tab.page.click('#l3');
    await waitText(tab.page, '#why', 'No reply in capture · CX019 · CableOverTempStop');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});

describe('AC · RMS', () => {
  test('a picked CSV drawn per unit, the slider and the cards; refused files; a cancelled pick', async () => {
    const tab = await openInspector(browser, serve.address);
    const { page } = tab;
    await page.click('#sessions');
    await page.click('#phaseButton');
    assert.deepEqual(await waitNote(page), { topic: 'AC · RMS', detail: 'Relative time only. Voltage and current do not establish active power or fault cause.' });
    assert.equal(await page.textContent('.phaseHint'), 'KIT PHIL · CSV ≤ 8 MiB · ≤ 50 000' + header);

    await page.click('#phaseOpen');
    await page.waitForSelector('#phaseChart polyline');
    assert.deepEqual(await page.$$eval('#phaseChart polyline', (all) => all.map((l) => l.getAttribute('stroke'))), ['#eb7e1b', '#528dde']);
    assert.equal(await page.textContent('#phaseTime'), 'CSV #2 · 0 s · 1 / 4');
    assert.deepEqual(await texts(page, '.phaseCard'), [
      'L1231.2 V · 15.9 A↓ 228.9 V↑ 231.2 V',
      'L2229.8 V · 16.1 A↓ 229.5 V↑ 231 V',
      'L30 V · 0 AZero throughout · off chart',
    ]);
    await page.screenshot({ path: join(artifactDir, 'phase-trace-volts.png') });

    // The current maximum of L1 is the third sample; its button moves the slider there.
    await page.selectOption('#phaseUnit', 'A');
    await page.click('.phaseCard:first-child button:last-child');
    assert.equal(await page.textContent('#phaseTime'), 'CSV #4 · 1 s · 3 / 4');
    assert.deepEqual(await texts(page, '.phaseCard button'), ['↓ 15.8 A', '↑ 16.4 A', '↓ 0 A', '↑ 16.1 A']);
    assert.equal(await page.getAttribute('#phaseChart .phaseMarker', 'x1'), String(8 + 2 / 3 * 1034));
    await page.fill('#phaseSlider', '3');
    assert.equal(await page.textContent('#phaseTime'), 'CSV #5 · 1.5 s · 4 / 4');
    assert.equal(await page.textContent('.phaseCard:nth-child(2) .phaseReading'), '231 V · 0 A');
    await page.screenshot({ path: join(artifactDir, 'phase-trace-amperes.png') });

    for (const [name] of refused) {
      await page.click('#phaseOpen');
      await waitText(page, '.analysisResult', failure);
      assert.equal(await page.$('#phaseChart'), null, name);
    }
    await page.click('#phaseOpen');
    await page.waitForSelector('#phaseChart polyline');
    // No pick left: the dialog counts as cancelled and the hint is back.
    await page.click('#phaseOpen');
    await page.waitForSelector('.phaseHint');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});
