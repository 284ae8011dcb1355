// The real Ohmbrook window under a virtual display: the page loads and the bridge answers.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { artifactDir, binary } from '../e2e/harness.js';

test('the window shows the page in desktop mode with its rows painted, Desk answers through its bridge, it stays at least 980 × 640', () => {
  assert.ok(process.env.DISPLAY, 'run under xvfb-run');
  const snapshot = join(artifactDir, 'desktop-window.png');
  const run = spawnSync(binary, ['--self-check', snapshot], { encoding: 'utf8', timeout: 120_000 });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  const report = JSON.parse(run.stdout.trim().split('\n').pop());
  assert.equal(report.mode, 'desktop');
  assert.equal(report.title, 'Ohmbrook · Trace inspector');
  assert.deepEqual(report.stats, [5, 1, 1, 3, 300]);
  assert.ok(report.rows > 0, 'the snapshot is taken once the list rows are painted');
  assert.equal(report.error, undefined);
  assert.ok(statSync(snapshot).size > 10_000, 'snapshot shows the page');
  const [width, height] = report.shrunk;
  assert.ok(width >= 980 && height >= 640, `shrunk to ${width} × ${height}`);
});

test('the window refuses to start without a display', () => {
  const run = spawnSync(binary, ['--self-check', join(artifactDir, 'never.png')],
    { encoding: 'utf8', timeout: 60_000, env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' } });
  assert.equal(run.status, 1);
  assert.match(run.stderr, /cannot open the window/);
});
