// The cases of the "Examples" page. No DOM here.

// In the order listed; the labels that are protocol words stay untranslated.
export const exampleCases = [
  { mode: 'telemetry', label: 'SoC · kW · V · A', translated: false, hint: 'Select a measurement to compare power and battery level.' },
  { mode: 'access', label: 'WSS / BootNotification', translated: false, hint: 'Registration rejected. Check the station ID and backend enrollment.' },
  { mode: 'declined', label: 'Blocked card', translated: true, hint: 'Driver authorization was declined. Check token validity and permissions.' },
  { mode: 'gap', label: 'Heartbeat / MeterValues', translated: false, hint: 'Compare the request with the other log.' },
  { mode: 'tx', label: 'Sequence gap', translated: true, hint: 'Check capture coverage first.' },
];
