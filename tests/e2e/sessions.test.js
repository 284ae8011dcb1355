// The Sessions dialog, the Energy Audit and Firmware Compare pages in real chromium against the
// serve shell; screenshots in light, dark and Russian go to test-artifacts/.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { example } from '../../ui/analyze.js';
import { artifactDir, suiteShells } from './harness.js';
import { chooseFile, openInspector, scratchFile, waitNote, waitText } from './inspector-page.js';

const shells = suiteShells();
const sep = '\u3000 /\u3000 ';

function cards(page) {
  return page.$$eval('.sessionCard', (all) => all.map((card) => ({
    heading: card.querySelector('h3').textContent,
    metrics: [...card.querySelectorAll('.metric strong')].map((m) => m.textContent),
    issues: card.querySelector('.issues')?.textContent ?? '',
    links: [...card.querySelectorAll('.links button')].map((b) => b.textContent),
  })));
}

const barButtons = (page) => page.$$eval('#sessionList > .sessionLinks button', (all) => all.map((b) => b.textContent));

async function openSessions(page, mode) {
  if (mode) await page.click(`.examples [data-mode="${mode}"]`);
  await page.click('#sessions');
  return waitNote(page);
}

// Six complete OCPP 1.6 transactions, one kWh each, ten minutes each.
function sixSessions() {
  const lines = [];
  for (let k = 1; k <= 6; k++) {
    const at = (minute) => `2026-01-01T0${k}:${minute}:00Z`;
    lines.push(JSON.stringify([2, 's' + k, 'StartTransaction', { connectorId: 1, idTag: 'A1', meterStart: k * 1000, timestamp: at('00') }]));
    lines.push(JSON.stringify([3, 's' + k, { transactionId: k, idTagInfo: { status: 'Accepted' } }]));
    lines.push(JSON.stringify([2, 'e' + k, 'StopTransaction', { transactionId: k, meterStop: k * 1000 + 1000, timestamp: at('10') }]));
    lines.push(JSON.stringify([3, 'e' + k, {}]));
  }
  return lines.join('\n') + '\n';
}

describe('Sessions dialog', () => {
  test('each example lists its sessions with metrics, issues and links', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    const withSessions = 'Duration uses event times. Energy uses the start and end meter readings.';
    const cases = [
      ['gap', withSessions, [{ heading: '#1' + sep + 'OCPP 1.6J' + sep + 'Connector 1', metrics: ['00:14:00', '1.416 kWh'], issues: '',
        links: ['Timeline', 'Energy Audit', 'Start · 5', 'End · 32', 'No reply in capture · 17'] }]],
      ['clean', withSessions, [{ heading: '#1' + sep + 'OCPP 1.6J' + sep + 'Connector 1', metrics: ['00:14:00', '1.416 kWh'], issues: '',
        links: ['Timeline', 'Energy Audit', 'Start · 5', 'End · 33'] }]],
      // Energy without boundary readings: no audit.
      ['tx', withSessions, [{ heading: '#1' + sep + 'OCPP 2.0.1' + sep + 'EVSE 1', metrics: ['00:06:00', '—'], issues: 'No boundary readings',
        links: ['Timeline', 'Start · 1', 'End · 11', 'Sequence gap · 7'] }]],
      ['declined', 'No transaction events in this capture.', []],
    ];
    for (const [mode, detail, expected] of cases) {
      assert.deepEqual(await openSessions(page, mode), { topic: 'Charging sessions', detail }, mode);
      assert.deepEqual(await barButtons(page), ['Timeline · Safe Share', 'Examples', 'Station archive', 'Firmware Compare', 'Smart Charging', 'V2G · DC', 'AC · RMS'], mode);
      assert.deepEqual(await cards(page), expected, mode);
      await page.click('#close');
    }
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a link closes the dialog and selects its line whatever the filters hid', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.click('.examples [data-mode="tx"]');
    await page.fill('#search', 'nothing of that name');
    await openSessions(page);
    await page.click('.sessionCard .links button:has-text("Sequence gap · 7")');
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
    await page.waitForSelector('#l7.active');
    assert.equal(await page.inputValue('#search'), '');
    await tab.close();
  });

  test('six sessions page by five with the range and disabled ends', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await chooseFile(page, scratchFile('six-sessions.jsonl', sixSessions()));
    await waitText(page, '#loaded', 'six-sessions.jsonl');
    await openSessions(page);
    const pager = async () => page.$eval('.sessionCards .pager', (nav) => ({
      range: nav.querySelector('span').textContent,
      disabled: [...nav.querySelectorAll('button')].map((b) => b.disabled),
    }));
    assert.equal((await cards(page)).length, 5);
    assert.deepEqual(await pager(), { range: '1–5 / 6', disabled: [true, false] });
    await page.click('.sessionCards .pager button:has-text("Next")');
    const last = await cards(page);
    assert.deepEqual(last.map((c) => [c.heading.split(sep)[0], c.metrics]), [['#6', ['00:10:00', '1 kWh']]]);
    assert.deepEqual(await pager(), { range: '6–6 / 6', disabled: [false, true] });
    await page.click('.sessionCards .pager button:has-text("Previous")');
    assert.equal((await pager()).range, '1–5 / 6');
    await tab.close();
  });

  test('screenshots in light, dark and Russian', async () => {
    for (const [name, options] of [['light', {}], ['dark', { colorScheme: 'dark' }], ['ru', { storage: { 'ohmbrook.language': 'ru' } }]]) {
      const tab = await openInspector(shells.browser, shells.serve.address, options);
      const { page } = tab;
      await openSessions(page, 'gap');
      if (name === 'ru') assert.equal(await page.textContent('#topic'), 'Зарядные сессии');
      await page.screenshot({ path: join(artifactDir, `sessions-${name}.png`) });
      // Second after "Timeline", whatever the language calls it.
      await page.click('.sessionCard .links button:nth-child(2)');
      await page.fill('#billed', '1,5');
      await page.click('#calculate');
      await waitText(page, '.analysisResult', 'Δ +84 Wh');
      await page.screenshot({ path: join(artifactDir, `energy-audit-${name}.png`) });
      assert.deepEqual(tab.errors, []);
      await tab.close();
    }
  });

  test('in browser mode the archive stays off and a native page says where it runs', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/');
    const { page } = tab;
    await openSessions(page, 'gap');
    assert.deepEqual(await barButtons(page), ['Timeline · Safe Share', 'Examples', 'Firmware Compare', 'Smart Charging']);
    await page.click('.sessionCard .links button:has-text("Energy Audit")');
    await page.fill('#billed', '1.5');
    await page.click('#calculate');
    await waitText(page, '.analysisResult', 'This analysis runs in the Ohmbrook window or under ohmbrook --serve.');
    await tab.close();
  });
});

describe('Energy Audit', () => {
  test('billed minus metered in Wh, the hint for other forms, typing clears', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await openSessions(page, 'gap');
    await page.click('.sessionCard .links button:has-text("Energy Audit")');
    assert.equal(await page.textContent('#topic'), 'Energy Audit');
    assert.equal(await page.textContent('.auditSpan'), 'A 5 → 32 · 1.416 kWh');
    const cases = [
      ['1,5', 'Δ +84 Wh'], // a comma reads as the decimal point
      ['1.4165', 'Δ +0.5 Wh'],
      [' 1.416 ', 'Δ 0 Wh'],
      ['1', 'Δ -416 Wh'],
      ['1.1234567', 'Billed kWh · 0.000000'],
      ['1e3', 'Billed kWh · 0.000000'],
      ['', 'Billed kWh · 0.000000'],
    ];
    for (const [typed, shown] of cases) {
      await page.fill('#billed', typed);
      await page.click('#calculate');
      await waitText(page, '.analysisResult', shown);
    }
    await page.type('#billed', '2');
    assert.equal(await page.textContent('.analysisResult'), '');
    await page.click('#sessionList .sessionLinks button:has-text("Sessions")');
    assert.equal(await page.textContent('#topic'), 'Charging sessions');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});

async function chooseB(page, path) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#firmwareOpen')]);
  await chooser.setFiles(path);
}

const firmwareTable = (page) => page.$$eval('.firmwareTable tbody tr', (rows) =>
  rows.map((row) => [...row.children].map((cell) => cell.textContent)));

describe('Firmware Compare', () => {
  test('the current capture against a chosen one, then refused files', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await openSessions(page, 'gap');
    await page.click('#firmwareButton');
    assert.deepEqual(await waitNote(page), { topic: 'Firmware Compare', detail: 'A is the current log. Choose B from the same test scenario.' });
    assert.equal(await page.textContent('#firmwareOpen'), 'Open capture B');
    await chooseB(page, scratchFile('clean.jsonl', example('clean')));
    await page.waitForSelector('.firmwareTable');
    assert.equal(await page.$('.mixWarning'), null);
    // A's one missing reply leaves 17 timed replies; its p95 is the 7210 ms one.
    assert.deepEqual(await firmwareTable(page), [
      ['Firmware', '—', '—'], ['Excluded', '0', '0'], ['Requests', '18', '18'], ['No reply in capture', '1', '0'],
      ['Errors / declines', '0', '0'], ['Timed replies', '17', '18'], ['p95 · ms', '7,210', '104'],
    ]);
    await page.screenshot({ path: join(artifactDir, 'firmware-compare.png') });
    await chooseB(page, scratchFile('declined.jsonl', example('declined')));
    await waitText(page, '.mixWarning', 'Different request mix.');
    const refused = [
      ['big.jsonl', Buffer.alloc(8388609, 0x20)],
      ['bad-utf8.jsonl', Buffer.from([0x5b, 0x32, 0x2c, 0x22, 0xff, 0x22, 0x5d, 0x0a])],
      ['not-ocpp.txt', 'hello\n'],
    ];
    for (const [name, content] of refused) {
      await chooseB(page, scratchFile(name, content));
      await waitText(page, '.analysisResult', 'This analysis could not be completed. Check the input and try again.');
      await chooseB(page, scratchFile('clean.jsonl', example('clean')));
      await page.waitForSelector('.firmwareTable');
    }
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('Russian labels, with "Firmware" and the numbers kept', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address, { storage: { 'ohmbrook.language': 'ru' } });
    const { page } = tab;
    await openSessions(page, 'gap');
    await page.click('#firmwareButton');
    await chooseB(page, scratchFile('clean.jsonl', example('clean')));
    await page.waitForSelector('.firmwareTable');
    const rows = await firmwareTable(page);
    assert.deepEqual(rows.map((r) => r[0]), ['Firmware', 'Исключено', 'Запросы', 'В журнале нет ответа', 'Ошибки / отказы', 'Ответы со временем', 'p95 · мс']);
    assert.deepEqual(rows.at(-1).slice(1), ['7\u00a0210', '104']);
    await page.screenshot({ path: join(artifactDir, 'firmware-compare-ru.png') });
    await tab.close();
  });
});
