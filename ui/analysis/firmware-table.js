// The rows of the firmware comparison from both captures' inputs and statistics, DOM-free.
const statRows = ['Requests', 'No reply in capture', 'Errors / declines', 'Timed replies', 'p95 · ms'];

export const isStats = (stats) => Array.isArray(stats) && stats.length === statRows.length &&
  stats.every((n) => Number.isSafeInteger(n) && n >= -1);

// [label, translate the label?, A, B]; numbers stay numbers for the page to format.
export function firmwareRows(a, statsA, b, statsB) {
  return [
    ['Firmware', false, a.version, b.version],
    ['Excluded', true, a.excluded, b.excluded],
    ...statRows.map((label, k) => [label, true, statsA[k], statsB[k]]),
  ];
}

// Negative figures (p95 without timed replies) show as a dash.
export function cellText(value, number) {
  if (typeof value === 'string') return value;
  return value < 0 ? '—' : number(value);
}
