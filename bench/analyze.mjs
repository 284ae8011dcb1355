#!/usr/bin/env node
// Analyser and importer cost against the bare JSON work on the same lines, and the schema
// lens against the analyser: `node bench/analyze.mjs [runs]`. Ratios, not times, because
// absolute times on shared machines drift.
import { performance } from 'node:perf_hooks';
import { analyze, importCapture, maxBytes } from '../ui/analyze.js';
import { splitFields } from '../ui/analysis/fields.js';
import { schemaCheck } from '../ui/analysis/schema-lens.js';
import { lineCount, traffic } from './traffic.mjs';

const targets = { analyze: 1.6, importCsv: 2.5, schemaLens: 1.0 };

function csvCell(text) {
  return '"' + text.replaceAll('"', '""') + '"';
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function time(work) {
  const started = performance.now();
  work();
  return performance.now() - started;
}

// Alternates the two measurements so that drift hits both alike.
function ratio(measured, reference, runs) {
  for (let i = 0; i < 3; i++) { measured(); reference(); }
  const a = [];
  const b = [];
  for (let i = 0; i < runs; i++) {
    a.push(time(measured));
    b.push(time(reference));
  }
  return { measured: median(a), reference: median(b), ratio: median(a) / median(b) };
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
    JSON.parse(splitFields(csvLines[i], ',', i + 1)[2]);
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
console.log(`capture: ${rows.length} lines, ${mib(jsonl.length)} as envelopes, ${mib(csv.length)} as CSV, ${findings} findings`);
console.log(`analyze ${a.measured.toFixed(1)} ms / JSON.parse of every line ${a.reference.toFixed(1)} ms = ${a.ratio.toFixed(2)} (${verdict(a.ratio, targets.analyze)})`);
console.log(`importCapture CSV ${c.measured.toFixed(1)} ms / CSV split + JSON.parse of frame cells ${c.reference.toFixed(1)} ms = ${c.ratio.toFixed(2)} (${verdict(c.ratio, targets.importCsv)})`);
console.log(`schema lens ${s.measured.toFixed(1)} ms / analyze ${s.reference.toFixed(1)} ms = ${s.ratio.toFixed(2)} (${verdict(s.ratio, targets.schemaLens)}; ${lens.checked} rows checked, ${lens.invalid} with violations)`);
