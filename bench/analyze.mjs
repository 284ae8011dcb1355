#!/usr/bin/env node
// Analyser and importer cost against the bare JSON work on the same lines, and the schema
// lens against the analyser: `node bench/analyze.mjs [runs]`. Ratios, not times, because
// absolute times on shared machines drift.
//
// Each side pays for its own garbage: a full collection runs before every timed call, so what
// one side leaves behind is never collected inside the other's window. That needs
// --expose-gc; without it the script runs itself again with the flag.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';

if (typeof globalThis.gc !== 'function') {
  const again = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url), ...process.argv.slice(2)], { stdio: 'inherit' });
  process.exit(again.status ?? 1);
}

const { analyze, importCapture, maxBytes } = await import('../ui/analyze.js');
const { schemaCheck } = await import('../ui/analysis/schema-lens.js');
const { lineCount, traffic } = await import('./traffic.mjs');

const targets = { analyze: 1.6, importCsv: 2.5, schemaLens: 1.0 };

function csvCell(text) {
  return '"' + text.replaceAll('"', '""') + '"';
}

// The reference reader of the CSV: fields split at commas, a quoted field read up to its closing
// quote with doubled quotes undone. Lines are rows, which holds for these cells: JSON text keeps
// its line breaks escaped.
function csvFields(line) {
  const fields = [];
  let i = 0;
  while (i <= line.length) {
    if (line[i] === '"') {
      let value = '';
      let from = i + 1;
      for (;;) {
        const quote = line.indexOf('"', from);
        if (quote < 0) throw new Error('unclosed quote in the reference CSV');
        value += line.slice(from, quote);
        if (line[quote + 1] !== '"') { i = quote + 1; break; }
        value += '"';
        from = quote + 2;
      }
      fields.push(value);
    } else {
      const comma = line.indexOf(',', i);
      const end = comma < 0 ? line.length : comma;
      fields.push(line.slice(i, end));
      i = end;
    }
    if (line[i] !== ',') break;
    i++;
  }
  return fields;
}

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function median(values) {
  return quantile([...values].sort((a, b) => a - b), 0.5);
}

// From the lowest to the highest of the middle half.
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return [quantile(sorted, 0.25), quantile(sorted, 0.75)];
}

function time(work) {
  globalThis.gc();
  const started = performance.now();
  work();
  return performance.now() - started;
}

// Rounds interleave the two sides so that drift hits both alike; each round gives one ratio.
function ratio(measured, reference, runs) {
  for (let i = 0; i < 3; i++) { measured(); reference(); }
  const a = [];
  const b = [];
  const ratios = [];
  for (let i = 0; i < runs; i++) {
    // The order flips each round, so neither side always runs on a warmer heap.
    let x, y;
    if (i % 2 === 0) { x = time(measured); y = time(reference); } else { y = time(reference); x = time(measured); }
    a.push(x);
    b.push(y);
    ratios.push(x / y);
  }
  return { measured: median(a), reference: median(b), ratio: median(ratios), spread: spread(ratios) };
}

const runs = Number(process.argv[2] ?? 15);
const exchanges = traffic();
const jsonl = exchanges.map((e) => JSON.stringify(e)).join('\n') + '\n';
// The table's header takes one of the 20,000 lines, so it holds all frames but the last.
const csv = 'ts,from,frame\n' + exchanges.slice(0, -1).map((e) => `${e.ts},${e.from},${csvCell(JSON.stringify(e.frame))}`).join('\n') + '\n';
if (jsonl.length > maxBytes || csv.length > maxBytes) throw new Error('generated capture exceeds the 8 MiB limit');

const lines = jsonl.split('\n');
const rows = analyze(jsonl);
const findings = rows.reduce((n, row) => n + row.issues.length, 0);
const parseLines = () => {
  for (const line of lines) if (line.length !== 0) JSON.parse(line);
};
const splitCsv = () => {
  const csvLines = csv.split('\n');
  for (let i = 1; i < csvLines.length; i++) {
    if (csvLines[i].length === 0) continue;
    JSON.parse(csvFields(csvLines[i])[2]);
  }
};
if (importCapture(csv).length !== rows.length - 1) throw new Error('CSV import lost rows');

const a = ratio(() => analyze(jsonl), parseLines, runs);
const c = ratio(() => importCapture(csv), splitCsv, runs);
// The capture is OCPP 2.0.1 without a declaration, as the page's built-in examples are.
const lens = schemaCheck(rows, 'ocpp2.0.1');
const s = ratio(() => schemaCheck(rows, 'ocpp2.0.1'), () => analyze(jsonl), runs);
const mib = (n) => (n / 1048576).toFixed(2) + ' MiB';
const verdict = (value, target) => (value <= target ? 'within' : 'OVER') + ' target ' + target;
const range = (r) => `middle half of ${runs} rounds ${r.spread[0].toFixed(2)}–${r.spread[1].toFixed(2)}`;
console.log('a full collection before every timed call; medians of per-round ratios');
console.log(`capture: ${rows.length} lines, ${mib(jsonl.length)} as envelopes, ${mib(csv.length)} as CSV, ${findings} findings`);
console.log(`analyze ${a.measured.toFixed(1)} ms / JSON.parse of every line ${a.reference.toFixed(1)} ms = ${a.ratio.toFixed(2)} (${range(a)}; ${verdict(a.ratio, targets.analyze)})`);
console.log(`importCapture CSV ${c.measured.toFixed(1)} ms / CSV split + JSON.parse of frame cells ${c.reference.toFixed(1)} ms = ${c.ratio.toFixed(2)} (${range(c)}; ${verdict(c.ratio, targets.importCsv)})`);
console.log(`schema lens ${s.measured.toFixed(1)} ms / analyze ${s.reference.toFixed(1)} ms = ${s.ratio.toFixed(2)} (${range(s)}; ${verdict(s.ratio, targets.schemaLens)}; ${lens.checked} rows checked, ${lens.invalid} with violations)`);
