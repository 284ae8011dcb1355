import { eventTime } from './instant.js';
import { isObject, present } from './json-values.js';
import { channels, divisorOf, energyMeasurand, maxReading, scaled, validMultiplier } from './meter-channels.js';

const energy = channels.get(energyMeasurand);

function legacyReading(value) {
  return Number.isInteger(value) && value >= 0 ? value / 1000 : null;
}

// A transaction event's register reading in kWh for one sample, or null.
function sampleReading(sample) {
  const unitOfMeasure = sample.unitOfMeasure;
  const given = isObject(unitOfMeasure);
  const unit = given && present(unitOfMeasure.unit) ? unitOfMeasure.unit : 'Wh';
  const multiplier = given && present(unitOfMeasure.multiplier) ? unitOfMeasure.multiplier : 0;
  const divisor = divisorOf(energy, unit);
  if (divisor === undefined || !validMultiplier(multiplier)) return null;
  if (typeof sample.value !== 'number' || !Number.isFinite(sample.value) || sample.value < 0) return null;
  const value = scaled(sample.value, multiplier, divisor);
  return Number.isFinite(value) && value <= maxReading ? value : null;
}

// The outlet's energy register at one boundary of a transaction event: only
// samples that belong to this boundary (by context, or by the event's own
// time) count, and exactly one must remain.
function eventReading(payload, begin) {
  const own = begin ? 'Transaction.Begin' : 'Transaction.End';
  const opposite = begin ? 'Transaction.End' : 'Transaction.Begin';
  const eventAt = eventTime(payload.timestamp);
  const kept = [];
  for (const entry of Array.isArray(payload.meterValue) ? payload.meterValue : []) {
    const samples = isObject(entry) ? entry.sampledValue : undefined;
    if (!Array.isArray(samples)) continue;
    for (const sample of samples) {
      if (!isObject(sample) || sample.context === opposite) continue;
      if (present(sample.phase) && sample.phase !== '') continue;
      if (present(sample.location) && sample.location !== 'Outlet') continue;
      if (present(sample.measurand) && sample.measurand !== energyMeasurand) continue;
      if (sample.context !== own) {
        const at = eventTime(entry.timestamp);
        if (at === null || at !== eventAt) continue;
      }
      const value = sampleReading(sample);
      if (value !== null) kept.push(value);
    }
  }
  return kept.length === 1 ? kept[0] : null;
}

// kWh at the start of a start row (`begin`) or at the end of an end row.
export function register(row, begin) {
  const payload = row.frame[3];
  if (!isObject(payload)) return null;
  if (row.name === 'StartTransaction' || row.name === 'StopTransaction') {
    return legacyReading(begin ? payload.meterStart : payload.meterStop);
  }
  if (row.name === 'TransactionEvent') return eventReading(payload, begin);
  return null;
}
