// The message list, search, paging, detail and file opening in real chromium, through the
// serve shell (desktop mode) and a plain static server (browser mode).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { artifactDir, root, suiteShells } from './harness.js';
import { chooseFile, listedLines, openInspector, pageLines, scratchFile, waitNote, waitText } from './inspector-page.js';

const fixtures = join(root, 'tests/fixtures/inspector');
const shells = suiteShells();

const envelope = (second, from, frame) =>
  JSON.stringify({ ts: new Date(Date.UTC(2026, 10, 17, 8, 0, second)).toISOString(), from, frame });

// Line 1 asks, line 300 of 360 answers: the pair sits deep in the third page.
function longCapture() {
  const lines = [envelope(0, 'station', [2, 'far-1', 'Authorize', { idTag: 'DEMO-17' }])];
  for (let i = 1; lines.length < 360; i++) {
    if (lines.length === 299) lines.push(envelope(3, 'server', [3, 'far-1', { idTagInfo: { status: 'Accepted' } }]));
    lines.push(envelope(i, 'station', [2, 'hb-' + i, 'Heartbeat', {}]));
    lines.push(envelope(i, 'server', [3, 'hb-' + i, { currentTime: '2026-11-17T08:00:00Z' }]));
  }
  return lines.join('\n') + '\n';
}

const modes = {
  desktop: () => shells.serve.address,
  browser: () => shells.plain.origin + '/',
};

for (const [mode, address] of Object.entries(modes)) {
  describe(`inspector in ${mode} mode`, () => {
    let tab;
    before(async () => {
      tab = await openInspector(shells.browser, address());
      assert.equal(await tab.page.evaluate(() => document.documentElement.dataset.mode), mode);
    });
    after(async () => {
      assert.deepEqual(tab.errors, []);
      await tab.close();
    });

    test('starts on the first flagged row of the "gap" example', async () => {
      const { page } = tab;
      assert.equal(await page.textContent('#name'), 'Missing reply');
      assert.equal(await page.textContent('#protocol'), ' /　OCPP 1.6J');
      assert.equal(await page.textContent('#line'), 'LINE 17　 /　 CALL');
      assert.equal(await page.textContent('#why'), 'No reply in capture');
      assert.equal(await page.textContent('#all'), 'Messages　35');
      assert.equal(await page.textContent('#flags'), '⚠　Flagged　2');
      assert.ok(await page.$eval('#l17', (b) => b.classList.contains('active') && b.classList.contains('warning')));
      assert.equal(await page.isVisible('#pages'), false);
      assert.equal(await page.isVisible('#playback'), false);
    });

    test('opens a capture through the file input, searches by action and by id, pages and jumps to a pair', async () => {
      const { page } = tab;
      await chooseFile(page, scratchFile('long.jsonl', longCapture()));
      await waitText(page, '#name', 'long.jsonl');
      assert.equal(await page.textContent('#source'), 'LOCAL CAPTURE');
      assert.equal(await page.isVisible('#local'), true);
      assert.equal(await page.textContent('#loaded'), 'long.jsonl');
      assert.equal(await page.textContent('#number'), '1–120 / 360');
      assert.equal(await page.isDisabled('#prev'), true);
      assert.deepEqual(await pageLines(page), Array.from({ length: 120 }, (_, i) => i + 1));
      assert.equal(await page.textContent('#action'), 'Authorize');

      await page.click('#pair');
      await waitText(page, '#number', '241–360 / 360');
      assert.equal(await page.textContent('#line'), 'LINE 300　 /　 CALLRESULT');
      assert.equal(await page.isDisabled('#next'), true);
      const centred = await page.evaluate(() => {
        const list = document.getElementById('rows').getBoundingClientRect();
        const row = document.getElementById('l300').getBoundingClientRect();
        return { row: row.top + row.height / 2, list: list.top + list.height / 2, height: row.height };
      });
      assert.ok(Math.abs(centred.row - centred.list) <= centred.height, JSON.stringify(centred));
      await page.click('#pair');
      await waitText(page, '#number', '1–120 / 360');
      assert.equal(await page.textContent('#line'), 'LINE 1　 /　 CALL');

      await page.click('#next');
      await waitText(page, '#number', '121–240 / 360');
      assert.equal(await page.textContent('#line'), 'LINE 121　 /　 CALLRESULT');

      await page.fill('#search', 'AUTHOR');
      await waitText(page, '#number', '1–2 / 2');
      assert.deepEqual(await listedLines(page), [1, 300]);
      assert.equal(await page.isVisible('#pages'), false);
      await page.fill('#search', 'hb-42');
      assert.deepEqual(await listedLines(page), [84, 85]);
      await page.fill('#search', ' HB-42 ');
      assert.deepEqual(await listedLines(page), [84, 85]);
      await page.fill('#search', 'hb-17');
      assert.equal((await pageLines(page)).length, 22, 'hb-17 and hb-170 to hb-179');
      assert.equal(await page.textContent('#all'), 'Messages　360');
    });

    test('the flagged filter with a search that matches nothing leaves an empty list', async () => {
      const { page } = tab;
      await page.click('[data-mode="gap"]');
      await waitText(page, '#name', 'Missing reply');
      assert.equal(await page.inputValue('#search'), '');
      await page.click('#flags');
      assert.deepEqual(await listedLines(page), [17, 19]);
      assert.ok(await page.$eval('#flags', (b) => b.classList.contains('active')));
      await page.fill('#search', 'zzz');
      assert.deepEqual(await listedLines(page), []);
      assert.equal(await page.isVisible('#pages'), false);
      assert.equal(await page.textContent('#number'), '1–0 / 0');
      assert.equal(await page.textContent('#action'), 'No matching messages');
      assert.equal(await page.textContent('#line'), '');
      assert.equal(await page.isVisible('#pair'), false);
      assert.equal(await page.isVisible('#reveal'), false);
      await page.click('#all');
      await page.fill('#search', '');
      assert.equal((await pageLines(page)).length, 35);
    });

    test('the raw frame replaces U+202E and hides again on another row', async () => {
      const { page } = tab;
      await chooseFile(page, join(fixtures, 'bidi-override.jsonl'));
      await waitText(page, '#name', 'bidi-override.jsonl');
      await page.click('#l3');
      assert.equal(await page.textContent('#reveal'), 'Show raw');
      assert.equal(await page.isVisible('#json'), false);
      assert.equal(await page.isVisible('#rawNote'), true);
      await page.click('#reveal');
      const raw = await page.textContent('#json');
      assert.ok(!raw.includes('\u202E'));
      assert.ok(raw.includes('"data": "invoice-\uFFFDtxt.exe"'), raw);
      assert.equal(await page.textContent('#reveal'), 'Hide raw');
      await page.click('#l4');
      assert.equal(await page.isVisible('#json'), false);
      assert.equal(await page.textContent('#reveal'), 'Show raw');
    });

    test('Ctrl-F focuses and selects the search field', async () => {
      const { page } = tab;
      await page.fill('#search', 'Data');
      await page.click('#l3');
      await page.keyboard.press('Control+f');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'search');
      assert.deepEqual(await page.$eval('#search', (s) => [s.selectionStart, s.selectionEnd]), [0, 4]);
      await page.keyboard.type('boot');
      assert.deepEqual(await listedLines(page), [1, 2]);
      assert.equal(await page.textContent('#keyHint'), 'Ctrl F');
      await page.fill('#search', '');
    });

    test('a refused file leaves the open file and view as they were', async () => {
      const { page } = tab;
      const cases = [
        ['bad-utf8.jsonl', Buffer.from([0x5b, 0x32, 0x2c, 0x22, 0xff, 0x22, 0x5d, 0x0a]), 'Check the file format and UTF-8 encoding.'],
        ['bad-line.jsonl', null, 'Line 3 · Expected an OCPP JSON frame or a timestamped envelope.\nRead as OCPP frames, one per line\nStart of the line: [2,"2","Heartbeat"]'],
        ['empty.jsonl', '', 'Choose a non-empty capture up to 8 MiB.'],
        // The importer's own wording ("Expected one station.") reads as the standard text.
        ['two-stations.txt', 'CP-017: [2,"1","Heartbeat",{}]\nCP-018: [3,"1",{}]\n',
          'Line 2 · Expected an OCPP JSON frame or a timestamped envelope.\nRead as station-prefixed frames\nStart of the line: CP-018: [3,"1",{}]'],
      ];
      if (mode === 'browser') {
        cases.push(['big.jsonl', Buffer.alloc(8388609, 0x20), 'Limit 8 MiB per capture.']);
      }
      for (const [name, content, detail] of cases) {
        const path = content === null ? join(fixtures, name) : scratchFile(name, content);
        await chooseFile(page, path);
        assert.deepEqual(await waitNote(page), { topic: 'Could not open capture', detail }, name);
        await page.click('#close');
        assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
        assert.equal(await page.textContent('#name'), 'bidi-override.jsonl');
        assert.equal(await page.textContent('#loaded'), 'bidi-override.jsonl');
      }
    });

    test('a CSV table opens with the line numbers of the file', async () => {
      const { page } = tab;
      await chooseFile(page, join(root, 'tests/fixtures/import/delimited-table.csv'));
      await waitText(page, '#name', 'delimited-table.csv');
      assert.deepEqual(await listedLines(page), [2, 3, 5]);
      await chooseFile(page, join(fixtures, 'bidi-override.jsonl'));
      await waitText(page, '#name', 'bidi-override.jsonl');
    });

    test('the file button comes back to the file; "Close file" shows the "gap" example', async () => {
      const { page } = tab;
      await page.click('[data-mode="tx"]');
      await waitText(page, '#name', 'Sequence gap');
      assert.equal(await page.textContent('#protocol'), ' /　OCPP 2.0.1');
      assert.equal(await page.textContent('#line'), 'LINE 7　 /　 CALL · Updated · #4');
      assert.equal(await page.isVisible('#local'), true);
      await page.click('#loaded');
      await waitText(page, '#name', 'bidi-override.jsonl');
      assert.ok(await page.$eval('#loaded', (b) => b.classList.contains('active')));
      await page.click('#forget');
      await waitText(page, '#name', 'Missing reply');
      assert.equal(await page.isVisible('#local'), false);
      assert.equal(await page.textContent('#loaded'), '');
      assert.ok(await page.$eval('[data-mode="gap"]', (b) => b.classList.contains('active')));
    });

    test('arrow keys move on from the row that has the focus', async () => {
      const { page } = tab;
      await page.click('[data-mode="clean"]');
      await waitText(page, '#line', 'LINE 1　 /　 CALL');
      await page.focus('#l5');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.textContent('#line'), 'LINE 6　 /　 CALLRESULT');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'l6');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowUp');
      assert.equal(await page.textContent('#line'), 'LINE 4　 /　 CALLRESULT');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'l4');
      await page.click('[data-mode="gap"]');
    });
  });
}

describe('files beyond 8 MiB in desktop mode', () => {
  test('open the station-archive page and leave the view as it was', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await chooseFile(page, scratchFile('archive.txt', Buffer.alloc(8388609, 0x20)));
    assert.deepEqual(await waitNote(page), { topic: 'Station archive', detail: 'OCPP 1.6 · station : [frame] · TXT · 64 MiB' });
    assert.ok(await page.isVisible('#archiveOpen'));
    assert.equal(await page.textContent('#name'), 'Missing reply');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});
