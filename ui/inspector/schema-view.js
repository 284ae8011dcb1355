// The schema lens in the inspector: it runs once the first rows are painted, then fills the
// overview count, the "Schema" filter and the detail panel's "Schema" section.
import { tr } from '../i18n.js';
import { selection } from './selection.js';
import { $, indexOfRow, view } from './view.js';

let ticket = 0;
let texts = null; // the lens's text functions, loaded with the lens

// The protocol of a source that declares none itself: the built-in examples are written as
// OCPP 1.6, their transaction example as 2.0.1; a lab run names its own.
export function sourceProtocol(mode, labRun) {
  if (mode === 'tx') return 'ocpp2.0.1';
  if (mode === 'lab') return labRun?.protocol;
  if (mode === 'local') return undefined;
  return 'ocpp1.6';
}

// The row's result, or null while the lens is still running.
function resultOf(row) {
  if (!view.schema || !row) return null;
  return view.schema.results[indexOfRow(row)] ?? null;
}

export function isSchemaViolation(row, index) {
  return view.schema?.results[index]?.state === 'invalid';
}

export function schemaFilterText() {
  return tr('Schema　') + (view.schema ? view.schema.invalid : '…');
}

export function drawSchemaOverview() {
  const check = view.schema;
  $('schemaFilter').textContent = schemaFilterText();
  $('schemaFilter').disabled = !check;
  $('schemaCount').closest('.counter').toggleAttribute('data-violations', Boolean(check?.invalid));
  if (view.schemaFailed) {
    $('schemaCount').textContent = '—';
    $('schemaBreakdown').textContent = tr('Schema check unavailable.');
  } else if (!check) {
    $('schemaCount').textContent = '…';
    $('schemaBreakdown').textContent = tr('Checking…');
  } else {
    $('schemaCount').textContent = String(check.invalid);
    $('schemaBreakdown').textContent = texts.schemaBreakdownText(check, tr);
  }
}

function drawSection({ row, selected }) {
  if (!selected) return;
  $('schema').hidden = !row;
  const result = resultOf(row);
  const items = [];
  if (!row) {
    $('schemaState').textContent = '';
  } else if (view.schemaFailed) {
    $('schemaState').textContent = tr('Schema check unavailable.');
  } else if (!result) {
    $('schemaState').textContent = tr('Checking…');
  } else {
    $('schemaState').textContent = texts.schemaStateText(result, tr);
    if (result.state === 'invalid') {
      for (const line of texts.violationLines(result, tr)) {
        const item = document.createElement('li');
        item.textContent = line;
        items.push(item);
      }
    }
  }
  $('schema').dataset.state = result?.state ?? 'pending';
  $('schemaList').replaceChildren(...items);
}

export function redrawSchema() {
  drawSchemaOverview();
  drawSection({ row: selection.row, selected: true });
}

function afterPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// Checks the rows now shown; a result for rows no longer shown is dropped.
export async function checkSchemas() {
  const mine = ++ticket;
  const rows = view.data;
  const fallback = sourceProtocol(view.modeName, view.labRun);
  view.schema = null;
  view.schemaFailed = false;
  redrawSchema();
  await afterPaint();
  let check;
  try {
    const [lens, words] = await Promise.all([import('../analysis/schema-lens.js'), import('../analysis/schema-text.js')]);
    texts = words;
    if (mine !== ticket || rows !== view.data) return;
    check = lens.schemaCheck(rows, fallback);
  } catch (error) {
    if (mine !== ticket) return;
    view.schemaFailed = true;
    redrawSchema();
    throw error;
  }
  if (mine !== ticket || rows !== view.data) return;
  view.schema = check;
  redrawSchema();
}

export function bindSchema() {
  selection.subscribe(drawSection);
}
