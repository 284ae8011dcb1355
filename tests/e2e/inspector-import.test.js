// Opening other tools' logs in serve mode: what the page says of the lines it passed over,
// why it refuses a file, and the offer to open one connection of an appended log; with
// screenshots of both in light, dark, Russian and Japanese at two window sizes.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { artifactDir, root, suiteShells } from './harness.js';
import { chooseFile, listedLines, openInspector, waitNote, waitText, sharedTab } from './inspector-page.js';

const imports = join(root, 'tests/fixtures/import');
const refused = join(root, 'tests/fixtures/import-refused');
const shells = suiteShells();

describe('other tools\' logs in serve mode', () => {
  const tab = sharedTab(() => openInspector(shells.browser, shells.serve.address));

  test('an evcc log from journald opens with its directions and counts what it passed over', async () => {
    const { page } = tab;
    await chooseFile(page, join(imports, 'evcc-journald.log'));
    await waitText(page, '#name', 'evcc-journald.log');
    assert.deepEqual(await listedLines(page), [3, 4, 7, 8, 12, 13]);
    assert.deepEqual(await page.$$eval('#rows > button', (rows) => rows.map((row) => row.dataset.source)),
      ['station', 'server', 'server', 'station', 'station', 'server']);
    assert.equal(await page.textContent('#passed'), 'Lines passed over: 6, first on line 1');
    // The count belongs to the file: an example shows none, and coming back shows it again.
    await page.click('[data-mode="gap"]');
    await waitText(page, '#name', 'Missing reply');
    assert.equal(await page.textContent('#passed'), '');
    await page.click('#loaded');
    await waitText(page, '#passed', 'Lines passed over: 6, first on line 1');
  });

  test('a refused file says what it was read as and how the line starts; the open file stays', async () => {
    const { page } = tab;
    await chooseFile(page, join(refused, 'table-unknown-header.csv'));
    const note = await waitNote(page);
    assert.equal(note.topic, 'Could not open capture');
    assert.deepEqual(note.detail.split('\n'), [
      'Line 1 · Expected an OCPP JSON frame or a timestamped envelope.',
      'Read as delimited table',
      'Start of the line: when;who;what',
      'The header names no column this table could be read by. Time: ts, time or timestamp; direction: from, source or direction; frame: frame, message, payload or ocpp.',
    ]);
    assert.equal(await page.isVisible('#connections'), false);
    await page.click('#close');
    assert.equal(await page.textContent('#name'), 'evcc-journald.log');
  });

  test('an EVerest log with a reconnect is refused with each connection to open on its own', async () => {
    const { page } = tab;
    await chooseFile(page, join(refused, 'everest-reconnect.log'));
    const note = await waitNote(page);
    assert.equal(note.detail.split('\n')[1], 'Read as EVerest session log');
    assert.deepEqual(await page.$$eval('#connections button', (buttons) => buttons.map((b) => b.textContent)),
      ['Connection 1 · lines 1–6', 'Connection 2 · lines 7–12']);
    await page.click('#connections button:nth-of-type(2)');
    await waitText(page, '#loaded', 'everest-reconnect.log · 7–12');
    assert.deepEqual(await listedLines(page), [8, 10]);
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
    // The offer belongs to that note only.
    await chooseFile(page, join(refused, 'evcc-broken-frame.log'));
    await waitNote(page);
    assert.equal(await page.isVisible('#connections'), false);
    await page.click('#close');
  });
});

describe('screenshots of the passed-over count and the refusal note', () => {
  const looks = [
    ['light', 'light', {}],
    ['dark', 'dark', {}],
    ['russian', 'light', { 'ohmbrook.language': 'ru' }],
    ['japanese', 'dark', { 'ohmbrook.language': 'ja' }],
  ];
  const sizes = [['', { width: 1320, height: 840 }], ['-small', { width: 980, height: 640 }]];
  for (const [look, colorScheme, storage] of looks) {
    for (const [suffix, viewport] of sizes) {
      test(`${look}${suffix}`, async () => {
        const tab = await openInspector(shells.browser, shells.serve.address, { colorScheme, viewport, storage });
        const { page } = tab;
        await chooseFile(page, join(imports, 'home-assistant.log'));
        await waitText(page, '#name', 'home-assistant.log');
        assert.match(await page.textContent('#passed'), /5.+1$/);
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= viewport.width, `no horizontal overflow: ${width}`);
        await page.screenshot({ path: join(artifactDir, `import-passed-${look}${suffix}.png`) });
        await chooseFile(page, join(refused, 'everest-reconnect.log'));
        await waitNote(page);
        await page.screenshot({ path: join(artifactDir, `import-refused-${look}${suffix}.png`) });
        assert.deepEqual(tab.errors, []);
        await tab.close();
      });
    }
  }
});
