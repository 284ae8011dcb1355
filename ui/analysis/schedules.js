// Usable composite schedules of a capture: every accepted GetCompositeSchedule reply whose
// schedule is well formed, with later schedules for the same target cutting earlier ones short.
import { eventTime } from './instant.js';
import { isObject } from './json-values.js';

// Periods of one schedule: the lines of the largest capture.
export const maxPeriods = 20000;
// Largest limit taken, in W or A: far above any charger.
export const maxLimit = 1e9;

function isTargetId(value) {
  return Number.isSafeInteger(value) && value > 0;
}

// Period starts in ms and limits, or null when any period breaks the schedule's rules.
function periodsOf(list, durationSeconds) {
  if (!Array.isArray(list) || list.length === 0 || list.length > maxPeriods) return null;
  const starts = [];
  const limits = [];
  for (const period of list) {
    const startPeriod = isObject(period) ? period.startPeriod : undefined;
    const limit = isObject(period) ? period.limit : undefined;
    if (!Number.isSafeInteger(startPeriod) || startPeriod >= durationSeconds) return null;
    if (starts.length === 0 ? startPeriod !== 0 : startPeriod * 1000 <= starts[starts.length - 1]) return null;
    if (typeof limit !== 'number' || !Number.isFinite(limit) || limit < 0 || limit > maxLimit) return null;
    starts.push(startPeriod * 1000);
    limits.push(limit);
  }
  return { starts, limits };
}

// The schedule of one reply row, or null. 2.x replies carry `schedule` with its own evseId and
// start; 1.6 replies carry `chargingSchedule` beside connectorId and scheduleStart.
function scheduleOf(reply, request) {
  const payload = reply.frame[2];
  if (!isObject(payload) || payload.status !== 'Accepted') return null;
  const modern = isObject(payload.schedule);
  const schedule = modern ? payload.schedule : payload.chargingSchedule;
  if (!isObject(schedule)) return null;
  const asked = isObject(request.frame[3]) ? request.frame[3] : {};
  const id = modern ? schedule.evseId : payload.connectorId;
  if (!isTargetId(id) || id !== (modern ? asked.evseId : asked.connectorId)) return null;
  const start = eventTime(modern ? schedule.scheduleStart : payload.scheduleStart);
  const seconds = schedule.duration;
  if (start === null || !Number.isSafeInteger(seconds) || !Number.isSafeInteger(seconds * 1000) || seconds <= 0) return null;
  const unit = schedule.chargingRateUnit;
  if (unit !== 'W' && unit !== 'A') return null;
  const periods = periodsOf(schedule.chargingSchedulePeriod, seconds);
  if (periods === null) return null;
  return { line: reply.line, id, start, duration: seconds * 1000, unit, ...periods, modern };
}

// A later schedule for the same target ends the earlier one where it starts; starting at or
// before the earlier start, the two cannot be told apart and both are marked.
function settleReplacements(list) {
  const remembered = new Map();
  for (const schedule of list) {
    const key = (schedule.modern ? 'evse/' : 'connector/') + schedule.id;
    const before = remembered.get(key);
    if (before !== undefined && before.start + before.duration > schedule.start) {
      before.replacedBy = schedule.line;
      if (schedule.start <= before.start) {
        before.conflict = true;
        schedule.conflict = true;
      } else {
        const gap = schedule.start - before.start;
        before.duration = gap;
        const kept = before.starts.findIndex((start) => start >= gap);
        if (kept >= 0) {
          before.starts = before.starts.slice(0, kept);
          before.limits = before.limits.slice(0, kept);
        }
      }
    }
    remembered.set(key, schedule);
  }
  return list;
}

export function schedules(rows) {
  const byLine = new Map(rows.map((row) => [row.line, row]));
  const list = [];
  for (const row of rows) {
    if (row.name !== 'GetCompositeSchedule' || row.kind !== 3 || row.pair === undefined) continue;
    const request = byLine.get(row.pair);
    if (request === undefined || request.kind !== 2) continue;
    const schedule = scheduleOf(row, request);
    if (schedule !== null) list.push(schedule);
  }
  return settleReplacements(list);
}
