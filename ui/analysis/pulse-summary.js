// The live pulse, DOM-free: a hub status summed up as three tiles and a list of chips, and the
// recorded message behind a chip.
import { isObject } from './json-values.js';

const quietDoctor = new Set(['Connected', 'Connecting', 'Listening', 'Disconnected', 'Stopped']);

// The latest run of each station ID at the ID's first position, with its index in `runs`.
function latestRuns(runs) {
  const byId = new Map();
  runs.forEach((run, index) => byId.set(run.id, { run, index }));
  return [...byId.values()];
}

function portLabel(prefix, port) {
  return prefix + (port.evse ? 'EVSE ' + port.evse + ' / ' : '') + '#' + port.connector + ' · ' + port.state +
    (port.errorCode ? ' · ' + port.errorCode : '');
}

// The kind of an activity entry ("12:00:01 · station · Heartbeat").
function entryKind(entry) {
  const parts = String(entry).split(' · ');
  return parts[parts.length - 1];
}

export function pulse(status, tr) {
  const address = Boolean(status.address);
  const latest = latestRuns(Array.isArray(status.runs) ? status.runs : []);
  const active = address ? latest.filter(({ run }) => run.state === 'Connected') : [];
  const alerts = [];
  const concerns = [];
  const info = [];
  const portLabels = [];
  const actions = {};
  let frames = 0;
  let unknown = 0;
  const chip = (list, label, target) => {
    list.push(label);
    if (target) actions[label] = target;
  };
  for (const { run, index } of active) {
    const prefix = active.length === 1 ? '' : run.id + ' · ';
    const target = (name, port) => ({ index, id: run.id, protocol: run.protocol, name, ...(port ? { port } : {}) });
    const health = isObject(run.health) ? run.health : {};
    const ports = Array.isArray(health.ports) ? health.ports : [];
    frames += run.count ?? 0;
    if (ports.length === 0) unknown++;
    for (const port of ports) {
      const label = portLabel(prefix, port);
      portLabels.push(label);
      actions[label] = target('StatusNotification', port);
      if (port.state === 'Faulted') alerts.push(label);
      else if (port.state === 'Unavailable' || port.errorCode) concerns.push(label);
    }
    if (health.securityEvents) {
      chip(concerns, prefix + 'SecurityEventNotification × ' + health.securityEvents, target('SecurityEventNotification'));
    }
    if (health.resultErrors) chip(concerns, prefix + 'CALLRESULTERROR × ' + health.resultErrors, target('CALLRESULTERROR'));
    if (health.contract) chip(concerns, prefix + tr(health.contract), target('Authorize'));
    if (health.events) chip(info, prefix + 'NotifyEvent × ' + health.events, target('NotifyEvent'));
  }
  if (address) {
    for (const { run } of latest) {
      if (run.state !== 'Connected' && run.state !== 'Connecting') concerns.push(run.id + ' · ' + tr(run.state));
    }
    if (status.doctor && !quietDoctor.has(status.doctor)) concerns.push(tr(status.doctor));
  }
  const worries = alerts.length + concerns.length;
  let state;
  if (!address) state = tr(status.doctor || 'Stopped');
  else if (worries > 0) state = tr('Needs attention');
  else if (active.length === 0) state = tr(status.doctor || 'Listening');
  else if (frames === 0) state = tr('Waiting for messages');
  else state = tr('Connected');
  const one = active.length === 1 ? active[0].run : null;
  const recent = one && Array.isArray(one.recent) ? one.recent : [];
  const listed = new Set([...alerts, ...concerns, ...info]);
  const items = [...alerts, ...concerns, ...info, ...portLabels.filter((label) => !listed.has(label))];
  if (unknown > 0) items.push(tr('Connector status') + ' · ' + tr('Unknown') + ' × ' + unknown);
  return {
    state,
    heading: one ? one.id + ' · ' + one.protocol : tr('Connected') + ' · ' + active.length,
    lastAction: recent.length > 0 ? entryKind(recent[recent.length - 1]) : '',
    activity: one && one.last ? one.last + ' UTC' : tr('Messages　').trim() + ' · ' + frames,
    alerts: alerts.length,
    ports: portLabels.length,
    unknown,
    items,
    actions,
    connected: active.length,
    warning: worries > 0,
  };
}

function sentByStation(row) {
  return row.dir !== 'server';
}

// The index of the recorded row behind a chip, or −1 when there is none or the station's
// latest report for that connector no longer matches the chip.
export function locateEvent(rows, target) {
  for (let i = rows.length - 1; i >= 0; i--) {
    const row = rows[i];
    if (target.name === 'CALLRESULTERROR') {
      if (row.kind === 5) return i;
      continue;
    }
    if (row.kind !== 2 || row.name !== target.name || !sentByStation(row)) continue;
    const payload = row.frame[3];
    if (target.name === 'Authorize' && !(isObject(payload.idToken) && payload.idToken.type === 'eMAID')) continue;
    if (target.name === 'StatusNotification') {
      const port = target.port;
      if ((payload.evseId ?? 0) !== port.evse || payload.connectorId !== port.connector) continue;
      const state = payload.connectorStatus ?? payload.status;
      if (state !== port.state) return -1;
      if (port.errorCode && port.errorCode !== 'Unknown' && port.errorCode !== payload.errorCode) return -1;
    }
    return i;
  }
  return -1;
}

// Whole minutes and two-digit seconds: 59:07.
export function timeLeft(seconds) {
  const whole = Math.max(0, Math.trunc(seconds));
  return Math.floor(whole / 60) + ':' + String(whole % 60).padStart(2, '0');
}
