// Opening and closing a local capture file.
import { archive } from '../analysis/archive-state.js';
import { EarlyRecords, readLines } from '../analysis/import.js';
import { errorMessage, tr } from '../i18n.js';
import { sizeMessage, sizeRoute, streamCapture } from './capture-file.js';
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
    const early = new EarlyRecords();
    const lines = await streamCapture(file, early);
    if (ticket !== opening) return;
    openLines(lines, file.name, undefined, early);
  } catch (error) {
    if (ticket === opening) note(tr('Could not open capture'), errorMessage(error));
  }
}

// The file, or only the lines of `range` ({ first, last }) with their numbers kept. A file
// that holds several connections is refused with an offer to open each one on its own.
function openLines(lines, name, range, early) {
  let read;
  try {
    read = readLines(lines, range, early);
  } catch (error) {
    note(tr('Could not open capture'), errorMessage(error));
    if (Array.isArray(error?.connections)) offerConnections(lines, name, error.connections);
    return;
  }
  openRows(read.rows, read.passed, range === undefined ? name : `${name} · ${range.first}–${range.last}`);
}

// Analysed rows become the open local file, under `label` in the side bar.
export function openRows(rows, passed, label) {
  view.fileData = rows;
  view.filePassed = passed;
  view.fileName = label;
  $('loaded').textContent = label;
  $('local').hidden = false;
  show('local');
}

function offerConnections(lines, name, connections) {
  const box = $('connections');
  const buttons = connections.map((range, k) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = tr('Connection ') + (k + 1) + tr(' · lines ') + range.first + '–' + range.last;
    button.addEventListener('click', () => {
      $('dialog').close();
      ++opening;
      openLines(lines, name, range);
    });
    return button;
  });
  const intro = document.createElement('p');
  intro.textContent = tr('Open one connection of the file, with its line numbers kept:');
  box.replaceChildren(intro, ...buttons);
  box.hidden = false;
}

export function closeFile() {
  view.fileData = null;
  view.filePassed = null;
  view.fileName = '';
  archive.forget();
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
