// "Compare logs": what the current capture is compared with depends on where it came from.
import { readCapture } from '../analysis/import.js';
import { simulatedServerCapture } from '../analysis/simulated-server.js';
import { errorMessage, tr } from '../i18n.js';
import { decodeCapture, sizeMessage, sizeRoute } from './capture-file.js';
import { comparison } from './comparison.js';
import { note } from './dialog.js';
import { navigated, selection } from './selection.js';
import { $, view } from './view.js';

function failed(error) {
  note(tr('Could not compare'), errorMessage(error));
}

export function compareWithServer() {
  // Playback stops: the user is looking at the differences now.
  selection.announce(navigated);
  try {
    comparison(view.labRun.server, { key: 'server capture' });
  } catch (error) {
    failed(error);
  }
}

// The second file goes through the same size rule, decoding and importer as the first; its
// result is dropped when the inspector moved on to another capture meanwhile.
export async function compareWithFile(file) {
  if (!file) return;
  const shown = view.data;
  try {
    if (sizeRoute(file.size, false) !== 'read') throw new Error(sizeMessage);
    const text = decodeCapture(new Uint8Array(await file.arrayBuffer()));
    const other = readCapture(text).rows;
    if (view.data !== shown) return;
    comparison(other, file.name);
  } catch (error) {
    if (view.data === shown) failed(error);
  }
}

export function compareLogs() {
  const mode = view.modeName;
  if (mode === 'lab') return compareWithServer();
  if (mode === 'tx' || mode === 'local') return $('second').click();
  try {
    comparison(simulatedServerCapture(view.data), { key: 'simulated server capture' });
  } catch (error) {
    failed(error);
  }
}

export function bindCompareLogs() {
  $('compare').hidden = false;
  $('compare').addEventListener('click', compareLogs);
  const input = $('second');
  input.addEventListener('change', () => {
    const file = input.files[0];
    input.value = '';
    compareWithFile(file);
  });
}
