// The detail panel of the selected row and its raw frame.
import { tr } from '../i18n.js';
import { actionText, lineText, rawFrameText, whyText } from './frame-text.js';
import { clearFilters, refresh } from './list.js';
import { navigated, selection } from './selection.js';
import { $, view } from './view.js';

function showFrame() {
  const row = selection.row;
  $('rawNote').hidden = view.reveal;
  $('json').hidden = !view.reveal;
  $('json').textContent = view.reveal && row ? rawFrameText(row.frame, tr) : '';
  $('reveal').textContent = view.reveal ? tr('Hide raw') : tr('Show raw');
}

// Every selection, the same row again included, starts with the raw frame hidden.
function inspect({ row, selected }) {
  if (!selected) return;
  view.reveal = false;
  $('line').textContent = lineText(row, tr);
  $('action').textContent = actionText(row, tr);
  $('why').textContent = whyText(row, tr);
  $('pair').hidden = !row || row.pair === undefined;
  $('pair').textContent = row && row.pair !== undefined ? tr('Go to line ') + row.pair : '';
  $('rawFrame').hidden = !row;
  showFrame();
}

function jumpToPartner() {
  const line = selection.row?.pair;
  const partner = view.data.find((row) => row.line === line);
  if (!partner) return;
  clearFilters();
  refresh(partner, navigated);
}

export function bindDetail() {
  selection.subscribe(inspect);
  $('pair').addEventListener('click', jumpToPartner);
  $('reveal').addEventListener('click', () => {
    view.reveal = !view.reveal;
    showFrame();
  });
}
