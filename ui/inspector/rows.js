// What the message list shows and which rows it lists; no DOM here.
export const pageSize = 120;

// The searched texts of every row, made once per capture: a keystroke is then one pass of
// substring tests. Payload texts are made only once a payload search asks for them.
const nameKeys = new WeakMap();
const payloadKeys = new WeakMap();

const nameKey = (row) => (row.name + ' ' + row.id).toLowerCase();
const payloadKey = (row) => (row.name + ' ' + JSON.stringify(row.frame)).toLowerCase();

function keysOf(data, cache, key) {
  let keys = cache.get(data);
  if (keys === undefined || keys.length !== data.length) {
    keys = data.map(key);
    cache.set(data, keys);
  }
  return keys;
}

const hasIssues = (row) => row.issues.length > 0;

// The last search's matches: typing on extends the query, and a longer query can only match rows
// the shorter one matched, so the next keystroke tests those alone.
let lastSearch = null;

function matchingIndexes(data, keys, needle, payloads) {
  const narrow = lastSearch !== null && lastSearch.data === data && lastSearch.count === data.length &&
    lastSearch.payloads === payloads && needle.includes(lastSearch.needle);
  const matches = [];
  if (narrow) {
    for (const i of lastSearch.matches) if (keys[i].includes(needle)) matches.push(i);
  } else {
    for (let i = 0; i < keys.length; i++) if (keys[i].includes(needle)) matches.push(i);
  }
  lastSearch = { data, count: data.length, payloads, needle, matches };
  return matches;
}

// Rows that pass `only` and whose name and id (with `payloads`, name and whole frame) contain the
// query, in capture order. `only` is true for the rows with issues, or a test of (row, index in
// data), or false for every row.
export function filterRows(data, query, only, payloads = false) {
  const needle = query.trim().toLowerCase();
  if (!needle && !only) return data.slice();
  const keep = only === true ? hasIssues : only;
  const kept = [];
  if (!needle) {
    for (let i = 0; i < data.length; i++) if (keep(data[i], i)) kept.push(data[i]);
    return kept;
  }
  const keys = payloads ? keysOf(data, payloadKeys, payloadKey) : keysOf(data, nameKeys, nameKey);
  for (const i of matchingIndexes(data, keys, needle, payloads)) {
    if (!keep || keep(data[i], i)) kept.push(data[i]);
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

// Where a list key moves the selection, as an index of the filtered rows: arrows by one, Page keys
// by a screen of rows, Home and End to the ends. Null for other keys or when nothing moves.
export function keyTarget(key, index, count, screen) {
  if (count === 0) return null;
  const step = Math.max(1, screen);
  const moves = {
    ArrowDown: index + 1, ArrowUp: index - 1, PageDown: index + step, PageUp: index - step, Home: 0, End: count - 1,
  };
  if (!(key in moves)) return null;
  const next = Math.min(count - 1, Math.max(0, moves[key]));
  return next === index ? null : next;
}
