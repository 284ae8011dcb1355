// Field findings: the station's identity, the symptom rules, the evidence look-up and search.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { analyze } from '../../ui/analyze.js';
import { certificateConflict, cleanText, fieldFindings } from '../../ui/analysis/field-findings.js';
import { cardTitle, evidenceSources, firmwareLine, latestReading, listedEvidence, noteOutline, searchEvidence, showsNote } from '../../ui/analysis/evidence-list.js';
import { evidence } from '../../ui/field-data.js';
import { fieldDataModule } from '../../tools/make-field-data.mjs';
import { timed } from './analyze-capture-text.js';

// [request action, payload, reply] exchanges; a reply of ['error'] is a CALLERROR, null none.
// Requests of `server` actions go from the server.
const serverActions = new Set(['GetConfiguration', 'SetChargingProfile', 'TriggerMessage']);
function capture(exchanges, extra) {
  const entries = [];
  exchanges.forEach(([action, payload, reply = {}], i) => {
    const asker = serverActions.has(action) ? 'server' : 'station';
    const answerer = asker === 'server' ? 'station' : 'server';
    entries.push([i * 1000, asker, [2, 'm' + i, action, payload], extra]);
    if (reply === null) return;
    const frame = Array.isArray(reply) ? [4, 'm' + i, 'GenericError', '', {}] : [3, 'm' + i, reply];
    entries.push([i * 1000 + 40, answerer, frame, extra]);
  });
  return analyze(timed(entries));
}

const boot16 = (vendor, model, extra = {}) => ['BootNotification', { chargePointVendor: vendor, chargePointModel: model, ...extra },
  { status: 'Accepted', currentTime: '2026-11-17T08:40:00Z', interval: 30 }];
const codes = (result) => result.findings.map((f) => [f.id, f.code, f.count]);

// A table whose rows show which ones were picked.
const table = [
  ['evcc', 'FIELD', 'ABB', 'Terra AC', '1.8.0', 'rejects SetChargingProfile', 'https://example.org/a'],
  ['HA OCPP', 'FIELD', 'ABB', 'Terra AC', '', 'no BootNotification on reconnect', 'https://example.org/b'],
  ['NL', 'RELEASE', 'Alfen', 'NG9xx', '7.4.6', 'remote update fixed', 'https://example.org/c'],
  ['AMPECO', 'SPEC', 'ABB', 'A400', '', 'DC · CCS1 / CCS2 · >60kW · OCPP 1.6J', 'https://example.org/d'],
];

test('identity comes from the one BootNotification, in either protocol form, cleaned', () => {
  const cases = [
    ['1.6 form', [boot16(' ABB ', 'Terra AC', { firmwareVersion: '1.8.0' })], ['ABB', 'Terra AC', '1.8.0', 2]],
    ['2.x form', [['BootNotification', { reason: 'PowerUp', chargingStation: { vendorName: 'abb', model: 'TERRA AC', firmwareVersion: '9' } }, { status: 'Accepted' }]], ['abb', 'TERRA AC', '9', 2]],
    ['two boots give no identity', [boot16('ABB', 'Terra AC'), boot16('ABB', 'Terra AC')], ['', '', '', 0]],
    ['a 161-character vendor is empty', [boot16('A'.repeat(161), 'Terra AC')], ['', 'Terra AC', '', 0]],
    ['a control character empties the text', [boot16('ABB\u0007', 'Terra AC')], ['', 'Terra AC', '', 0]],
  ];
  for (const [name, exchanges, [vendor, model, version, references]] of cases) {
    const result = fieldFindings(capture(exchanges), table);
    assert.deepEqual([result.vendor, result.model, result.version, result.references.length], [vendor, model, version, references], name);
  }
  assert.equal(cleanText('Ä'.repeat(160)), 'Ä'.repeat(160));
});

test('the Alfen update rule puts the 7.4.6 bulletin first and flags failed updates after the boot', () => {
  const alfen = (version) => capture([
    ['FirmwareStatusNotification', { status: 'DownloadFailed' }],
    boot16('ALFEN ', 'NG910-60023', { firmwareVersion: version }),
    ['FirmwareStatusNotification', { status: 'DownloadFailed' }],
    ['FirmwareStatusNotification', { status: 'InstallationFailed' }],
    ['FirmwareStatusNotification', { status: 'Installed' }],
  ]);
  const hit = fieldFindings(alfen('V7.4.5-2'), table);
  assert.deepEqual(hit.references.map((row) => row[6]), ['https://example.org/c']);
  assert.deepEqual(codes(hit), [['FW-ALFEN', 'DownloadFailed', 1], ['FW-ALFEN', 'InstallationFailed', 1]]);
  assert.equal(hit.findings[0].line, 5, 'the failure before the boot does not count');
  const fixed = fieldFindings(alfen('7.4.6'), table);
  assert.deepEqual([fixed.references.length, fixed.findings.length], [0, 0]);
  const twoBoots = capture([boot16('Alfen', 'NG910', { firmwareVersion: '7.4.1' }), boot16('Alfen', 'NG910', { firmwareVersion: '7.4.1' }),
    ['FirmwareStatusNotification', { status: 'DownloadFailed' }]]);
  assert.deepEqual(codes(fieldFindings(twoBoots, table)), []);
});

test('symptom rules: one finding per code with its first line and count', () => {
  const meter = (energy, power, unit = 'Wh') => ['MeterValues', { connectorId: 1, meterValue: [{ timestamp: '2026-11-17T08:40:00Z', sampledValue: [
    { value: energy, measurand: 'Energy.Active.Import.Register', unit }, { value: power, measurand: 'Power.Active.Import', unit: 'W' }] }] }];
  const config = (value) => ['GetConfiguration', {}, { configurationKey: [{ key: 'NumberOfConnectors', readonly: true, value }] }];
  const cases = [
    ['25 emoji pass, 26 do not', [boot16('X', 'Y', { chargePointSerialNumber: '🔌'.repeat(25) }), boot16('X', 'Y', { chargePointSerialNumber: '🔌'.repeat(26) })],
      [['BOOT-01', 'chargePointSerialNumber > 25', 1]]],
    ['zero register with power flowing', [meter('0', '7200'), meter('0', '0'), meter('12', '7200'), meter('0', '3000')],
      [['METER-01', '0 kWh · Power.Active.Import > 0', 2]]],
    ['a zero register counts only as the one register reading of its meter value at a usable connector', [
      ['MeterValues', { connectorId: 1, meterValue: [{ timestamp: '2026-11-17T08:40:00Z', sampledValue: [
        { value: '0', measurand: 'Energy.Active.Import.Register' }, { value: '5', measurand: 'Energy.Active.Import.Register' },
        { value: '7200', measurand: 'Power.Active.Import', unit: 'W' }] }] }],
      ['MeterValues', { connectorId: -1, meterValue: [{ timestamp: '2026-11-17T08:40:00Z', sampledValue: [
        { value: '0', measurand: 'Energy.Active.Import.Register' }, { value: '7200', measurand: 'Power.Active.Import', unit: 'W' }] }] }],
      ['MeterValues', { connectorId: 1, meterValue: [{ timestamp: '2026-11-17T08:40:00Z', sampledValue: [
        { value: '0', measurand: 'Energy.Active.Import.Register', phase: 'L1' }, { value: '7200', measurand: 'Power.Active.Import', unit: 'W' }] },
      { timestamp: '2026-11-17T08:41:00Z', sampledValue: [{ value: '0', measurand: 'Energy.Active.Import.Register', location: 'Inlet' },
        { value: '7200', measurand: 'Power.Active.Import', unit: 'W' }] }] }],
      meter('0', '7200')],
    [['METER-01', '0 kWh · Power.Active.Import > 0', 1]]],
    ['a register reads 0 in any form of zero; a tiny reading, an object or a list is not zero', [meter('0.000', '7200'), meter('00', '7200', 'kWh'),
      ['MeterValues', { connectorId: 1, meterValue: [{ sampledValue: [{ value: '0' }, { value: '7', measurand: 'Power.Active.Import', unit: 'kW' }] }] }],
      meter('0.0001', '7200'), meter({ toString: 0, valueOf: 0 }, '7200'), meter([0], '7200')],
    [['METER-01', '0 kWh · Power.Active.Import > 0', 3]]],
    ['port count: "2" passes, "256" and "two" do not', [config('2'), config('256'), config('two')], [['CONFIG-01', 'NumberOfConnectors', 2]]],
    ['profile refusals keep their codes apart', [['SetChargingProfile', {}, { status: 'Rejected' }], ['SetChargingProfile', {}, ['error']],
      ['SetChargingProfile', {}, { status: 'Rejected' }], ['SetChargingProfile', {}, { status: 'Rejected' }], ['SetChargingProfile', {}, { status: 'Accepted' }]],
    [['PROFILE-01', 'SetChargingProfile · Rejected', 3], ['PROFILE-01', 'SetChargingProfile · CALLERROR', 1]]],
    ['trigger refusals', [['TriggerMessage', {}, { status: 'NotImplemented' }], ['TriggerMessage', {}, { status: 'Accepted' }]], [['TRIGGER-01', 'TriggerMessage', 1]]],
    ['declined authorisation', [['Authorize', { idTag: 'T1' }, { idTagInfo: { status: 'Blocked' } }], ['Authorize', { idTag: 'T2' }, { idTagInfo: { status: 'Accepted' } }]],
      [['AUTH-01', 'Authorize', 1]]],
  ];
  for (const [name, exchanges, expected] of cases) assert.deepEqual(codes(fieldFindings(capture(exchanges), table)), expected, name);

  // A meter value of more series than a chart keeps: the register is read only if its series is
  // among the first 128.
  const others = [['Voltage', 'V'], ['Current.Import', 'A'], ['SoC', 'Percent']].flatMap(([measurand, unit]) =>
    ['L1', 'L2', 'L3', 'N', 'L1-N', 'L2-N', 'L3-N', 'L1-L2', 'L2-L3', 'L3-L1'].flatMap((phase) =>
      ['Inlet', 'Body', 'Cable', 'EV', 'Outlet'].map((location) => ({ value: '1', measurand, phase, location, unit }))));
  const crowded = (count) => ['MeterValues', { connectorId: 1, meterValue: [{ timestamp: '2026-11-17T08:40:00Z', sampledValue: [
    ...others.slice(0, count), { value: '0', measurand: 'Energy.Active.Import.Register' }, { value: '7200', measurand: 'Power.Active.Import', unit: 'W' }] }] }];
  assert.deepEqual(codes(fieldFindings(capture([crowded(126)]), table)), [['METER-01', '0 kWh · Power.Active.Import > 0', 1]]);
  assert.deepEqual(codes(fieldFindings(capture([crowded(127)]), table)), [], 'power is the 129th series');

  // BOOT-01 is an OCPP 1.6 rule; each of two boots still counts.
  const long = { chargePointSerialNumber: 'S'.repeat(26) };
  assert.deepEqual(codes(fieldFindings(capture([boot16('X', 'Y', long), boot16('X', 'Y', long)]), table)), [['BOOT-01', 'chargePointSerialNumber > 25', 2]]);
  assert.deepEqual(codes(fieldFindings(capture([boot16('X', 'Y', long)], { ocpp: 'ocpp2.0.1' }), table)), []);
});

test('reply rules look only at well-paired replies', () => {
  const rows = analyze(timed([
    [0, 'server', [2, 'a', 'SetChargingProfile', {}]],
    [40, 'server', [2, 'a', 'SetChargingProfile', {}]],
    [80, 'station', [3, 'a', { status: 'Rejected' }]],
    [120, 'station', [3, 'orphan', { status: 'Rejected' }]],
  ]));
  assert.deepEqual(codes(fieldFindings(rows, table)), []);
});

test('search matches every word over the first six columns; references put the same firmware first', () => {
  assert.deepEqual(searchEvidence(table, 'abb a400').map(cardTitle), ['AMPECO · ABB · A400']);
  assert.deepEqual(searchEvidence(table, '   '), []);
  assert.deepEqual(searchEvidence(table, 'terra reconnect').map((row) => row[6]), ['https://example.org/b']);
  const refs = table.slice(0, 2).reverse();
  assert.deepEqual(listedEvidence(table, refs, '1.8.0', '').map((row) => row[6]), ['https://example.org/a', 'https://example.org/b']);
  const tr = (text) => text;
  assert.equal(firmwareLine(table[0], '1.8.0', false, tr), '1.8.0 · Same version string');
  assert.equal(firmwareLine(table[0], '1.9', false, tr), '1.8.0 · Check version');
  assert.equal(firmwareLine(table[0], '1.9', true, tr), '1.8.0');
  assert.equal(noteOutline(['x', 'FIELD', 'B', 'M', '', 'OCPP 1.6J over Wi-Fi; OCPP 1.6J again, error KA-01669', 'https://www.example.org/p']),
    'www.example.org · OCPP 1.6J · Wi-Fi · KA-01669');
  // English notes read in English; compatibility lists carry specification strings for everyone.
  assert.deepEqual(['en', 'ru', 'ja'].map((code) => showsNote(table[0], code)), [true, false, false]);
  assert.equal(showsNote(['AMPECO', 'SPEC', 'ABB', 'A400', '', 'DC · CCS1 / CCS2', ''], 'ja'), true);
  assert.equal(cardTitle(['Zaptec', 'SETUP', 'Zaptec', 'Go', '', '', '']), 'Zaptec · Go');
});

test('the built-in evidence table is the committed output of its generator, every row with a web address', () => {
  const committed = readFileSync(new URL('../../ui/field-data.js', import.meta.url), 'utf8');
  assert.ok(committed === fieldDataModule(), 'ui/field-data.js is stale: run node tools/make-field-data.mjs');
  const sources = evidenceSources(evidence);
  assert.equal(sources.total, sources.github + sources.national + sources.other);
  assert.ok(evidence.every((row) => /^https?:\/\/[^/]+\//.test(row[6])));
});

test('a certificate conflict needs an OCA row whose number is in the map', () => {
  const map = { 'OCA.0016.0205.CS': ['PEVC3108E', 'V2.0.1', 'OCA.0016.0205.CS'] };
  const row = (source, number) => [source, 'M', 'PEVC3108E', 'ocpp', '', '', 'V2.0.1', number, 'https://example.org'];
  assert.deepEqual(certificateConflict(row('OCA', 'OCA.0016.0205.CS'), map), map['OCA.0016.0205.CS']);
  assert.equal(certificateConflict(row('evcc', 'OCA.0016.0205.CS'), map), null);
  assert.equal(certificateConflict(row('OCA', 'OCA.9'), map), null);
  assert.equal(certificateConflict(row('OCA', 'OCA.0016.0205.CS')), null, 'the built-in map is empty');
});

test('the latest paired reading is labelled by connector and takes the later session on equal times', () => {
  const start = (id, connector) => [0, 'station', [2, 's' + id, 'StartTransaction', { connectorId: connector, idTag: 'T', meterStart: 0, timestamp: '2026-11-17T08:40:00Z' }]];
  const started = (id, tx) => [20, 'server', [3, 's' + id, { transactionId: tx, idTagInfo: { status: 'Accepted' } }]];
  const sample = (id, connector, tx, kw) => [60000, 'station', [2, 'v' + id, 'MeterValues', { connectorId: connector, transactionId: tx, meterValue: [{
    timestamp: '2026-11-17T08:41:00Z', sampledValue: [{ value: String(kw), measurand: 'Power.Active.Import', unit: 'kW' },
      { value: '11', measurand: 'Power.Offered', unit: 'kW' }] }] }]];
  const stop = (id, tx) => [120000, 'station', [2, 'e' + id, 'StopTransaction', { transactionId: tx, meterStop: 900, timestamp: '2026-11-17T08:42:00Z' }]];
  const rows = analyze(timed([start(1, 1), started(1, 7), start(2, 2), started(2, 8), sample(1, 1, 7, 3.5), sample(2, 2, 8, 4.25), stop(1, 7), stop(2, 8)]));
  const reading = latestReading(rows);
  assert.deepEqual([reading.channel, reading.power, reading.offered, reading.line], ['Connector 2', 4.25, 11, 6]);
  assert.equal(latestReading(capture([boot16('X', 'Y')])), null);
});
