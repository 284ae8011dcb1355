import { isCount, isObject, present } from './json-values.js';
import { channels, divisorOf, energyMeasurand, locations, maxReading, phases, scaled, validMultiplier } from './meter-channels.js';

const maxSeries = 128;
const legacyNumber = /^\d+(\.\d+)?$/;

// The connector or EVSE of a meter-value row: undefined when given but unusable.
function connectorOf(payload) {
  const evse = payload.evse;
  let connector = isObject(evse) ? evse.id : undefined;
  if (!present(connector)) connector = payload.evseId;
  if (!present(connector)) connector = payload.connectorId;
  if (!present(connector)) return null;
  return isCount(connector) ? connector : undefined;
}

// One sample converted to its channel's display unit, written into `found`;
// false when it is not a usable reading. OCPP 2.x samples carry numbers and a
// unit object; OCPP 1.6 samples carry decimal text and a plain unit.
function reading(sample, modern, found) {
  if (typeof sample !== 'object' || sample === null || Array.isArray(sample)) return false;
  const raw = sample.value;
  if (modern ? typeof raw !== 'number' : typeof raw !== 'string' || !legacyNumber.test(raw)) return false;
  const format = sample.format;
  if (format !== undefined && format !== null && format !== 'Raw') return false;
  const measurand = sample.measurand;
  const channel = channels.get(measurand === undefined || measurand === null ? energyMeasurand : measurand);
  if (channel === undefined) return false;
  // The usual phase and location are told by comparison: a set look-up hashes each sample's text.
  const phase = sample.phase ?? '';
  if (phase !== '' && !phases.has(phase)) return false;
  let multiplier = 0;
  let unit = sample.unit;
  if (modern) {
    const unitOfMeasure = sample.unitOfMeasure;
    if (isObject(unitOfMeasure)) {
      multiplier = unitOfMeasure.multiplier ?? 0;
      unit = unitOfMeasure.unit;
    } else {
      unit = undefined;
    }
  }
  if (multiplier !== 0 && !validMultiplier(multiplier)) return false;
  const divisor = divisorOf(channel, unit ?? 'Wh');
  if (divisor === undefined) return false;
  const value = scaled(modern ? raw : Number(raw), multiplier, divisor);
  if (!Number.isFinite(value) || value < 0 || value > maxReading || (channel.key === 'soc' && value > 100)) return false;
  const location = sample.location ?? 'Outlet';
  if (location !== 'Outlet' && !locations.has(location)) return false;
  found.channel = channel;
  found.phase = phase;
  found.location = location;
  found.value = value;
  return true;
}

// The series of one channel, phase, location and connector, found through
// nested maps so that no key text is built per sample. Meter values of one
// station repeat their layout, so the series last found at each sample
// position is tried first.
class SeriesTable {
  constructor() {
    this.list = [];
    this.index = new Map();
    this.recent = [];
  }

  at(position, found, connector) {
    const last = this.recent[position];
    if (last !== undefined && last.channel === found.channel && last.phase === found.phase &&
      last.location === found.location && last.connector === connector) return last.target;
    const target = this.find(found, connector);
    this.recent[position] = { channel: found.channel, phase: found.phase, location: found.location, connector, target };
    return target;
  }

  find(found, connector) {
    let byPhase = this.index.get(found.channel);
    if (byPhase === undefined) this.index.set(found.channel, (byPhase = new Map()));
    let byLocation = byPhase.get(found.phase);
    if (byLocation === undefined) byPhase.set(found.phase, (byLocation = new Map()));
    let byConnector = byLocation.get(found.location);
    if (byConnector === undefined) byLocation.set(found.location, (byConnector = new Map()));
    let target = byConnector.get(connector);
    if (target === undefined && this.list.length < maxSeries) {
      const { channel, phase, location } = found;
      const id = [channel.key, connector ?? '', phase, location].join('/');
      target = { id, key: channel.key, connectorId: connector, phase, location, unit: channel.unit, values: [] };
      byConnector.set(connector, target);
      this.list.push(target);
    }
    return target;
  }
}

const sameSeries = (a, b) => a.channel === b.channel && a.phase === b.phase && a.location === b.location;

// The readings of one meter value of a meter-value request taken alone, as `meterSeries` of a
// row holding only that meter value gathers them: `each(found)` for every reading of one of
// `measurands` (names) it keeps. Fewer samples than the series limit cannot reach it, so only a
// longer list tracks its series, and only then are samples of other measurands read at all.
export function entryReadings(row, entry, measurands, each) {
  const payload = row.frame[3];
  const samples = isObject(entry) ? entry.sampledValue : undefined;
  if (!Array.isArray(samples) || connectorOf(payload) === undefined) return;
  const modern = row.name === 'TransactionEvent' || present(payload.evseId);
  const wanted = measurands.map((measurand) => channels.get(measurand));
  const found = { channel: null, phase: '', location: '', value: 0 };
  const seen = samples.length > maxSeries ? [] : null;
  for (const sample of samples) {
    if (seen === null && !(isObject(sample) && measurands.includes(sample.measurand ?? energyMeasurand))) continue;
    if (!reading(sample, modern, found)) continue;
    if (seen !== null && !seen.some((series) => sameSeries(series, found))) {
      if (seen.length === maxSeries) continue;
      seen.push({ channel: found.channel, phase: found.phase, location: found.location });
    }
    if (wanted.includes(found.channel)) each(found);
  }
}

// The connector of a meter-value request whose meter values can be read; undefined for any
// other row.
function meterConnector(row) {
  if (row.kind !== 2 || (row.name !== 'MeterValues' && row.name !== 'TransactionEvent')) return undefined;
  const payload = row.frame[3];
  return Array.isArray(payload.meterValue) ? connectorOf(payload) : undefined;
}

// The series of the rows in order of first appearance, with values gathered (and `visit`
// heard) for those `gathered(series, first)` takes. A sample whose measurand, phase and location
// read exactly as those of the sample that last listed another series at its position, on the
// same connector, belongs to that series if it is a reading at all: when that series is not
// gathered, the sample is not read.
function seriesOf(rows, gathered, visit) {
  const table = new SeriesTable();
  const found = { channel: null, phase: '', location: '', value: 0 };
  const listed = [];
  let first = null;
  for (const row of rows) {
    const connector = meterConnector(row);
    if (connector === undefined) continue;
    const modern = row.name === 'TransactionEvent' || present(row.frame[3].evseId);
    for (const entry of row.frame[3].meterValue) {
      const samples = isObject(entry) ? entry.sampledValue : undefined;
      if (!Array.isArray(samples)) continue;
      for (let position = 0; position < samples.length; position++) {
        const sample = samples[position];
        let last = listed[position];
        if (last !== undefined && !last.gathered && isObject(sample) && sample.measurand === last.measurand &&
          sample.phase === last.phase && sample.location === last.location && connector === last.connector) continue;
        if (!reading(sample, modern, found)) continue;
        const target = table.at(position, found, connector);
        if (target === undefined) continue;
        first ??= target;
        if (last === undefined || last.target !== target) {
          last = { measurand: sample.measurand, phase: sample.phase, location: sample.location, connector, target };
          last.gathered = gathered(target, first);
          listed[position] = last;
        }
        if (!last.gathered) continue;
        target.values.push(found.value);
        if (visit) visit(entry, row, sample, target, found.value);
      }
    }
  }
  return table.list;
}

// One series per channel, connector, phase and location, in order of first
// appearance; channels are never summed or mixed.
export function meterSeries(rows, visit) {
  return seriesOf(rows, () => true, visit);
}

// The series `meterSeries` lists, in its order, with values gathered (and `visit` heard) only
// for the first and for the one whose id is `pick`; the others keep their values empty.
export function shownSeries(rows, pick, visit) {
  return seriesOf(rows, (series, first) => series === first || series.id === pick, visit);
}
