// The latest reading of delivered and offered power on a schedule's target, paired with the
// limit in force at that moment.
import { eventTime } from './instant.js';
import { comparable } from './power-input.js';
import { powerSnapshot } from './power-snapshot.js';
import { sessions } from './sessions.js';

// Index of the last period starting at or before `offset` (ms into the schedule), or -1.
export function periodAt(schedule, offset) {
  let found = -1;
  for (let k = 0; k < schedule.starts.length && schedule.starts[k] <= offset; k++) found = k;
  return found;
}

export function scheduleSnapshot(rows, schedule) {
  if (!comparable(schedule)) return null;
  const window = { start: schedule.start, duration: schedule.duration };
  let kept = null;
  let keptAt = -Infinity;
  for (const session of sessions(rows, true)) {
    if (session.connector !== schedule.id || (session.version !== '1.6J') !== schedule.modern) continue;
    const reading = powerSnapshot(session, window);
    if (reading === null || reading.line <= schedule.line) continue;
    const at = eventTime(reading.time);
    if (at <= keptAt) continue;
    const period = periodAt(schedule, at - schedule.start);
    if (period < 0) continue;
    kept = { ...reading, limit: schedule.limits[period] / 1000, scheduleLine: schedule.line };
    keptAt = at;
  }
  return kept;
}
