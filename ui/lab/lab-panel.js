// What the lab dialog shows for a choice of version, scenario and tuning. No DOM here.

export const scenarios = {
  normal: { label: 'Normal charge', info: 'An 11 kW charging cycle from registration to final meter reading.', custom: 'Charge with the selected profile.' },
  gap: { label: 'Missing reply', info: 'The server replied. The station recorder missed one entry. Compare both logs to find it.', custom: 'Omit the selected reply from the station capture only.' },
  blocked: { label: 'Blocked card', info: 'The server blocks authorization. No transaction should start.' },
  fault: { label: 'Overheating', info: 'The simulated station reports HighTemperature after five samples and ends the session.', custom: 'Stop with a fault before the selected sample.' },
  late: { label: 'Delayed reply', info: 'The third meter request waits over five seconds for a response.', custom: 'Delay the response to the selected sample.' },
};

// OCPP 2.0.1 stations report a faulted connector rather than a temperature.
const connectorFault = { label: 'Connector fault', info: 'After five samples the connector reports Faulted and the station ends the transaction.' };
export const v201 = '201-';

export function scenarioLabel(version, scenario) {
  return version === v201 && scenario === 'fault' ? connectorFault.label : scenarios[scenario].label;
}

// The run's name: the version's prefix and the scenario, as the lab and the recordings know it.
export function labMode(version, scenario) {
  return version + scenario;
}

// Fallbacks of the fields a run leaves alone: the lab's built-in settings.
export const fallbacks = { power: 11, interval: 60, sample: 3, delay: 5200 };
export const fields = ['power', 'interval', 'sample', 'delay'];

// `values` holds the fields' numbers; a disabled field gives its fallback instead.
export function settings(values, disabled) {
  const pick = (field) => (disabled[field] ? fallbacks[field] : values[field]);
  return { peakW: Math.round(pick('power') * 1000), interval: pick('interval'), sample: pick('sample'), delayMS: pick('delay') };
}

// Everything the panel shows, from the choices and whether the native side is there.
export function panelState({ native, running, version, scenario, custom }) {
  const tuningHidden = !native || scenario === 'blocked';
  const customised = !tuningHidden && custom;
  const hidden = { power: false, interval: false, sample: scenario === 'normal', delay: scenario !== 'late' };
  const field = (name) => ({ hidden: hidden[name], disabled: !customised || running || hidden[name] });
  const base = version === v201 && scenario === 'fault' ? connectorFault.info : scenarios[scenario].info;
  return {
    choicesDisabled: running,
    options: Object.keys(scenarios).map((key) => ({ value: key, label: scenarioLabel(version, key) })),
    info: customised ? scenarios[scenario].custom : base,
    runText: running ? 'Running…' : 'Run simulation',
    runDisabled: running,
    runHidden: !native,
    replayDisabled: running,
    replayHidden: customised,
    hint: native ? 'Runs over a local WebSocket on 127.0.0.1. Nothing leaves this computer.'
      : 'Captured on the local lab. Live runs are available in the desktop app.',
    tuningHidden,
    customDisabled: running,
    controlsHidden: !customised,
    customised,
    fields: Object.fromEntries(fields.map((name) => [name, field(name)])),
  };
}

export const failureNote = 'The lab run did not complete. Open the recording of the same scenario instead.';
