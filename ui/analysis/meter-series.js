import { isCount, isObject, member, present } from './json-values.js';
import { channels, divisorOf, energyMeasurand, locations, maxReading, phases, scaled, validMultiplier } from './meter-channels.js';

const maxSeries = 128;
const legacyNumber = /^\d+(\.\d+)?$/;

// The connector or EVSE of a meter-value row: undefined when given but unusable.
function connectorOf(payload) {
  let connector = member(member(payload, 'evse'), 'id');
  if (!present(connector)) connector = payload.evseId;
  if (!present(connector)) connector = payload.connectorId;
  if (!present(connector)) return null;
  return isCount(connector) ? connector : undefined;
}

// One sample converted to its channel's display unit, or null when it is
// not a usable reading. OCPP 2.x samples carry numbers and a unit object;
// OCPP 1.6 samples carry decimal text and a plain unit.
function reading(sample, modern) {
  if (!isObject(sample)) return null;
  const raw = sample.value;
  if (modern ? typeof raw !== 'number' : typeof raw !== 'string' || !legacyNumber.test(raw)) return null;
  if (present(sample.format) && sample.format !== 'Raw') return null;
  const channel = channels.get(present(sample.measurand) ? sample.measurand : energyMeasurand);
  const phase = present(sample.phase) ? sample.phase : '';
  if (channel === undefined || !phases.has(phase)) return null;
  const unitOfMeasure = modern ? sample.unitOfMeasure : undefined;
  const multiplier = present(member(unitOfMeasure, 'multiplier')) ? unitOfMeasure.multiplier : 0;
  if (!validMultiplier(multiplier)) return null;
  const unit = modern ? member(unitOfMeasure, 'unit') : sample.unit;
  const divisor = divisorOf(channel, present(unit) ? unit : 'Wh');
  if (divisor === undefined) return null;
  const value = scaled(Number(raw), multiplier, divisor);
  if (!Number.isFinite(value) || value < 0 || value > maxReading || (channel.key === 'soc' && value > 100)) return null;
  const location = present(sample.location) ? sample.location : 'Outlet';
  if (!locations.has(location)) return null;
  return { channel, phase, location, value };
}

// One series per channel, connector, phase and location, in order of first
// appearance; channels are never summed or mixed.
export function meterSeries(rows, visit) {
  const series = new Map();
  for (const row of rows) {
    if (row.kind !== 2 || (row.name !== 'MeterValues' && row.name !== 'TransactionEvent')) continue;
    const payload = row.frame[3];
    const connector = connectorOf(payload);
    if (!Array.isArray(payload.meterValue) || connector === undefined) continue;
    const modern = row.name === 'TransactionEvent' || present(payload.evseId);
    for (const entry of payload.meterValue) {
      const samples = member(entry, 'sampledValue');
      if (!Array.isArray(samples)) continue;
      for (const sample of samples) {
        const found = reading(sample, modern);
        if (found === null) continue;
        const id = [found.channel.key, connector ?? '', found.phase, found.location].join('/');
        let target = series.get(id);
        if (target === undefined) {
          if (series.size >= maxSeries) continue;
          target = { id, key: found.channel.key, connectorId: connector, phase: found.phase, location: found.location, unit: found.channel.unit, values: [] };
          series.set(id, target);
        }
        target.values.push(found.value);
        if (visit) visit(entry, row, sample, target, found.value);
      }
    }
  }
  return [...series.values()];
}
