// The Live Connections dialog: its pulse, the sections other views mount, the Connection
// Doctor, the mode forms, the controls and one card per run.
import { inputProblem } from '../analysis/live-access.js';
import { timeLeft } from '../analysis/pulse-summary.js';
import { language, tr } from '../i18n.js';
import { note } from '../inspector/dialog.js';
import { $, view } from '../inspector/view.js';
import { fieldPanel } from '../pages/field-panel.js';
import { createPulse } from '../pulse.js';
import { button, labelled, make, put, selector } from './live-elements.js';
import { buildForm, emptySecrets, modes, readForm, refreshPrompt, startLabel } from './live-form.js';
import { updateMain, watchHub } from './live-main.js';
import { jumpToLine, openLiveMessage, openRunCapture } from './live-message.js';
import { mountSection, mountedSections } from './live-sections.js';
import { getLiveStatus, live, liveCall } from './live-state.js';

const refreshEvery = 1000;
const warnBelow = 300; // seconds left
const shownActivity = 4;
const failure = 'Check connection settings.';
const unavailable = 'Desktop bridge unavailable';

let box = null; // elements of the live box on show
let refreshing = false;
let hosts = ['127.0.0.1'];

mountSection('fieldEvidence', (details, context) => {
  fieldPanel(details, context.rows, context.tr, context.language, context.make, context.jump);
  const heading = details.querySelector('summary');
  heading.after(make('small', tr('Open capture') + ' · ' + context.fileName, 'field-file muted'));
});

function notice(text) {
  box.doctor.notice.textContent = text;
}

// Every button of the dialog: disabled while its action runs, the notice cleared first, any
// failure told with one text.
function action(text, run, className = '') {
  const made = button(text, async () => {
    made.disabled = true;
    notice('');
    try {
      await run();
    } catch {
      if (box) notice(tr(failure));
    } finally {
      made.disabled = false;
    }
  }, className);
  return made;
}

function tile(label) {
  const element = make('div', '', 'live-tile');
  const value = make('strong', '—');
  element.append(make('small', tr(label)), value);
  return { element, value };
}

function doctorArticle() {
  const article = make('article', '', 'live-doctor');
  const line = make('p', tr('Connection Doctor'), 'live-latest');
  const endpoint = make('input');
  endpoint.id = 'liveEndpoint';
  endpoint.readOnly = true;
  endpoint.addEventListener('click', () => endpoint.select());
  const endpointField = labelled(tr('WSS endpoint'), endpoint).label;
  endpointField.hidden = true;
  const noticeLine = make('p', '', 'live-notice');
  noticeLine.id = 'liveNotice';
  noticeLine.setAttribute('role', 'status');
  const tiles = make('div', '', 'live-tiles');
  const online = tile('Online');
  online.element.classList.add('live-online');
  const frames = tile('Frames');
  const left = tile('Time left');
  tiles.append(online.element, frames.element, left.element);
  tiles.hidden = true;
  article.append(line, endpointField, noticeLine, tiles);
  return { article, line, endpoint, endpointField, notice: noticeLine, tiles, online, frames, left };
}

function formArticle() {
  const article = make('article', '', 'live-form');
  const mode = selector('liveMode', modes.map(([value, label]) => [value, tr(label)]));
  const bar = make('div', '', 'live-mode');
  bar.append(mode);
  // A form of its own, so the browser treats the secret fields as one sign-up; it never submits.
  const area = make('form', '', 'live-config');
  area.autocomplete = 'off';
  area.addEventListener('submit', (event) => event.preventDefault());
  article.append(bar, area);
  mode.addEventListener('change', () => {
    buildForm(area, mode.value, hosts, () => live.latestEvent);
    put(box.controls.start, startLabel(mode.value));
  });
  return { article, mode, area };
}

async function liveStart() {
  const form = readForm();
  // The call holds the only copy of each secret from here on, whatever the outcome.
  emptySecrets();
  const problem = inputProblem(form);
  if (problem) {
    notice(tr(problem));
    return;
  }
  if (form.mode === 'virtual') await liveCall('Virtual', form.port);
  else if (form.mode === 'server') {
    await liveCall(form.mutual ? 'MutualServer' : 'Server', form.address, form.port, form.ids, form.secrets);
  } else {
    await liveCall('Access', form.url, form.ids[0], form.secrets[0], form.protocol, form.mutual, form.reconnect, form.privateCA);
  }
  watchHub();
  await refresh();
  box?.article.scrollIntoView({ block: 'nearest' });
}

function controlsRow() {
  const row = make('div', '', 'live-controls');
  const start = action(startLabel('virtual'), liveStart, 'live-start');
  start.id = 'liveStart';
  const stop = action(tr('Stop'), async () => {
    await liveCall('Stop');
    await refresh();
  });
  const ca = action(tr('Save test CA'), async () => {
    if (await liveCall('Export', -1)) notice('✓ PEM');
  });
  const clear = action(tr('Clear recordings'), async () => {
    if (!confirm(tr('Clear recordings') + '?')) return;
    await liveCall('Clear');
    await refresh();
  });
  const fleet = action(tr('Fleet report'), async () => {
    if (await liveCall('Fleet')) notice('✓ JSON');
  });
  row.append(start, stop, ca, clear, fleet);
  return { row, start, stop, ca, clear, fleet };
}

function runCard(index) {
  const card = make('article', '', 'live-run');
  const title = make('p', '', 'live-run-title');
  const line = make('p', '', 'live-run-line muted');
  const activity = make('pre', '', 'live-activity');
  const health = make('div', '', 'live-health');
  const buttons = make('div', '', 'live-run-buttons');
  const open = action(tr('Open capture'), () => openRunCapture(index, card.run));
  const save = action(tr('Save raw JSONL'), async () => {
    if (!confirm(tr('Raw logs may contain private data. Save locally?'))) return;
    if (await liveCall('Export', index)) notice('✓ JSONL');
  });
  buttons.append(open, save);
  card.append(title, line, activity, health, buttons);
  return { card, title, line, activity, health, buttons, key: '' };
}

function tag(text, warning) {
  return make('span', text, warning ? 'live-tag warning' : 'live-tag');
}

function portTag(port) {
  const text = (port.evse ? 'EVSE ' + port.evse + ' / ' : '') + '#' + port.connector + ' · ' + port.state +
    (port.errorCode ? ' · ' + tr(port.errorCode) : '');
  return tag(text, port.state === 'Faulted' || port.state === 'Unavailable' || Boolean(port.errorCode));
}

function healthParts(health) {
  const parts = [make('p', tr('Reconnects') + ' · ' + health.reconnects + '   /   ' +
    (health.secondsSinceHeartbeat < 0 ? tr('No heartbeat yet') : 'Heartbeat · ' + health.secondsSinceHeartbeat + ' s'))];
  const tags = make('div', '', 'live-tags');
  if (health.events) tags.append(tag('NotifyEvent · ' + health.events, false));
  if (health.securityEvents) tags.append(tag('SecurityEventNotification · ' + health.securityEvents, true));
  if (health.resultErrors) tags.append(tag('CALLRESULTERROR · ' + health.resultErrors, true));
  if (health.contract) tags.append(tag('Plug & Charge · ' + tr(health.contract), true));
  if (tags.childElementCount > 0) parts.push(tags);
  const ports = health.ports ?? [];
  if (ports.length > 0) {
    const list = make('div', '', 'live-tags');
    list.append(...ports.map(portTag));
    parts.push(make('small', tr('Connector status'), 'live-ports-title'), list);
  }
  return parts;
}

function updateCard(entry, run) {
  entry.card.run = run;
  entry.card.dataset.online = String(run.state === 'Connected');
  put(entry.title, run.id + ' · ' + run.protocol + ' · ' + tr(run.state));
  put(entry.line, [tr(run.client ? 'Station mode' : 'Server mode'), String(run.count), run.last ? run.last + ' UTC' : 'UTC'].join(' · '));
  put(entry.activity, (run.recent ?? []).slice(-shownActivity).join('\n'));
  const key = JSON.stringify([run.health ?? null, language()]);
  if (key !== entry.key) {
    entry.key = key;
    entry.health.replaceChildren(...(run.health ? healthParts(run.health) : []));
  }
  entry.buttons.hidden = !run.count;
}

function updateCards(status) {
  const runs = status.runs ?? [];
  while (box.cards.length < runs.length) {
    const entry = runCard(box.cards.length);
    box.cards.push(entry);
    box.runs.append(entry.card);
  }
  while (box.cards.length > runs.length) box.cards.pop().card.remove();
  runs.forEach((run, k) => updateCard(box.cards[k], run));
}

function showStatus(status) {
  const running = Boolean(status.address);
  const runs = status.runs ?? [];
  live.latestEvent = status.doctor ?? '';
  put(box.doctor.line, status.doctor ? tr('Latest event') + ' · ' + tr(status.doctor) : tr('Stopped'));
  box.doctor.tiles.hidden = !running && runs.length === 0;
  put(box.doctor.online.value, String(runs.filter((run) => run.state === 'Connected').length));
  put(box.doctor.frames.value, String(runs.reduce((sum, run) => sum + (run.count ?? 0), 0)));
  put(box.doctor.left.value, running ? timeLeft(status.remaining) : '—');
  box.doctor.left.value.classList.toggle('warning', running && status.remaining < warnBelow);
  box.doctor.endpointField.hidden = !running;
  if (box.doctor.endpoint.value !== status.address) box.doctor.endpoint.value = status.address ?? '';
  const formHidden = running || runs.length > 0;
  box.form.article.hidden = formHidden;
  if (formHidden) box.form.area.replaceChildren();
  else if (box.form.area.childElementCount === 0) buildForm(box.form.area, box.form.mode.value, hosts, () => live.latestEvent);
  box.controls.start.hidden = formHidden;
  box.controls.stop.hidden = !running;
  box.controls.clear.hidden = running || runs.length === 0;
  box.controls.ca.hidden = !(running && status.address.endsWith('/ocpp/'));
  box.controls.fleet.hidden = runs.length === 0;
  updateCards(status);
}

function unavailableNow() {
  updateMain(undefined); // marks the dialog's pulse unavailable too
  if (box) notice(tr(unavailable));
}

async function refresh() {
  if (refreshing || !box) return;
  // Another view took the dialog over: the box and its refresh end with it.
  if (!box.element.isConnected) {
    closeBox();
    return;
  }
  refreshing = true;
  const current = box;
  try {
    const status = await getLiveStatus();
    if (box !== current) return;
    updateMain(status);
    live.latestModal?.(status, 'Dashboard');
    showStatus(status);
    refreshPrompt(live.latestEvent);
  } catch {
    if (box === current) unavailableNow();
  } finally {
    refreshing = false;
  }
}

// The run card that needs the user first: an online one with a health warning, else any online one.
function focusTarget() {
  const online = box.cards.filter((entry) => entry.card.dataset.online === 'true');
  return (online.find((entry) => entry.health.querySelector('.warning')) ?? online[0])?.card ?? box.doctor.article;
}

function sectionContext(close) {
  return {
    rows: view.data,
    fileName: view.modeName === 'local' ? view.fileName : $('name').textContent,
    tr,
    language: language(),
    make,
    jump: (line) => {
      close();
      jumpToLine(line);
    },
  };
}

function closeBox() {
  clearInterval(live.liveTimer);
  live.liveTimer = null;
  live.latestModal = null;
  box?.element.remove();
  box = null;
  live.boxNumber++;
}

export async function openLive() {
  note(tr('Live Connections'), tr('Test stations only. Recording stays in memory until cleared. Stop before leaving.'));
  const focus = live.focusLive;
  live.focusLive = false;
  closeBox();
  const element = make('div', '', 'live-box');
  element.id = 'liveBox';
  const list = $('sessionList');
  list.hidden = false;
  list.append(element);
  const close = () => $('dialog').close();
  const sections = mountedSections().map(([id, render]) => {
    const details = make('details', '', 'live-section');
    details.id = id;
    try {
      render(details, sectionContext(close));
    } catch (error) {
      (globalThis.reportError ?? console.error)(error);
      return null;
    }
    return details;
  }).filter(Boolean);
  const doctor = doctorArticle();
  const form = formArticle();
  const controls = controlsRow();
  const runs = make('div', '', 'live-runs');
  element.append(...sections, doctor.article, form.article, controls.row, runs);
  box = { element, doctor, form, controls, runs, cards: [], article: doctor.article };
  live.boxNumber++;
  live.latestModal = createPulse(element, tr, () => {
    close();
    $('work').scrollIntoView({ block: 'nearest' });
  }, openLiveMessage);
  buildForm(form.area, form.mode.value, hosts, () => live.latestEvent);
  const current = box;
  try {
    const listed = await liveCall('Interfaces');
    if (Array.isArray(listed) && listed.length > 0) hosts = listed;
  } catch {
    if (box === current) notice(tr(unavailable));
  }
  if (box !== current) return;
  if (form.area.childElementCount > 0 && form.mode.value === 'server') buildForm(form.area, 'server', hosts, () => live.latestEvent);
  await refresh();
  if (box !== current) return;
  live.liveTimer = setInterval(refresh, refreshEvery);
  if (focus) focusTarget().scrollIntoView({ block: 'center' });
}

// The main pulse's button: the dialog opens on the run that needs attention.
export function openLiveFromPulse() {
  live.focusLive = true;
  return openLive();
}

export function bindLive() {
  $('live').addEventListener('click', () => openLive());
  $('dialog').addEventListener('close', () => {
    if (box) closeBox();
  });
}
