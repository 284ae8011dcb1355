// The Live Connections dialog in the real serve shell: a hub started from its form, a station
// on the npm `ws` client connecting to it, the pulse, the Connection Doctor, the run cards, the
// chip jump into the recorded capture, the raw export and the field evidence of the station.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import WebSocket from 'ws';
import { artifactDir, bridgeCall, freePort, launchBrowser, startServe } from './harness.js';
import { chooseFile, openInspector, scratchFile, sharedTab, waitText } from './inspector-page.js';

const station = 'CP1';
const password = 'dialog-secret-0123456';

let serve;
let browser;
let saveDir;

before(async () => {
  saveDir = mkdtempSync(join(tmpdir(), 'ohmbrook-live-dialog-'));
  [serve, browser] = await Promise.all([startServe({ args: ['--save-dir', saveDir] }), launchBrowser()]);
});

after(async () => {
  await browser?.close();
  await serve?.stop();
  if (saveDir) rmSync(saveDir, { recursive: true, force: true });
});

const notice = (page) => page.textContent('#liveNotice');

async function openDialog(page) {
  await page.click('#live');
  await page.waitForFunction(() => document.querySelector('#liveBox .live-latest')?.textContent !== 'Connection Doctor');
}

async function chooseMode(page, mode) {
  await page.selectOption('#liveMode', mode);
}

// Fills the first station row of the form.
async function fillStation(page, id, secret) {
  await page.fill('.live-station .live-id', id);
  await page.fill('.live-station .live-secret', secret);
}

async function startAndReadNotice(page) {
  await page.click('#liveStart');
  await page.waitForFunction(() => document.getElementById('liveNotice').textContent !== '');
  return notice(page);
}

// A 1.6 station that boots as an ABB Terra AC on 1.8.0, reports connector 1 and beats once.
async function stationSession(port, ca) {
  const socket = new WebSocket(`wss://127.0.0.1:${port}/ocpp/${station}`, 'ocpp1.6', {
    ca,
    headers: { Authorization: 'Basic ' + Buffer.from(`${station}:${password}`).toString('base64') },
  });
  await new Promise((done, fail) => {
    socket.once('open', done);
    socket.once('error', fail);
  });
  const waiting = [];
  socket.on('message', (data) => waiting.shift()?.(JSON.parse(data.toString())));
  const exchange = (frame) => new Promise((done) => {
    waiting.push(done);
    socket.send(JSON.stringify(frame));
  });
  await exchange([2, 'b1', 'BootNotification', { chargePointVendor: 'ABB', chargePointModel: 'Terra AC', firmwareVersion: '1.8.0' }]);
  await exchange([2, 's1', 'StatusNotification', { connectorId: 1, errorCode: 'NoError', status: 'Available' }]);
  await exchange([2, 'h1', 'Heartbeat', {}]);
  return socket;
}

describe('Live Connections dialog', () => {
  const tab = sharedTab(() => openInspector(browser, serve.address));
  let hubPort;
  let socket;

  after(() => socket?.close());

  test('the header button opens the dialog with the three modes and a stopped doctor', async () => {
    const { page } = tab;
    await page.waitForSelector('#live:not([hidden])');
    await openDialog(page);
    assert.equal(await page.textContent('#topic'), 'Live Connections');
    assert.deepEqual(await page.$$eval('#liveMode option', (options) => options.map((o) => o.textContent)),
      ['Virtual lab', 'Server mode', 'Station mode']);
    assert.equal(await page.textContent('#liveStart'), 'Run simulation');
    await page.screenshot({ path: join(artifactDir, 'live-dialog-light.png') });
  });

  // Each refused before any connection: the hub stays stopped and every secret is emptied.
  const refusals = [
    { why: 'an ID with a space', mode: 'server', id: 'CP 1', secret: password, text: 'Check station ID' },
    { why: 'a password under 16 bytes', mode: 'server', id: 'CP1', secret: 'short', text: 'Check ID and password' },
    { why: 'a password over 64 bytes', mode: 'server', id: 'CP1', secret: 'x'.repeat(65), text: 'Check ID and password' },
    { why: 'a URL that is not wss', mode: 'station', id: 'CP1', secret: password, url: 'ws://127.0.0.1:1/ocpp/CP1', text: 'Check endpoint' },
    { why: 'a URL that does not end with the ID', mode: 'station', id: 'CP1', secret: password, url: 'wss://127.0.0.1:1/ocpp/CP2', text: 'Check endpoint' },
    { why: 'a URL with credentials', mode: 'station', id: 'CP1', secret: password, url: 'wss://u:p@127.0.0.1:1/ocpp/CP1', text: 'Check endpoint' },
  ];
  for (const bad of refusals) {
    test(`Start refuses ${bad.why}`, async () => {
      const { page } = tab;
      await chooseMode(page, bad.mode);
      if (bad.url) await page.fill('.live-config input[type="text"]', bad.url);
      await fillStation(page, bad.id, bad.secret);
      assert.equal(await startAndReadNotice(page), bad.text);
      assert.equal(await page.inputValue('.live-station .live-secret'), '');
      assert.equal(await page.isVisible('#liveMode'), true);
    });
  }

  test('Server mode: mutual TLS relabels and empties the secrets, "＋ ID" stops at eight rows', async () => {
    const { page } = tab;
    await chooseMode(page, 'server');
    await fillStation(page, station, password);
    await page.selectOption('.live-config select >> nth=1', 'mtls');
    assert.equal(await page.inputValue('.live-station .live-secret'), '');
    assert.equal(await page.getAttribute('.live-station .live-secret', 'type'), 'text');
    assert.equal(await page.textContent('.live-station .live-field:nth-child(2) span'), 'CN');
    for (let k = 0; k < 7; k++) await page.click('.live-add');
    assert.equal(await page.isDisabled('.live-add'), true);
    assert.deepEqual(await page.$$eval('.live-station .live-id', (ids) => ids.map((id) => id.value)),
      ['CP1', 'CP2', 'CP3', 'CP4', 'CP5', 'CP6', 'CP7', 'CP8']);
    await page.selectOption('.live-config select >> nth=1', 'password');
    assert.equal(await page.getAttribute('.live-station .live-secret', 'type'), 'password');
    // A fresh form for the next test: the mode is built anew on every change.
    await chooseMode(page, 'virtual');
  });

  test('a server started from the form shows its endpoint, and the test CA saves', async () => {
    const { page } = tab;
    await chooseMode(page, 'server');
    await page.selectOption('.live-config select >> nth=0', '127.0.0.1');
    for (let attempt = 0; ; attempt++) {
      hubPort = await freePort();
      await page.fill('.live-config input[type="number"]', String(hubPort));
      await fillStation(page, station, password);
      await page.click('#liveStart');
      const started = await page.waitForFunction(() => {
        const endpoint = document.getElementById('liveEndpoint');
        const text = document.getElementById('liveNotice').textContent;
        return (endpoint?.value ? 'started' : '') || text;
      });
      if ((await started.jsonValue()) === 'started') break;
      assert.ok(attempt < 10, 'the hub did not start');
    }
    assert.equal(await page.inputValue('#liveEndpoint'), `wss://127.0.0.1:${hubPort}/ocpp/`);
    assert.equal(await page.isVisible('#liveMode'), false);
    await waitText(page, '.live-latest', 'Latest event · Listening');
    await page.click('.live-controls button:text-is("Save test CA")');
    await page.waitForFunction(() => document.getElementById('liveNotice').textContent === '✓ PEM');
  });

  test('a station connecting updates the tiles, the run card and the pulse', async () => {
    const { page } = tab;
    const pem = readdirSync(saveDir).find((name) => name.endsWith('.pem'));
    socket = await stationSession(hubPort, readFileSync(join(saveDir, pem)));
    await page.waitForFunction(() => document.querySelector('.live-run[data-online="true"]'));
    await page.waitForFunction(() => document.querySelector('.live-online strong').textContent === '1');
    await page.waitForFunction(() => Number(document.querySelectorAll('.live-tile strong')[1].textContent) >= 6);
    assert.match(await page.textContent('.live-run-title'), /^CP1 · ocpp1\.6 · Connected$/);
    assert.match(await page.textContent('.live-run-line'), /^Server mode · \d+ · /);
    assert.match(await page.textContent('.live-health'), /Heartbeat · \d+ s/);
    assert.match(await page.textContent('.live-health'), /#1 · Available/);
    assert.match(await page.textContent('.live-box .live-tile:nth-child(3) strong'), /^\d+:\d\d$/);
    const chips = await page.$$eval('#liveBox .station-pulse .pulse-chip', (list) => list.map((c) => c.textContent));
    assert.deepEqual(chips, ['#1 · Available']);
    await page.screenshot({ path: join(artifactDir, 'live-dialog-running.png') });
  });

  test('the field panel names the booted station and its public reports, searchable', async () => {
    const { page } = tab;
    // The evidence section speaks of the capture on show: open the run's capture first.
    await page.click('.live-run-buttons button >> nth=0');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.equal(await page.textContent('#name'), 'CP1 · ocpp1.6');
    await openDialog(page);
    await page.click('#fieldEvidence > summary');
    assert.equal(await page.textContent('#fieldEvidence > summary'), 'Station evidence · 0');
    assert.equal(await page.textContent('#fieldEvidence .field-identity'), 'ABB · Terra AC · 1.8.0');
    assert.match(await page.textContent('#fieldEvidence .field-count'), /· 3$/);
    const first = await page.textContent('#fieldEvidence .field-report');
    assert.match(first, /1\.8\.0 · Same version string/);
    assert.match(await page.inputValue('#fieldEvidence .field-report input'), /^https:\/\//);
    await page.fill('#fieldSearch', 'abb terra');
    assert.match(await page.textContent('#fieldEvidence .field-count'), /· [3-9]$/);
    await page.fill('#fieldSearch', '   ');
    assert.match(await page.textContent('#fieldEvidence .field-count'), /· 0$/);
    await page.click('#fieldEvidence .field-jump');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.match(await page.textContent('#line'), /^LINE 1　/);
  });

  // Line 1 is flagged (no reply), line 2 carries a 26-character serial number.
  const localCapture = [
    '[2,"r1","DataTransfer",{"vendorId":"x"}]',
    '[2,"b1","BootNotification",{"chargePointVendor":"V","chargePointModel":"M","chargePointSerialNumber":"' + 'S'.repeat(26) + '"}]',
    '[3,"b1",{"currentTime":"2026-01-01T00:00:00Z","interval":60,"status":"Accepted"}]',
    '[2,"h1","Heartbeat",{}]',
  ].join('\n');

  test('a local file starts on the row the hint strip names', async () => {
    const { page } = tab;
    await chooseFile(page, scratchFile('serial.jsonl', localCapture));
    await waitText(page, '#name', 'serial.jsonl');
    assert.deepEqual(await page.$$eval('#captureHints button', (list) => list.map((b) => b.textContent)),
      ['BOOT-01 · chargePointSerialNumber > 25 · #2']);
    assert.equal(await page.textContent('#captureHints small'), 'Check the OCPP 1.6 field length.');
    assert.match(await page.textContent('#line'), /^LINE 2　/);
  });

  test('a connector chip opens the capture on its StatusNotification, and "←" returns to the file', async () => {
    const { page } = tab;
    await page.click('#rows > button >> nth=3');
    assert.match(await page.textContent('#line'), /^LINE 4　/);
    await page.click('#work .station-pulse .pulse-chip');
    await page.waitForFunction(() => document.getElementById('action').textContent === 'StatusNotification');
    assert.equal(await page.textContent('#name'), 'CP1 · ocpp1.6');
    await page.screenshot({ path: join(artifactDir, 'live-work-pulse.png') });
    await page.click('#captureHints button >> text=← serial.jsonl');
    await waitText(page, '#name', 'serial.jsonl');
    assert.match(await page.textContent('#line'), /^LINE 4　/);
  });

  test('Save raw JSONL asks first and writes the recording', async () => {
    const { page } = tab;
    await openDialog(page);
    await page.waitForSelector('.live-run-buttons:not([hidden])');
    page.once('dialog', (question) => {
      assert.equal(question.message(), 'Raw logs may contain private data. Save locally?');
      question.accept();
    });
    await page.click('.live-run-buttons button >> nth=1');
    await page.waitForFunction(() => document.getElementById('liveNotice').textContent === '✓ JSONL');
    const saved = readdirSync(saveDir).find((name) => name.endsWith('.jsonl'));
    assert.match(readFileSync(join(saveDir, saved), 'utf8'), /BootNotification/);
  });

  test('after Stop the form stays hidden until Clear recordings removes the runs', async () => {
    const { page } = tab;
    await page.click('.live-controls button:text-is("Stop")');
    await waitText(page, '.live-latest', 'Latest event · Stopped');
    assert.equal(await page.isVisible('#liveMode'), false);
    assert.equal(await page.isVisible('.live-controls button:text-is("Clear recordings")'), true);
    page.once('dialog', (question) => question.accept());
    await page.click('.live-controls button:text-is("Clear recordings")');
    await page.waitForSelector('#liveMode', { state: 'visible' });
    assert.equal(await page.$$eval('.live-run', (cards) => cards.length), 0);
    await page.click('#close');
  });
});

// Whether this build has a bridge method at all.
async function hasMethod(method) {
  const answer = await bridgeCall(serve, method, 'not a port');
  return !String(answer.error ?? '').startsWith('unknown method');
}

describe('the virtual lab from the dialog', () => {
  const tab = sharedTab(() => openInspector(browser, serve.address));

  test('three stations connect, their captures open, and Stop ends all three', async (t) => {
    if (!(await hasMethod('Desk.LiveVirtual'))) {
      t.skip('this build has no virtual lab');
      return;
    }
    const { page } = tab;
    await page.waitForSelector('#live:not([hidden])');
    await openDialog(page);
    for (let attempt = 0; ; attempt++) {
      await page.fill('.live-config input[type="number"]', String(await freePort()));
      await page.click('#liveStart');
      const started = await page.waitForFunction(() =>
        (document.getElementById('liveEndpoint')?.value ? 'started' : '') || document.getElementById('liveNotice').textContent);
      if ((await started.jsonValue()) === 'started') break;
      assert.ok(attempt < 10, 'the virtual lab did not start');
    }
    await page.waitForFunction(() => document.querySelectorAll('.live-run[data-online="true"]').length === 3, null, { timeout: 15000 });
    assert.equal(await page.textContent('.live-online strong'), '3');
    const titles = await page.$$eval('.live-run-title', (list) => list.map((title) => title.textContent).sort());
    assert.deepEqual(titles, ['LAB16 · ocpp1.6 · Connected', 'LAB201 · ocpp2.0.1 · Connected', 'LAB21 · ocpp2.1 · Connected']);
    await page.waitForFunction(() => [...document.querySelectorAll('.live-run-buttons')].every((buttons) => !buttons.hidden));
    await page.screenshot({ path: join(artifactDir, 'live-dialog-virtual.png') });
    await page.click('.live-run-buttons button >> nth=0');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.match(await page.textContent('#name'), /^LAB\d+ · ocpp/);
    assert.ok((await page.textContent('#rows')).includes('BootNotification'));
    // The work area's pulse opens the dialog on the first online run.
    await page.click('#work .pulse-open');
    await page.waitForSelector('#liveBox .live-run[data-online="true"]');
    await page.click('.live-controls button:text-is("Stop")');
    await page.waitForFunction(() => document.querySelectorAll('.live-run[data-online="true"]').length === 0);
    page.once('dialog', (question) => question.accept());
    await page.click('.live-controls button:text-is("Clear recordings")');
    await page.waitForSelector('#liveMode', { state: 'visible' });
    await page.click('#close');
  });
});

// The program's own station, set up in the dialog of one serve shell, towards the hub of a
// second one whose exported test CA it trusts as its private CA.
describe('Station mode from the dialog', () => {
  const centralId = 'CP-client_1';
  const centralSecret = 'station-mode-secret-01';
  let central;
  let centralDir;
  let client;
  let tab;
  let url;

  before(async () => {
    centralDir = mkdtempSync(join(tmpdir(), 'ohmbrook-central-'));
    central = await startServe({ args: ['--save-dir', centralDir] });
    for (let attempt = 0; ; attempt++) {
      const port = await freePort();
      const started = await bridgeCall(central, 'Desk.LiveServer', '127.0.0.1', port, [centralId], [centralSecret]);
      if (started.error === undefined) {
        url = `wss://127.0.0.1:${port}/ocpp/${centralId}`;
        break;
      }
      assert.ok(attempt < 10, `the central hub did not start: ${started.error}`);
    }
    assert.deepEqual(await bridgeCall(central, 'Desk.LiveExport', -1), { result: true });
    const ca = join(centralDir, readdirSync(centralDir).find((name) => name.endsWith('.pem')));
    client = await startServe({ args: ['--pick', ca] });
    tab = await openInspector(browser, client.address);
  });

  after(async () => {
    await tab?.close();
    await client?.stop();
    await central?.stop();
    if (centralDir) rmSync(centralDir, { recursive: true, force: true });
  });

  test('password and private CA: the run connects, boots and shows as Station mode', async () => {
    const { page, errors } = tab;
    await page.waitForSelector('#live:not([hidden])');
    await openDialog(page);
    await chooseMode(page, 'station');
    await page.fill('.live-config input[type="text"]', url);
    await fillStation(page, centralId, centralSecret);
    await page.selectOption('.live-config select >> nth=2', 'private');
    assert.equal(await page.textContent('#liveStart'), 'Start');
    await page.click('#liveStart');
    // Emptied at once; the form itself goes once the run shows.
    assert.equal(await page.evaluate(() => document.querySelector('.live-station .live-secret')?.value ?? ''), '');
    await page.waitForFunction(() => document.querySelector('.live-run[data-online="true"]'), null, { timeout: 20000 });
    assert.equal(await page.inputValue('#liveEndpoint'), url);
    assert.match(await page.textContent('.live-run-line'), /^Station mode · /);
    assert.equal(await page.isVisible('.live-controls button:text-is("Save test CA")'), false);
    const seen = (await bridgeCall(central, 'Desk.LiveStatus')).result;
    assert.deepEqual(seen.runs.map((run) => [run.id, run.state]), [[centralId, 'Connected']]);
    await page.click('.live-controls button:text-is("Stop")');
    await page.waitForFunction(() => !document.querySelector('.live-run[data-online="true"]'));
    assert.deepEqual(errors, []);
  });
});

describe('Live Connections dialog in other themes and languages', () => {
  for (const [name, storage, colorScheme] of [['dark', { 'ohmbrook.theme': 'dark' }, 'dark'], ['ja', { 'ohmbrook.language': 'ja' }, 'light']]) {
    test(`the dialog in ${name}`, async () => {
      const { page, errors, close } = await openInspector(browser, serve.address, { storage, colorScheme });
      await page.waitForSelector('#live:not([hidden])');
      await openDialog(page);
      await page.selectOption('#liveMode', 'server');
      if (name === 'ja') assert.equal(await page.textContent('#topic'), 'ライブ接続');
      await page.screenshot({ path: join(artifactDir, `live-dialog-${name}.png`) });
      assert.deepEqual(errors, []);
      await close();
    });
  }
});
