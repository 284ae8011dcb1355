// The "Firmware Compare" page: the current capture (A) against a second one the user chooses (B).
import { firmwareInput, maxBytes } from '../analyze.js';
import { readCapture } from '../analysis/import.js';
import { cellText, firmwareRows, isStats } from '../analysis/firmware-table.js';
import { tr } from '../i18n.js';
import { decodeCapture } from '../inspector/capture-file.js';
import { view } from '../inspector/view.js';
import { analysisPage } from './analysis-page.js';

async function stats(page, input) {
  const answer = await page.run('FirmwareStats', input.delays, input.failures);
  if (!isStats(answer)) throw new Error('invalid answer');
  return answer;
}

function table(page, a, statsA, b, statsB) {
  page.result.replaceChildren();
  if (a.mix !== b.mix) page.add('p', tr('Different request mix.'), page.result).className = 'mixWarning';
  const grid = page.add('table', '', page.result);
  grid.className = 'firmwareTable';
  const head = page.add('tr', '', page.add('thead', '', grid));
  for (const text of ['', 'A', 'B']) page.add('th', text, head);
  const body = page.add('tbody', '', grid);
  for (const [label, translated, left, right] of firmwareRows(a, statsA, b, statsB)) {
    const row = page.add('tr', '', body);
    page.add('th', translated ? tr(label) : label, row);
    page.add('td', cellText(left, page.format), row);
    page.add('td', cellText(right, page.format), row);
  }
}

async function compare(page, file, latest) {
  const rowsA = view.data;
  try {
    if (file.size > maxBytes) throw new Error('too large');
    const rowsB = readCapture(decodeCapture(new Uint8Array(await file.arrayBuffer()))).rows;
    const a = firmwareInput(rowsA);
    const b = firmwareInput(rowsB);
    const [statsA, statsB] = await Promise.all([stats(page, a), stats(page, b)]);
    if (latest() && view.data === rowsA) table(page, a, statsA, b, statsB);
  } catch {
    if (latest()) page.fail();
  }
}

export function firmwareCompare() {
  const page = analysisPage('Firmware Compare', 'A is the current log. Choose B from the same test scenario.');
  const input = page.add('input', '', page.bar);
  input.type = 'file';
  input.hidden = true;
  input.id = 'firmwareFile';
  const choose = page.add('button', tr('Open capture') + ' B', page.bar);
  choose.type = 'button';
  choose.id = 'firmwareOpen';
  choose.addEventListener('click', () => input.click());
  let chosen = 0;
  input.addEventListener('change', () => {
    const file = input.files[0];
    input.value = '';
    if (!file) return;
    // Only the last choice of B may fill the page.
    const ticket = ++chosen;
    compare(page, file, () => page.current() && ticket === chosen);
  });
}
