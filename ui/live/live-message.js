// From a pulse chip to the recorded message behind it, and the hint buttons under the title.
import { analyze } from '../analyze.js';
import { fieldFindings } from '../analysis/field-findings.js';
import { locateEvent } from '../analysis/pulse-summary.js';
import { tr } from '../i18n.js';
import { seek } from '../inspector/list.js';
import { openRows } from '../inspector/open-file.js';
import { navigated, selection } from '../inspector/selection.js';
import { $, indexOfRow, view } from '../inspector/view.js';
import { getLiveStatus, live, liveCall } from './live-state.js';

function samePort(a, b) {
  return a.evse === b.evse && a.connector === b.connector && a.state === b.state && (a.errorCode ?? '') === (b.errorCode ?? '');
}

// The run behind the chip still stands as the chip showed it.
function stillCurrent(status, target) {
  if (!status?.address) return false;
  const run = status.runs?.[target.index];
  if (!run || run.state !== 'Connected' || run.id !== target.id || run.protocol !== target.protocol || !run.health) return false;
  if (!target.port) return true;
  const ports = run.health.ports ?? [];
  return ports.filter((port) => port.evse === target.port.evse && port.connector === target.port.connector).length === 1 &&
    ports.some((port) => samePort(port, target.port));
}

// Jumps to a row of the shown capture: playback pauses, the line is centred.
function jumpToIndex(index) {
  if (index >= 0) seek(index, navigated);
}

export function jumpToLine(line) {
  jumpToIndex(view.data.findIndex((row) => row.line === line));
}

function showSnapshot(rows, title, index) {
  if (view.modeName === 'local' && view.fileData && view.fileData !== live.liveSnapshot) {
    const current = selection.row ? indexOfRow(selection.row) : undefined;
    live.previousFile = { rows: view.fileData, passed: view.filePassed, title: view.fileName, index: current ?? 0 };
  }
  live.liveSnapshot = rows;
  openRows(rows, null, title);
  if ($('dialog').open) $('dialog').close();
  jumpToIndex(index);
}

// Rejects when the message cannot be shown as the chip described it; an answer that arrives
// after the user moved on is dropped without a word.
export async function openLiveMessage(target) {
  const ticket = ++live.requestNumber;
  const file = view.fileData;
  const dialogOpen = $('dialog').open;
  const box = live.boxNumber;
  const rows = analyze(await liveCall('Capture', target.index));
  const status = await getLiveStatus();
  if (ticket !== live.requestNumber || view.fileData !== file || $('dialog').open !== dialogOpen || live.boxNumber !== box) return;
  const index = locateEvent(rows, target);
  if (index < 0 || !stillCurrent(status, target)) throw new Error('status changed');
  showSnapshot(rows, target.id + ' · ' + target.protocol, index);
}

// A run's whole capture as the open file, from its card's "Open capture"; dropped when the
// live box it was asked from is gone by the time it arrives.
export async function openRunCapture(index, run) {
  const box = live.boxNumber;
  const rows = analyze(await liveCall('Capture', index));
  if (live.boxNumber !== box) return;
  showSnapshot(rows, run.id + ' · ' + run.protocol, -1);
}

function hintButton(bar, text, action) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = text;
  button.addEventListener('click', action);
  bar.append(button);
}

// The bar under the title: back to the file a snapshot replaced, the first station fault and
// the field findings. Returns the row to start on, or nothing.
export function captureHints(rows) {
  const bar = $('captureHints');
  bar.replaceChildren();
  live.requestNumber++;
  if (rows !== live.liveSnapshot) {
    live.previousFile = null;
    live.liveSnapshot = null;
  }
  if (!rows || rows.length === 0) {
    bar.hidden = true;
    return undefined;
  }
  const fault = rows.find((row) => row.issues.includes('Station fault'));
  const { findings } = fieldFindings(rows);
  if (fault || findings.length > 0) {
    const lead = document.createElement('small');
    lead.textContent = fault ? tr('Inspect the station fault code.') : tr(findings[0].label);
    bar.append(lead);
  }
  const previous = live.previousFile;
  if (previous) {
    hintButton(bar, '← ' + previous.title, () => {
      live.previousFile = null;
      live.liveSnapshot = null;
      openRows(previous.rows, previous.passed, previous.title);
      jumpToIndex(previous.index);
    });
  }
  if (fault) hintButton(bar, tr('Station fault') + ' · #' + fault.line, () => jumpToLine(fault.line));
  for (const finding of findings) {
    hintButton(bar, finding.id + ' · ' + finding.code + ' · #' + finding.line, () => jumpToLine(finding.line));
  }
  bar.hidden = bar.childElementCount === 0;
  if (fault) return fault;
  if (findings.length > 0) return rows.find((row) => row.line === findings[0].line);
  return undefined;
}
