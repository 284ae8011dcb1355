// Opening and closing a local capture file.
import { readCapture } from '../analysis/import.js';
import { errorMessage, tr } from '../i18n.js';
import { decodeCapture, sizeMessage, sizeRoute } from './capture-file.js';
import { note } from './dialog.js';
import { show } from './source.js';
import { $, view } from './view.js';

let opening = 0;
let archiveHandoff = null;

// The archive analysis registers itself to take files beyond the capture limit.
export function takeLargeFiles(handler) {
  archiveHandoff = handler;
}

export async function openFile(file) {
  if (!file) return;
  const ticket = ++opening;
  try {
    const route = sizeRoute(file.size, Boolean(view.call && archiveHandoff));
    if (route === 'archive') {
      archiveHandoff(file);
      return;
    }
    if (route === 'refuse') throw new Error(sizeMessage);
    const text = decodeCapture(new Uint8Array(await file.arrayBuffer()));
    const { rows, passed } = readCapture(text);
    if (ticket !== opening) return;
    view.fileData = rows;
    view.filePassed = passed;
    view.fileName = file.name;
    $('loaded').textContent = file.name;
    $('local').hidden = false;
    show('local');
  } catch (error) {
    if (ticket === opening) note(tr('Could not open capture'), errorMessage(error));
  }
}

export function closeFile() {
  view.fileData = null;
  view.filePassed = null;
  view.fileName = '';
  view.call?.('Desk.ArchiveClear').catch(() => {});
  $('local').hidden = true;
  $('loaded').textContent = '';
  show('gap');
}

export function bindFiles() {
  const input = $('file');
  $('open').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    const file = input.files[0];
    input.value = '';
    openFile(file);
  });
  $('loaded').addEventListener('click', () => show('local'));
  $('forget').addEventListener('click', closeFile);
}
