// The paged message list: filtering, drawing a page, selecting from it.
import { tr } from '../i18n.js';
import {
  countFlagged, filterRows, fromText, keyTarget, messageText, pagerText, pageSize, pageStartOf, rttText, utcText,
} from './rows.js';
import { isSchemaViolation, schemaFilterText } from './schema-view.js';
import { navigated, paged, selection } from './selection.js';
import { $, view } from './view.js';

// Each button of the list shows the row it was last drawn with: a page reuses the buttons
// already there, so a keystroke rewrites texts instead of building the list anew.
const rowOf = new WeakMap();
const cellClasses = ['cell-line', 'cell-time', 'cell-from', 'cell-message', 'cell-rtt'];

function newButton() {
  const button = document.createElement('button');
  button.type = 'button';
  for (const className of cellClasses) {
    const span = document.createElement('span');
    span.className = className;
    button.append(span);
  }
  button.addEventListener('click', () => selection.select(rowOf.get(button), navigated));
  return button;
}

function setText(span, text) {
  if (span.textContent !== text) span.textContent = text;
}

function drawRow(button, row) {
  rowOf.set(button, row);
  button.id = 'l' + row.line;
  button.className = row.issues.length > 0 ? 'row warning' : 'row';
  // The list is one tab stop: only the selected row takes focus from Tab.
  button.tabIndex = -1;
  button.dataset.source = row.dir;
  const [line, time, from, message, rtt] = button.children;
  setText(line, String(row.line));
  setText(time, utcText(row.at));
  setText(from, fromText(row.dir, tr));
  setText(message, messageText(row));
  setText(rtt, rttText(row, tr));
}

function drawRows(shown) {
  const list = $('rows');
  while (list.children.length > shown.length) list.lastElementChild.remove();
  const fresh = [];
  for (let i = 0; i < shown.length; i++) {
    const button = list.children[i] ?? newButton();
    if (!button.isConnected) fresh.push(button);
    drawRow(button, shown[i]);
  }
  list.append(...fresh);
}

// Whether the list may be scrolled away from its top, kept from its scroll events: reading or
// setting scrollTop would lay the page out in the middle of a keystroke.
let scrolled = false;

// The list's height and a row's as the last layout left them, so that centring a row is
// arithmetic instead of a layout of the half-drawn page; the scroll itself waits for the frame,
// where the page is laid out once anyway.
const sizes = { list: 0, row: 0 };
let sizeWatch = null;
let scrollFrame = 0;

function watchSizes(button) {
  if (sizeWatch === null) {
    sizeWatch = new ResizeObserver((entries) => {
      for (const entry of entries) {
        const height = entry.borderBoxSize[0].blockSize;
        if (entry.target === $('rows')) sizes.list = height;
        else if (height > 0) sizes.row = height;
      }
    });
    sizeWatch.observe($('rows'));
  }
  if (sizes.row === 0) sizeWatch.observe(button);
}

function scrollListTo(top) {
  cancelAnimationFrame(scrollFrame);
  scrollFrame = requestAnimationFrame(() => {
    $('rows').scrollTop = top();
  });
}

function centre(button, index) {
  watchSizes(button);
  if (sizes.row > 0 && sizes.list > 0) {
    scrollListTo(() => index * sizes.row - (sizes.list - sizes.row) / 2);
  } else {
    scrollListTo(() => button.offsetTop - ($('rows').clientHeight - button.offsetHeight) / 2);
  }
  scrolled = true;
}

function toTop() {
  if (!scrolled) return;
  scrollListTo(() => 0);
  scrolled = false;
}

// Draws the page from start and selects the target, or the first row of the page.
export function page(target, cause = navigated) {
  const shown = view.filtered.slice(view.start, view.start + pageSize);
  drawRows(shown);
  const total = view.filtered.length;
  $('pages').hidden = total <= pageSize;
  $('prev').disabled = view.start === 0;
  $('next').disabled = view.start + shown.length >= total;
  $('number').textContent = pagerText(view.start, shown.length, total);
  selection.select(target ?? shown[0] ?? null, cause);
  const button = target ? $('l' + target.line) : null;
  if (button) centre(button, shown.indexOf(target));
  else toTop();
}

// Filters and draws the page that holds the target (callers clear the filters first).
export function refresh(target, cause = navigated) {
  view.filtered = filterRows(view.data, $('search').value, view.schemaOnly ? isSchemaViolation : view.flags,
    view.payloadSearch);
  view.start = pageStartOf(view.filtered, target);
  $('flags').classList.toggle('active', view.flags);
  $('schemaFilter').classList.toggle('active', view.schemaOnly);
  $('all').classList.toggle('active', !view.flags && !view.schemaOnly);
  $('all').textContent = tr('Messages　') + view.data.length;
  $('flags').textContent = tr('⚠　Flagged　') + countFlagged(view.data);
  $('schemaFilter').textContent = schemaFilterText();
  page(target, cause);
}

export function clearFilters() {
  view.flags = false;
  view.schemaOnly = false;
  $('search').value = '';
}

// Select a row of the capture whatever the filters hid.
export function seek(index, cause = navigated) {
  const row = view.data[index];
  if (!row) return;
  clearFilters();
  refresh(row, cause);
}

function turn(step) {
  view.start += step;
  page(undefined, paged);
}

// Rows that fit in the list's visible height: what PageUp and PageDown move by.
function screenRows() {
  const first = $('rows').querySelector('.row');
  return first ? Math.floor($('rows').clientHeight / first.offsetHeight) : 1;
}

// The list keys move on from the row the keyboard is on; a move off the page turns to the page
// that holds the new row (a turn, so playback goes on), any other move is the user navigating.
function listKeys(event) {
  const from = event.target.closest('.row') ?? $('rows').querySelector('.row.active');
  const index = from ? view.start + Array.prototype.indexOf.call($('rows').children, from) : view.start;
  const next = keyTarget(event.key, index, view.filtered.length, screenRows());
  if (next === null) return;
  event.preventDefault();
  const row = view.filtered[next];
  if (next >= view.start && next < view.start + pageSize) selection.select(row, navigated);
  else {
    view.start = pageStartOf(view.filtered, row);
    page(row, paged);
  }
  const button = $('l' + row.line);
  button?.focus();
}

function highlight({ row, selected }) {
  if (!selected) return;
  for (const active of $('rows').querySelectorAll('.active')) {
    active.classList.remove('active');
    active.tabIndex = -1;
  }
  const button = row ? $('l' + row.line) : null;
  if (button) {
    button.classList.add('active');
    button.tabIndex = 0;
  }
}

export function bindList() {
  selection.subscribe(highlight);
  $('prev').addEventListener('click', () => turn(-pageSize));
  $('next').addEventListener('click', () => turn(pageSize));
  const filter = (flags, schemaOnly) => {
    view.flags = flags;
    view.schemaOnly = schemaOnly;
    refresh();
  };
  $('all').addEventListener('click', () => filter(false, false));
  $('flags').addEventListener('click', () => filter(true, false));
  $('schemaFilter').addEventListener('click', () => filter(false, true));
  $('search').addEventListener('input', () => refresh());
  $('payloadSearch').addEventListener('click', () => {
    view.payloadSearch = !view.payloadSearch;
    $('payloadSearch').setAttribute('aria-pressed', String(view.payloadSearch));
    refresh();
  });
  $('rows').addEventListener('keydown', listKeys);
  $('rows').addEventListener('scroll', () => {
    scrolled = $('rows').scrollTop !== 0;
  });
}
