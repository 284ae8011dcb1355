// The texts of the "Station evidence" panel, DOM-free: the evidence search, the order of the
// references, each report card's lines and the latest paired power reading.
import { powerSnapshot } from './power-snapshot.js';
import { sessions } from './sessions.js';

export const evidencePage = 30;

export const kindLabels = {
  FIELD: 'Field report', RECALL: 'Recall', SETUP: 'Setup guide', SPEC: 'Specification',
  RELEASE: 'Firmware', MANUAL: 'Manual', NETWORK: 'Network',
};

// Sources whose note is a specification string, shown in any language.
const listSources = new Set(['AMPECO', 'Tap Electric', 'Wallbox']);
const keywordPattern = /(?:OCPP(?: (?:1\.6J?|2\.0\.1))?|WebSocket|Wi-Fi|RFID|TriggerMessage|SetChargingProfile|NumberOfConnectors|Ethernet|StopTransaction|BootNotification|Modbus TCP|OTA|ISO 15118|LED|QR|FusionSolar|CCS2|CHAdeMO|WLAN|RS485|[A-Z]{2,}-?\d{3,})/g;

// Every word of the search must occur in the row's first six columns; blanks list nothing.
export function searchEvidence(table, text) {
  const words = text.toLowerCase().split(/\s+/).filter(Boolean);
  if (words.length === 0) return [];
  return table.filter((row) => {
    const haystack = row.slice(0, 6).join(' ').toLowerCase();
    return words.every((word) => haystack.includes(word));
  });
}

// Without a search: the station's references, those about its own firmware first.
export function listedEvidence(table, references, version, search) {
  if (search !== '') return searchEvidence(table, search);
  if (!version) return references;
  return [...references.filter((row) => row[4] === version), ...references.filter((row) => row[4] !== version)];
}

export function cardTitle(row) {
  const [source, , brand, model] = row;
  const parts = [source];
  if (brand && brand !== source && source !== 'Tap Electric') parts.push(brand);
  if (model) parts.push(model);
  return parts.join(' · ');
}

// The firmware line, with how it compares to the station's version when the list is its own.
export function firmwareLine(row, version, searching, tr) {
  if (!row[4]) return '';
  if (searching || !version) return row[4];
  return row[4] + ' · ' + tr(row[4] === version ? 'Same version string' : 'Check version');
}

// The notes of the built-in reports are English summaries (data/evidence.md): readers of
// other languages get the source's host and the note's technical words instead.
export const noteLanguage = 'en';

export function showsNote(row, language) {
  return language === noteLanguage || listSources.has(row[0]);
}

export function hostName(address) {
  try {
    return new URL(address).hostname;
  } catch {
    return '';
  }
}

// In place of a note the reader cannot read: where it comes from and its technical words.
export function noteOutline(row) {
  const words = [...new Set(row[5].match(keywordPattern) ?? [])];
  return [hostName(row[6]), ...words].filter(Boolean).join(' · ');
}

// How many reports the table holds and what kinds of source they come from.
export function evidenceSources(table) {
  const counts = { github: 0, national: 0, other: 0 };
  for (const row of table) {
    if (hostName(row[6]) === 'github.com') counts.github++;
    else if (/^[A-Z]{2}$/.test(row[0])) counts.national++;
    else counts.other++;
  }
  return { total: table.length, ...counts };
}

function channelLabel(session) {
  if (session.version === '1.6J') return 'Connector ' + session.connector;
  return 'EVSE ' + session.connector + (session.port === undefined ? '' : ' / #' + session.port);
}

// The latest reading that gave both active and offered power, over all charging sessions.
export function latestReading(rows) {
  let latest = null;
  for (const session of sessions(rows, true)) {
    const snapshot = powerSnapshot(session);
    if (snapshot === null) continue;
    if (latest === null || snapshot.time >= latest.time) latest = { ...snapshot, channel: channelLabel(session) };
  }
  return latest;
}
