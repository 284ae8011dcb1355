// The paged message list: filtering, drawing a page, selecting from it.
import { tr } from '../i18n.js';
import {
  countFlagged, filterRows, fromText, keyTarget, messageText, pagerText, pageSize, pageStartOf, rttText, utcText,
} from './rows.js';
import { isSchemaViolation, schemaFilterText } from './schema-view.js';
import { navigated, paged, selection } from './selection.js';
import { $, setText, view } from './view.js';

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

// The selected row is the list's one tab stop, drawn active wherever its button is built.
function drawRow(button, row) {
  rowOf.set(button, row);
  const selected = row === selection.row;
  button.id = 'l' + row.line;
  button.className = (row.issues.length > 0 ? 'row warning' : 'row') + (selected ? ' active' : '');
  button.tabIndex = selected ? 0 : -1;
  button.dataset.source = row.dir;
  const [line, time, from, message, rtt] = button.children;
  setText(line, String(row.line));
  setText(time, utcText(row.at));
  setText(from, fromText(row.dir, tr));
  setText(message, messageText(row));
  setText(rtt, rttText(row, tr));
}

// Whether the list may be scrolled away from its top, kept from its scroll events: reading or
// setting scrollTop would lay the page out in the middle of a keystroke.
let scrolled = false;
let seenTop = 0; // the scroll position its last event gave

// The list's height and a row's as the last layout left them. With them known, only the rows
// that can be on screen and a margin beyond each edge are built, the height of the page's
// other rows kept by the list's spacers, and centring a row is arithmetic instead of a layout
// of the half-drawn page. Until then the whole page is built.
const sizes = { list: 0, row: 0 };
const margin = 8;
const measured = () => sizes.list > 0 && sizes.row > 0;
const screenful = () => Math.ceil(sizes.list / sizes.row);

// The page's rows and the range of them that has buttons.
let pageRows = [];
let built = { from: 0, to: 0 };

let sizeWatch = null; // made when the list is bound

function watchSizes() {
  sizeWatch = new ResizeObserver((entries) => {
    for (const entry of entries) {
      const height = entry.borderBoxSize[0].blockSize;
      if (entry.target.id === 'rows') sizes.list = height;
      else if (height > 0) sizes.row = height;
    }
    followScroll();
  });
  sizeWatch.observe($('rows'));
}

function watchRowHeight(button) {
  if (sizes.row === 0) sizeWatch?.observe(button);
  else sizeWatch?.unobserve(button);
}

function setSpacers() {
  const list = $('rows');
  const height = measured() ? sizes.row : 0;
  list.style.setProperty('--rows-above', built.from * height + 'px');
  list.style.setProperty('--rows-below', (pageRows.length - built.to) * height + 'px');
}

// The buttons for rows from..to of the page, reusing those there in their order: a keystroke
// rewrites texts instead of building the list anew.
function drawRange(from, to) {
  const list = $('rows');
  const count = to - from;
  while (list.children.length > count) list.lastElementChild.remove();
  const fresh = [];
  for (let i = 0; i < count; i++) {
    const button = list.children[i] ?? newButton();
    if (!button.isConnected) fresh.push(button);
    drawRow(button, pageRows[from + i]);
  }
  list.append(...fresh);
  built = { from, to };
  setSpacers();
  if (list.firstElementChild) watchRowHeight(list.firstElementChild);
  keepTabStop();
}

// Scrolling keeps the buttons of rows that stay in range, so focus stays on its row; when the
// focused row goes out of range, the list itself keeps the focus and its keys go on from the
// selected row.
function shiftRange(from, to) {
  const list = $('rows');
  const focused = list.contains(document.activeElement) && document.activeElement !== list;
  const keepFrom = Math.max(from, built.from);
  const keepTo = Math.min(to, built.to);
  if (keepFrom >= keepTo) {
    drawRange(from, to);
  } else {
    for (let i = built.from; i < keepFrom; i++) list.firstElementChild.remove();
    for (let i = keepTo; i < built.to; i++) list.lastElementChild.remove();
    const made = (first, last) => {
      const buttons = [];
      for (let i = first; i < last; i++) {
        const button = newButton();
        drawRow(button, pageRows[i]);
        buttons.push(button);
      }
      return buttons;
    };
    list.prepend(...made(from, keepFrom));
    list.append(...made(keepTo, to));
    built = { from, to };
    setSpacers();
    keepTabStop();
  }
  if (focused && (keepFrom >= keepTo || !list.contains(document.activeElement))) list.focus({ preventScroll: true });
}

// With the selected row out of range, the first row on screen keeps the list reachable by Tab.
function keepTabStop() {
  const list = $('rows');
  if (list.firstElementChild === null || list.querySelector('.row[tabindex="0"]')) return;
  const onScreen = measured() ? Math.floor(seenTop / sizes.row) - built.from : 0;
  const button = list.children[Math.min(list.children.length - 1, Math.max(0, onScreen))];
  button.tabIndex = 0;
}

// Rows that can be on screen while row `index` is, with the margin.
function rangeAround(index) {
  if (!measured()) return [0, pageRows.length];
  const reach = screenful() + margin;
  return [Math.max(0, index - reach), Math.min(pageRows.length, index + reach + 1)];
}

// Rows on screen with the list scrolled to `top`, with the margin.
function rangeAt(top) {
  if (!measured()) return [0, pageRows.length];
  const first = Math.floor(top / sizes.row);
  return [Math.max(0, first - margin), Math.min(pageRows.length, first + screenful() + margin + 1)];
}

// Scroll events come before the frame is painted: rows that scroll into view are built in time.
function followScroll() {
  const list = $('rows');
  seenTop = list.scrollTop;
  scrolled = seenTop !== 0;
  if (!measured()) return;
  const first = Math.floor(seenTop / sizes.row);
  const last = Math.min(pageRows.length, first + screenful() + 1);
  if (first >= built.from && last <= built.to) return;
  shiftRange(...rangeAt(seenTop));
}

// The button of a row of the page, built first when the list is elsewhere.
function buttonAt(index) {
  if (index < built.from || index >= built.to) drawRange(...rangeAround(index));
  return $('rows').children[index - built.from];
}

// The scroll waits for the frame, where the page is laid out once anyway.
let scrollFrame = 0;

function scrollListTo(top) {
  cancelAnimationFrame(scrollFrame);
  scrollFrame = requestAnimationFrame(() => {
    $('rows').scrollTop = top();
  });
}

// Where the list scrolls to centre row `index`, as far as the page's height lets it.
function centredTop(index) {
  const top = index * sizes.row - (sizes.list - sizes.row) / 2;
  return Math.max(0, Math.min(top, pageRows.length * sizes.row - sizes.list));
}

function centre(button, index) {
  if (measured()) scrollListTo(() => centredTop(index));
  else scrollListTo(() => button.offsetTop - ($('rows').clientHeight - button.offsetHeight) / 2);
  scrolled = true;
}

function toTop() {
  if (!scrolled) return;
  scrollListTo(() => 0);
  scrolled = false;
}

// Draws the page from start and selects the target, or the first row of the page.
export function page(target, cause = navigated) {
  pageRows = view.filtered.slice(view.start, view.start + pageSize);
  const index = target ? pageRows.indexOf(target) : -1;
  drawRange(...rangeAt(index >= 0 && measured() ? centredTop(index) : 0));
  const total = view.filtered.length;
  $('pages').hidden = total <= pageSize;
  $('prev').disabled = view.start === 0;
  $('next').disabled = view.start + pageRows.length >= total;
  setText($('number'), pagerText(view.start, pageRows.length, total));
  selection.select(target ?? pageRows[0] ?? null, cause);
  if (index >= 0) centre($('rows').children[index - built.from], index);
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
  setText($('all'), tr('Messages　') + view.data.length);
  setText($('flags'), tr('⚠　Flagged　') + countFlagged(view.data));
  setText($('schemaFilter'), schemaFilterText());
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
  const index = from ? view.start + built.from + Array.prototype.indexOf.call($('rows').children, from)
    : Math.max(view.start, view.filtered.indexOf(selection.row));
  const next = keyTarget(event.key, index, view.filtered.length, screenRows());
  if (next === null) return;
  event.preventDefault();
  const row = view.filtered[next];
  if (next >= view.start && next < view.start + pageSize) selection.select(row, navigated);
  else {
    view.start = pageStartOf(view.filtered, row);
    page(row, paged);
  }
  buttonAt(next - view.start)?.focus();
}

function highlight({ row, selected }) {
  if (!selected) return;
  for (const stop of $('rows').querySelectorAll('.active, [tabindex="0"]')) {
    stop.classList.remove('active');
    stop.tabIndex = -1;
  }
  const button = row ? $('l' + row.line) : null;
  if (button) {
    button.classList.add('active');
    button.tabIndex = 0;
  } else {
    keepTabStop();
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
  // Focusable from code alone: it holds the focus while the focused row is scrolled away.
  $('rows').tabIndex = -1;
  $('rows').addEventListener('scroll', followScroll);
  watchSizes();
}
