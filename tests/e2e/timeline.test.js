// The timeline, Investigate and Safe Share in real chromium: against the serve shell, whose
// headless dialog saves into a folder, and in browser mode, where the summary is a download.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { example } from '../../ui/analyze.js';
import { everySecret, secretCaptureText, secrets } from '../ui/secret-capture.js';
import { artifactDir, savingShell, suiteShells } from './harness.js';
import { chooseFile, openInspector, scratchFile, waitNote, waitText } from './inspector-page.js';

const shells = suiteShells();
const saving = savingShell('ohmbrook-timeline-');

async function openTimeline(page, mode) {
  if (mode) await page.click(`.examples [data-mode="${mode}"]`);
  await page.click('#sessions');
  await waitNote(page);
  await page.click('#timeline');
  return waitNote(page);
}

const eventRows = (page) => page.$$eval('.timelineEvent', (rows) => rows.map((row) => ({
  source: row.dataset.source,
  label: row.querySelector('.eventJump').textContent,
  facts: row.querySelector('small')?.textContent ?? '',
  findings: [...row.querySelectorAll('.investigate')].map((b) => b.textContent),
})));

const pager = (page) => page.$eval('#sessionList .pager', (nav) => ({
  range: nav.querySelector('span').textContent,
  disabled: [...nav.querySelectorAll('button')].map((b) => b.disabled),
}));

async function safeShare(page) {
  await page.click('#safeShare');
  await page.waitForSelector('#sharePreview');
  return page.inputValue('#sharePreview');
}

// Every text of a capture that names something: ids, times, payload strings.
function namesIn(captureText) {
  const names = new Set();
  const walk = (value) => {
    if (typeof value === 'string') names.add(value);
    else if (value && typeof value === 'object') Object.values(value).forEach(walk);
  };
  for (const line of captureText.split('\n').filter(Boolean)) {
    const { ts, frame } = JSON.parse(line);
    names.add(ts);
    names.add(frame[1]);
    walk(frame.slice(frame[0] === 2 ? 3 : 2));
  }
  return [...names];
}

describe('timeline', () => {
  test('the gap example in capture order, twenty per screen, each row with its side, time and links', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    assert.deepEqual(await openTimeline(page, 'gap'), { topic: 'Timeline', detail: 'Capture order · A 35' });
    assert.deepEqual(await page.$$eval('#sessionList > .sessionLinks button', (all) => all.map((b) => b.textContent)),
      ['Sessions', 'Flagged', 'Safe Share']);
    const first = await eventRows(page);
    assert.equal(first.length, 20);
    assert.deepEqual(first.slice(0, 2), [
      { source: 'station', label: 'A 1  ·  CALL StatusNotification', facts: 'Station · 2026-11-17 08:40:00.000 UTC · A ↔ 2', findings: [] },
      { source: 'server', label: 'A 2  ·  RESULT StatusNotification', facts: 'Server · 2026-11-17 08:40:00.086 UTC · A ↔ 1', findings: [] },
    ]);
    assert.deepEqual(first[16], { source: 'station', label: 'A 17  ·  CALL MeterValues',
      facts: 'Station · 2026-11-17 08:48:00.000 UTC', findings: ['No reply in capture · Investigate'] });
    assert.deepEqual(await pager(page), { range: '1–20 / 35', disabled: [true, false] });
    await page.click('#sessionList .pager button:has-text("Next")');
    assert.deepEqual(await pager(page), { range: '21–35 / 35', disabled: [false, true] });
    await page.screenshot({ path: join(artifactDir, 'timeline.png') });

    // Flagged keeps the two findings and starts again from the first.
    await page.click('#timelineFlagged');
    assert.equal(await page.getAttribute('#timelineFlagged', 'aria-pressed'), 'true');
    assert.deepEqual((await eventRows(page)).map((r) => r.label), ['A 17  ·  CALL MeterValues', 'A 19  ·  RESULT MeterValues']);
    assert.deepEqual(await pager(page), { range: '1–2 / 2', disabled: [true, true] });

    // A row's button closes the dialog and selects that line in the inspector.
    await page.click('.timelineEvent .eventJump:has-text("A 19")');
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
    await page.waitForSelector('#l19.active');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a session card opens the timeline at the session\'s first line', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.click('.examples [data-mode="tx"]');
    await page.click('#sessions');
    await page.click('.sessionCard .links button:has-text("Timeline")');
    assert.deepEqual(await waitNote(page), { topic: 'Timeline', detail: 'Capture order · A 12' });
    assert.equal((await eventRows(page))[0].label, 'A 1  ·  CALL TransactionEvent');
    await page.click('#close');
    await page.click('.examples [data-mode="gap"]');
    await page.click('#sessions');
    await page.click('.sessionCard .links button:has-text("Timeline")');
    // The gap example's session starts at line 5: its screen runs from there.
    assert.equal((await eventRows(page))[0].label, 'A 5  ·  CALL StartTransaction');
    assert.deepEqual(await pager(page), { range: '5–24 / 35', disabled: [false, false] });
    await page.click('#sessionList .pager button:has-text("Previous")');
    assert.equal((await pager(page)).range, '1–20 / 35');
    await tab.close();
  });

  test('Investigate answers with the next step for the finding, what follows it and what B holds', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    const asks = (s, id) => JSON.stringify({ ts: `2026-01-01T00:00:${s}Z`, from: 'station', frame: [2, id, 'Heartbeat', {}] });
    const answers = (s, id) => JSON.stringify({ ts: `2026-01-01T00:00:${s}Z`, from: 'server', frame: [3, id, {}] });
    // The request of line 3 goes unanswered three seconds before the capture ends.
    const shortTail = [asks('00', 'h0'), answers('00', 'h0'), asks('07', 'lost'), asks('10', 'h1'), answers('10', 'h1')]
      .join('\n') + '\n';
    const bare = [JSON.stringify([2, 'x', 'Heartbeat', {}]), JSON.stringify([2, 'y', 'Heartbeat', {}]),
      JSON.stringify([3, 'y', {}])].join('\n') + '\n';
    const cases = [
      // [how the capture is opened, line, finding button, answer, why]
      [['gap'], 17, 'No reply in capture', 'Compare the request with the other log.', 'nine minutes follow, no B'],
      [['gap', 'compare'], 17, 'No reply in capture', 'Reply recorded in B. Check the connection and completeness of A.', 'B holds the reply'],
      [['gap'], 19, 'Reply over 5 s', 'Compare response times on each side.', 'slow reply'],
      [['tx'], 7, 'Sequence gap', 'Check capture coverage first.', 'sequence gap'],
      [['declined'], 4, 'Request declined', 'Inspect the response and rejection reason.', 'declined card'],
      [['file', 'short-tail.jsonl', shortTail], 3, 'No reply in capture', 'Check capture coverage first.', 'three seconds follow'],
      [['file', 'bare.jsonl', bare], 1, 'No reply in capture', 'Check capture coverage first.', 'no times: coverage unknown'],
    ];
    for (const [[how, name, text], line, finding, answer, why] of cases) {
      if (how === 'file') {
        await chooseFile(page, scratchFile(name, text));
        await waitText(page, '#loaded', name);
      } else {
        await page.click(`.examples [data-mode="${how}"]`);
        if (name === 'compare') await page.click('#compare');
      }
      await openTimeline(page);
      await page.click('#timelineFlagged');
      const row = page.locator('.timelineEvent').filter({ has: page.locator('.eventJump', { hasText: new RegExp(`^A ${line}  `) }) });
      // A handle, not a locator: the button keeps its place while its text becomes the answer.
      const button = await row.locator('.investigate', { hasText: finding }).elementHandle();
      await button.click();
      await page.waitForFunction((b) => !b.textContent.endsWith('Investigate'), button);
      assert.equal(await button.textContent(), answer, why);
      if (name === 'compare') await page.screenshot({ path: join(artifactDir, 'timeline-investigate-b.png') });
      await page.click('#close');
      if (name === 'compare') await page.click('#closeCompare');
    }
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('with B compared, the heading counts B and the rows name their match and B\'s reply', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.click('.examples [data-mode="gap"]');
    await page.click('#compare');
    const { detail } = await openTimeline(page);
    assert.match(detail, /^Capture order · A 35 · B \d+$/);
    await page.click('#timelineFlagged');
    assert.match((await eventRows(page))[0].facts, / · B 17 · B ↩ 18$/);
    await tab.close();
  });
  test('screenshots in dark and Russian, answers translated', async () => {
    const cases = [
      ['dark', { colorScheme: 'dark' }, 'Timeline', 'Compare the request with the other log.'],
      ['ru', { storage: { 'ohmbrook.language': 'ru' } }, 'Хронология', 'Сравните запрос с другим журналом.'],
    ];
    for (const [name, options, topic, answer] of cases) {
      const tab = await openInspector(shells.browser, shells.serve.address, options);
      const { page } = tab;
      assert.equal((await openTimeline(page, 'gap')).topic, topic, name);
      await page.click('#timelineFlagged');
      await page.click('.timelineEvent .investigate');
      await waitText(page, '.timelineEvent .investigate', answer);
      await page.screenshot({ path: join(artifactDir, `timeline-${name}.png`) });
      await safeShare(page);
      await page.screenshot({ path: join(artifactDir, `safe-share-${name}.png`) });
      assert.deepEqual(tab.errors, []);
      await tab.close();
    }
  });
});

describe('Safe Share', () => {
  test('the telemetry example saves a summary without any of its names, exactly as previewed', async () => {
    const tab = await openInspector(shells.browser, saving.serve.address);
    const { page } = tab;
    await page.click('#sessions');
    await page.click('#sessionList button:has-text("Examples")');
    await page.click('#exampleCases [data-case="telemetry"]');
    assert.deepEqual(await openTimeline(page), { topic: 'Timeline', detail: 'Capture order · A 36' });
    const preview = await safeShare(page);
    assert.equal(await page.isHidden('#sessionList > .sessionLinks'), true);
    assert.equal(await page.textContent('.shareNotice'), 'Review before sharing. No IDs, timestamps or payloads. · 36');
    assert.equal(await page.getAttribute('#sharePreview', 'readonly'), '');
    await page.screenshot({ path: join(artifactDir, 'safe-share.png') });
    await page.click('#saveShare');
    await waitText(page, '#saveShare', '✓ JSON');
    assert.equal(await page.isEnabled('#saveShare'), true);
    const saved = readFileSync(join(saving.dir, 'Ohmbrook-report.json'), 'utf8');
    // The native side reads the summary back and writes it again: the same bytes.
    assert.equal(saved, preview);
    assert.equal(JSON.parse(saved).events.length, 36);
    for (const name of namesIn(example('telemetry'))) {
      if (name.length > 2 && !['Accepted', 'Charging', 'Preparing'].includes(name)) assert.ok(!saved.includes(name), name);
    }
    // "Select JSON" selects the whole text; "Timeline" goes back to the list and its tool bar.
    await page.click('#sessionList button:has-text("Select JSON")');
    assert.equal(await page.evaluate(() => {
      const area = document.getElementById('sharePreview');
      return document.activeElement === area && area.selectionEnd - area.selectionStart === area.value.length;
    }), true);
    await page.click('#sessionList .analysisResult button:has-text("Timeline")');
    assert.equal(await page.isVisible('#safeShare'), true);
    assert.equal((await eventRows(page)).length, 20);
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a capture full of ids, tags, serials and vendor strings leaves none of them, nor its file name', async () => {
    const tab = await openInspector(shells.browser, saving.serve.address);
    const { page } = tab;
    await chooseFile(page, scratchFile(secrets.file, secretCaptureText()));
    await waitText(page, '#loaded', secrets.file);
    await openTimeline(page);
    const preview = await safeShare(page);
    await page.click('#saveShare');
    await waitText(page, '#saveShare', '✓ JSON');
    const saved = readFileSync(join(saving.dir, 'Ohmbrook-report.json'), 'utf8');
    assert.equal(saved, preview);
    const shown = await page.textContent('#sessionList');
    for (const secret of everySecret) {
      assert.ok(!saved.includes(secret), secret);
      assert.ok(!shown.includes(secret), secret);
    }
    assert.deepEqual(readdirSync(saving.dir).filter((name) => name.includes('acme')), []);
    await tab.close();
  });

  test('Flagged on: the summary holds only the events with findings', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await openTimeline(page, 'gap');
    await page.click('#timelineFlagged');
    const summary = JSON.parse(await safeShare(page));
    assert.deepEqual(summary.events.map((e) => [e.line, e.issues]), [[17, ['No reply in capture']], [19, ['Reply over 5 s']]]);
    assert.equal(await page.textContent('.shareNotice'), 'Review before sharing. No IDs, timestamps or payloads. · 2');
    // This shell has no save folder: its dialog cancels, and the label stays.
    await page.click('#saveShare');
    await page.waitForFunction(() => !document.getElementById('saveShare').disabled);
    assert.equal(await page.textContent('#saveShare'), 'Save JSON');
    await tab.close();
  });

  test('a summary that is not one is refused, the button says so and the page stays usable', async () => {
    const tab = await openInspector(shells.browser, saving.serve.address);
    const { page } = tab;
    await openTimeline(page, 'gap');
    await safeShare(page);
    // What reaches the native side is swapped for texts that are no summary.
    const refused = ['not a summary', '{"format":"Ohmbrook/2","events":[]}',
      '{"format":"Ohmbrook/1","events":[{"line":1,"kind":7,"source":"station","action":"Heartbeat","pair":0,"match":0,"replyB":0,"issues":[]}]}'];
    for (const text of refused) {
      let answer;
      await page.route('**/bridge', async (route) => {
        const request = JSON.parse(route.request().postData());
        if (request.method === 'Desk.SaveSummary') request.args = [text];
        const response = await route.fetch({ postData: JSON.stringify(request) });
        answer = await response.json();
        await route.fulfill({ response });
      });
      // The label already says so after the first round: wait for this round's call to end.
      await Promise.all([page.waitForResponse('**/bridge'), page.click('#saveShare')]);
      await page.waitForFunction(() => !document.getElementById('saveShare').disabled);
      assert.equal(await page.textContent('#saveShare'), 'Could not save JSON');
      assert.deepEqual(answer, { error: 'invalid summary' }, text);
      await page.unroute('**/bridge');
    }
    await page.screenshot({ path: join(artifactDir, 'safe-share-refused.png') });
    await page.click('#saveShare');
    await waitText(page, '#saveShare', '✓ JSON');
    await page.click('#sessionList .analysisResult button:has-text("Timeline")');
    await page.click('.timelineEvent .investigate');
    await waitText(page, '.timelineEvent .investigate', 'Compare the request with the other log.');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('in browser mode "Save JSON" downloads Ohmbrook.json, and Investigate says it cannot', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/');
    const { page } = tab;
    await openTimeline(page, 'gap');
    await page.click('#timelineFlagged');
    await page.click('.timelineEvent .investigate');
    await waitText(page, '.timelineEvent .investigate', 'Could not investigate');
    const preview = await safeShare(page);
    assert.equal(await page.getAttribute('#saveShare', 'download'), 'Ohmbrook.json');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saveShare')]);
    assert.equal(download.suggestedFilename(), 'Ohmbrook.json');
    assert.equal(readFileSync(await download.path(), 'utf8'), preview);
    await page.screenshot({ path: join(artifactDir, 'safe-share-browser.png') });
    // The link's address is given back when the dialog closes.
    const href = await page.getAttribute('#saveShare', 'href');
    await page.click('#close');
    assert.equal(await page.evaluate((url) => fetch(url).then(() => 'read', () => 'released'), href), 'released');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
});
