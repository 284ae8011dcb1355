// The lab dialog's choices: what it shows and what a run sends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { failureNote, labMode, panelState, scenarios, settings } from '../../ui/lab/lab-panel.js';
import { messages } from '../../ui/i18n.js';

const state = (over) => panelState({ native: true, running: false, version: '', scenario: 'normal', custom: false, ...over });
const shown = (s) => Object.entries(s.fields).filter(([, f]) => !f.hidden).map(([name]) => name);

test('OCPP 2.0.1 names its fault a connector fault, and OCPP 1.6J an overheating', () => {
  const fault = (version) => state({ version, scenario: 'fault' });
  assert.equal(fault('201-').options.find((o) => o.value === 'fault').label, 'Connector fault');
  assert.match(fault('201-').info, /connector reports Faulted/);
  assert.equal(fault('').options.find((o) => o.value === 'fault').label, 'Overheating');
  assert.match(fault('').info, /HighTemperature/);
  assert.equal(labMode('201-', 'late'), '201-late');
});

test('which tuning fields each scenario offers', () => {
  const cases = [
    // scenario, custom, tuning hidden, fields shown, reason
    ['blocked', true, true, ['power', 'interval', 'sample'], 'the lab refuses to tune a blocked card'],
    ['normal', true, false, ['power', 'interval'], 'no sample to hit, no reply to delay'],
    ['gap', true, false, ['power', 'interval', 'sample'], 'a sample, no delay'],
    ['late', true, false, ['power', 'interval', 'sample', 'delay'], 'every field'],
  ];
  for (const [scenario, custom, tuningHidden, fields, reason] of cases) {
    const s = state({ scenario, custom });
    assert.equal(s.tuningHidden, tuningHidden, reason);
    assert.deepEqual(shown(s), fields, reason);
    assert.equal(s.customised, !tuningHidden, reason);
  }
  const late = state({ scenario: 'late', custom: true });
  assert.equal(late.info, scenarios.late.custom);
  assert.equal(late.replayHidden, true);
  assert.equal(state({ scenario: 'normal', custom: true }).fields.delay.disabled, true);
  assert.equal(state({ scenario: 'late', custom: true, running: true }).fields.power.disabled, true);
});

test('running and browser mode', () => {
  const running = state({ running: true });
  assert.deepEqual([running.runText, running.runDisabled, running.choicesDisabled, running.replayDisabled, running.customDisabled],
    ['Running…', true, true, true, true]);
  const browser = state({ native: false, custom: true });
  assert.deepEqual([browser.runHidden, browser.tuningHidden, browser.customised, browser.replayHidden], [true, true, false, false]);
  assert.equal(browser.hint, 'Captured on the local lab. Live runs are available in the desktop app.');
});

test('settings: kW to whole watts, disabled fields give their fallbacks', () => {
  const values = { power: 7.4, interval: 30, sample: 9, delay: 100 };
  assert.deepEqual(settings(values, { sample: true, delay: true }), { peakW: 7400, interval: 30, sample: 3, delayMS: 5200 });
  assert.deepEqual(settings(values, {}), { peakW: 7400, interval: 30, sample: 9, delayMS: 100 });
  assert.equal(settings({ ...values, power: 0.0014 * 1000 }, {}).peakW, 1400);
});

test('every text the panel shows is translated', () => {
  const texts = [failureNote, state({}).hint, state({ native: false }).hint, 'Connector fault', state({ version: '201-', scenario: 'fault' }).info];
  for (const { label, info, custom } of Object.values(scenarios)) texts.push(label, info, ...(custom ? [custom] : []));
  for (const text of texts) assert.ok(Object.hasOwn(messages, text), text);
});
