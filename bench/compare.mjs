#!/usr/bin/env node
// Comparison of two 20,000-line logs of one exchange against analysing one of them:
// `node bench/compare.mjs [runs]`. A ratio, because absolute times on shared machines drift.
// Each side pays for its own garbage (a full collection before every timed call, which needs
// --expose-gc: without it the script runs itself again with the flag), and the order of the
// two sides flips every round.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';

if (typeof globalThis.gc !== 'function') {
  const again = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url), ...process.argv.slice(2)], { stdio: 'inherit' });
  process.exit(again.status ?? 1);
}

const { analyze } = await import('../ui/analyze.js');
const { compare, replyEvidence } = await import('../ui/analysis/compare.js');
const { traffic } = await import('./traffic.mjs');

// Comparison reads rows that are already analysed, so it should cost no more than analysing.
const target = 1.0;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function time(work) {
  globalThis.gc();
  const started = performance.now();
  work();
  return performance.now() - started;
}

const runs = Number(process.argv[2] ?? 15);
const exchanges = traffic();
// The server's log: the same frames 1310 ms later, with one reply the station log lost.
const station = exchanges.filter((_, i) => i !== 101).map((e) => JSON.stringify(e)).join('\n');
const server = exchanges.map((e) => JSON.stringify({ ...e, ts: new Date(Date.parse(e.ts) + 1310).toISOString() })).join('\n');
const a = analyze(station);
const b = analyze(server);
const check = replyEvidence(a, b, compare(a, b));
const gapsShown = check.gaps.length;

const compareBoth = () => replyEvidence(a, b, compare(a, b));
const analyzeOne = () => analyze(server);
for (let i = 0; i < 3; i++) { compareBoth(); analyzeOne(); }
const measured = [];
const reference = [];
for (let i = 0; i < runs; i++) {
  if (i % 2 === 0) {
    measured.push(time(compareBoth));
    reference.push(time(analyzeOne));
  } else {
    reference.push(time(analyzeOne));
    measured.push(time(compareBoth));
  }
}
const ratio = median(measured) / median(reference);
console.log(`captures: ${a.length} and ${b.length} lines; ${check.matches.size} matched, ${gapsShown} differences, ` +
  `${check.ambiguous} ambiguous, median ${check.median} ms`);
console.log(`compare + reply evidence ${median(measured).toFixed(1)} ms / analyze ${median(reference).toFixed(1)} ms = ` +
  `${ratio.toFixed(2)} (${ratio <= target ? 'within' : 'over'} target ${target})`);
if (ratio > target) process.exitCode = 1;
