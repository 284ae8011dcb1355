// Preferences, translation, themes, the chart and counters, and playback in real chromium;
// screenshots of the main view go to test-artifacts/.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { example } from '../../ui/analyze.js';
import { recordings } from '../../ui/recordings.js';
import { artifactDir, root, suiteShells } from './harness.js';
import { chooseFile, openInspector, scratchFile, waitNote, waitText } from './inspector-page.js';

const shells = suiteShells();

const stored = (page) => page.evaluate(() => [localStorage.getItem('ohmbrook.language'), localStorage.getItem('ohmbrook.theme')]);

describe('preferences', () => {
  test('unknown stored values start in English with the system theme', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/', { storage: { 'ohmbrook.language': 'fr', 'ohmbrook.theme': 'sepia' } });
    const { page } = tab;
    assert.equal(await page.getAttribute('html', 'lang'), 'en');
    assert.equal(await page.getAttribute('html', 'data-theme'), 'system');
    assert.equal(await page.textContent('#code'), 'EN');
    assert.equal(await page.inputValue('#language'), 'en');
    assert.equal(await page.title(), 'Ohmbrook · Trace inspector');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('switching to Japanese keeps the selection and is remembered', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.click('#flags');
    await page.click('#l19');
    await page.selectOption('#language', 'ja');
    await waitText(page, '#code', 'JA');
    assert.ok(await page.$eval('#l19', (b) => b.classList.contains('active')));
    assert.deepEqual(await page.$$eval('#rows > button', (b) => b.map((x) => x.id)), ['l17', 'l19']);
    assert.equal(await page.textContent('#line'), '行 19　 /　 CALLRESULT');
    assert.equal(await page.textContent('#why'), '応答に 5 秒超');
    assert.equal(await page.textContent('#action'), 'MeterValues');
    assert.equal(await page.textContent('#l19 .cell-from'), 'サーバー');
    assert.equal(await page.textContent('#flags'), '⚠　要確認　2');
    assert.equal(await page.textContent('#name'), '応答なし');
    assert.equal(await page.textContent('#chartTitle'), '電力');
    assert.equal(await page.textContent('#open'), '＋　キャプチャを開く');
    assert.equal(await page.getAttribute('#search', 'placeholder'), 'アクションまたは ID で検索');
    assert.deepEqual([await page.getAttribute('#prev', 'aria-label'), await page.getAttribute('#next', 'aria-label')], ['前のページ', '次のページ']);
    assert.equal(await page.title(), 'Ohmbrook · トレースインスペクター');
    assert.equal(await page.getAttribute('html', 'lang'), 'ja');
    assert.deepEqual(await stored(page), ['ja', null]);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.mode);
    assert.equal(await page.textContent('#code'), 'JA');
    assert.equal(await page.textContent('#name'), '応答なし');
    await page.click('#help');
    const help = await waitNote(page);
    assert.equal(help.topic, 'キャプチャを開く · JSONL / CSV / TSV / EVerest .log');
    assert.match(help.detail, /^1 ファイルにつき/);
    assert.match(help.detail, /\n\n\{"ts":"2026-11-17T08:40:00Z","from":"station","frame":\[2,"1","Heartbeat",\{\}\]\}\n\n/);
    assert.equal(await page.textContent('#close'), '完了');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('the theme button cycles system, dark, light and remembers the choice', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/', { colorScheme: 'light' });
    const { page } = tab;
    const state = () => page.evaluate(() => ({
      theme: document.documentElement.dataset.theme,
      title: document.getElementById('theme').title,
      background: getComputedStyle(document.body).backgroundColor,
    }));
    const system = await state();
    assert.equal(system.theme, 'system');
    assert.equal(system.title, 'Theme · System → Dark');
    await page.click('#theme');
    const dark = await state();
    assert.deepEqual([dark.theme, dark.title], ['dark', 'Theme · Dark → Light']);
    assert.notEqual(dark.background, system.background);
    await page.click('#theme');
    const light = await state();
    assert.deepEqual([light.theme, light.title, light.background], ['light', 'Theme · Light → System', system.background]);
    assert.deepEqual(await stored(page), [null, 'light']);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.mode);
    assert.equal((await state()).theme, 'light');
    await page.click('#theme');
    assert.equal((await state()).theme, 'system');
    await tab.close();
  });

  test('without storage the page works and remembers nothing', async () => {
    const context = await shells.browser.newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e));
    await page.goto(shells.plain.origin + '/');
    await page.waitForFunction(() => document.documentElement.dataset.mode);
    await page.selectOption('#language', 'de');
    await waitText(page, '#name', 'Fehlende Antwort');
    await page.click('#theme');
    assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.mode);
    assert.equal(await page.textContent('#code'), 'EN');
    assert.equal(await page.getAttribute('html', 'data-theme'), 'system');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('overview', () => {
  test('counters, series picker and chart follow the capture', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/');
    const { page } = tab;
    assert.equal(await page.textContent('#chartTitle'), 'Power');
    assert.equal(await page.textContent('#peak'), '12 samples　·　Peak 11.00 kW');
    assert.equal(await page.isVisible('#seriesPick'), false);
    assert.equal(await page.getAttribute('#chart svg', 'viewBox'), '0 0 850 87');
    assert.equal(await page.textContent('#stationCount'), '18');
    assert.equal(await page.textContent('#serverBreakdown'), 'Requests 0 · Replies 17');
    assert.equal(await page.getAttribute('.counter[data-source="station"]', 'aria-label'), 'Messages sent by the station');

    await chooseFile(page, scratchFile('telemetry.jsonl', example('telemetry')));
    await waitText(page, '#name', 'telemetry.jsonl');
    assert.equal(await page.isVisible('#seriesPick'), true);
    assert.equal(await page.isVisible('#chartTitle'), false);
    assert.deepEqual(await page.$$eval('#seriesPick option', (o) => o.map((x) => x.textContent)),
      ['Power', 'SoC · EV', 'Voltage', 'Current', 'Power.Offered']);
    await page.selectOption('#seriesPick', { label: 'Power.Offered' });
    await waitText(page, '#peak', '12 · Offered limit · 11.00 kW');
    assert.equal(await page.getAttribute('#chart', 'aria-label'), 'Power.Offered');
    await page.selectOption('#language', 'de');
    await waitText(page, '#peak', '12 · Angebotene Grenze · 11.00 kW');
    assert.equal(await page.inputValue('#seriesPick'), await page.$eval('#seriesPick option:last-child', (o) => o.value));
    await page.selectOption('#language', 'en');

    await chooseFile(page, join(root, 'tests/fixtures/inspector/bare-frames.jsonl'));
    await waitText(page, '#name', 'bare-frames.jsonl');
    assert.equal(await page.textContent('#protocol'), ' /　OCPP JSON');
    for (const dir of ['station', 'server']) {
      assert.equal(await page.textContent(`#${dir}Count`), '—');
      assert.equal(await page.textContent(`#${dir}Breakdown`), 'Sender unknown');
    }
    assert.equal(await page.textContent('#chartTitle'), 'Measurements');
    assert.equal(await page.isVisible('#chart'), false);
    assert.equal(await page.textContent('#empty'), 'No supported meter readings in this capture.');
    assert.equal(await page.textContent('#l1 .cell-from'), '—');
    assert.equal(await page.textContent('#l1 .cell-time'), '—');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});

const labCapture = [
  { ts: '2026-11-17T08:40:00.000Z', from: 'station', frame: [2, 'lab-01', 'Heartbeat', {}] },
  { ts: '2026-11-17T08:40:00.080Z', from: 'server', frame: [3, 'lab-01', { currentTime: '2026-11-17T08:40:00Z' }] },
  { ts: '2026-11-17T08:41:00.000Z', from: 'station', frame: [2, 'lab-02', 'Heartbeat', {}] },
  { ts: '2026-11-17T08:41:00.080Z', from: 'server', frame: [3, 'lab-02', { currentTime: '2026-11-17T08:41:00Z' }] },
].map((line) => JSON.stringify(line)).join('\n');

// The lab view hands its run to the inspector the same way.
function loadLab(page, run) {
  return page.evaluate(async ({ text, live, scenario }) => {
    const { analyze } = await import('/analyze.js');
    const { showLab } = await import('/inspector/source.js');
    showLab({ station: analyze(text), server: analyze(text), live, scenario });
  }, run);
}

describe('playback', () => {
  let tab;
  before(async () => {
    tab = await openInspector(shells.browser, shells.serve.address);
    await loadLab(tab.page, { text: labCapture, live: false, scenario: 'normal' });
  });
  after(async () => {
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  const play = async (page) => {
    await page.click('#play');
    await waitText(page, '#play', 'Ⅱ Pause');
  };

  test('the lab view shows the bar and its title', async () => {
    const { page } = tab;
    assert.equal(await page.isVisible('#playback'), true);
    assert.equal(await page.textContent('#source'), 'LAB RECORDING　 /　 LAB-01');
    assert.equal(await page.textContent('#name'), 'Normal charge');
    assert.ok(await page.$eval('#lab', (b) => b.classList.contains('active')));
    assert.equal(await page.textContent('#positionText'), '1 / 4');
    assert.equal(await page.getAttribute('#position', 'aria-label'), 'Message number');
    assert.equal(await page.textContent('#play'), '▶ Replay');
  });

  test('plays to the last row and stops by itself; from the last row it restarts at the first', async () => {
    const { page } = tab;
    await page.click('#flags');
    await play(page);
    await waitText(page, '#play', '▶ Replay');
    assert.equal(await page.textContent('#positionText'), '4 / 4');
    assert.equal(await page.textContent('#line'), 'LINE 4　 /　 CALLRESULT');
    assert.ok(await page.$eval('#all', (b) => b.classList.contains('active')));
    await play(page);
    assert.equal(await page.textContent('#positionText'), '1 / 4');
    await page.click('#play');
    assert.equal(await page.textContent('#play'), '▶ Replay');
  });

  test('stops on a row click, the arrow keys, the pair jump, a filter, a search, a dialog, a hidden page, the slider and a source switch', async () => {
    const { page } = tab;
    const stops = [
      () => page.click('#l2'),
      async () => {
        await page.focus('#l1');
        await page.keyboard.press('ArrowDown');
      },
      () => page.click('#pair'),
      () => page.click('#all'),
      () => page.fill('#search', 'heart'),
      () => page.click('#help'),
      () => page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;
      }),
      () => page.$eval('#position', (slider) => {
        slider.value = '3';
        slider.dispatchEvent(new Event('input'));
      }),
    ];
    for (const stop of stops) {
      await page.$eval('#l1', (b) => b.click());
      await play(page);
      await stop();
      assert.equal(await page.textContent('#play'), '▶ Replay', stop.toString());
      if (await page.evaluate(() => document.getElementById('dialog').open)) await page.click('#close');
    }
    assert.equal(await page.textContent('#line'), 'LINE 3　 /　 CALL');
    assert.equal(await page.inputValue('#search'), '');
    await play(page);
    await page.click('[data-mode="clean"]');
    await waitText(page, '#name', 'Normal charge');
    assert.equal(await page.isVisible('#playback'), false);
    assert.equal(await page.textContent('#source'), 'EXAMPLE　 /　 CP-017　 /　 CONNECTOR 1');
  });

  test('turning a page goes on playing from the first row of the new page', async () => {
    const { page } = tab;
    const lines = [];
    for (let i = 0; i < 65; i++) {
      const ts = new Date(Date.UTC(2026, 10, 17, 8, 40, i)).toISOString();
      lines.push(JSON.stringify({ ts, from: 'station', frame: [2, 'hb-' + i, 'Heartbeat', {}] }));
      lines.push(JSON.stringify({ ts, from: 'server', frame: [3, 'hb-' + i, { currentTime: ts }] }));
    }
    await loadLab(page, { text: lines.join('\n'), live: false, scenario: 'normal' });
    await play(page);
    await page.click('#next');
    assert.equal(await page.textContent('#play'), 'Ⅱ Pause');
    assert.equal(await page.textContent('#line'), 'LINE 121　 /　 CALL');
    await waitText(page, '#positionText', '122 / 130');
  });

  test('a recorded lab run opens on its first flagged row with the bar (screenshot)', async () => {
    const { page } = tab;
    const { station, server } = recordings.gap;
    await page.evaluate(async ({ station, server }) => {
      const { analyze } = await import('/analyze.js');
      const { showLab } = await import('/inspector/source.js');
      showLab({ station: analyze(station), server: analyze(server), live: false, scenario: 'gap' });
    }, { station, server });
    assert.equal(await page.textContent('#name'), 'Missing reply');
    assert.ok(await page.$eval('#l19', (b) => b.classList.contains('active') && b.classList.contains('warning')));
    assert.equal(await page.textContent('#why'), 'No reply in capture');
    assert.equal(await page.textContent('#positionText'), '19 / 35');
    await page.screenshot({ path: join(artifactDir, 'inspector-playback.png') });
  });

  test('a live fault run of OCPP 2.0.1 is titled "Connector fault"', async () => {
    const { page } = tab;
    await loadLab(page, { text: example('tx'), live: true, scenario: 'fault' });
    assert.equal(await page.textContent('#source'), 'LOCAL RUN　 /　 LAB-01');
    assert.equal(await page.textContent('#name'), 'Connector fault');
  });
});

describe('screenshots', () => {
  const shots = [
    ['inspector-light', { colorScheme: 'light' }, {}],
    ['inspector-dark', { colorScheme: 'dark' }, {}],
    ['inspector-japanese', { colorScheme: 'light' }, { 'ohmbrook.language': 'ja' }],
    ['inspector-small-dark', { colorScheme: 'dark', viewport: { width: 980, height: 640 } }, {}],
    ['inspector-small-german', { colorScheme: 'light', viewport: { width: 980, height: 640 } }, { 'ohmbrook.language': 'de' }],
  ];
  for (const [name, options, storage] of shots) {
    test(name, async () => {
      const tab = await openInspector(shells.browser, shells.serve.address, { ...options, storage });
      const width = await tab.page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= (options.viewport?.width ?? 1320), `no horizontal overflow: ${width}`);
      await tab.page.screenshot({ path: join(artifactDir, name + '.png') });
      await tab.close();
    });
  }
});

describe('narrow window', () => {
  test('every language fits its list headings into their columns at 980 × 640', async () => {
    for (const code of ['en', 'ru', 'de', 'es', 'ja', 'zh']) {
      const tab = await openInspector(shells.browser, shells.plain.origin + '/', {
        viewport: { width: 980, height: 640 }, storage: { 'ohmbrook.language': code },
      });
      const clipped = await tab.page.$$eval('.heads span', (spans) => spans
        .filter((span) => {
          const text = document.createRange();
          text.selectNodeContents(span);
          return text.getBoundingClientRect().width > span.getBoundingClientRect().width + 0.5;
        })
        .map((span) => span.textContent));
      assert.deepEqual(clipped, [], code);
      await tab.close();
    }
  });
});
