// Every reply family of the live hub, in each of its three protocols, passes the schema lens:
// one station per protocol sends a CALL of each action the hub answers (and one it does not),
// and the hub's recording of the run is checked row by row.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import WebSocket from 'ws';
import { importCapture } from '../../ui/analyze.js';
import { schemaCheck } from '../../ui/analysis/schema-lens.js';
import { rawRequest, startServe } from './harness.js';

// Each station has its own password: the hub refuses two stations with one.
const secretOf = (id) => `${id}-schema-secret`;
const common = ['BootNotification', 'Heartbeat', 'Authorize', 'MeterValues', 'StatusNotification', 'LogStatusNotification',
  'SecurityEventNotification', 'FirmwareStatusNotification', 'NoSuchAction'];
const modern = ['TransactionEvent', 'NotifyEvent', 'NotifyReport', 'NotifyChargingLimit', 'ClearedChargingLimit',
  'NotifyDisplayMessages', 'NotifyMonitoringReport', 'ReportChargingProfiles', 'ReservationStatusUpdate',
  'PublishFirmwareStatusNotification'];
const stations = {
  'ocpp1.6': { id: 'CP-schema-16', actions: [...common, 'StopTransaction', 'DiagnosticsStatusNotification', 'SignedFirmwareStatusNotification'] },
  'ocpp2.0.1': { id: 'CP-schema-201', actions: [...common, ...modern] },
  'ocpp2.1': { id: 'CP-schema-21', actions: [...common, ...modern, 'NotifyDERAlarm', 'ReportDERControl', 'NotifyDERStartStop', 'NotifyPriorityCharging'] },
};

let serve;
let saveDir;
let hubPort;
let ca;

async function call(method, ...args) {
  const answer = await rawRequest(serve.port, {
    method: 'POST', path: '/bridge', headers: { 'X-Ohmbrook-Token': serve.token }, body: JSON.stringify({ method, args }),
  });
  return JSON.parse(answer.body);
}

before(async () => {
  saveDir = mkdtempSync(join(tmpdir(), 'ohmbrook-live-schema-'));
  serve = await startServe({ args: ['--save-dir', saveDir] });
  const ids = Object.values(stations).map((s) => s.id);
  for (let attempt = 0; ; attempt++) {
    hubPort = 20000 + Math.floor(Math.random() * 30000);
    const started = await call('Desk.LiveServer', '127.0.0.1', hubPort, ids, ids.map(secretOf));
    if (started.error === undefined) break;
    if (attempt === 20) assert.fail('the hub did not start: ' + started.error);
    await call('Desk.LiveStop');
    await call('Desk.LiveClear');
  }
  await call('Desk.LiveExport', -1);
  ca = readFileSync(join(saveDir, readdirSync(saveDir).find((name) => name.endsWith('.pem'))));
});

after(async () => {
  await serve?.stop();
  if (saveDir) rmSync(saveDir, { recursive: true, force: true });
});

// Sends each action's CALL in turn, waiting for its answer.
async function converse(protocol, { id, actions }) {
  const socket = new WebSocket(`wss://127.0.0.1:${hubPort}/ocpp/${id}`, protocol, {
    ca, headers: { Authorization: 'Basic ' + Buffer.from(`${id}:${secretOf(id)}`).toString('base64') },
  });
  await new Promise((done, fail) => { socket.once('open', done); socket.once('error', fail); });
  for (const [i, action] of actions.entries()) {
    const answered = new Promise((done) => socket.once('message', done));
    // The hub answers a TransactionEvent that carries a token with that token's status.
    const payload = action === 'TransactionEvent' ? { idToken: { idToken: 'T', type: 'ISO14443' } } : {};
    socket.send(JSON.stringify([2, 'm' + i, action, payload]));
    await answered;
  }
  const closed = new Promise((done) => socket.once('close', done));
  socket.close(1000);
  await closed;
}

test('every reply the hub sends is valid against the schema of the protocol it speaks', async () => {
  await Promise.all(Object.entries(stations).map(([protocol, station]) => converse(protocol, station)));
  const { runs } = (await call('Desk.LiveStatus')).result;
  for (const [protocol, station] of Object.entries(stations)) {
    const index = runs.findIndex((run) => run.id === station.id);
    // The last reply is recorded just after it is sent: wait for the run to hold all of them.
    let capture;
    for (let waited = 0; waited < 300; waited++) {
      capture = (await call('Desk.LiveCapture', index)).result;
      if (capture.trimEnd().split('\n').length === station.actions.length * 2) break;
      await new Promise((done) => setTimeout(done, 20));
    }
    const rows = importCapture(capture);
    const check = schemaCheck(rows);
    const server = rows.map((row, i) => [row, check.results[i]]).filter(([row]) => row.dir === 'server');
    assert.equal(server.length, station.actions.length, protocol);
    for (const [row, result] of server) {
      assert.equal(row.protocol, protocol);
      assert.notEqual(result.state, 'invalid', `${protocol} reply to ${row.name}: ${JSON.stringify(result.violations)}`);
    }
    // Every action here has a schema in its protocol (1.6 with its security extension), so
    // the one unknown action's CALLERROR included, every reply was checked.
    const unchecked = server.filter(([, result]) => result.state === 'unchecked').map(([row]) => row.name);
    assert.deepEqual(unchecked, [], protocol);
  }
});
