// The detail panel of the selected row and its raw frame.
import { chargeCodes } from '../analysis/charge-codes.js';
import { tr } from '../i18n.js';
import { actionText, frameFacts, lineText, rawFrameText, whyText } from './frame-text.js';
import { clearFilters, refresh } from './list.js';
import { navigated, selection } from './selection.js';
import { $, setText, view } from './view.js';

function showFrame() {
  const row = selection.row;
  $('rawNote').hidden = view.reveal;
  $('json').hidden = !view.reveal;
  setText($('json'), view.reveal && row ? rawFrameText(row.frame, tr) : '');
  setText($('reveal'), view.reveal ? tr('Hide raw') : tr('Show raw'));
  $('pin').setAttribute('aria-pressed', String(view.pinned));
  const pinLabel = view.pinned ? tr('Unpin raw frame') : tr('Keep raw frame open');
  $('pin').title = pinLabel;
  $('pin').setAttribute('aria-label', pinLabel);
}

// The facts' terms and values are rewritten in place while their number stays: a keystroke
// that selects a row of the same kind rebuilds nothing.
function showFacts(row) {
  const facts = frameFacts(row, tr);
  const list = $('facts');
  if (list.children.length !== facts.length * 2) {
    list.replaceChildren(...facts.flatMap(() => [document.createElement('dt'), document.createElement('dd')]));
  }
  facts.forEach(([label, value], i) => {
    setText(list.children[2 * i], label);
    setText(list.children[2 * i + 1], value);
  });
  list.hidden = !row;
}

// Every selection, the same row again included, starts with the raw frame hidden, unless the
// user pinned it open for this capture.
function inspect({ row, selected }) {
  if (!selected) return;
  view.reveal = view.pinned;
  setText($('line'), lineText(row, tr));
  showFacts(row);
  setText($('action'), actionText(row, tr));
  setText($('why'), whyText(row, tr, chargeCodes(row)));
  $('pair').hidden = !row || row.pair === undefined;
  setText($('pair'), row && row.pair !== undefined ? tr('Go to line ') + row.pair : '');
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
    // Hiding the frame is also letting go of the pin.
    if (!view.reveal) view.pinned = false;
    showFrame();
  });
  $('pin').addEventListener('click', () => {
    view.pinned = !view.pinned;
    if (view.pinned) view.reveal = true;
    showFrame();
  });
}
