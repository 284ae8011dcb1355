// The comparison strip under the title: summary, explanation and the first differences,
// and where each of them leads when clicked.
import { compare, replyEvidence } from '../analysis/compare.js';
import { explanationText, gapText, onlyInBNote, shownGaps, summaryText } from '../analysis/comparison-text.js';
import { language, tr } from '../i18n.js';
import { note } from './dialog.js';
import { refresh, seek, clearFilters } from './list.js';
import { navigated } from './selection.js';
import { $, indexOfRow, view } from './view.js';

// The other capture and how to name it, kept to redraw after a language change.
let comparisonState = null;

function gapButton(gap) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'gap';
  button.dataset.side = gap.side;
  button.textContent = gapText(gap, tr);
  button.addEventListener('click', () => {
    if (gap.evidence) {
      const request = view.data.find((row) => row.line === gap.evidence.a);
      if (request) seek(indexOfRow(request), navigated);
    } else if (gap.side === 'A') {
      clearFilters();
      refresh(gap.row, navigated);
    } else {
      const { title, detail } = onlyInBNote(gap.row, tr);
      note(title, detail);
    }
  });
  return button;
}

function computed(rows) {
  return replyEvidence(view.data, rows, compare(view.data, rows));
}

function draw(result) {
  const { name } = comparisonState;
  const shownName = typeof name === 'string' ? name : tr(name.key);
  const close = document.createElement('button');
  close.type = 'button';
  close.id = 'closeCompare';
  close.textContent = tr('Close comparison');
  close.addEventListener('click', clearCompare);
  const summary = document.createElement('strong');
  summary.id = 'summary';
  summary.textContent = summaryText(result, tr, language());
  const delta = document.createElement('p');
  delta.id = 'delta';
  delta.textContent = explanationText(result, shownName, tr);
  const diff = document.createElement('div');
  diff.id = 'diff';
  diff.replaceChildren(...result.gaps.slice(0, shownGaps).map(gapButton));
  const head = document.createElement('div');
  head.className = 'comparison-head';
  head.append(summary, close);
  $('comparison').replaceChildren(head, delta, diff);
  $('comparison').hidden = false;
}

// `name` is a file name as it is, or { key } for a name of ours that follows the language.
// Throws, and shows nothing new, when either side is not made of envelopes.
export function comparison(other, name) {
  const result = computed(other);
  clearCompare();
  comparisonState = { rows: other, name };
  draw(result);
}

export function clearCompare() {
  comparisonState = null;
  $('comparison').hidden = true;
  $('comparison').replaceChildren();
}

// The rows of B while a comparison is shown, else null.
export function comparedRows() {
  return comparisonState ? comparisonState.rows : null;
}

export function redrawComparison() {
  if (comparisonState) draw(computed(comparisonState.rows));
}
