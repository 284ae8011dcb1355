#!/usr/bin/env node
// Opening a large capture in the inspector, and one search keystroke on it, in headless
// chromium, each against `analyze` of the same text in the same page, and the filter pass of a
// payload search:
// `node bench/inspector.mjs [runs]`. Needs no build: the page is served as plain files.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { analyze, maxBytes } from '../ui/analyze.js';
import { launchBrowser, startStatic } from '../tests/e2e/harness.js';

const lineCount = 20000;
const smallCount = 1000;
const targets = { open: 1.3, smallOpenMs: 40, keystrokeMs: 16, payloadFilterMs: 1 };
const runs = Number(process.argv[2] ?? 7);

// An OCPP 2.0.1 station over a long day: transaction events and meter values with three
// phases, heartbeats, status changes, a few refused cards, lost and slow replies.
function capture(count) {
  const lines = [];
  let clock = Date.parse('2026-11-17T05:00:00.000Z');
  let seqNo = 0;
  let transaction = 1;
  const at = (ms) => new Date(ms).toISOString();
  const phases = (base, unit, measurand) => ['L1-N', 'L2-N', 'L3-N'].map((phase, i) =>
    ({ value: base + i * 0.7, measurand, phase, unitOfMeasure: { unit } }));
  for (let n = 0; lines.length < count; n++) {
    const id = 'c-' + n;
    const time = at(clock);
    const sampled = [
      { value: 7000 + (n % 97) * 41, measurand: 'Power.Active.Import', unitOfMeasure: { unit: 'W' } },
      { value: 1.2e6 + n * 13.5, measurand: 'Energy.Active.Import.Register', unitOfMeasure: { unit: 'Wh' } },
      { value: 20 + (n % 80), measurand: 'SoC', location: 'EV', unitOfMeasure: { unit: 'Percent' } },
      ...phases(229.5, 'V', 'Voltage'), ...phases(10.2, 'A', 'Current.Import'),
    ];
    let frame;
    let reply = [3, id, {}];
    switch (n % 8) {
      case 0: case 1: case 2:
        frame = [2, id, 'TransactionEvent', {
          eventType: seqNo === 0 ? 'Started' : 'Updated', timestamp: time, triggerReason: 'MeterValuePeriodic',
          seqNo, transactionInfo: { transactionId: 'TX-' + transaction, chargingState: 'Charging' },
          evse: { id: 1, connectorId: 1 }, meterValue: [{ timestamp: time, sampledValue: sampled }],
        }];
        seqNo = n % 331 === 0 ? seqNo + 2 : seqNo + 1;
        if (seqNo > 240) { seqNo = 0; transaction += 1; }
        break;
      case 3: case 4:
        frame = [2, id, 'MeterValues', { evseId: 1, meterValue: [{ timestamp: time, sampledValue: sampled }] }];
        break;
      case 5:
        frame = [2, id, 'Heartbeat', {}];
        reply = [3, id, { currentTime: time }];
        break;
      case 6:
        frame = [2, id, 'StatusNotification', {
          timestamp: time, connectorStatus: n % 113 === 6 ? 'Faulted' : 'Occupied', evseId: 1, connectorId: 1,
        }];
        break;
      default:
        frame = [2, id, 'Authorize', { idToken: { idToken: 'RFID-' + (n % 61), type: 'ISO14443' } }];
        reply = [3, id, { idTokenInfo: { status: n % 89 === 7 ? 'Blocked' : 'Accepted' } }];
    }
    lines.push(JSON.stringify({ ts: time, from: 'station', frame }));
    if (n % 211 === 17) reply = null;
    else if (n % 173 === 9) reply = [4, id, 'InternalError', 'backend busy', {}];
    if (reply) lines.push(JSON.stringify({ ts: at(clock + (n % 157 === 3 ? 6100 : 55 + (n % 23) * 9)), from: 'server', frame: reply }));
    clock += 10000;
  }
  return lines.slice(0, count).join('\n') + '\n';
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const text = capture(lineCount);
const smallText = capture(smallCount);
if (text.length > maxBytes) throw new Error('generated capture exceeds the 8 MiB limit');
const rows = analyze(text);
const dir = mkdtempSync(join(tmpdir(), 'ohmbrook-bench-'));
const file = join(dir, 'day.jsonl');
writeFileSync(file, text);
const smallFile = join(dir, 'hour.jsonl');
writeFileSync(smallFile, smallText);

const server = await startStatic();
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 1320, height: 840 } });
  await page.goto(server.origin + '/');
  await page.waitForFunction(() => document.documentElement.dataset.mode);
  // Probes in the page: the moment the file input reports a choice, and the first frame
  // painted with the file's rows.
  await page.evaluate(() => {
    document.addEventListener('change', (event) => {
      if (event.target.id === 'file') window.chosenAt = performance.now();
    }, true);
    window.painted = (name) => new Promise((done) => {
      const seen = () => document.getElementById('name').textContent === name &&
        document.getElementById('rows').firstElementChild;
      const afterPaint = () => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(performance.now() - window.chosenAt);
        channel.port2.postMessage(0);
      });
      if (seen()) return afterPaint();
      const watch = new MutationObserver(() => {
        if (!seen()) return;
        watch.disconnect();
        afterPaint();
      });
      watch.observe(document.body, { subtree: true, childList: true, characterData: true });
    });
  });
  await page.evaluate(async (captures) => {
    const { analyze: inPage } = await import('/analyze.js');
    window.analyzeOnce = (name) => {
      const started = performance.now();
      inPage(captures[name]);
      return performance.now() - started;
    };
  }, { 'day.jsonl': text, 'hour.jsonl': smallText });

  const openOnce = async (path = file, name = 'day.jsonl') => {
    await page.click('[data-mode="clean"]');
    const painted = page.evaluate((shown) => window.painted(shown), name);
    await page.setInputFiles('#file', path);
    return painted;
  };
  for (let i = 0; i < 2; i++) {
    await openOnce();
    await page.evaluate(() => window.analyzeOnce('day.jsonl'));
  }
  const opens = [];
  const analyses = [];
  for (let i = 0; i < runs; i++) {
    opens.push(await openOnce());
    analyses.push(await page.evaluate(() => window.analyzeOnce('day.jsonl')));
  }
  // The fixed cost of opening: a small capture, to its first painted row, beyond its analysis.
  const smallOpens = [];
  const smallAnalyses = [];
  for (let i = 0; i < runs + 2; i++) {
    const opened = await openOnce(smallFile, 'hour.jsonl');
    const analysed = await page.evaluate(() => window.analyzeOnce('hour.jsonl'));
    if (i < 2) continue;
    smallOpens.push(opened);
    smallAnalyses.push(analysed);
  }
  await openOnce();

  // One keystroke: from the key event to the next frame painted after its input event (the
  // animation frame's callback runs before that paint; a message posted from it arrives after).
  await page.evaluate(() => {
    const search = document.getElementById('search');
    let keyAt = null;  // set by a key: an input that no key made is not counted
    search.addEventListener('keydown', () => { keyAt = performance.now(); });
    search.addEventListener('input', () => {
      const started = keyAt;
      keyAt = null;
      if (started === null) return;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => window.keyTimes.push(performance.now() - started);
        channel.port2.postMessage(0);
      });
    });
    window.keyTimes = [];
  });
  await page.focus('#search');
  // Keys far enough apart that each one's frame is painted before the next arrives.
  for (let i = 0; i < runs; i++) {
    await page.keyboard.type('meter', { delay: 120 });
    await page.fill('#search', '');
    await page.keyboard.type('c-1999', { delay: 120 });
    await page.fill('#search', '');
  }
  await page.waitForTimeout(200);
  const keys = await page.evaluate(() => window.keyTimes);

  // Payload search: the filter pass alone per keystroke, once the lowered frame texts exist.
  await page.click('#payloadSearch');
  const filterTimes = await page.evaluate(async ({ queries, runs: rounds }) => {
    const { filterRows } = await import('/inspector/rows.js');
    const { view } = await import('/inspector/view.js');
    filterRows(view.data, 'x', false, true);
    const times = [];
    for (let round = 0; round < rounds; round++) {
      for (const query of queries) {
        for (let i = 1; i <= query.length; i++) {
          const started = performance.now();
          filterRows(view.data, query.slice(0, i), false, true);
          times.push(performance.now() - started);
        }
      }
    }
    return times;
  }, { queries: ['meter', 'c-1999', 'blocked', 'rfid-7', 'no such text'], runs });
  await page.fill('#search', '');
  await page.keyboard.type('blocked', { delay: 20 });
  const payloadKeys = (await page.evaluate(() => window.keyTimes)).slice(keys.length);

  const open = median(opens);
  const analyzeMs = median(analyses);
  const key = median(keys);
  const worstKey = Math.max(...keys);
  const payloadFilter = median(filterTimes);
  const verdict = (value, target) => (value <= target ? 'within' : 'OVER') + ' target ' + target;
  console.log(`capture: ${rows.length} lines, ${(text.length / 1048576).toFixed(2)} MiB, ` +
    `${rows.filter((r) => r.issues.length).length} flagged rows; ${runs} runs, medians`);
  console.log(`analyze in the page: ${analyzeMs.toFixed(1)} ms`);
  console.log(`open to first painted row: ${open.toFixed(1)} ms = ${(open / analyzeMs).toFixed(2)} × analyze ` +
    `(${verdict(open / analyzeMs, targets.open)})`);
  const smallOpen = median(smallOpens);
  const smallAnalyze = median(smallAnalyses);
  console.log(`open of a ${smallCount}-line capture: ${smallOpen.toFixed(1)} ms = analyze ${smallAnalyze.toFixed(1)} ms + ` +
    `${(smallOpen - smallAnalyze).toFixed(1)} ms (${verdict(smallOpen - smallAnalyze, targets.smallOpenMs)} ms)`);
  console.log(`search keystroke to the next painted frame: ${key.toFixed(2)} ms (worst ${worstKey.toFixed(2)} ms of ${keys.length}) = ` +
    `${(key / analyzeMs).toFixed(4)} × analyze (${verdict(key, targets.keystrokeMs)} ms)`);
  console.log(`payload search filter pass: ${payloadFilter.toFixed(3)} ms (worst ${Math.max(...filterTimes).toFixed(2)} ms ` +
    `of ${filterTimes.length}; ${verdict(payloadFilter, targets.payloadFilterMs)} ms); keystroke with redraw ` +
    `${median(payloadKeys).toFixed(2)} ms`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(dir, { recursive: true, force: true });
}
