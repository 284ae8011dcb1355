// The mode forms of the Live Connections dialog: Virtual lab, Server mode and Station mode,
// their station rows, the station settings guide and the access prompt. Secrets stay in their
// fields only until Start hands them on.
import { accessPrompt } from '../analysis/live-access.js';
import { tr } from '../i18n.js';
import { button, labelled, make, selector } from './live-elements.js';

export const modes = [['virtual', 'Virtual lab'], ['server', 'Server mode'], ['station', 'Station mode']];
export const protocols = ['ocpp1.6', 'ocpp2.0.1', 'ocpp2.1'];
const defaultPort = 9443;
const maxStationRows = 8;

// Where each station model takes the endpoint, ID and secret.
export const stationGuides = [
  ['Zaptec Go', 'Zaptec Portal · OCPP 1.6J · ID'],
  ['Wallbox', 'OCPP · URL / Charge Point Identity / Password'],
  ['Mennekes AMTRON', 'OCPP ChargeBoxIdentity'],
  ['Ocular LTE Plus', 'Charger ID / Server URL'],
  ['WEG WEMOB', 'Server URL / Password'],
  ['EMQX', 'OCPP Gateway · Path / Authentication'],
];

let fields = null; // the elements of the form on show

function numberInput(value) {
  const input = make('input');
  input.type = 'number';
  input.min = '1';
  input.max = '65535';
  input.step = '1';
  input.value = String(value);
  return input;
}

function textInput(value) {
  const input = make('input');
  input.type = 'text';
  input.value = value;
  input.autocomplete = 'off';
  input.spellcheck = false;
  return input;
}

function secretLabel(mutual) {
  return mutual ? 'CN' : tr('Password') + ' · 16–64';
}

// One station: its ID and its password (or, in mutual Server mode, its certificate CN) side by side.
function stationRow(number, mutual) {
  const row = make('div', '', 'live-station');
  const id = textInput('CP' + number);
  id.classList.add('live-id');
  const secret = make('input');
  secret.classList.add('live-secret');
  secret.type = mutual ? 'text' : 'password';
  secret.autocomplete = 'new-password';
  secret.spellcheck = false;
  const idField = labelled('ID', id);
  const secretField = labelled(secretLabel(mutual), secret);
  row.append(idField.label, secretField.label);
  return { row, id, secret, secretField };
}

function accessSection(onOpen) {
  const details = make('details', '', 'live-fold');
  const summary = make('summary', '✦ AI · ' + tr('Access'));
  const prompt = make('textarea', '', 'live-prompt');
  prompt.readOnly = true;
  prompt.rows = 5;
  prompt.setAttribute('aria-label', tr('Access'));
  const copy = button(tr('Copy prompt'), async () => {
    onOpen();
    prompt.select();
    try {
      await navigator.clipboard.writeText(prompt.value);
    } catch {
      document.execCommand?.('copy');
    }
  });
  details.append(summary, prompt, copy);
  details.addEventListener('toggle', () => { if (details.open) onOpen(); });
  return { details, prompt };
}

function guideSection() {
  const details = make('details', '', 'live-fold');
  const pick = selector('', stationGuides.map(([name], k) => [String(k), name]));
  const line = make('p', stationGuides[0][1], 'live-guide');
  pick.addEventListener('change', () => { line.textContent = stationGuides[Number(pick.value)][1]; });
  details.append(make('summary', tr('Station settings')), labelled(tr('Station'), pick).label, line);
  return details;
}

// The current form as plain values; IDs and the URL trimmed, secrets as typed.
export function readForm() {
  if (!fields) return null;
  const mode = fields.mode;
  const mutual = mode !== 'virtual' && fields.tls.value === 'mtls';
  return {
    mode,
    mutual,
    port: Number(fields.port?.value ?? defaultPort),
    address: fields.host?.value ?? '127.0.0.1',
    ids: fields.rows.map((row) => row.id.value.trim()),
    secrets: fields.rows.map((row) => row.secret.value),
    url: fields.url?.value.trim() ?? '',
    protocol: fields.protocol?.value ?? protocols[0],
    reconnect: fields.reconnect?.value === 'reconnect',
    privateCA: fields.ca?.value === 'private',
  };
}

export function emptySecrets() {
  for (const row of fields?.rows ?? []) row.secret.value = '';
}

// Rebuilds the access prompt from the latest event and the form; no secret enters it.
export function refreshPrompt(latestEvent) {
  if (!fields?.prompt) return;
  const prompt = accessPrompt(latestEvent, readForm(), tr);
  // Rewritten only on change: the refresh must not drop the user's selection every second.
  if (fields.prompt.value !== prompt) fields.prompt.value = prompt;
}

// Fills `area` with the form of `mode`. hosts: the IPv4 choices; latest(): the latest event.
export function buildForm(area, mode, hosts, latest) {
  const parts = [];
  fields = { mode, rows: [] };
  const addRow = (list) => {
    const row = stationRow(fields.rows.length + 1, fields.mode === 'server' && fields.tls.value === 'mtls');
    fields.rows.push(row);
    list.append(row.row);
    return row;
  };
  if (mode === 'virtual') {
    fields.port = numberInput(defaultPort);
    parts.push(make('p', '127.0.0.1 · LAB16 + LAB201 + LAB21 · TLS', 'live-fixed'), labelled(tr('Port'), fields.port).label);
  } else if (mode === 'server') {
    const help = make('p', tr('Select a private interface. Append each station ID to the endpoint. Use a unique password per station.'), 'muted');
    fields.host = selector('', hosts.map((host) => [host, host]));
    fields.tls = selector('', [['password', 'TLS · ' + tr('Password')], ['mtls', 'mTLS · CA + CN']]);
    const mutualNote = make('p', tr('Match each ID to its certificate CN and select the client CA.'), 'muted');
    mutualNote.hidden = true;
    fields.port = numberInput(defaultPort);
    const list = make('div', '', 'live-stations');
    addRow(list);
    const more = button('＋ ID', () => {
      if (fields.rows.length < maxStationRows) addRow(list);
      more.disabled = fields.rows.length >= maxStationRows;
    }, 'live-add');
    fields.tls.addEventListener('change', () => {
      const mutual = fields.tls.value === 'mtls';
      help.hidden = mutual;
      mutualNote.hidden = !mutual;
      for (const row of fields.rows) {
        row.secret.value = '';
        row.secret.type = mutual ? 'text' : 'password';
        row.secretField.caption.textContent = secretLabel(mutual);
      }
    });
    parts.push(help, labelled('IPv4', fields.host).label, labelled('TLS', fields.tls).label, mutualNote,
      labelled(tr('Port'), fields.port).label, list, more);
  } else {
    fields.url = textInput('wss://');
    fields.protocol = selector('', protocols.map((name) => [name, name]));
    const list = make('div', '', 'live-stations');
    const row = addRow(list);
    fields.tls = selector('', [['password', 'TLS · ' + tr('Password')], ['mtls', 'mTLS · PEM']]);
    fields.ca = selector('', [['system', tr('System trust')], ['private', tr('Private CA · PEM')]]);
    fields.reconnect = selector('', [['single', tr('Single connection')], ['reconnect', tr('Reconnect') + ' × 3']]);
    const hint = make('p', tr('Choose one PEM with the client certificate and private key at startup.'), 'muted');
    hint.hidden = true;
    fields.tls.addEventListener('change', () => {
      const mutual = fields.tls.value === 'mtls';
      row.secret.value = '';
      row.secretField.label.hidden = mutual;
      hint.hidden = !mutual;
    });
    parts.push(labelled('WSS', fields.url).label, labelled('OCPP', fields.protocol).label, list,
      labelled('TLS', fields.tls).label, labelled('CA', fields.ca).label, labelled(tr('Reconnect'), fields.reconnect).label, hint);
  }
  if (mode !== 'virtual') {
    const access = accessSection(() => refreshPrompt(latest()));
    fields.prompt = access.prompt;
    parts.push(guideSection(), access.details);
  }
  area.replaceChildren(...parts);
  area.oninput = () => refreshPrompt(latest());
  area.onchange = () => refreshPrompt(latest());
}

export function startLabel(mode) {
  return tr(mode === 'virtual' ? 'Run simulation' : 'Start');
}
