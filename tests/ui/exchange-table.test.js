import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ExchangeTable } from '../../ui/analysis/exchange-table.js';

// Pseudo-random but repeatable, so a failure names the same step every run.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

test('the table keeps what a Map keyed by side and id keeps, through growth and removals', () => {
  const rnd = random(7);
  // Few ids, so keys collide and runs form; the same id on two sides is two keys.
  const ids = Array.from({ length: 300 }, (_, i) => 'id-' + i);
  const rows = [];
  const table = new ExchangeTable(rows);
  const reference = new Map();
  for (let step = 0; step < 40000; step++) {
    const side = Math.floor(rnd() * 3);
    // A fresh string each time: keys match by content, not identity.
    const id = ('#' + ids[Math.floor(rnd() * ids.length)]).slice(1);
    const key = side + ' ' + id;
    const what = rnd();
    if (what < 0.5) {
      rows.push({ id });
      assert.equal(table.put(side, id, rows.length - 1), reference.get(key) ?? -1, `put at step ${step}`);
      reference.set(key, rows.length - 1);
    } else if (what < 0.8) {
      assert.equal(table.take(side, id), reference.get(key) ?? -1, `take at step ${step}`);
      reference.delete(key);
    } else {
      assert.equal(table.get(side, id), reference.get(key) ?? -1, `get at step ${step}`);
    }
  }
  const kept = [];
  table.forEach((position) => kept.push(position));
  assert.deepEqual(kept.sort((a, b) => a - b), [...reference.values()].sort((a, b) => a - b));
  assert.equal(table.count, reference.size);
});
