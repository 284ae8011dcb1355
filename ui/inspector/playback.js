// Stepping through a lab run message by message.
import { tr } from '../i18n.js';
import { seek } from './list.js';
import { $, indexOfRow, view } from './view.js';

export const stepInterval = 520;
let timer = null;
let compareWithServer = null;

export function playing() {
  return timer !== null;
}

function position() {
  const index = view.current ? indexOfRow(view.current) : undefined;
  return index === undefined ? -1 : index;
}

// The bar is only kept current while it is shown.
export function playbackLabels() {
  if ($('playback').hidden) return;
  $('play').textContent = playing() ? tr('Ⅱ Pause') : tr('▶ Replay');
  const total = view.data.length;
  const at = Math.max(1, position() + 1);
  $('position').max = String(Math.max(1, total));
  $('position').value = String(at);
  $('position').setAttribute('aria-label', tr('Message number'));
  $('positionText').textContent = at + ' / ' + total;
  $('serverCompare').hidden = !compareWithServer;
}

export function pause() {
  if (timer === null) return;
  clearInterval(timer);
  timer = null;
  playbackLabels();
}

function step() {
  const index = position();
  if (index < 0 || index >= view.data.length - 1) {
    pause();
    return;
  }
  seek(index + 1);
  if (index + 1 >= view.data.length - 1) pause();
}

function play() {
  if (playing()) {
    pause();
    return;
  }
  const index = position();
  if (view.data.length === 0) return;
  if (index < 0 || index === view.data.length - 1) seek(0);
  timer = setInterval(step, stepInterval);
  playbackLabels();
}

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
  $('play').addEventListener('click', play);
  $('position').addEventListener('input', () => {
    const wanted = Number($('position').value) - 1;
    pause();
    seek(wanted);
  });
  $('serverCompare').addEventListener('click', () => compareWithServer?.());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') pause();
  });
}
