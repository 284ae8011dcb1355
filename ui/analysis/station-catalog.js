// The station catalogue in the page: search keys, filters, order, the station a capture names
// and what it showed. Rows are nine texts: source, manufacturer, model, type, specification,
// country, firmware, number, source address; a row's index is its identity at the native side.
import { isObject } from './json-values.js';

export const recordsPerScreen = 8;
export const maxSearchLength = 150;
export const maxFirmwareLength = 100;
const maxStationText = 100;

// Filter choices offered beside the ones the rows themselves supply.
export const powerTypes = ['AC', 'DC'];
export const specifications = ['RFID', 'NFC', 'CCS1', 'CCS2', 'CHAdeMO', 'Type 2', 'NACS', 'GB/T', 'AutoCharge',
  'ISO 15118-2 PnC', 'LocalAuthList', 'OCPP 1.6', 'OCPP 2.0.1'];

const notLetterOrDigit = /[^\p{L}\p{N}]/gu;

// Compatibility-normalised, lower-cased, letters and digits only: "ABB Terra-AC" -> "abbterraac".
export function searchKey(text) {
  return String(text ?? '').normalize('NFKC').toLowerCase().replace(notLetterOrDigit, '');
}

export function searchWords(text) {
  return String(text ?? '').split(/\s+/).map(searchKey).filter(Boolean);
}

export function riskyRecord(row) {
  return row[0] === 'OCA Withdrawn' || row[4].includes('misuse');
}

// Curated notes (release notes, manuals, guides) first, then certificates, then the lists.
function orderGroup(row) {
  if (['Firmware', 'Manual', 'Integration', 'Guide'].includes(row[0]) || (row[0] === 'HA OCPP' && row[1] !== '')) return 0;
  return row[0] === 'OCA' ? 1 : 2;
}

export function catalogOrder(rows) {
  const order = rows.map((_, index) => index);
  return order.sort((a, b) => orderGroup(rows[a]) - orderGroup(rows[b]) || a - b);
}

// Sources in order of first appearance; countries sorted.
export function filterChoices(rows) {
  const sources = [...new Set(rows.map((row) => row[0]))];
  const countries = [...new Set(rows.map((row) => row[5]).filter(Boolean))].sort();
  return { sources, countries, powerTypes, specifications };
}

// query: {search, firmware, source, country, power, specification}; an empty filter means any.
function matchesRecord(row, words, query) {
  const key = searchKey([row[1], row[2], row[6], row[7], row[4]].join(' '));
  if (!words.every((word) => key.includes(word))) return false;
  if (query.source && row[0] !== query.source) return false;
  if (query.country && row[5] !== query.country) return false;
  if (query.power && row[3] !== query.power && !(row[0] === 'OZEV' && row[4].includes(query.power + ' '))) return false;
  if (query.specification) {
    const spec = searchKey(row[4]);
    const listed = spec.includes(searchKey(query.specification)) ||
      (query.specification === 'OCPP 2.0.1' && spec.includes(searchKey('OCPP 1.6')) && row[4].includes('/ 2.0.1'));
    if (!listed) return false;
  }
  return true;
}

// Indexes of the matching rows in catalogue order; an entered firmware brings its exact matches forward.
export function findRecords(rows, order, query) {
  const words = searchWords(query.search);
  const found = order.filter((index) => matchesRecord(rows[index], words, query));
  const firmware = (query.firmware ?? '').trim();
  if (!firmware) return found;
  return [...found.filter((index) => rows[index][6] === firmware), ...found.filter((index) => rows[index][6] !== firmware)];
}

export function screenOf(found, start) {
  const first = Math.max(0, Math.min(start, Math.max(0, found.length - 1)));
  const shown = found.slice(first, first + recordsPerScreen);
  const range = found.length === 0 ? '0 / 0' : (first + 1) + '–' + (first + shown.length) + ' / ' + found.length;
  return { start: first, shown, range, previous: first > 0, next: first + recordsPerScreen < found.length };
}

function joined(parts) {
  return parts.filter(Boolean).join(' · ');
}

export function recordLabel(row) {
  return joined([row[1], row[2]]);
}

const listSources = new Set(['OEM', 'Monta', 'ENERGY STAR', 'OZEV']);

function firstPart(spec) {
  return spec.split(' · ')[0];
}

export function recordLine(row) {
  return joined([row[0], row[6], row[5], listSources.has(row[0]) ? firstPart(row[4]) : '']);
}

function stationText(value) {
  if (typeof value !== 'string' || [...value].length > maxStationText) return '';
  return value.trim();
}

function bootStation(row) {
  const payload = row.frame[3];
  const modern = isObject(payload) && isObject(payload.chargingStation);
  const source = modern ? payload.chargingStation : isObject(payload) ? payload : {};
  return {
    brand: stationText(modern ? source.vendorName : source.chargePointVendor),
    model: stationText(modern ? source.model : source.chargePointModel),
    version: stationText(source.firmwareVersion),
    line: row.line,
  };
}

// The station of the capture: the last BootNotification request, and how many there were.
export function capturedStation(rows) {
  const boots = rows.filter((row) => row.kind === 2 && row.name === 'BootNotification');
  const last = boots.at(-1);
  const station = last === undefined ? { brand: '', model: '', version: '', line: null } : bootStation(last);
  return { ...station, boots: boots.length };
}

// Advice bits for what the capture showed: 4 declined boot, 8 declined authorisation,
// 16 rejected charging profile (also by an error reply).
export function captureEvents(rows) {
  const byLine = new Map(rows.map((row) => [row.line, row]));
  const bits = { BootNotification: 4, Authorize: 8, SetChargingProfile: 16 };
  let flags = 0;
  for (const row of rows) {
    if (row.kind !== 2 || !(row.name in bits) || row.issues.includes('Ambiguous reply')) continue;
    const reply = row.pair === undefined ? undefined : byLine.get(row.pair);
    if (reply === undefined || reply.issues.includes('Ambiguous reply')) continue;
    if (reply.issues.includes('Request declined') || (row.name === 'SetChargingProfile' && reply.kind === 4)) flags |= bits[row.name];
  }
  return flags;
}

// The record and the capture describe the same station, with the same firmware entered.
export function linkedToCapture(row, station, firmware) {
  if (!station.brand || !station.model || station.boots !== 1) return false;
  return searchKey(station.brand) === searchKey(row[1]) && searchKey(station.model) === searchKey(row[2]) &&
    firmware.trim() === station.version;
}

// The detail of one record as lines of {kind, text}; texts marked translate go through tr.
export function recordDetail(row, conflict, firmware) {
  const lines = [{ kind: 'label', text: recordLabel(row) }];
  if (conflict) {
    lines.push({ kind: 'warning', text: 'Catalog and certificate differ. Check the original PDF.', translate: true });
    lines.push({ kind: 'plain', text: 'PDF · ' + conflict.join(' · ') });
  }
  lines.push({ kind: 'plain', text: joined([row[0], row[3], row[5], row[7]]) });
  const entered = firmware.trim();
  let check = '';
  if (!conflict && row[6] && entered) check = entered === row[6] ? ' ✓' : ' · ' + 'Check version';
  lines.push({ kind: 'firmware', version: row[6], check });
  if (row[4] !== row[3]) {
    if (listSources.has(row[0])) {
      lines.push({ kind: 'tags', tags: row[4].split(' · ') });
      if (/RFID|NFC|AutoCharge|PnC/.test(row[4])) {
        lines.push({ kind: 'plain', text: 'Driver identification does not establish how the station authenticates to the server.', translate: true });
      }
    } else {
      lines.push({ kind: 'plain', text: row[4], translate: true });
    }
  }
  if (row[0] === 'Firmware') lines.push({ kind: 'plain', text: 'Release note, not the installed version.', translate: true });
  if (row[0] === 'Integration') lines.push({ kind: 'plain', text: 'Integration history. Check the installed version.', translate: true });
  lines.push({ kind: 'source', text: row[8] });
  if (riskyRecord(row)) lines.push({ kind: 'warning', text: 'Verify certificate status before relying on this record.', translate: true });
  else if (!(row[0] === 'Guide' || (row[0] === 'HA OCPP' && row[1] !== ''))) {
    lines.push({ kind: 'note', text: 'Access and known issues are unconfirmed.', translate: true });
  }
  return lines;
}

// The text the user may paste into an assistant: the request, the record and the advice.
export function promptText(row, answers, tr) {
  return [tr('Explain how to verify OCPP access without sharing secrets.'), recordLabel(row), row[6], row[0], ...answers]
    .filter(Boolean).join('\n');
}

// Row counts by source, as the page shows them beside the credits.
export function countsBySource(rows) {
  const counts = new Map();
  for (const row of rows) counts.set(row[0], (counts.get(row[0]) ?? 0) + 1);
  return counts;
}

// The catalogue text from the native side: an array of rows of nine texts, or an error.
export function parseCatalog(text) {
  const rows = JSON.parse(text);
  if (!Array.isArray(rows) || !rows.every((row) => Array.isArray(row) && row.length === 9 && row.every((v) => typeof v === 'string'))) {
    throw new Error('invalid catalogue');
  }
  return rows;
}
