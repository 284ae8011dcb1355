// The lab dialog: choose a version and scenario, tune the run, run it live or open its recording.
import { analyze } from '../analyze.js';
import { tr } from '../i18n.js';
import { compareWithServer } from '../inspector/compare-logs.js';
import { note } from '../inspector/dialog.js';
import { offerServerComparison } from '../inspector/playback.js';
import { showLab } from '../inspector/source.js';
import { $, view } from '../inspector/view.js';
import { recordings } from '../recordings.js';
import { failureNote, fields, labMode, panelState, settings, v201 } from './lab-panel.js';

let running = false;
// Counts the openings of the panel: a run's result belongs to the opening that started it.
let opening = 0;

const fieldInput = (name) => $(name + 'Setting');

function choices() {
  return { native: Boolean(view.call), running, version: $('labVersion').value, scenario: $('scenario').value, custom: $('custom').checked };
}

function labLabels() {
  const state = panelState(choices());
  $('labVersion').disabled = state.choicesDisabled;
  $('scenario').disabled = state.choicesDisabled;
  for (const { value, label } of state.options) $('scenario').querySelector(`option[value="${value}"]`).textContent = tr(label);
  $('scenarioInfo').textContent = tr(state.info);
  $('runLab').textContent = tr(state.runText);
  $('runLab').disabled = state.runDisabled;
  $('runLab').hidden = state.runHidden;
  $('openReplay').textContent = tr('Open recording');
  $('openReplay').disabled = state.replayDisabled;
  $('openReplay').hidden = state.replayHidden;
  $('labHint').textContent = tr(state.hint);
  $('tuning').hidden = state.tuningHidden;
  $('custom').disabled = state.customDisabled;
  $('controls').hidden = state.controlsHidden;
  for (const name of fields) {
    const input = fieldInput(name);
    input.disabled = state.fields[name].disabled;
    input.closest('label').hidden = state.fields[name].hidden;
  }
  return state;
}

function panelOpen(ticket) {
  return ticket === opening && $('dialog').open && !$('labPanel').hidden;
}

export function openLab() {
  note(tr('OCPP Lab'), tr('One simulated station and server. No hardware connection.'));
  opening++;
  $('labPanel').hidden = false;
  labLabels();
}

// A lab result, live or built in, becomes the lab view; its server side is what it is compared with.
export function loadRun(result, live) {
  const run = { station: analyze(result.station), server: analyze(result.server), live, scenario: result.scenario };
  if ($('dialog').open) $('dialog').close();
  showLab(run);
}

function openRecording() {
  loadRun(recordings[labMode($('labVersion').value, $('scenario').value)], false);
}

// The first enabled field the document's own validation refuses, or null.
function refusedField() {
  return fields.map(fieldInput).find((input) => !input.disabled && !input.checkValidity()) ?? null;
}

async function runLab() {
  if (!view.call || running) return;
  const state = panelState(choices());
  if (state.customised) {
    const refused = refusedField();
    if (refused) {
      refused.reportValidity();
      return;
    }
  }
  const values = Object.fromEntries(fields.map((name) => [name, Number(fieldInput(name).value)]));
  const disabled = Object.fromEntries(fields.map((name) => [name, fieldInput(name).disabled]));
  const mode = labMode($('labVersion').value, $('scenario').value);
  const ticket = opening;
  running = true;
  labLabels();
  let result;
  let failed = false;
  try {
    result = state.customised ? await view.call('Desk.Custom', mode, settings(values, disabled)) : await view.call('Desk.Simulate', mode);
  } catch {
    failed = true;
  }
  running = false;
  labLabels();
  if (!panelOpen(ticket)) return;
  if (!failed) {
    try {
      loadRun(result, true);
      return;
    } catch {
      // A run whose captures do not read is a failed run.
    }
  }
  $('scenarioInfo').textContent = tr(failureNote);
}

// Start-up with `replay` naming a recording: the controls show its run, the view opens it.
export function replayRecording(key) {
  if (!Object.hasOwn(recordings, key)) return false;
  const version = key.startsWith(v201) ? v201 : '';
  $('labVersion').value = version;
  $('scenario').value = key.slice(version.length);
  loadRun(recordings[key], false);
  return true;
}

export function bindLab() {
  $('lab').hidden = false;
  $('lab').addEventListener('click', openLab);
  for (const id of ['labVersion', 'scenario', 'custom']) $(id).addEventListener('change', labLabels);
  $('runLab').addEventListener('click', runLab);
  $('openReplay').addEventListener('click', openRecording);
  offerServerComparison(compareWithServer);
  $('dialog').addEventListener('close', () => { opening++; });
}

// The panel is redrawn once the bridge is known: live runs need it.
export function refreshLab() {
  if (!$('labPanel').hidden) labLabels();
}
