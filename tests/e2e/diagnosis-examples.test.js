// The AI dialog on every example, the Examples page and the `replay` start parameter in chromium.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { recordings } from '../../ui/recordings.js';
import { artifactDir, suiteShells } from './harness.js';
import { openInspector, scratchFile, chooseFile, waitText } from './inspector-page.js';

const shells = suiteShells();

const diagnosisText = (page) => page.$$eval('#diagnosis > *', (nodes) => nodes.map((n) => n.textContent));

async function openBrief(page) {
  await page.click('#ai');
  await page.waitForFunction(() => document.getElementById('dialog').open && !document.getElementById('brief').hidden);
}

describe('AI dialog', () => {
  test('each example: its flagged lines, its nearest recording and advice', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/');
    const { page } = tab;
    const cases = [
      ['gap', ['Flagged lines · 2', 'Lines 17, 19', 'No close match in the lab.', 'No reply in capture The recording may be incomplete. Compare the server response with the same message ID.',
        'Reply over 5 s Processing or transport may be slow. Compare timestamps at both endpoints.']],
      ['declined', ['Flagged lines · 1', 'Lines 4', 'Similar scenario · Blocked card',
        'Request declined Check the returned status and authorization policy. A refusal alone does not imply hardware failure.']],
      ['clean', ['No findings', 'Checks only cover events in this capture.']],
      ['tx', ['Flagged lines · 1', 'Lines 7', 'No close match in the lab.', 'Sequence gap Check the previous file and server log for the missing sequence number.']],
    ];
    for (const [mode, expected] of cases) {
      await page.click(`.examples [data-mode="${mode}"]`);
      await openBrief(page);
      assert.equal(await page.textContent('#topic'), 'AI · Log diagnostics');
      assert.deepEqual(await diagnosisText(page), expected, mode);
      assert.equal(await page.isVisible('#goIssue'), mode !== 'clean', mode);
      assert.equal(await page.$eval('#brief details', (d) => d.open), false);
      await page.click('#close');
    }
    // Go to the first finding of "gap"; the prompt then names the selected row's kind and issue.
    await page.click('.examples [data-mode="gap"]');
    await page.click('#l21');
    await openBrief(page);
    await page.click('#goIssue');
    await waitText(page, '#line', 'LINE 17　 /　 CALL');
    await openBrief(page);
    await page.click('#promptToggle');
    assert.equal(await page.inputValue('#prompt'),
      'Help me review this OCPP event. Separate observations from hypotheses and list the evidence still needed.\nCALL\nNo reply in capture');
    // A page without clipboard access leaves the prompt selected for the keyboard.
    await page.evaluate(() => { Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new Error('denied')) } }); });
    await page.click('#copy');
    await waitText(page, '#copy', 'Press ⌘C or Ctrl+C');
    assert.equal(await page.evaluate(() => { const p = document.getElementById('prompt'); return p.selectionEnd - p.selectionStart; }),
      (await page.inputValue('#prompt')).length);
    await page.screenshot({ path: join(artifactDir, 'ai-dialog.png') });
    await tab.close();
  });

  test('a recording opened as a file matches its scenario; copying goes to the clipboard', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shells.serve.origin });
    for (const [key, title] of [['201-fault', 'Connector fault'], ['fault', 'Overheating']]) {
      await chooseFile(page, scratchFile(key + '.jsonl', recordings[key].station));
      await waitText(page, '#name', key + '.jsonl');
      await openBrief(page);
      assert.equal((await diagnosisText(page))[2], 'Similar scenario · ' + title);
      await page.click('#close');
    }
    await openBrief(page);
    await page.click('#promptToggle');
    await page.click('#copy');
    await waitText(page, '#copy', 'Copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.inputValue('#prompt'));
    await tab.close();
  });
});

describe('examples page and start-up', () => {
  test('a case opens as a local file and replaces the file open before', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/', { storage: { 'ohmbrook.language': 'de' } });
    const { page } = tab;
    await chooseFile(page, scratchFile('before.jsonl', recordings.normal.station));
    await waitText(page, '#name', 'before.jsonl');
    // Reached as a user reaches it: Sessions, then "Examples" in the dialog's tool bar.
    await page.click('#sessions');
    await page.click('#examplesButton');
    assert.equal(await page.textContent('#topic'), 'Beispiele');
    assert.deepEqual(await page.$$eval('#exampleCases strong', (s) => s.map((x) => x.textContent)),
      ['SoC · kW · V · A', 'WSS / BootNotification', 'Gesperrte Karte', 'Heartbeat / MeterValues', 'Lücke in der Sequenz']);
    await page.screenshot({ path: join(artifactDir, 'examples-page-german.png') });
    await page.click('[data-case="access"]');
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
    assert.equal(await page.textContent('#loaded'), 'WSS / BootNotification');
    assert.equal(await page.textContent('#source'), 'LOKALER MITSCHNITT');
    assert.equal(await page.isVisible('#local'), true);
    assert.equal(await page.$$eval('#rows > button', (b) => b.length), 2);
    await tab.close();
  });

  test('replay opens a recording in the lab view; anything else the gap example', async () => {
    const cases = [['?replay=201-late', 'LAB RECORDING　 /　 LAB-01', 'Delayed reply', '201-', 'late'],
      ['?replay=tx', 'EXAMPLE　 /　 CP-017　 /　 CONNECTOR 1', 'Sequence gap'],
      ['?replay=constructor', 'EXAMPLE　 /　 CP-017　 /　 CONNECTOR 1', 'Missing reply'],
      ['?replay=gap', 'LAB RECORDING　 /　 LAB-01', 'Missing reply', '', 'gap']];
    for (const [query, source, name, version, scenario] of cases) {
      const tab = await openInspector(shells.browser, shells.plain.origin + '/' + query);
      const { page } = tab;
      assert.equal(await page.textContent('#source'), source, query);
      assert.equal(await page.textContent('#name'), name, query);
      if (version !== undefined) {
        assert.deepEqual([await page.inputValue('#labVersion'), await page.inputValue('#scenario')], [version, scenario]);
        assert.equal(await page.isVisible('#playback'), true);
      }
      assert.deepEqual(tab.errors, []);
      await tab.close();
    }
  });
});
