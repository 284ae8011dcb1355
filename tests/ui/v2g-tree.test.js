import assert from 'node:assert/strict';
import { test } from 'node:test';

import { isMessageAnswer, messageHeading, messageOption, nodeText, treeLines } from '../../ui/analysis/v2g-tree.js';

const german = (value) => new Intl.NumberFormat('de', { maximumFractionDigits: 6 }).format(value);

// The shape Desk.V2GMessage answers with, cut down to one of each kind of value.
const answer = {
  packet: 51, request: true, ms: 1234, schema: 'DIN',
  tree: {
    name: 'V2G_Message', children: [
      { name: 'Header', children: [{ name: 'SessionID', hex: '0a1b2c3d4e5f6071' }] },
      { name: 'Body', children: [{ name: 'CurrentDemandReq', children: [
        { name: 'DC_EVStatus', children: [{ name: 'EVReady', value: true }, { name: 'EVCabinConditioning', value: false }] },
        { name: 'EVTargetCurrent', value: 12.3, unit: 'A' },
        { name: 'EVTargetVoltage', value: 0, unit: 'V' },
        { name: 'RemainingTimeToBulkSoC', value: 1200, unit: '' },
        { name: 'ChargingComplete', value: false },
      ] }] },
    ],
  },
  messages: [{ packet: 43, name: 'supportedAppProtocolReq' }, { packet: 51, name: 'CurrentDemandReq' }, { packet: 60, name: '' }],
};

test('node texts: scaled values with their units in the interface language, falsy values kept', () => {
  const cases = [
    [{ name: 'EVTargetCurrent', value: 12.3, unit: 'A' }, 'EVTargetCurrent · 12,3 A', 'decimal comma of the language'],
    [{ name: 'EVTargetVoltage', value: 0, unit: 'V' }, 'EVTargetVoltage · 0 V', 'zero is a value'],
    [{ name: 'EVMaximumPowerLimit', value: 150000, unit: 'W' }, 'EVMaximumPowerLimit · 150.000 W', 'grouped'],
    [{ name: 'RemainingTimeToBulkSoC', value: 1200, unit: '' }, 'RemainingTimeToBulkSoC · 1.200', 'unit left out'],
    [{ name: 'ChargingComplete', value: false }, 'ChargingComplete · false', 'false is a value'],
    [{ name: 'ResponseCode', value: 'OK_NewSessionEstablished' }, 'ResponseCode · OK_NewSessionEstablished', 'literal'],
    [{ name: 'SessionID', hex: '0a1b' }, 'SessionID · 0x0a1b', 'bytes'],
    [{ name: 'EVCCID', hex: '' }, 'EVCCID · —', 'no bytes'],
    [{ name: 'Id', attribute: true, value: 'body' }, '@Id · body', 'attribute'],
    [{ name: 'Body', children: [] }, 'Body', 'element without a value'],
  ];
  for (const [node, text, why] of cases) assert.equal(nodeText(node, german), text, why);
});

test('a message answer as its heading, options and indented lines', () => {
  assert.ok(isMessageAnswer(answer));
  assert.equal(messageHeading(answer), 'PCAP #51 · DIN · EV → EVSE · Δt 1234 ms');
  assert.equal(messageHeading({ ...answer, request: false }), 'PCAP #51 · DIN · EVSE → EV · Δt 1234 ms');
  assert.deepEqual(answer.messages.map(messageOption),
    ['PCAP #43 · supportedAppProtocolReq', 'PCAP #51 · CurrentDemandReq', 'PCAP #60 · —']);
  const lines = treeLines(answer.tree, german).map(({ depth, text }) => '  '.repeat(depth) + text);
  assert.deepEqual(lines, [
    'V2G_Message', '  Header', '    SessionID · 0x0a1b2c3d4e5f6071', '  Body', '    CurrentDemandReq',
    '      DC_EVStatus', '        EVReady · true', '        EVCabinConditioning · false',
    '      EVTargetCurrent · 12,3 A', '      EVTargetVoltage · 0 V', '      RemainingTimeToBulkSoC · 1.200',
    '      ChargingComplete · false',
  ]);
});

test('answers the page cannot draw are refused', () => {
  const broken = [
    null, {}, { ...answer, packet: '51' }, { ...answer, messages: [] }, { ...answer, tree: { name: 'x', children: {} } },
    { ...answer, tree: { name: 'x', children: [{ value: 1 }] } }, { ...answer, messages: [{ packet: 1 }] },
  ];
  for (const value of broken) assert.equal(isMessageAnswer(value), false, JSON.stringify(value));
});
