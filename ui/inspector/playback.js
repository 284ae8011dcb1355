// The playback bar of a lab run: play button, slider and position.
import { tr } from '../i18n.js';
import { seek } from './list.js';
import { createPlayer } from './player.js';
import { navigated, selection } from './selection.js';
import { $, indexOfRow, view } from './view.js';

let compareWithServer = null;

// The bar is only kept current while it is shown.
function playbackLabels() {
  if ($('playback').hidden) return;
  $('play').textContent = player.playing() ? tr('Ⅱ Pause') : tr('▶ Replay');
  const total = view.data.length;
  const at = Math.max(1, player.position() + 1);
  $('position').max = String(Math.max(1, total));
  $('position').value = String(at);
  $('position').setAttribute('aria-label', tr('Message number'));
  $('positionText').textContent = at + ' / ' + total;
  $('serverCompare').hidden = !compareWithServer;
}

const player = createPlayer({
  selection,
  rowCount: () => view.data.length,
  indexOf: indexOfRow,
  seek,
  changed: playbackLabels,
});

// The bar belongs to the lab view; the lab passes the comparison it offers.
export function showPlayback(visible) {
  $('playback').hidden = !visible;
  playbackLabels();
}

export function offerServerComparison(action) {
  compareWithServer = action;
  playbackLabels();
}

export function bindPlayback() {
  selection.subscribe((change) => {
    player.follow(change);
    playbackLabels();
  });
  $('play').addEventListener('click', player.toggle);
  $('position').addEventListener('input', () => seek(Number($('position').value) - 1, navigated));
  $('serverCompare').addEventListener('click', () => compareWithServer?.());
}
