// Captions, units and the summary line of the meter series.
// Caption and unit of each channel key; protocol names stay as they are.
const channels = {
  soc: (tr) => ['SoC', '%'],
  offered: (tr) => ['Power.Offered', 'kW'],
  available: (tr) => ['Current.Offered', 'A'],
  power: (tr) => [tr('Power'), tr('kW')],
  energy: (tr) => [tr('Meter reading'), tr('kWh')],
  voltage: (tr) => [tr('Voltage'), tr('V')],
  current: (tr) => [tr('Current'), tr('A')],
  exportCurrent: (tr) => ['Current.Export', tr('A')],
};

export function spansConnectors(seriesList) {
  return new Set(seriesList.map((series) => series.connectorId ?? null)).size > 1;
}

export function seriesCaption(series, multiConnector, tr) {
  const parts = [channels[series.key](tr)[0]];
  if (series.phase) parts.push(series.phase);
  if (multiConnector) parts.push('#' + (series.connectorId ?? '—'));
  if (series.location !== 'Outlet') parts.push(series.location);
  return parts.join(' · ');
}

export function peakText(series, top, tr) {
  if (series.values.length === 0) return '';
  const limit = series.key === 'offered' || series.key === 'available';
  const digits = series.key === 'energy' ? 3 : 2;
  return series.values.length + (limit ? tr(' · Offered limit · ') : tr(' samples　·　Peak ')) +
    top.toFixed(digits) + ' ' + channels[series.key](tr)[1];
}
