// The V2G · DC page in real chromium against the serve shell: the shared EVerest sessions reach the
// page through the serve shell's --pick answers, in the order the tests ask for them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { artifactDir, launchBrowser, startServe } from './harness.js';
import { chooseFile, openInspector, scratchFile, waitText } from './inspector-page.js';

const session = (name, file) => fileURLToPath(new URL(`../fixtures/v2g/${name}/${file}`, import.meta.url));
const twoFileWait = 'eventlog.html + ethernet-traffic.dump · 2 × ≤ 8 MiB';
const captureWait = 'DIN · Ethernet PCAP · IPv6 / TCP · ≤ 8 MiB';

// The same session written as pcapng by a tool nobody here wrote.
const pcapng = scratchFile('bmw-ix-din.pcapng', '');
execFileSync('editcap', ['-F', 'pcapng', session('bmw-ix-din', 'ethernet-traffic.dump'), pcapng]);
// Two recorded sessions in one capture, merged by another tool nobody here wrote.
const merged = scratchFile('two-sessions.pcap', '');
execFileSync('mergecap', ['-F', 'pcap', '-w', merged, session('bmw-ix-din-soc-stop', 'ethernet-traffic.dump'),
  session('bmw-ix-din', 'ethernet-traffic.dump')]);
// One BCL, its BSM and the charger's CCS, in the frame layouts of GB/T 27930-2015.
const candump = scratchFile('gbt.log', ['(1735689600.000000) can0 181356F4#034B0746020010',
  '(1735689600.010000) can0 181056F4#F60ED80E02', '(1735689600.020000) can0 1812F456#E20EDD0E0C00FD', ''].join('\n'));

const picks = [
  session('bmw-ix-din', 'eventlog.html'), session('bmw-ix-din', 'ethernet-traffic.dump'),
  session('bmw-ix-din', 'ethernet-traffic.dump'),
  scratchFile('big.dump', Buffer.alloc(9 * 1024 * 1024)), scratchFile('empty.pcap', ''),
  session('mercedes-eqe-iso2-dc', 'ethernet-traffic.dump'), session('mercedes-eqe-iso2-dc', 'eventlog.html'),
  session('citroen-ec4-din', 'ethernet-traffic.dump'),
  pcapng, candump,
  session('bmw-ix-din', 'eventlog.html'), session('bmw-ix-din', 'ethernet-traffic.dump'),
  merged,
  // A section header, then an interface block cut after its length.
  scratchFile('cut.pcapng', Buffer.from('0a0d0d0a1c0000004d3c2b1a01000000ffffffffffffffff1c0000000100000014000000', 'hex')),
  session('bmw-ix-din', 'ethernet-traffic.dump'),
];

// An OCPP 1.6 transaction written for this test over the time of the bmw-ix-din session: one
// outlet current sample inside the third demand exchange, two inside the fourth.
const current = (timestamp, value) => ({ timestamp, sampledValue: [{ value, measurand: 'Current.Import', unit: 'A' }] });
const ocpp = scratchFile('overlap.jsonl', [
  ['2024-02-27T13:26:00.000Z', 'station', [2, 'a', 'StartTransaction', { connectorId: 1, idTag: 'T', meterStart: 0, timestamp: '2024-02-27T13:26:00.000Z' }]],
  ['2024-02-27T13:26:00.050Z', 'server', [3, 'a', { transactionId: 5, idTagInfo: { status: 'Accepted' } }]],
  ['2024-02-27T13:26:30.000Z', 'station', [2, 'b', 'MeterValues', { connectorId: 1, transactionId: 5, meterValue: [
    current('2024-02-27T13:26:20.700Z', '10.5'), current('2024-02-27T13:26:21.170Z', '11'), current('2024-02-27T13:26:21.190Z', '11.2')] }]],
  ['2024-02-27T13:26:30.050Z', 'server', [3, 'b', {}]],
  ['2024-02-27T13:27:00.000Z', 'station', [2, 'c', 'StopTransaction', { transactionId: 5, meterStop: 100, timestamp: '2024-02-27T13:27:00.000Z' }]],
  ['2024-02-27T13:27:00.050Z', 'server', [3, 'c', {}]],
].map(([ts, from, frame]) => JSON.stringify({ ts, from, frame })).join('\n') + '\n');

let serve;
let browser;
before(async () => {
  [serve, browser] = await Promise.all([startServe({ args: picks.flatMap((path) => ['--pick', path]) }), launchBrowser()]);
});
after(async () => {
  await browser?.close();
  await serve?.stop();
});

const texts = (page, selector) => page.$$eval(selector, (all) => all.map((e) => e.textContent));

async function openPanel(page) {
  await page.click('#sessions');
  await page.click('#demandButton');
  await page.waitForSelector('#demandProtocol');
}

describe('V2G · DC', () => {
  test('an event log with its capture over the telemetry example: pairs, steps and the overlap warning', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address);
    await page.click('#sessions');
    await page.click('#examplesButton');
    await page.click('[data-case="telemetry"]');
    await openPanel(page);
    assert.equal(await page.textContent('#topic'), 'V2G · DC');
    assert.equal(await page.textContent('#detail'), 'Choose one session. Time overlap alone cannot confirm identity.');
    assert.deepEqual(await texts(page, '#demandProtocol option'),
      ['DIN SPEC 70121', 'DIN SPEC 70121 · PCAP', 'ISO 15118-2', 'ISO 15118-20 · DC', 'GB/T 27930-2015 · CAN']);
    assert.equal(await page.textContent('.analysisResult'), twoFileWait);
    await page.click('#demandOpen');
    await waitText(page, '#demandFiles', 'eventlog.html');
    assert.equal(await page.textContent('.analysisResult'), twoFileWait, 'the event log alone is not sent');
    await page.click('#demandOpen');
    await page.waitForSelector('#demandDetail');
    assert.equal(await page.isHidden('#demandStreams'), true);
    const tiles = await texts(page, '#demandTiles .metric');
    assert.equal(tiles[0].startsWith('DC pairs'), true, tiles[0]);
    const count = Number(tiles[0].slice('DC pairs'.length));
    assert.ok(count > 1, tiles[0]);
    assert.equal(await page.textContent('#demandStatus'), 'Select an OCPP transaction to compare timestamps.');
    const first = await page.textContent('.demandPair');
    assert.match(first, new RegExp(`^1 / ${count} · HTML #\\d+ · 2024-02-27T13:\\d\\d:\\d\\d\\.\\d{3}Z · \\d+ ms$`));
    await page.fill('#demandSlider', '1');
    assert.match(await page.textContent('.demandPair'), new RegExp(`^2 / ${count} · HTML #`));
    assert.deepEqual((await texts(page, '.demandBar')).map((text) => text.split(' · ')[0]),
      ['EVTargetCurrent', 'EVSEPresentCurrent', 'OCPP']);

    const options = await texts(page, '#demandSession option');
    assert.deepEqual(options, ['OCPP · Sessions', 'OCPP 1.6J · Connector 1 · #' + options[1].split('#')[1]]);
    await page.selectOption('#demandSession', '0');
    // The example is from 2026, the vehicle from 2024: nothing overlaps, and the page does not pretend.
    assert.equal(await page.textContent('#demandStatus'), `Time overlaps only · 0 / ${count}`);
    assert.match(await page.textContent('.demandPair'), new RegExp(`^1 / ${count}`));
    assert.equal((await texts(page, '.demandBar'))[2], 'OCPP · Current.Import · —');
    await page.screenshot({ path: join(artifactDir, 'v2g-dc-event-log.png'), fullPage: true });
    assert.deepEqual(errors, []);
    await close();
  });

  test('a capture alone: its conversation chosen, relative times, no OCPP comparison; refused files never sent', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address, { colorScheme: 'dark' });
    await openPanel(page);
    await page.selectOption('#demandProtocol', 'DIN-PCAP');
    assert.equal(await page.textContent('.analysisResult'), captureWait);
    assert.equal(await page.textContent('#demandOpen'), 'DIN PCAP');
    await page.click('#demandOpen');
    await page.waitForSelector('#demandDetail');
    assert.equal(await page.isVisible('#demandStreams'), true);
    const streams = await texts(page, '#demandStream option');
    assert.equal(streams.length, 1);
    assert.match(streams[0], /^TCP 1 · PCAP #\d+–\d+$/);
    assert.match(await page.textContent('#demandStreamNote'), /^V2GTP · \d+ · TCP repeats \d+ · Δt \d+ ms$/);
    assert.equal(await page.textContent('#demandStatus'), 'No UTC reference. OCPP comparison disabled.');
    assert.equal(await page.isHidden('#demandSession'), true);
    assert.match(await page.textContent('.demandPair'), /^1 \/ \d+ · PCAP #\d+ \/ #\d+ · Δt \(ms\) \d+ → \d+$/);
    assert.equal((await texts(page, '.demandBar')).length, 2, 'no OCPP bar without absolute time');
    await page.screenshot({ path: join(artifactDir, 'v2g-dc-capture-dark.png'), fullPage: true });

    // 9 MiB, then empty: the choice stays incomplete, so the waiting text stays and nothing is decoded.
    for (const name of ['big.dump', 'empty.pcap']) {
      await page.click('#demandOpen');
      await waitText(page, '#demandFiles', name);
      assert.equal(await page.textContent('.analysisResult'), captureWait, name);
      assert.equal(await page.isHidden('#demandStreams'), true, name);
    }
    // Switching to a two-file protocol keeps nothing of the one-file choice.
    await page.selectOption('#demandProtocol', 'ISO2');
    assert.equal(await page.textContent('#demandFiles'), '');
    assert.equal(await page.textContent('.analysisResult'), twoFileWait);
    assert.deepEqual(errors, []);
    await close();
  });

  test('ISO 15118-2 in Chinese, and a capture that also offers ISO is shown with its reason, not decoded', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address, { storage: { 'ohmbrook.language': 'zh' } });
    await openPanel(page);
    assert.equal(await page.textContent('#topic'), 'V2G · DC');
    await page.selectOption('#demandProtocol', 'ISO2');
    // Capture first, event log second: the kinds come from the names, not the order.
    await page.click('#demandOpen');
    await waitText(page, '#demandFiles', 'ethernet-traffic.dump');
    await page.click('#demandOpen');
    await page.waitForSelector('#demandDetail');
    assert.match((await texts(page, '#demandTiles .metric'))[0], /^DC 配对\d+$/);
    assert.match(await page.textContent('.demandPair'), /^1 \/ \d+ · HTML #\d+ · 2023-04-18T15:/);
    assert.equal(await page.textContent('#demandStatus'), '请选择一个 OCPP 交易以对比时间戳。');
    assert.match(await page.textContent('.demandStudies summary'), /^已发布的测试 · Kia EV9 \/ EV3 · GB\/T$/);
    await page.click('.demandStudies summary');
    await page.screenshot({ path: join(artifactDir, 'v2g-dc-zh.png'), fullPage: true });

    await page.selectOption('#demandProtocol', 'DIN-PCAP');
    await page.click('#demandOpen');
    await waitText(page, '.analysisResult', 'DIN 协商缺失或不受支持。');
    assert.match(await page.textContent('#demandStreamNote'), /^V2GTP · 164 · TCP 重传 0$|^V2GTP · 164 · TCP 重传 0 · Δt \d+ ms$/);
    assert.deepEqual(errors, []);
    await close();
  });

  test('a pcapng capture converted in the page gives the pairs of its classic file; a GB/T log with one pair', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address);
    await openPanel(page);
    await page.selectOption('#demandProtocol', 'DIN-PCAP');
    await page.click('#demandOpen');
    await page.waitForSelector('#demandDetail');
    assert.equal(await page.textContent('#demandFiles'), 'bmw-ix-din.pcapng');
    assert.deepEqual(await texts(page, '#demandStream option'), ['TCP 1 · PCAP #43–608']);
    assert.deepEqual(await texts(page, '#demandTiles .metric'), ['DC pairs85', 'Current limit hits0', 'Power limit hits0']);
    assert.equal(await page.textContent('.demandPair'), '1 / 85 · PCAP #143 / #145 · Δt (ms) 6091 → 6189');

    await page.selectOption('#demandProtocol', 'GBT2015');
    assert.equal(await page.textContent('.analysisResult'), 'candump / SYS_MS CSV · BCL + CCS + BSM · ≤ 8 MiB');
    await page.click('#demandOpen');
    await page.waitForSelector('#demandDetail');
    assert.deepEqual(await texts(page, '#demandTiles .metric'), ['BCL / CCS1', 'CC1', 'CV0']);
    // One pair: no slider, but its detail.
    assert.equal(await page.isHidden('#demandSlider'), true);
    assert.match(await page.textContent('.demandPair'), /^1 \/ 1 · CAN #2 \/ #3 · 2025-01-01T00:00:00\.010Z · 10 ms$/);
    const detail = await texts(page, '#demandDetail > *');
    assert.ok(detail.includes('BCL · CC · 383 V  /  CCS · 381 V'), detail.join('|'));
    assert.ok(detail.includes('CAN readings show charging magnitudes. Separate broadcasts, not a reply.'));
    assert.ok(detail.includes('BSM #1 → CCS · Δ 20000 µs'), detail.join('|'));
    assert.equal(await page.textContent('#demandDetail .demandBattery'), 'BMS permission onBMS · 20 … 25 °C');
    assert.equal(await page.textContent('.analysisResult > p:not(#demandStatus)'), 'Matched BSM frames · 1 / 1');
    await page.screenshot({ path: join(artifactDir, 'v2g-dc-gbt.png'), fullPage: true });
    assert.deepEqual(errors, []);
    await close();
  });

  test('an OCPP sample inside one exchange is offered as a jump to its row; two in one exchange are not', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address);
    await chooseFile(page, ocpp);
    await page.waitForSelector('#l3');
    await openPanel(page);
    await page.click('#demandOpen');
    await page.click('#demandOpen');
    await page.waitForSelector('#demandDetail');
    await page.selectOption('#demandSession', '0');
    assert.equal(await page.textContent('#demandStatus'), 'Time overlaps only · 1 / 85OCPP #3');
    assert.match(await page.textContent('.demandPair'), /^3 \/ 85 · HTML #83 · 2024-02-27T13:26:20\.639Z · 145 ms$/);
    assert.equal((await texts(page, '.demandBar'))[2], 'OCPP · Current.Import · 10.50 A');
    await page.fill('#demandSlider', '3');
    assert.equal(await page.$('#demandHit'), null, 'two samples in the fourth exchange');
    await page.fill('#demandSlider', '2');
    await page.screenshot({ path: join(artifactDir, 'v2g-dc-overlap.png'), fullPage: true });
    await page.click('#demandHit');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.equal(await page.getAttribute('#rows .active', 'id'), 'l3');
    assert.deepEqual(errors, []);
    await close();
  });

  test('a capture with two conversations lists both, shows the first at once and decodes the one chosen', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address);
    await openPanel(page);
    await page.selectOption('#demandProtocol', 'DIN-PCAP');
    await page.click('#demandOpen');
    // The first conversation also offers ISO 15118-2, so it is shown with its reason and not decoded.
    await waitText(page, '.analysisResult', 'Unsupported or missing DIN negotiation.');
    assert.deepEqual(await texts(page, '#demandStream option'), ['TCP 1 · PCAP #43–95', 'TCP 2 · PCAP #145–710']);
    assert.equal(await page.textContent('#demandStreamNote'), 'V2GTP · 22 · TCP repeats 0 · Δt 2967 ms');
    await page.selectOption('#demandStream', '1');
    await page.waitForSelector('#demandDetail');
    assert.equal(await page.textContent('#demandStreamNote'), 'V2GTP · 226 · TCP repeats 0 · Δt 47640 ms');
    // The list comes back once the conversation's first message is drawn under the pairs.
    await page.waitForSelector('#v2gTree summary');
    assert.equal(await page.isEnabled('#demandStream'), true);
    assert.equal(await page.textContent('#v2gHeading'), 'PCAP #145 · AppProtocol · EV → EVSE · Δt 0 ms');
    assert.equal(await page.textContent('.demandPair'), '1 / 85 · PCAP #245 / #247 · Δt (ms) 6091 → 6189');
    assert.deepEqual(errors, []);
    await close();
  });

  test('a pcapng file the page cannot convert says why and is not sent', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address, { storage: { 'ohmbrook.language': 'de' } });
    await openPanel(page);
    await page.selectOption('#demandProtocol', 'DIN-PCAP');
    await page.click('#demandOpen');
    await waitText(page, '.analysisResult', 'Ein pcapng-Block ist abgeschnitten.');
    assert.equal(await page.isHidden('#demandStreams'), true);
    assert.deepEqual(errors, []);
    await close();
  });

  test('any message of the chosen conversation opens as its decoded tree', async () => {
    const { page, errors, close } = await openInspector(browser, serve.address);
    await openPanel(page);
    await page.selectOption('#demandProtocol', 'DIN-PCAP');
    await page.click('#demandOpen');
    await page.waitForSelector('#v2gTree summary');
    const options = await texts(page, '#v2gMessage option');
    assert.equal(options.length, 226);
    assert.deepEqual(options.slice(0, 3),
      ['PCAP #43 · supportedAppProtocolReq', 'PCAP #45 · supportedAppProtocolRes', 'PCAP #48 · SessionSetupReq']);
    assert.equal(options.filter((text) => text.endsWith(' · —')).length, 0, 'every message decodes');
    assert.equal(await page.textContent('#v2gHeading'), 'PCAP #43 · AppProtocol · EV → EVSE · Δt 0 ms');

    const packetOf = async (name) => page.$eval('#v2gMessage', (field, wanted) =>
      [...field.options].find((option) => option.textContent.endsWith(' · ' + wanted)).value, name);
    await page.selectOption('#v2gMessage', await packetOf('SessionSetupReq'));
    await page.waitForFunction(() => document.querySelector('#v2gHeading').textContent.startsWith('PCAP #48 '));
    assert.match(await page.textContent('#v2gHeading'), /^PCAP #48 · DIN · EV → EVSE · Δt \d+ ms$/);
    assert.deepEqual(await texts(page, '#v2gTree summary'), ['V2G_Message', 'Header', 'Body', 'SessionSetupReq']);
    const leaves = await texts(page, '#v2gTree .v2gLeaf');
    assert.match(leaves[0], /^SessionID · 0x00$/, 'the session is not set up yet');
    assert.match(leaves[1], /^EVCCID · 0x[0-9a-f]{12}$/);
    await page.locator('#v2gMessages').screenshot({ path: join(artifactDir, 'v2g-tree.png') });

    // The first demand request's target, scaled with its unit, is the first pair's target current.
    await page.selectOption('#v2gMessage', await packetOf('CurrentDemandReq'));
    await page.waitForFunction(() => document.querySelector('#v2gTree').textContent.includes('EVTargetCurrent'));
    const demand = await texts(page, '#v2gTree .v2gLeaf');
    const bar = (await texts(page, '.demandBar'))[0];
    assert.equal(bar, 'EVTargetCurrent · 3.00 A');
    assert.ok(demand.includes('EVTargetCurrent · 3 A'), demand.join('|'));
    await page.locator('#v2gMessages').screenshot({ path: join(artifactDir, 'v2g-tree-demand.png') });
    assert.deepEqual(errors, []);
    await close();
  });
});
