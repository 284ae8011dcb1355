// The live pulse summary, finding the message behind a chip, and the access checks of the forms.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { analyze } from '../../ui/analyze.js';
import { locateEvent, pulse, timeLeft } from '../../ui/analysis/pulse-summary.js';
import { accessPrompt, inputProblem, formIssue } from '../../ui/analysis/live-access.js';
import { timed } from './analyze-capture-text.js';

const tr = (text) => text;
const address = 'wss://127.0.0.1:9443/ocpp/';
const run = (id, state, health, extra = {}) => ({ id, protocol: 'ocpp1.6', state, last: '10:00:05', count: 4, client: false,
  recent: ['10:00:04 · station · BootNotification', '10:00:05 · station · Heartbeat'], ...(health ? { health } : {}), ...extra });
const health = (ports, extra = {}) => ({ reconnects: 0, ports, faults: 0, secondsSinceHeartbeat: 3, ...extra });
const port = (connector, state, extra = {}) => ({ evse: 0, connector, state, ...extra });

test('one connected run: no prefix, its heading, last action and last time', () => {
  const summary = pulse({ remaining: 3000, address, doctor: 'Connected', runs: [run('CP1', 'Connected', health([port(1, 'Available'), port(2, 'Charging')]))] }, tr);
  assert.deepEqual([summary.state, summary.heading, summary.lastAction, summary.activity], ['Connected', 'CP1 · ocpp1.6', 'Heartbeat', '10:00:05 UTC']);
  assert.deepEqual(summary.items, ['#1 · Available', '#2 · Charging']);
  assert.deepEqual(summary.actions['#2 · Charging'], { index: 0, id: 'CP1', protocol: 'ocpp1.6', name: 'StatusNotification', port: port(2, 'Charging') });
  assert.deepEqual([summary.alerts, summary.ports, summary.connected, summary.warning], [0, 2, 1, false]);
});

test('chips in order: alerts, concerns, information, other ports, unknown ports; two runs prefix every chip', () => {
  const runs = [
    run('CP1', 'Connected', health([port(1, 'Faulted', { errorCode: 'GroundFailure' })])),  // replaced by its reconnect below
    run('CP2', 'Connected', health([port(1, 'Available'), port(2, 'Faulted', { evse: 2, errorCode: 'HighTemperature' }), port(3, 'Unavailable')],
      { securityEvents: 2, resultErrors: 1, events: 5, contract: 'Contract rejected' })),
    run('CP1', 'Connected', health([port(1, 'Charging')])),
    run('CP3', 'Connected', health([])),
    run('CP4', 'Check ID and password', undefined),
  ];
  const summary = pulse({ remaining: 100, address, doctor: 'Port unavailable', runs }, tr);
  assert.deepEqual(summary.items, [
    'CP2 · EVSE 2 / #2 · Faulted · HighTemperature',
    'CP2 · #3 · Unavailable', 'CP2 · SecurityEventNotification × 2', 'CP2 · CALLRESULTERROR × 1', 'CP2 · Contract rejected',
    'CP4 · Check ID and password', 'Port unavailable',
    'CP2 · NotifyEvent × 5',
    'CP1 · #1 · Charging', 'CP2 · #1 · Available',
    'Connector status · Unknown × 1',
  ]);
  assert.equal(summary.actions['CP1 · #1 · Charging'].index, 2, 'the chip points at the latest run');
  assert.equal(summary.actions['CP2 · Contract rejected'].name, 'Authorize');
  assert.equal(summary.actions['CP4 · Check ID and password'], undefined);
  assert.deepEqual([summary.state, summary.heading, summary.activity, summary.alerts, summary.unknown], ['Needs attention', 'Connected · 3', 'Messages · 12', 1, 1]);
});

test('state line without address, without runs and before the first frame', () => {
  const cases = [
    [{ remaining: 0, address: '', doctor: '', runs: [run('CP1', 'Stopped')] }, 'Stopped', []],
    [{ remaining: 0, address: '', doctor: 'Time limit', runs: [] }, 'Time limit', []],
    [{ remaining: 10, address, doctor: 'Listening', runs: [] }, 'Listening', []],
    [{ remaining: 10, address, doctor: 'Connected', runs: [run('CP1', 'Connected', undefined, { count: 0, last: '', recent: [] })] }, 'Waiting for messages',
      ['Connector status · Unknown × 1']],
  ];
  for (const [status, state, items] of cases) {
    const summary = pulse(status, tr);
    assert.deepEqual([summary.state, summary.items], [state, items], state);
  }
});

test('time left reads minutes and two-digit seconds', () => {
  assert.deepEqual([timeLeft(3547), timeLeft(299), timeLeft(0)], ['59:07', '4:59', '0:00']);
});

test('locateEvent finds the latest matching station request, or −1 when the connector moved on', () => {
  const rows = analyze(timed([
    [0, 'station', [2, 'a', 'StatusNotification', { connectorId: 1, status: 'Faulted', errorCode: 'GroundFailure' }]],
    [10, 'server', [3, 'a', {}]],
    [20, 'station', [2, 'b', 'StatusNotification', { connectorId: 2, status: 'Available', errorCode: 'NoError' }]],
    [30, 'server', [3, 'b', {}]],
    [40, 'station', [2, 'c', 'Authorize', { idToken: { idToken: 'X', type: 'eMAID' } }]],
    [50, 'station', [2, 'd', 'Authorize', { idToken: { idToken: 'Y', type: 'ISO14443' } }]],
    [60, 'server', [2, 'e', 'SecurityEventNotification', {}]],
    [70, 'station', [5, 'z', 'InternalError', '', {}]],
    [80, 'station', [2, 'f', 'StatusNotification', { connectorId: 1, status: 'Available', errorCode: 'NoError' }]],
  ], undefined));
  const chip = (name, p) => ({ index: 0, id: 'CP1', protocol: 'ocpp1.6', name, ...(p ? { port: p } : {}) });
  const cases = [
    ['connector 2 as reported', chip('StatusNotification', port(2, 'Available')), 2],
    ['connector 1 reported Available since the fault', chip('StatusNotification', port(1, 'Faulted', { errorCode: 'GroundFailure' })), -1],
    ['connector 1 now', chip('StatusNotification', port(1, 'Available')), 8],
    ['an error code the row does not carry', chip('StatusNotification', port(2, 'Available', { errorCode: 'WeakSignal' })), -1],
    ['"Unknown" error codes are not compared', chip('StatusNotification', port(2, 'Available', { errorCode: 'Unknown' })), 2],
    ['only eMAID authorisations', chip('Authorize'), 4],
    ['requests from the server do not count', chip('SecurityEventNotification'), -1],
    ['the last result error', chip('CALLRESULTERROR'), 7],
    ['none at all', chip('NotifyEvent'), -1],
  ];
  for (const [name, target, index] of cases) assert.equal(locateEvent(rows, target), index, name);
});

test('form checks refuse IDs, addresses and passwords the hub or central system would refuse', () => {
  const form = (extra) => ({ mode: 'station', mutual: false, ids: ['CP1'], secrets: ['0123456789abcdef'], url: 'wss://cs.example/ocpp/CP1', ...extra });
  const cases = [
    [form(), ''],
    [form({ ids: ['CP 1'] }), 'Check station ID'],
    [form({ ids: ['.CP1'] }), 'Check station ID'],
    [form({ ids: ['C'.repeat(37)] }), 'Check station ID'],
    [form({ mode: 'server', ids: ['CP1', 'CP1'], secrets: ['0123456789abcdef', '0123456789abcdef'] }), 'Check station ID'],
    [form({ url: 'ws://cs.example/ocpp/CP1' }), 'Check endpoint'],
    [form({ url: 'wss://user:pw@cs.example/ocpp/CP1' }), 'Check endpoint'],
    [form({ url: 'wss://cs.example/ocpp/CP1?' }), 'Check endpoint'],
    [form({ url: 'wss://cs.example/ocpp/CP1#x' }), 'Check endpoint'],
    [form({ url: 'wss://cs.example/ocpp/CP2' }), 'Check endpoint'],
    [form({ url: 'wss://' }), 'Check endpoint'],
    [form({ secrets: ['short'] }), 'Check ID and password'],
    [form({ secrets: ['é'.repeat(33)] }), 'Check ID and password'],  // 66 bytes
    [form({ secrets: ['é'.repeat(32)] }), ''],
    [form({ mutual: true, secrets: [''] }), ''],
  ];
  for (const [input, issue] of cases) assert.equal(inputProblem(input), issue, JSON.stringify(input));
  assert.equal(formIssue(form({ mutual: true })), 'Check TLS certificate');
  assert.equal(formIssue(form({ mode: 'server', mutual: true })), 'Check ID and certificate CN');
});

test('the access prompt names the issue and advice and never a secret', () => {
  const form = { mode: 'server', mutual: false, ids: ['CP1'], secrets: ['a-secret-of-enough-bytes'], url: '' };
  assert.equal(accessPrompt('Boot rejected', form, tr),
    'Explain how to verify OCPP access without sharing secrets.\nTLS + Basic\nBoot rejected\nCheck station enrollment and approval.');
  assert.equal(accessPrompt('Listening', form, tr), 'Explain how to verify OCPP access without sharing secrets.\nTLS + Basic\nCheck connection settings.');
  const short = accessPrompt('', { ...form, secrets: ['tiny-secret'] }, tr);
  assert.match(short, /Check ID and password\nCheck the station ID and password length/);
  assert.ok(!short.includes('tiny-secret'));
});
