// Measured channels by measurand: key, display unit and the accepted units
// with the divisor that converts them to the display unit.
export const channels = new Map([
  ['SoC', { key: 'soc', unit: '%', units: new Map([['Percent', 1], ['%', 1]]) }],
  ['Power.Offered', { key: 'offered', unit: 'kW', units: new Map([['W', 1000], ['kW', 1]]) }],
  ['Current.Offered', { key: 'available', unit: 'A', units: new Map([['A', 1]]) }],
  ['Power.Active.Import', { key: 'power', unit: 'kW', units: new Map([['W', 1000], ['kW', 1]]) }],
  ['Voltage', { key: 'voltage', unit: 'V', units: new Map([['V', 1]]) }],
  ['Current.Export', { key: 'exportCurrent', unit: 'A', units: new Map([['A', 1]]) }],
  ['Current.Import', { key: 'current', unit: 'A', units: new Map([['A', 1]]) }],
  ['Energy.Active.Import.Register', { key: 'energy', unit: 'kWh', units: new Map([['Wh', 1000], ['kWh', 1]]) }],
]);

export const energyMeasurand = 'Energy.Active.Import.Register';
export const phases = new Set(['', 'L1', 'L2', 'L3', 'N', 'L1-N', 'L2-N', 'L3-N', 'L1-L2', 'L2-L3', 'L3-L1']);
export const locations = new Set(['Outlet', 'Inlet', 'Body', 'Cable', 'EV']);
export const maxReading = 1e12;
const maxMultiplier = 12;

// A unit that is not text is looked up as its text, as a property name would be.
export function divisorOf(channel, unit) {
  return channel.units.get(typeof unit === 'string' ? unit : String(unit));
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
