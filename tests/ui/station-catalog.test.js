// Catalogue search, filters, order, the captured station and the events it showed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze } from '../../ui/analyze.js';
import {
  captureEvents, capturedStation, catalogOrder, findRecords, linkedToCapture, promptText, recordDetail, screenOf, searchKey,
} from '../../ui/analysis/station-catalog.js';
import { timed } from './analyze-capture-text.js';

// Rows built for the rules; the addresses are placeholders, never shipped.
const row = (source, maker, model, type, spec, extra = {}) =>
  [source, maker, model, type, spec, extra.country ?? '', extra.firmware ?? '', extra.number ?? '', 'https://example.org/' + model];
const rows = [
  row('OZEV', 'ABB Ltd', 'Terra AC W22-T-0', 'EVSE', 'AC 22.1 kW · Sockets × 1'),
  row('Monta', 'ABB', 'Terra DC 50', 'DC', '50 kW · CCS2 / ChaDeMo · RFID'),
  row('OCA', 'A-Pro Co. LTD.', 'EVD100K2C', 'EVSE', 'OCPP 1.6 · Subset · July 18th 2023', { country: 'Republic of Korea', firmware: '1.0', number: 'OCA.0016.0441.CS' }),
  row('Firmware', 'Zaptec', 'Go', 'EVSE', 'LTE · OCPP · 2025-06', { firmware: '2.6.0.3' }),
  row('Monta', 'Easee', 'Home', 'AC', '22 kW · Type 2 · OCPP 1.6 / 2.0.1'),
  row('HA OCPP', 'Alfen', 'Eve Single', 'OCPP 1.6J', 'HA OCPP', { firmware: '1.0' }),
  row('HA OCPP', '', 'ABB Terra AC', 'OCPP 1.6J', 'HA OCPP'),
];
const order = catalogOrder(rows);
const find = (query) => findRecords(rows, order, query).map((i) => rows[i][2]);

test('curated notes come first, then certificates, then the lists, each in catalogue order', () => {
  assert.deepEqual(order, [3, 5, 2, 0, 1, 4, 6]);
});

test('search words and filters', () => {
  const cases = [
    ['two words, both in maker plus model', { search: 'abb terra' }, ['Terra AC W22-T-0', 'Terra DC 50', 'ABB Terra AC']],
    ['punctuation and width do not matter', { search: 'ＥＶＤ100-k2c' }, ['EVD100K2C']],
    ['the certificate number and firmware are searched too', { search: 'oca.0016.0441' }, ['EVD100K2C']],
    ['a word nowhere', { search: 'abb zaptec' }, []],
    ['power type by column 3', { power: 'DC' }, ['Terra DC 50']],
    ['OZEV rows name the power type in their specification', { power: 'AC' }, ['Terra AC W22-T-0', 'Home']],
    ['specification by key', { specification: 'CCS2' }, ['Terra DC 50']],
    ['OCPP 2.0.1 also finds a 1.6 listing that adds "/ 2.0.1"', { specification: 'OCPP 2.0.1' }, ['Home']],
    ['source and country equal their columns', { source: 'OCA', country: 'Republic of Korea' }, ['EVD100K2C']],
    ['an entered firmware brings exact matches forward', { firmware: ' 1.0 ' }, ['Eve Single', 'EVD100K2C', 'Go', 'Terra AC W22-T-0', 'Terra DC 50', 'Home', 'ABB Terra AC']],
  ];
  for (const [why, query, want] of cases) assert.deepEqual(find(query), want, why);
});

test('screens of eight', () => {
  const list = Array.from({ length: 19 }, (_, i) => i);
  assert.deepEqual(screenOf(list, 16), { start: 16, shown: [16, 17, 18], range: '17–19 / 19', previous: true, next: false });
  assert.equal(screenOf([], 0).range, '0 / 0');
});

test('search key keeps letters and digits of any script', () => {
  assert.equal(searchKey('ABB Terra-AC'), 'abbterraac');
  assert.equal(searchKey('Отозван №1'), 'отозванno1'); // compatibility form of №
});

const boot16 = (vendor, model, firmware) => ['BootNotification', { chargePointVendor: vendor, chargePointModel: model, firmwareVersion: firmware }];
function capture(frames) {
  const entries = [];
  frames.forEach(([action, payload, reply = {}, from = 'station'], i) => {
    entries.push([i * 1000, from, [2, 'c' + i, action, payload]]);
    if (reply !== null) entries.push([i * 1000 + 50, from === 'station' ? 'server' : 'station', Array.isArray(reply) ? reply : [3, 'c' + i, reply]]);
  });
  return analyze(timed(entries));
}

test('the captured station is the last BootNotification, 2.x or 1.6, texts trimmed and bounded', () => {
  const two = capture([boot16('A', 'B', '1'), ['BootNotification', { chargingStation: { vendorName: ' Zaptec ', model: 'Go', firmwareVersion: '2.6.0.3' }, reason: 'PowerUp' }]]);
  assert.deepEqual(capturedStation(two), { brand: 'Zaptec', model: 'Go', version: '2.6.0.3', line: 3, boots: 2 });
  const long = capture([boot16('x'.repeat(101), 'Go', 7)]);
  assert.deepEqual(capturedStation(long), { brand: '', model: 'Go', version: '', line: 1, boots: 1 });
});

test('event bits from declined boot, authorisation and charging profile, not from ambiguous replies', () => {
  const rejected = (status) => ({ status, currentTime: '2026-11-17T08:40:00Z', interval: 60 });
  const cases = [
    ['declined boot', [[...boot16('A', 'B', '1'), rejected('Rejected')]], 4],
    ['accepted boot', [[...boot16('A', 'B', '1'), rejected('Accepted')]], 0],
    ['blocked card', [['Authorize', { idTag: 'T' }, { idTagInfo: { status: 'Blocked' } }]], 8],
    ['profile rejected', [['SetChargingProfile', { connectorId: 1, csChargingProfiles: {} }, { status: 'Rejected' }, 'server']], 16],
    ['profile answered with an error', [['SetChargingProfile', { connectorId: 1, csChargingProfiles: {} }, [4, 'c0', 'NotSupported', '', {}], 'server']], 16],
    ['no reply', [['Authorize', { idTag: 'T' }, null]], 0],
  ];
  for (const [why, frames, want] of cases) assert.equal(captureEvents(capture(frames)), want, why);
});

test('a record is linked only to a capture with one boot of that station and its firmware entered', () => {
  const record = rows[3];
  const station = { brand: 'ZAPTEC', model: 'Go', version: '2.6.0.3', boots: 1 };
  assert.equal(linkedToCapture(record, station, '2.6.0.3 '), true);
  assert.equal(linkedToCapture(record, station, '2.6.0.2'), false);
  assert.equal(linkedToCapture(record, { ...station, boots: 2 }, '2.6.0.3'), false);
  assert.equal(linkedToCapture(rows[0], station, '2.6.0.3'), false);
});

test('detail lines: firmware check, tags of listings, conflicts and risk', () => {
  const kinds = (lines) => lines.map((l) => l.kind + (l.text ? ':' + l.text : '') + (l.check ?? ''));
  assert.deepEqual(kinds(recordDetail(rows[1], null, '')), ['label:ABB · Terra DC 50', 'plain:Monta · DC', 'firmware',
    'tags', 'plain:Driver identification does not establish how the station authenticates to the server.',
    'source:https://example.org/Terra DC 50', 'note:Access and known issues are unconfirmed.']);
  assert.equal(recordDetail(rows[2], null, '1.0').find((l) => l.kind === 'firmware').check, ' ✓');
  assert.equal(recordDetail(rows[2], null, '1.1').find((l) => l.kind === 'firmware').check, ' · Check version');
  const conflict = recordDetail(rows[2], ['PEVC3108E', 'V2.0.1', 'OCA.0016.0205.CS'], '1.1');
  assert.equal(conflict[1].text, 'Catalog and certificate differ. Check the original PDF.');
  assert.equal(conflict[2].text, 'PDF · PEVC3108E · V2.0.1 · OCA.0016.0205.CS');
  assert.equal(conflict.find((l) => l.kind === 'firmware').check, '');
  const withdrawn = recordDetail(row('OCA Withdrawn', 'Alon Inc.', 'Alon CSMS', 'Отозван', '12 December 2025'), null, '');
  assert.equal(withdrawn.at(-1).text, 'Verify certificate status before relying on this record.');
  assert.equal(recordDetail(rows[5], null, '').at(-1).kind, 'source');
});

test('the prompt skips empty parts', () => {
  assert.equal(promptText(rows[6], ['A.', 'B.'], (t) => t),
    'Explain how to verify OCPP access without sharing secrets.\nABB Terra AC\nHA OCPP\nA.\nB.');
});
