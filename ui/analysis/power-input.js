// The outlet power samples of one schedule's target inside its window, for the native
// per-period statistics.
import { eventTime } from './instant.js';
import { isObject, present } from './json-values.js';
import { maxLines } from './limits.js';
import { linesMessage } from './messages.js';
import { meterSeries } from './meter-series.js';

// Only W schedules that are in force are compared with power.
export function comparable(schedule) {
  return !schedule.conflict && schedule.unit === 'W';
}

// OCPP 2.x rows count EVSEs, 1.6 rows connectors: the same number names different things.
export function modernRow(row) {
  return row.name === 'TransactionEvent' || present(row.frame[3].evseId);
}

// The one outlet power reading of one meter value for the schedule's target, in kW, or null.
function outletPower(row, entry, id) {
  const alone = { ...row, frame: [row.frame[0], row.frame[1], row.frame[2], { ...row.frame[3], meterValue: [entry] }] };
  const series = meterSeries([alone]).find((s) =>
    s.key === 'power' && s.connectorId === id && s.phase === '' && s.location === 'Outlet');
  return series !== undefined && series.values.length === 1 ? series.values[0] : null;
}

export function powerInput(rows, schedule) {
  const input = { times: [], power: [], lines: [] };
  if (!comparable(schedule)) return input;
  const end = schedule.start + schedule.duration;
  for (const row of rows) {
    if (row.kind !== 2 || (row.name !== 'MeterValues' && row.name !== 'TransactionEvent')) continue;
    const payload = row.frame[3];
    if (!isObject(payload) || !Array.isArray(payload.meterValue) || modernRow(row) !== schedule.modern) continue;
    for (const entry of payload.meterValue) {
      const at = eventTime(isObject(entry) ? entry.timestamp : undefined);
      if (at === null || at < schedule.start || at >= end) continue;
      const kw = outletPower(row, entry, schedule.id);
      if (kw === null) continue;
      if (input.times.length === maxLines) throw new Error(linesMessage);
      input.times.push(at - schedule.start);
      input.power.push(kw * 1000);
      input.lines.push(row.line);
    }
  }
  return input;
}
