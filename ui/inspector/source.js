// Switching what the inspector shows: a built-in example, the opened file or a lab run.
import { analyze, example } from '../analyze.js';
import { plot, resetPick } from './chart.js';
import { clearCompare } from './comparison.js';
import { clearFilters, refresh } from './list.js';
import { showPlayback } from './playback.js';
import { showPassedOver } from './passed-over.js';
import { protocolLabel } from './protocol.js';
import { checkSchemas } from './schema-view.js';
import { navigated } from './selection.js';
import { updateTitle } from './title.js';
import { $, setData, view } from './view.js';

function rowsOf(mode) {
  if (mode === 'lab') return view.labRun.station;
  if (mode === 'local') return view.fileData;
  return analyze(example(mode));
}

function markSource(mode) {
  $('lab').classList.toggle('active', mode === 'lab');
  for (const button of document.querySelectorAll('.examples [data-mode]')) {
    button.classList.toggle('active', button.dataset.mode === mode);
  }
  $('loaded').classList.toggle('active', mode === 'local');
}

let hints = () => undefined;

// The hint bar under the title registers itself: it hears every change of the shown rows and
// may name the row an opened file starts on.
export function onShownRows(handler) {
  hints = handler;
}

function firstToSelect(rows, recommended) {
  return recommended ?? rows.find((row) => row.issues.length > 0) ?? rows[0];
}

// A new source is the user going elsewhere: playback stops when its rows are selected.
export function show(mode) {
  view.modeName = mode;
  clearCompare();
  resetPick();
  setData(rowsOf(mode));
  markSource(mode);
  showPlayback(mode === 'lab');
  $('protocol').textContent = protocolLabel(view.data, mode);
  showPassedOver();
  updateTitle(mode);
  clearFilters();
  plot();
  const recommended = hints(view.data);
  refresh(firstToSelect(view.data, mode === 'local' ? recommended : undefined), navigated);
  checkSchemas().catch((error) => (globalThis.reportError ?? console.error)(error));
}

// The lab view hands over its run here; the station's capture is what is listed.
export function showLab(run) {
  view.labRun = run;
  show('lab');
}
