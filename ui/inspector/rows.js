// What the message list shows and which rows it lists; no DOM here.
export const pageSize = 120;

// The searched text of every row, made once per capture: a keystroke is then
// one pass of substring tests.
const searchKeys = new WeakMap();

function searchKeysOf(data) {
  let keys = searchKeys.get(data);
  if (keys === undefined || keys.length !== data.length) {
    keys = data.map((row) => (row.name + ' ' + row.id).toLowerCase());
    searchKeys.set(data, keys);
  }
  return keys;
}

const hasIssues = (row) => row.issues.length > 0;

// Rows that pass `only` and whose name and id contain the query, in capture order. `only` is
// true for the rows with issues, or a test of (row, index in data), or false for every row.
export function filterRows(data, query, only) {
  const needle = query.trim().toLowerCase();
  if (!needle && !only) return data.slice();
  const keys = needle ? searchKeysOf(data) : null;
  const keep = only === true ? hasIssues : only;
  const kept = [];
  for (let i = 0; i < data.length; i++) {
    const row = data[i];
    if (keep && !keep(row, i)) continue;
    if (needle && !keys[i].includes(needle)) continue;
    kept.push(row);
  }
  return kept;
}

// First index of the page that holds the target; the first page without one.
export function pageStartOf(filtered, target) {
  const index = target ? filtered.indexOf(target) : -1;
  return index < 0 ? 0 : index - (index % pageSize);
}

export function pagerText(start, shown, total) {
  return (start + 1) + '–' + (start + shown) + ' / ' + total;
}

export function utcText(at) {
  return at === null || at === undefined ? '—' : new Date(at).toISOString().slice(11, 19);
}

export function fromText(dir, tr) {
  if (dir === 'station') return tr('Station');
  if (dir === 'server') return tr('Server');
  return '—';
}

export function messageText(row) {
  if (row.issues.length > 0) return '⚠ ' + row.name;
  return row.kind >= 3 && row.kind <= 5 ? '↳ ' + row.name : row.name;
}

export function rttText(row, tr) {
  return typeof row.delay === 'number' ? row.delay + tr(' ms') : '—';
}

export function countFlagged(data) {
  let flagged = 0;
  for (const row of data) if (row.issues.length > 0) flagged += 1;
  return flagged;
}
