// Field findings: symptoms known to go wrong in the field, and the public reports that match the
// station's own BootNotification. Identity comes only from vendor, model and firmware texts.
import { evidence, conflicts } from '../field-data.js';
import { isObject } from './json-values.js';
import { energyMeasurand } from './meter-channels.js';
import { entryReadings } from './meter-series.js';

const maxTextLength = 160;
const controlCharacter = /[\u0000-\u001f\u007f]/;

// A usable text is short and free of control characters; anything else counts as empty.
export function cleanText(value) {
  if (typeof value !== 'string' || controlCharacter.test(value)) return '';
  let length = 0;
  for (const _ of value) if (++length > maxTextLength) return '';
  return value.trim();
}

export function textKey(value) {
  return cleanText(value).normalize('NFC').toLowerCase();
}

// Firmware 7.4.0 to 7.4.5 of these models could fail remote updates with security profile 1+.
const alfenModel = /^ng9[0-9]{2}(?:-[0-9]+)?$/;
const alfenVersion = /^v?7\.4\.[0-5](?:-[0-9]+)?$/;

function alfenUpdateRule(vendor, model, version) {
  return textKey(vendor) === 'alfen' && alfenModel.test(textKey(model)) && alfenVersion.test(textKey(version));
}

function firstText(...values) {
  for (const value of values) {
    const text = cleanText(value);
    if (text) return text;
  }
  return '';
}

function identity(rows) {
  const boots = rows.filter((row) => row.kind === 2 && row.name === 'BootNotification');
  if (boots.length !== 1) return { vendor: '', model: '', version: '', bootLine: null };
  const payload = boots[0].frame[3];
  const station = isObject(payload.chargingStation) ? payload.chargingStation : {};
  return {
    vendor: firstText(station.vendorName, payload.chargePointVendor),
    model: firstText(station.model, payload.chargePointModel),
    version: firstText(station.firmwareVersion, payload.firmwareVersion),
    bootLine: boots[0].line,
  };
}

function references({ vendor, model, version }, table) {
  if (!vendor || !model) return [];
  const vendorKey = textKey(vendor);
  const modelKey = textKey(model);
  const matching = table.filter((row) => textKey(row[2]) === vendorKey && textKey(row[3]) === modelKey);
  if (!alfenUpdateRule(vendor, model, version)) return matching;
  const bulletin = table.filter((row) => row[2] === 'Alfen' && row[3] === 'NG9xx' && row[4] === '7.4.6');
  return [...bulletin, ...matching.filter((row) => !bulletin.includes(row))];
}

const serialLimit = 25;
const maxPortCount = 255;

function codePoints(text) {
  let count = 0;
  for (const _ of text) count++;
  return count;
}

// A reply whose request is paired back to it, and not one of several replies to one id.
function wellPaired(row, rowAt) {
  if (row.pair === undefined || row.issues.includes('Ambiguous reply')) return false;
  const request = rowAt(row.pair);
  return request !== undefined && request.kind === 2 && request.pair === row.line;
}

function replyStatus(row) {
  return row.kind === 3 && isObject(row.frame[2]) ? row.frame[2].status : undefined;
}

const outletMeasurands = [energyMeasurand, 'Power.Active.Import'];

// A register sample that could read 0: any value from 1e-300 up stays above 0 after the
// largest allowed division, so the usual meter value is passed over without reading it in full.
// Only a number or a text is converted: an object's own members could make the conversion throw.
function mayReadZero(entry) {
  const samples = isObject(entry) ? entry.sampledValue : undefined;
  if (!Array.isArray(samples)) return false;
  for (const sample of samples) {
    if (!isObject(sample)) continue;
    const raw = sample.value;
    const number = typeof raw === 'number' ? raw : typeof raw === 'string' ? Number(raw) : NaN;
    if (!(number >= 1e-300) && (sample.measurand ?? energyMeasurand) === energyMeasurand) return true;
  }
  return false;
}

// One meter value taken alone: its outlet energy register reads 0 while outlet power flows, each
// the only reading of its series in that meter value.
function zeroRegisterWithPower(row) {
  const payload = row.frame[3];
  if (!Array.isArray(payload.meterValue)) return false;
  return payload.meterValue.some((entry) => {
    if (!mayReadZero(entry)) return false;
    const outlet = { energy: [], power: [] };
    entryReadings(row, entry, outletMeasurands, (found) => {
      if (found.phase === '' && found.location === 'Outlet') outlet[found.channel.key].push(found.value);
    });
    const [energy, power] = [outlet.energy, outlet.power];
    return energy.length === 1 && energy[0] === 0 && power.length === 1 && power[0] > 0;
  });
}

function badPortCount(row) {
  const keys = isObject(row.frame[2]) ? row.frame[2].configurationKey : undefined;
  if (!Array.isArray(keys)) return false;
  return keys.some((entry) => isObject(entry) && entry.key === 'NumberOfConnectors' && typeof entry.value === 'string' &&
    (!/^[0-9]+$/.test(entry.value) || Number(entry.value) > maxPortCount));
}

// Each rule gives the finding's [id, code, label] for a row of its action, or nothing.
const meterRule = (row) => {
  if (row.kind !== 2 || !zeroRegisterWithPower(row)) return null;
  return ['METER-01', '0 kWh · Power.Active.Import > 0', 'Compare the register with the next sample.'];
};

const symptomRules = new Map([
  ['FirmwareStatusNotification', (row, context) => {
    if (!context.alfen || row.kind !== 2 || row.line <= context.bootLine) return null;
    const status = row.frame[3].status;
    if (status !== 'DownloadFailed' && status !== 'InstallationFailed') return null;
    return ['FW-ALFEN', status, 'Check OCPP security profile 1+ and Alfen bulletin KA-01669. Fix in 7.4.6.'];
  }],
  ['BootNotification', (row) => {
    if (row.kind !== 2) return null;
    const payload = row.frame[3];
    if (Object.hasOwn(payload, 'chargingStation') || (row.protocol !== undefined && row.protocol !== 'ocpp1.6')) return null;
    const serial = payload.chargePointSerialNumber;
    if (typeof serial !== 'string' || codePoints(serial) <= serialLimit) return null;
    return ['BOOT-01', 'chargePointSerialNumber > 25', 'Check the OCPP 1.6 field length.'];
  }],
  ['MeterValues', meterRule],
  ['TransactionEvent', meterRule],
  ['GetConfiguration', (row, context) => {
    if (row.kind !== 3 || !wellPaired(row, context.rowAt) || !badPortCount(row)) return null;
    return ['CONFIG-01', 'NumberOfConnectors', 'Check the reported port count against the hardware.'];
  }],
  ['SetChargingProfile', (row, context) => {
    if (!wellPaired(row, context.rowAt)) return null;
    const status = replyStatus(row);
    const outcome = row.kind === 4 ? 'CALLERROR' : status === 'Rejected' || status === 'NotSupported' ? status : null;
    if (outcome === null) return null;
    return ['PROFILE-01', 'SetChargingProfile · ' + outcome, 'Compare the rejected profile with the advertised units and stack levels.'];
  }],
  ['TriggerMessage', (row, context) => {
    if (!wellPaired(row, context.rowAt)) return null;
    const status = replyStatus(row);
    if (row.kind !== 4 && status !== 'Rejected' && status !== 'NotImplemented') return null;
    return ['TRIGGER-01', 'TriggerMessage', 'Check the command response.'];
  }],
  ['Authorize', (row, context) => {
    if (row.kind !== 3 || !wellPaired(row, context.rowAt) ||
      !row.issues.includes('Request declined')) return null;
    return ['AUTH-01', 'Authorize', 'Driver authorization was declined. Check token validity and permissions.'];
  }],
]);

// Rows come in the order of their lines: a row is found by halving them, with no index to build.
function rowOnLine(rows, line) {
  let low = 0;
  let high = rows.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    const at = rows[middle].line;
    if (at === line) return rows[middle];
    if (at < line) low = middle + 1;
    else high = middle - 1;
  }
  return undefined;
}

// The station's identity, its symptoms (one finding per code, first line and count) and the
// evidence rows about its vendor and model.
export function fieldFindings(rows, table = evidence) {
  const station = identity(rows);
  const context = {
    alfen: station.bootLine !== null && alfenUpdateRule(station.vendor, station.model, station.version),
    bootLine: station.bootLine,
    rowAt: (line) => rowOnLine(rows, line),
  };
  const byCode = new Map();
  for (const row of rows) {
    const rule = symptomRules.get(row.name);
    const hit = rule === undefined ? null : rule(row, context);
    if (hit === null) continue;
    const [id, code, label] = hit;
    const found = byCode.get(code);
    if (found) found.count++;
    else byCode.set(code, { line: row.line, id, code, label, count: 1 });
  }
  return { ...station, findings: [...byCode.values()], references: references(station, table) };
}

// The certificate of a catalogue row names another model or firmware than the row.
export function certificateConflict(row, map = conflicts) {
  if (!Array.isArray(row) || row[0] !== 'OCA' || typeof row[7] !== 'string' || !Object.hasOwn(map, row[7])) return null;
  return map[row[7]];
}
