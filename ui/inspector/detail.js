// The detail panel of the selected row and its raw frame.
import { tr } from '../i18n.js';
import { actionText, lineText, rawFrameText, whyText } from './frame-text.js';
import { pause, playbackLabels } from './playback.js';
import { clearFilters, refresh } from './list.js';
import { $, view } from './view.js';

function showFrame() {
  const row = view.current;
  $('rawNote').hidden = view.reveal;
  $('json').hidden = !view.reveal;
  $('json').textContent = view.reveal && row ? rawFrameText(row.frame, tr) : '';
  $('reveal').textContent = view.reveal ? tr('Hide raw') : tr('Show raw');
}

export function inspect(row) {
  view.current = row;
  view.reveal = false;
  playbackLabels();
  for (const active of $('rows').querySelectorAll('.active')) active.classList.remove('active');
  if (row) $('l' + row.line)?.classList.add('active');
  $('line').textContent = lineText(row, tr);
  $('action').textContent = actionText(row, tr);
  $('why').textContent = whyText(row, tr);
  $('pair').hidden = !row || row.pair === undefined;
  $('pair').textContent = row && row.pair !== undefined ? tr('Go to line ') + row.pair : '';
  $('rawFrame').hidden = !row;
  showFrame();
}

function jumpToPartner() {
  const line = view.current?.pair;
  const partner = view.data.find((row) => row.line === line);
  if (!partner) return;
  pause();
  clearFilters();
  refresh(partner);
}

export function bindDetail() {
  $('pair').addEventListener('click', jumpToPartner);
  $('reveal').addEventListener('click', () => {
    view.reveal = !view.reveal;
    showFrame();
  });
}
