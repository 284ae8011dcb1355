// Measured channels by measurand: key, display unit and the accepted units
// with the divisor that converts them to the display unit.
export const channels = new Map([
  ['SoC', { key: 'soc', unit: '%', units: { Percent: 1, '%': 1 } }],
  ['Power.Offered', { key: 'offered', unit: 'kW', units: { W: 1000, kW: 1 } }],
  ['Current.Offered', { key: 'available', unit: 'A', units: { A: 1 } }],
  ['Power.Active.Import', { key: 'power', unit: 'kW', units: { W: 1000, kW: 1 } }],
  ['Voltage', { key: 'voltage', unit: 'V', units: { V: 1 } }],
  ['Current.Export', { key: 'exportCurrent', unit: 'A', units: { A: 1 } }],
  ['Current.Import', { key: 'current', unit: 'A', units: { A: 1 } }],
  ['Energy.Active.Import.Register', { key: 'energy', unit: 'kWh', units: { Wh: 1000, kWh: 1 } }],
]);

export const energyMeasurand = 'Energy.Active.Import.Register';
export const phases = new Set(['', 'L1', 'L2', 'L3', 'N', 'L1-N', 'L2-N', 'L3-N', 'L1-L2', 'L2-L3', 'L3-L1']);
export const locations = new Set(['Outlet', 'Inlet', 'Body', 'Cable', 'EV']);
export const maxReading = 1e12;
const maxMultiplier = 12;

export function divisorOf(channel, unit) {
  return Object.hasOwn(channel.units, unit) ? channel.units[unit] : undefined;
}

export function validMultiplier(multiplier) {
  return Number.isInteger(multiplier) && Math.abs(multiplier) <= maxMultiplier;
}

// number × 10^multiplier ÷ divisor, dividing where possible so that decimal
// readings such as 3100 W stay exact (3.1 kW).
export function scaled(number, multiplier, divisor) {
  let value = number;
  if (multiplier > 0) value *= 10 ** multiplier;
  else if (multiplier < 0) value /= 10 ** -multiplier;
  return divisor === 1 ? value : value / divisor;
}
