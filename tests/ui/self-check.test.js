// The page half of the window's self-check, against a fake page: it reports only after the list
// rows exist and a frame was painted after them, and fails when they never come.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { selfCheck } from '../../ui/ohmbrook/self-check.js';

// A page that takes `modeAfter` and `rowsAfter` ms to set its mode and paint `rows` rows.
function fakePage({ modeAfter = 0, rowsAfter = 0, rows = 3 }) {
  const started = Date.now();
  const events = [];
  const page = {
    title: 'Ohmbrook · Trace inspector',
    documentElement: { dataset: {} },
    querySelectorAll(selector) {
      assert.equal(selector, '#rows .row');
      const painted = Date.now() - started >= rowsAfter ? rows : 0;
      if (painted) events.push('rows');
      return Array.from({ length: painted });
    },
  };
  setTimeout(() => { page.documentElement.dataset.mode = 'desktop'; }, modeAfter).unref();
  const frame = (callback) => setTimeout(() => { events.push('frame'); callback(); }, 1);
  return { page, frame, events };
}

const call = async (name, ...args) => {
  assert.equal(name, 'Desk.FirmwareStats');
  assert.deepEqual(args, [[-1, -2, 100, 200, 300], 1]);
  return [5, 1, 1, 3, 300];
};

test('reports mode, title, the Desk answer and the rows once two frames followed the painted rows', async () => {
  const { page, frame, events } = fakePage({ modeAfter: 30, rowsAfter: 200 });
  const report = await selfCheck({ call, page, frame, timeoutMs: 2000 });
  assert.deepEqual(report, { mode: 'desktop', title: 'Ohmbrook · Trace inspector', stats: [5, 1, 1, 3, 300], rows: 3 });
  assert.deepEqual(events.slice(-3), ['rows', 'frame', 'frame'], 'no frame counted before the rows existed');
});

test('fails with the reason when the mode, the rows or the Desk answer never come', async () => {
  const cases = [
    [{ modeAfter: 10_000 }, call, /the page chose no mode/],
    [{ rows: 0 }, call, /no list rows painted/],
    [{}, async () => { throw new Error('no desktop bridge'); }, /no desktop bridge/],
  ];
  for (const [setup, bridge, reason] of cases) {
    const { page, frame } = fakePage(setup);
    await assert.rejects(selfCheck({ call: bridge, page, frame, timeoutMs: 150 }), reason);
  }
});
