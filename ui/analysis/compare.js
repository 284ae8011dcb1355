// Two logs of one exchange side by side: which frames only one side recorded, which differ,
// and the typical offset of B's clock against A's. No DOM here.
import { fail } from './messages.js';

export const envelopeMessage = 'Comparison requires timestamped envelopes in both files.';

function identity(row) {
  return row.dir + '/' + row.kind + '/' + row.id;
}

// Equal as JSON values: member order is not content, array order is. Walked in place rather
// than written out sorted, because comparing two full logs should cost less than reading one.
function sameValue(x, y) {
  if (x === y) return true;
  if (typeof x !== 'object' || typeof y !== 'object' || x === null || y === null) return false;
  if (Array.isArray(x)) {
    if (!Array.isArray(y) || x.length !== y.length) return false;
    for (let i = 0; i < x.length; i++) if (!sameValue(x[i], y[i])) return false;
    return true;
  }
  if (Array.isArray(y)) return false;
  const keys = Object.keys(x);
  if (keys.length !== Object.keys(y).length) return false;
  for (const key of keys) if (!Object.hasOwn(y, key) || !sameValue(x[key], y[key])) return false;
  return true;
}

// identity → its row, or null once it was seen twice; in order of first appearance.
function indexed(rows) {
  const index = new Map();
  for (const row of rows) {
    if (!row.dir) fail(envelopeMessage);
    const key = identity(row);
    index.set(key, index.has(key) ? null : row);
  }
  return index;
}

export function median(values) {
  if (values.length === 0) return null;
  const sorted = [...values].sort((x, y) => x - y);
  const n = sorted.length;
  return (sorted[Math.floor(n / 2)] + sorted[Math.floor((n - 1) / 2)]) / 2;
}

export function compare(left, right) {
  const a = indexed(left);
  const b = indexed(right);
  const matches = new Map();
  const gaps = [];
  const offsets = [];
  let ambiguous = 0;
  const visit = (key) => {
    const inA = a.get(key);
    const inB = b.get(key);
    if (inA === null || inB === null) {
      ambiguous++;
    } else if (inB === undefined) {
      gaps.push({ side: 'A', row: inA, reason: 'Only in A' });
    } else if (inA === undefined) {
      gaps.push({ side: 'B', row: inB, reason: 'Only in B' });
    } else if (!sameValue(inA.frame, inB.frame)) {
      gaps.push({ side: 'A', row: inA, other: inB.line, reason: 'Different content' });
    } else {
      matches.set(inA.line, inB.line);
      if (inA.at !== null && inB.at !== null) offsets.push(inB.at - inA.at);
    }
  };
  for (const key of a.keys()) visit(key);
  for (const key of b.keys()) if (!a.has(key)) visit(key);
  return { matches, gaps, ambiguous, median: median(offsets) };
}

const onlyIssue = (row, issue) => row !== undefined && row.issues.length === 1 && row.issues[0] === issue;

// A reply recorded on one side only whose request both sides recorded identically: the mark
// of a recorder that lost one entry, not of a network failure.
export function replyEvidence(left, right, result) {
  // Each built only when a gap needs it: most comparisons have few gaps and long logs.
  const lazy = (make) => {
    let made = null;
    return () => (made ??= make());
  };
  const rowsA = lazy(() => new Map(left.map((row) => [row.line, row])));
  const rowsB = lazy(() => new Map(right.map((row) => [row.line, row])));
  const backwards = lazy(() => new Map([...result.matches].map(([lineA, lineB]) => [lineB, lineA])));
  for (const gap of result.gaps) {
    if (gap.reason === 'Different content' || gap.row.kind === 2 || gap.row.pair === undefined) continue;
    const inA = gap.side === 'A' ? gap.row.pair : backwards().get(gap.row.pair);
    const inB = gap.side === 'A' ? result.matches.get(gap.row.pair) : gap.row.pair;
    if (inA === undefined || inB === undefined) continue;
    const request = gap.side === 'A' ? rowsB().get(inB) : rowsA().get(inA);
    if (onlyIssue(request, 'No reply in capture')) gap.evidence = { a: inA, b: inB };
  }
  return result;
}

// The summary's word for differences, by the language's plural category where it has its own.
export const russianDifferences = { one: 'различие', few: 'различия', many: 'различий' };

export function differencesWord(count, code, tr) {
  if (code === 'ru') {
    const category = new Intl.PluralRules('ru').select(count);
    return ' ' + (russianDifferences[category] ?? russianDifferences.many) + '　·　';
  }
  return count === 1 ? tr(' difference　·　') : tr(' differences　·　');
}
