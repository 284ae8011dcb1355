// The one owner of the selected row and the playback that follows it, without a page.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { createPlayer, stepInterval } from '../../ui/inspector/player.js';
import { createSelection, navigated, paged, played, redrawn } from '../../ui/inspector/selection.js';

describe('selection', () => {
  test('subscribers hear each change in the order they subscribed, the same row again included', () => {
    const selection = createSelection();
    const heard = [];
    for (const name of ['detail', 'position', 'highlight']) {
      selection.subscribe((change) => {
        assert.equal(selection.row, change.row, 'the row is set before anyone hears of it');
        heard.push([name, change.row ? change.row.line : 'none', change.cause, change.selected].join(' '));
      });
    }
    const row = { line: 3 };
    selection.select(row, navigated);
    selection.select(row, played);
    selection.announce(navigated);
    selection.select(undefined, redrawn);
    assert.deepEqual(heard, [
      'detail 3 navigated true', 'position 3 navigated true', 'highlight 3 navigated true',
      'detail 3 played true', 'position 3 played true', 'highlight 3 played true',
      'detail 3 navigated false', 'position 3 navigated false', 'highlight 3 navigated false',
      'detail none redrawn true', 'position none redrawn true', 'highlight none redrawn true',
    ]);
    assert.equal(selection.row, null);
  });

  test('a subscriber that throws is reported and the others still hear the change', () => {
    const reported = [];
    const selection = createSelection((error) => reported.push(error.message));
    const heard = [];
    selection.subscribe(({ row }) => heard.push('detail ' + row.line));
    selection.subscribe(({ row }) => { throw new Error('broken at ' + row.line); });
    selection.subscribe(({ row }) => heard.push('highlight ' + row.line));
    selection.select({ line: 1 }, navigated);
    selection.select({ line: 2 }, navigated);
    assert.deepEqual(heard, ['detail 1', 'highlight 1', 'detail 2', 'highlight 2']);
    assert.deepEqual(reported, ['broken at 1', 'broken at 2']);
    assert.equal(selection.row.line, 2);
  });
});

// A timer the test ticks by hand.
function handTimer() {
  return {
    step: null,
    interval: 0,
    setInterval(step, interval) {
      this.step = step;
      this.interval = interval;
      return 7;
    },
    clearInterval(id) {
      assert.equal(id, 7);
      this.step = null;
    },
  };
}

// Playback over rows 0..count-1 selected through the selection, as the page wires it.
function playbackOver(count) {
  const rows = Array.from({ length: count }, (_, i) => ({ line: i + 1 }));
  const selection = createSelection((error) => { throw error; });
  const timers = handTimer();
  const causes = [];
  let changes = 0;
  const player = createPlayer({
    selection,
    rowCount: () => rows.length,
    indexOf: (row) => rows.indexOf(row),
    seek: (index, cause) => selection.select(rows[index], cause),
    changed: () => { changes += 1; },
    timers,
  });
  selection.subscribe((change) => {
    causes.push(change.cause);
    player.follow(change);
  });
  const line = () => selection.row?.line;
  return { rows, selection, timers, player, causes, line, changes: () => changes };
}

describe('playback', () => {
  test('steps every 520 ms from the selected row and stops by itself on the last', () => {
    const { rows, selection, timers, player, causes, line, changes } = playbackOver(4);
    selection.select(rows[1], navigated);
    player.toggle();
    assert.equal(player.playing(), true);
    assert.equal(timers.interval, stepInterval);
    assert.equal(stepInterval, 520);
    timers.step();
    assert.deepEqual([line(), player.playing()], [3, true]);
    timers.step();
    assert.deepEqual([line(), player.playing()], [4, false]);
    assert.deepEqual(causes, [navigated, played, played]);
    assert.equal(changes(), 2);
  });

  test('starts from the first row when none or the last is selected; nothing to play without rows', () => {
    for (const from of [null, 3]) {
      const { rows, selection, player, line } = playbackOver(4);
      selection.select(from === null ? null : rows[from], navigated);
      player.toggle();
      assert.deepEqual([line(), player.playing()], [1, true], String(from));
    }
    const empty = playbackOver(0);
    empty.player.toggle();
    assert.equal(empty.player.playing(), false);
  });

  test('the play button again stops it, and a step that finds no selection stops it', () => {
    const first = playbackOver(4);
    first.player.toggle();
    first.player.toggle();
    assert.equal(first.player.playing(), false);
    assert.equal(first.timers.step, null);
    const second = playbackOver(4);
    second.player.toggle();
    second.selection.select(null, redrawn);
    second.timers.step();
    assert.equal(second.player.playing(), false);
  });

  test('only a "navigated" cause stops it, with or without a new row', () => {
    const cases = [
      ['a row click', (s, rows) => s.select(rows[2], navigated), false],
      ['a dialog or a hidden window', (s) => s.announce(navigated), false],
      ['the same row picked again', (s) => s.select(s.row, navigated), false],
      ['its own step', (s, rows) => s.select(rows[2], played), true],
      ['a language change keeping the row', (s) => s.select(s.row, redrawn), true],
      ['a page turn, which goes on from the new page', (s, rows) => s.select(rows[0], paged), true],
    ];
    for (const [reason, act, stillPlaying] of cases) {
      const { rows, selection, player } = playbackOver(4);
      player.toggle();
      act(selection, rows);
      assert.equal(player.playing(), stillPlaying, reason);
    }
  });
});
