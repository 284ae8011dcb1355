// The lab dialog and the comparison of two logs in real chromium against the serve shell;
// screenshots of both go to test-artifacts/.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { example } from '../../ui/analyze.js';
import { artifactDir, suiteShells } from './harness.js';
import { openInspector, scratchFile, waitNote, waitText } from './inspector-page.js';

const shells = suiteShells();

async function openLab(page) {
  await page.click('#lab');
  await page.waitForFunction(() => document.getElementById('dialog').open && !document.getElementById('labPanel').hidden);
}

async function chooseSecond(page, path) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#compare')]);
  await chooser.setFiles(path);
}

const gapTexts = (page) => page.$$eval('#diff > button', (b) => b.map((x) => x.textContent));

describe('lab dialog', () => {
  test('"Missing reply" on OCPP 1.6 run live, compared with the server: the lost reply is named with its lines', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.waitForFunction(() => document.documentElement.dataset.mode === 'desktop');
    await openLab(page);
    assert.equal(await page.textContent('#topic'), 'OCPP Lab');
    await page.selectOption('#scenario', 'gap');
    assert.match(await page.textContent('#scenarioInfo'), /missed one entry/);
    await page.click('#runLab');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.equal(await page.textContent('#source'), 'LOCAL RUN　 /　 LAB-01');
    assert.equal(await page.textContent('#name'), 'Missing reply');
    assert.equal(await page.isVisible('#serverCompare'), true);
    await page.click('#serverCompare');
    await page.waitForSelector('#comparison:not([hidden])');
    assert.match(await page.textContent('#summary'), /^35 matched　·　1 difference　·　0 ambiguous IDs$/);
    assert.match(await page.textContent('#delta'), /^A = current capture\. B = server capture\. Median B − A = /);
    assert.deepEqual(await gapTexts(page), ['Same request · A 19 / B 19 → Reply recorded only in B 20 · Only in B']);
    await page.click('#diff > button');
    await waitText(page, '#line', 'LINE 19　 /　 CALL');
    // Playback on, then a replay goes on from the request.
    await page.click('#play');
    assert.equal(await page.textContent('#play'), 'Ⅱ Pause');
    await page.click('#play');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a live run\'s two captures, one reply deleted from the station side: recorded only in the server log', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.waitForFunction(() => document.documentElement.dataset.mode === 'desktop');
    const found = await page.evaluate(async () => {
      const { view } = await import('/inspector/view.js');
      const { analyze } = await import('/analyze.js');
      const { compare, replyEvidence } = await import('/analysis/compare.js');
      const run = await view.call('Desk.Simulate', '201-normal');
      const lines = run.station.split('\n');
      const deleted = lines.findIndex((line) => line.startsWith('{"frame":[3,"lab-07"'));
      const station = analyze(lines.filter((_, i) => i !== deleted).join('\n'));
      const server = analyze(run.server);
      const result = replyEvidence(station, server, compare(station, server));
      const line = (rows, kind) => rows.find((row) => row.id === 'lab-07' && row.kind === kind)?.line;
      return { deleted, gaps: result.gaps.map((g) => [g.side, g.reason, g.row.id, g.row.line, g.evidence]),
        requests: [line(station, 2), line(server, 2)], reply: line(server, 3), matched: result.matches.get(line(station, 2)) };
    });
    assert.ok(found.deleted > 0);
    const [a, b] = found.requests;
    assert.deepEqual(found.gaps, [['B', 'Only in B', 'lab-07', found.reply, { a, b }]]);
    assert.equal(found.matched, b);
    await tab.close();
  });

  test('customised runs: bad values are refused by the field, 2.0.1 fault and a tuned normal run', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.waitForFunction(() => document.documentElement.dataset.mode === 'desktop');
    const calls = [];
    await page.exposeFunction('seen', (m) => calls.push(m));
    await page.evaluate(async () => {
      const { view } = await import('/inspector/view.js');
      const call = view.call;
      view.call = (method, ...args) => { window.seen(JSON.stringify([method, ...args])); return call(method, ...args); };
    });
    await openLab(page);
    await page.selectOption('#labVersion', '201-');
    assert.equal(await page.textContent('#scenario option[value="fault"]'), 'Connector fault');
    await page.selectOption('#scenario', 'fault');
    assert.match(await page.textContent('#scenarioInfo'), /connector reports Faulted/);
    await page.selectOption('#labVersion', '');
    assert.equal(await page.textContent('#scenario option[value="fault"]'), 'Overheating');
    await page.selectOption('#scenario', 'blocked');
    assert.equal(await page.isVisible('#tuning'), false);
    await page.selectOption('#scenario', 'normal');
    await page.check('#custom');
    assert.deepEqual(await page.$$eval('#controls label', (l) => l.filter((x) => !x.hidden).map((x) => x.querySelector('input').id)),
      ['powerSetting', 'intervalSetting']);
    assert.equal(await page.isVisible('#openReplay'), false);
    for (const [field, value] of [['#powerSetting', '11.05'], ['#powerSetting', '22.1'], ['#intervalSetting', '0']]) {
      await page.fill('#powerSetting', '11');
      await page.fill('#intervalSetting', '60');
      await page.fill(field, value);
      await page.click('#runLab');
      const message = await page.$eval(field, (input) => input.validationMessage);
      assert.ok(message.length > 0, field + ' ' + value);
      assert.equal(await page.evaluate(() => document.getElementById('dialog').open), true);
    }
    assert.deepEqual(calls, []);
    await page.fill('#powerSetting', '7.4');
    await page.fill('#intervalSetting', '30');
    await page.click('#runLab');
    await page.waitForFunction(() => !document.getElementById('dialog').open);
    assert.deepEqual(calls.map((c) => JSON.parse(c)), [['Desk.Custom', 'normal', { peakW: 7400, interval: 30, sample: 3, delayMS: 5200 }]]);
    assert.equal(await page.textContent('#name'), 'Normal charge');
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  test('a run that finishes after the dialog closed leaves the view alone; a failed run says so', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.waitForFunction(() => document.documentElement.dataset.mode === 'desktop');
    await page.evaluate(async () => {
      const { view } = await import('/inspector/view.js');
      const call = view.call;
      window.release = null;
      view.call = (method, ...args) => method === 'Desk.Simulate'
        ? new Promise((done) => { window.release = () => done(call(method, ...args)); })
        : call(method, ...args);
    });
    await openLab(page);
    await page.click('#runLab');
    assert.equal(await page.textContent('#runLab'), 'Running…');
    await page.click('#close');
    await page.evaluate(() => window.release());
    await page.waitForFunction(() => window.release && true);
    await page.waitForTimeout(300);
    assert.equal(await page.textContent('#name'), 'Missing reply');
    assert.equal(await page.textContent('#source'), 'EXAMPLE　 /　 CP-017　 /　 CONNECTOR 1');
    await page.evaluate(async () => {
      const { view } = await import('/inspector/view.js');
      view.call = () => Promise.reject(new Error('lab busy'));
    });
    await openLab(page);
    await page.click('#runLab');
    await waitText(page, '#scenarioInfo', 'The lab run did not complete. Open the recording of the same scenario instead.');
    assert.equal(await page.textContent('#runLab'), 'Run simulation');
    await tab.close();
  });

  test('browser mode offers the recordings only, and says why', async () => {
    const tab = await openInspector(shells.browser, shells.plain.origin + '/');
    const { page } = tab;
    await openLab(page);
    assert.equal(await page.isVisible('#runLab'), false);
    assert.equal(await page.isVisible('#tuning'), false);
    assert.equal(await page.textContent('#labHint'), 'Captured on the local lab. Live runs are available in the desktop app.');
    await page.selectOption('#labVersion', '201-');
    await page.selectOption('#scenario', 'late');
    await page.click('#openReplay');
    assert.equal(await page.textContent('#source'), 'LAB RECORDING　 /　 LAB-01');
    assert.equal(await page.textContent('#name'), 'Delayed reply');
    assert.equal(await page.textContent('#why'), 'Reply over 5 s');
    await tab.close();
  });
});

describe('comparing two logs', () => {
  test('the gap example against its simulated server capture; a click on the B side explains it', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.click('#compare');
    assert.equal(await page.textContent('#summary'), '35 matched　·　1 difference　·　0 ambiguous IDs');
    assert.equal(await page.textContent('#delta'),
      'A = current capture. B = simulated server capture. Median B − A = 1310 ms, including transport delay. This is not a clock correction.');
    await page.click('[data-mode="clean"]');
    assert.equal(await page.isHidden('#comparison'), true);
    await tab.close();
  });

  test('a second file: B-only frames, content differences, a refused file keeps the first capture', async () => {
    const tab = await openInspector(shells.browser, shells.serve.address);
    const { page } = tab;
    await page.click('[data-mode="tx"]');
    const lines = example('tx').split('\n');
    const changed = lines.map((line, i) => (i === 0 ? line.replace('"seqNo":0', '"seqNo":9') : line));
    changed.push(JSON.stringify({ ts: '2026-11-17T09:09:00.000Z', from: 'station', frame: [2, 'hb-1', 'Heartbeat', {}] }));
    await chooseSecond(page, scratchFile('server-side.jsonl', changed.join('\n')));
    await page.waitForSelector('#comparison:not([hidden])');
    assert.equal(await page.textContent('#summary'), '11 matched　·　2 differences　·　0 ambiguous IDs');
    assert.match(await page.textContent('#delta'), /B = server-side\.jsonl\. Median B − A = 0 ms/);
    assert.deepEqual(await gapTexts(page), ['Different content · TransactionEvent · A line 1 / B line 1', 'Only in B · Heartbeat · B line 13']);
    await page.click('#diff > button >> nth=1');
    assert.deepEqual(await waitNote(page), { topic: 'B · line 13', detail: 'Heartbeat at 2026-11-17T09:09:00.000Z has no matching frame in A.' });
    await page.click('#close');
    await page.click('#diff > button >> nth=0');
    await page.waitForFunction(() => document.getElementById('line').textContent.startsWith('LINE 1　 /　 CALL'));
    // Russian counts its differences by its plural categories (screenshot).
    await page.selectOption('#language', 'ru');
    await waitText(page, '#code', 'RU');
    assert.match(await page.textContent('#summary'), /^11 .*2 различия　·　0 /);
    await page.screenshot({ path: join(artifactDir, 'comparison-russian.png') });
    await page.selectOption('#language', 'en');
    // A file that is not a capture: the importer's error, the first capture still shown.
    await chooseSecond(page, scratchFile('notes.txt', 'hello\nworld'));
    const shown = await waitNote(page);
    assert.equal(shown.topic, 'Could not compare');
    assert.match(shown.detail, /^Line 1 · Expected an OCPP JSON frame or a timestamped envelope\./);
    await page.click('#close');
    assert.equal(await page.textContent('#name'), 'Sequence gap');
    // Bare frames cannot be compared.
    await chooseSecond(page, scratchFile('bare.log', '[2,"a","Heartbeat",{}]'));
    assert.deepEqual(await waitNote(page), { topic: 'Could not compare', detail: 'Comparison requires timestamped envelopes in both files.' });
    await tab.close();
  });
});

describe('screenshots', () => {
  for (const [name, colorScheme, language] of [['lab-dialog-light', 'light', 'en'], ['lab-dialog-dark', 'dark', 'en'], ['lab-dialog-russian', 'light', 'ru']]) {
    test(name + ' and its comparison', async () => {
      const tab = await openInspector(shells.browser, shells.serve.address, { colorScheme, storage: { 'ohmbrook.language': language } });
      const { page } = tab;
      await page.waitForFunction(() => document.documentElement.dataset.mode === 'desktop');
      await openLab(page);
      await page.selectOption('#scenario', 'late');
      await page.check('#custom');
      await page.screenshot({ path: join(artifactDir, name + '.png') });
      await page.uncheck('#custom');
      await page.selectOption('#scenario', 'gap');
      await page.click('#openReplay');
      await page.click('#serverCompare');
      await page.waitForSelector('#comparison:not([hidden])');
      await page.screenshot({ path: join(artifactDir, name.replace('lab-dialog', 'comparison') + '.png') });
      assert.deepEqual(tab.errors, []);
      await tab.close();
    });
  }
});
