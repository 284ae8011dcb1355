// The detail panel, the list from the keyboard, payload search, the chart's axes and readout, and a
// serve page opened without its token, in real chromium through the serve shell; screenshots of
// these in light, dark, Russian and Japanese at both window sizes go to test-artifacts/.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { artifactDir, suiteShells } from './harness.js';
import { chooseFile, listedLines, openInspector, scratchFile, scrollListToEnd, waitNote, waitText, sharedTab } from './inspector-page.js';

const shells = suiteShells();

// 130 heartbeats with their replies: 260 rows, three pages.
function heartbeats() {
  const lines = [];
  for (let i = 0; i < 130; i++) {
    const ts = new Date(Date.UTC(2026, 10, 17, 8, 40, i, 250)).toISOString();
    lines.push(JSON.stringify({ ts, from: 'station', frame: [2, 'hb-' + i, 'Heartbeat', {}] }));
    lines.push(JSON.stringify({ ts, from: 'server', frame: [3, 'hb-' + i, { currentTime: ts }] }));
  }
  return lines.join('\n');
}

const meterValue = (id, ts, watts) => JSON.stringify({
  ts, from: 'station',
  frame: [2, id, 'MeterValues', { connectorId: 1, meterValue: [{ timestamp: ts, sampledValue: [{ value: String(watts), measurand: 'Power.Active.Import', unit: 'W' }] }] }],
});

const facts = (page) => page.$$eval('#facts dd', (items) => items.map((dd) => dd.textContent));
const focusedId = (page) => page.evaluate(() => document.activeElement?.id);
const rawShown = async (page) => ({
  json: await page.isVisible('#json'),
  pinned: await page.getAttribute('#pin', 'aria-pressed'),
  button: await page.textContent('#reveal'),
});

describe('detail panel', () => {
  const tab = sharedTab(() => openInspector(shells.browser, shells.serve.address));

  test('shows the full UTC time to the millisecond, the message id and the direction', async () => {
    const { page } = tab;
    await page.click('#l2');
    assert.deepEqual(await page.$$eval('#facts dt', (items) => items.map((dt) => dt.textContent)), ['Time', 'Message ID', 'Direction']);
    assert.deepEqual(await facts(page), ['2026-11-17 08:40:00.086 UTC', 'msg-1', 'Server → Station']);
    await page.click('#l1');
    assert.equal((await facts(page))[2], 'Station → Server');
    await page.fill('#search', 'no such action');
    assert.equal(await page.isVisible('#facts'), false, 'no facts without a row');
    await page.fill('#search', '');
  });

  test('the raw frame starts hidden; the pin keeps it open across rows until the capture changes', async () => {
    const { page } = tab;
    await page.click('#l1');
    assert.deepEqual(await rawShown(page), { json: false, pinned: 'false', button: 'Show raw' });
    await page.click('#reveal');
    assert.equal(await page.isVisible('#json'), true);
    await page.click('#l2');
    assert.deepEqual(await rawShown(page), { json: false, pinned: 'false', button: 'Show raw' }, 'unpinned: hidden again');

    await page.click('#pin');
    assert.deepEqual(await rawShown(page), { json: true, pinned: 'true', button: 'Hide raw' });
    await page.focus('#l2');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.textContent('#line'), 'LINE 3　 /　 CALL');
    assert.deepEqual(await rawShown(page), { json: true, pinned: 'true', button: 'Hide raw' });
    assert.match(await page.textContent('#json'), /"Authorize"/, 'the frame shown is the new row\'s');
    await page.click('#flags');
    assert.equal(await page.isVisible('#json'), true, 'a filter keeps the pin');
    await page.selectOption('#language', 'ru');
    assert.equal(await page.isVisible('#json'), true, 'a language change keeps the pin');
    await page.selectOption('#language', 'en');

    await page.click('[data-mode="clean"]');
    await waitText(page, '#name', 'Normal charge');
    assert.deepEqual(await rawShown(page), { json: false, pinned: 'false', button: 'Show raw' }, 'another capture unpins');
    await page.click('#pin');
    await page.click('#reveal');
    assert.deepEqual(await rawShown(page), { json: false, pinned: 'false', button: 'Show raw' }, 'hiding lets go of the pin');
    await page.click('[data-mode="gap"]');
  });
});

describe('list from the keyboard', () => {
  let tab;
  before(async () => {
    tab = await openInspector(shells.browser, shells.serve.address);
    await chooseFile(tab.page, scratchFile('heartbeats.jsonl', heartbeats()));
    await waitText(tab.page, '#name', 'heartbeats.jsonl');
  });
  after(async () => {
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('the list is one tab stop, entered on the selected row, with a full focus ring', async () => {
    const { page } = tab;
    await page.click('#l5');
    await page.focus('#schemaFilter');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'l5');
    assert.deepEqual(await page.$$eval('#rows .row', (rows) => rows.filter((r) => r.tabIndex === 0).map((r) => r.id)), ['l5']);
    const ring = await page.$eval('#l5', (row) => {
      const style = getComputedStyle(row);
      return [style.outlineStyle, style.outlineWidth, style.outlineOffset];
    });
    assert.deepEqual(ring, ['solid', '2px', '-2px'], 'drawn inside the row, so no edge of it is clipped');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('#rows')), null, 'one Tab leaves the list');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focusedId(page), 'l5');
  });

  test('arrows, Page keys and Home/End move the selection; moving off a page turns it', async () => {
    const { page } = tab;
    const screen = await page.$eval('#rows', (list) => Math.floor(list.clientHeight / list.querySelector('.row').offsetHeight));
    await page.focus('#l5');
    const steps = [
      ['ArrowDown', 6, 1],
      ['ArrowUp', 5, 1],
      ['PageDown', 5 + screen, 1],
      ['PageUp', 5, 1],
      ['End', 260, 241],
      ['Home', 1, 1],
    ];
    for (const [key, line, first] of steps) {
      await page.keyboard.press(key);
      assert.equal(await page.textContent('#line'), `LINE ${line}　 /　 ${line % 2 ? 'CALL' : 'CALLRESULT'}`, key);
      assert.equal(await focusedId(page), 'l' + line, key + ': focus follows');
      assert.equal((await page.textContent('#number')).split('–')[0], String(first), key + ': page');
    }
    await scrollListToEnd(page);
    await page.click('#l120');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedId(page), 'l121');
    assert.equal(await page.textContent('#number'), '121–240 / 260');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedId(page), 'l120');
    assert.equal(await page.textContent('#number'), '1–120 / 260');
    const visible = await page.$eval('#l120', (row) => {
      const list = row.parentElement.getBoundingClientRect();
      const box = row.getBoundingClientRect();
      return box.top >= list.top && box.bottom <= list.bottom;
    });
    assert.ok(visible, 'the row reached is scrolled into view');
  });

  test('a search draws its page from the top, and each row selects the row it now shows', async () => {
    const { page } = tab;
    await page.$eval('#rows', (list) => { list.scrollTop = list.scrollHeight; });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.ok(await page.$eval('#rows', (list) => list.scrollTop) > 0);
    // hb-1, hb-10 to hb-19 and hb-100 to hb-129 with their replies: more than a screen.
    await page.fill('#search', 'hb-1');
    assert.equal(await page.$eval('#rows', (list) => list.scrollTop), 0);
    assert.deepEqual((await listedLines(page)).slice(0, 4), [3, 4, 21, 22]);
    await page.click('#rows .row:nth-child(3)');
    assert.equal(await page.textContent('#line'), 'LINE 21　 /　 CALL');
    assert.deepEqual(await page.$$eval('#rows .row.active', (rows) => rows.map((r) => r.id)), ['l21']);
    await page.fill('#search', '');
    assert.equal(await page.textContent('#number'), '1–120 / 260');
  });

  test('scrolled away from the focused row, the keys go on from it, and Tab still enters the list', async () => {
    const { page } = tab;
    await page.click('#l5');
    await scrollListToEnd(page);
    assert.equal(await page.$('#l5'), null, 'only the rows near the screen are built');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.textContent('#line'), 'LINE 6　 /　 CALLRESULT');
    assert.equal(await focusedId(page), 'l6');
    await scrollListToEnd(page);
    await page.focus('#schemaFilter');
    await page.keyboard.press('Tab');
    const entered = await page.evaluate(() => {
      const row = document.activeElement;
      const list = document.getElementById('rows').getBoundingClientRect();
      const box = row.getBoundingClientRect();
      return row.closest('#rows') !== null && row.classList.contains('row') && box.top >= list.top && box.bottom <= list.bottom;
    });
    assert.ok(entered, 'Tab lands on a row on screen');
  });

  test('during playback a key that turns the page lets it play on; a move within the page stops it', async () => {
    const { page } = tab;
    await page.evaluate(async (text) => {
      const { analyze } = await import('/analyze.js');
      const { showLab } = await import('/inspector/source.js');
      showLab({ station: analyze(text), server: analyze(text), live: false, scenario: 'normal' });
    }, heartbeats());
    await scrollListToEnd(page);
    await page.$eval('#l118', (row) => row.click());
    await page.click('#play');
    await page.focus('#l120');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.textContent('#play'), 'Ⅱ Pause');
    assert.equal(await page.textContent('#number'), '121–240 / 260');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.textContent('#play'), '▶ Replay');
  });
});

describe('payload search', () => {
  test('off by default; the toggle beside the field looks inside frames', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    assert.equal(await page.getAttribute('#payloadSearch', 'aria-pressed'), 'false');
    const beside = await page.evaluate(() => {
      const field = document.querySelector('.search').getBoundingClientRect();
      const toggle = document.getElementById('payloadSearch').getBoundingClientRect();
      return Math.abs(toggle.left - field.right) < 20 && Math.abs(toggle.top + toggle.height / 2 - (field.top + field.height / 2)) < 4;
    });
    assert.ok(beside, 'the toggle sits right of the search field');
    await page.fill('#search', 'accepted');
    assert.deepEqual(await listedLines(page), []);
    await page.click('#payloadSearch');
    assert.equal(await page.getAttribute('#payloadSearch', 'aria-pressed'), 'true');
    const lines = await listedLines(page);
    assert.ok(lines.length > 0);
    for (const line of lines) {
      await page.click('#l' + line);
      await page.click('#reveal');
      assert.match((await page.textContent('#json')).toLowerCase(), /accepted/, 'line ' + line);
    }
    await page.click('#payloadSearch');
    assert.deepEqual(await listedLines(page), []);
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});

describe('chart', () => {
  test('value ticks, a time axis and a readout under the pointer and the keyboard', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    assert.deepEqual(await page.$$eval('#chart .tick', (ticks) => ticks.map((t) => t.textContent)), ['11', '5.5', '0']);
    const axis = await page.$$eval('#chartAxis .time', (times) => times.map((t) => t.textContent));
    assert.equal(axis.length, 3);
    for (const time of axis) assert.match(time, /^\d{2}:\d{2}:\d{2}$/);
    assert.equal(await page.textContent('#readout'), '');

    const box = await page.$eval('#chart', (chart) => chart.getBoundingClientRect().toJSON());
    await page.mouse.move(box.left + box.width - 1, box.top + box.height / 2);
    assert.match(await page.textContent('#readout'), /^12 \/ 12　·　2026-11-17 \d{2}:\d{2}:\d{2}\.\d{3} UTC　·　\d+\.\d{2} kW$/);
    assert.equal(await page.isVisible('#peak'), false, 'the readout takes the summary line\'s place');
    await page.mouse.move(box.left + 1, box.top + box.height / 2);
    assert.match(await page.textContent('#readout'), /^1 \/ 12　·/);
    assert.equal(await page.isVisible('#chart .marker'), true);
    await page.mouse.move(box.left + box.width / 2, box.top - 40);
    assert.equal(await page.textContent('#readout'), '');
    assert.equal(await page.isVisible('#peak'), true);

    await page.focus('#chart');
    assert.match(await page.textContent('#readout'), /^12 \/ 12/);
    await page.keyboard.press('ArrowLeft');
    assert.match(await page.textContent('#readout'), /^11 \/ 12/);
    await page.keyboard.press('Home');
    assert.match(await page.textContent('#readout'), /^1 \/ 12/);
    await page.keyboard.press('Tab');
    assert.equal(await page.textContent('#readout'), '');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a single sample is drawn as a point with its time and value', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await chooseFile(page, scratchFile('one-sample.jsonl', meterValue('m1', '2026-11-17T08:40:00.250Z', 7400)));
    await waitText(page, '#name', 'one-sample.jsonl');
    assert.equal(await page.$$eval('#chart .curve, #chart .area', (paths) => paths.length), 0, 'no stub of a line');
    const point = await page.$eval('#chart .point', (dot) => {
      const chart = dot.parentElement.getBoundingClientRect();
      const box = dot.getBoundingClientRect();
      return { x: (box.left + box.width / 2 - chart.left) / chart.width, round: box.width === box.height && box.width > 0 };
    });
    assert.ok(point.round && Math.abs(point.x - 0.5) < 0.01, JSON.stringify(point));
    assert.deepEqual(await page.$$eval('#chartAxis .time', (t) => t.map((x) => x.textContent)), ['08:40:00']);
    await page.hover('#chart');
    assert.equal(await page.textContent('#readout'), '1 / 1　·　2026-11-17 08:40:00.250 UTC　·　7.40 kW');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});

describe('serve page without its token', () => {
  test('says which address to open and runs in browser mode', async () => {
    const tab = await openInspector(shells.browser, shells.serve.origin + '/?desktop=1');
    const { page } = tab;
    const note = await waitNote(page);
    assert.equal(note.topic, 'Open the full address');
    assert.match(note.detail, /after “#”.*ohmbrook --serve.*--open/s);
    assert.equal(await page.getAttribute('html', 'data-mode'), 'browser');
    assert.equal(await page.isVisible('#live'), false);
    await page.click('#close');
    assert.equal(await page.textContent('#name'), 'Missing reply', 'the examples still work');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});

describe('screenshots', () => {
  const sizes = [['', { width: 1320, height: 840 }], ['-small', { width: 980, height: 640 }]];
  const looks = [
    ['light', 'light', 'en'],
    ['dark', 'dark', 'en'],
    ['russian', 'light', 'ru'],
    ['japanese', 'dark', 'ja'],
  ];
  for (const [size, viewport] of sizes) {
    for (const [look, colorScheme, language] of looks) {
      const name = `inspector-detail-${look}${size}`;
      test(name, async () => {
        const tab = await openInspector(shells.browser, shells.serve.address,
          { viewport, colorScheme, storage: { 'ohmbrook.language': language } });
        const { page } = tab;
        await page.click('#payloadSearch');
        await page.click('#l2');
        await page.click('#pin');
        await page.focus('#l2');
        await page.keyboard.press('ArrowDown');
        // Pressing the pin scrolled a short window's panel to it; show the panel from its top.
        await page.$eval('.detail', (panel) => { panel.scrollTop = 0; });
        const box = await page.$eval('#chart', (chart) => chart.getBoundingClientRect().toJSON());
        await page.mouse.move(box.left + box.width * 0.6, box.top + box.height / 2);
        await page.screenshot({ path: join(artifactDir, name + '.png') });
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= viewport.width, `no horizontal overflow: ${width}`);
        assert.deepEqual(tab.errors, []);
        await tab.close();
      });
    }
  }
});
