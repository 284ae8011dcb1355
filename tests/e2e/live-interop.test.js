// A station built on the npm `ws` client talks to the live hub of the real serve shell over
// wss://, trusting only the exported test CA, and its recording analyses cleanly.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import WebSocket from 'ws';
import { importCapture } from '../../ui/analyze.js';
import { bridgeCall, freePort, startServe } from './harness.js';

const station = 'CP-interop_1';
const password = 'interop-secret-0123';

let serve;
let saveDir;
let hubPort;

const call = (method, ...args) => bridgeCall(serve, method, ...args);

function basic(id, secret) {
  return 'Basic ' + Buffer.from(`${id}:${secret}`).toString('base64');
}

function connect({ secret = password, protocol = 'ocpp1.6', ca }) {
  return new WebSocket(`wss://127.0.0.1:${hubPort}/ocpp/${station}`, protocol, {
    ca,
    headers: { Authorization: basic(station, secret) },
    handshakeTimeout: 20000,
  });
}

// The HTTP answer of a refused upgrade.
function refusal(socket) {
  return new Promise((done, fail) => {
    socket.once('open', () => fail(new Error('upgrade was accepted')));
    socket.on('error', fail);  // later errors of the aborted request land here too, after the answer
    socket.once('unexpected-response', (request, response) => {
      let body = '';
      response.on('data', (d) => { body += d; });
      response.on('end', () => {
        done({ status: response.statusCode, authenticate: response.headers['www-authenticate'], body });
        request.destroy();
      });
    });
  });
}

before(async () => {
  saveDir = mkdtempSync(join(tmpdir(), 'ohmbrook-live-'));
  serve = await startServe({ args: ['--save-dir', saveDir] });
  for (let attempt = 0; ; attempt++) {
    hubPort = await freePort();
    const started = await call('Desk.LiveServer', '127.0.0.1', hubPort, [station], [password]);
    if (started.error === undefined) break;
    if (attempt === 20) assert.fail(`the hub did not start: ${started.error}`);
    await call('Desk.LiveStop');
  }
});

after(async () => {
  await serve?.stop();
  if (saveDir) rmSync(saveDir, { recursive: true, force: true });
});

describe('live hub with a ws station', () => {
  let ca;

  test('the exported test CA is the only trust the station needs', async () => {
    const exported = await call('Desk.LiveExport', -1);
    assert.deepEqual(exported, { result: true });
    const pems = readdirSync(saveDir).filter((name) => name.endsWith('.pem'));
    assert.equal(pems.length, 1, String(pems));
    ca = readFileSync(join(saveDir, pems[0]));
    assert.match(ca.toString(), /^-----BEGIN CERTIFICATE-----\n/);
  });

  test('wrong credentials and an unknown subprotocol are refused before any run exists', async () => {
    const wrong = await refusal(connect({ secret: 'not-the-password-at-all', ca }));
    assert.equal(wrong.status, 401);
    assert.equal(wrong.authenticate, 'Basic realm="Ohmbrook"');
    assert.match(wrong.body, /^Unavailable/);
    assert.equal((await call('Desk.LiveStatus')).result.doctor, 'Check ID and password');

    const version = await refusal(connect({ protocol: 'ocpp2.0', ca }));
    assert.equal(version.status, 400);
    assert.match(version.body, /^OCPP required/);
    const status = (await call('Desk.LiveStatus')).result;
    assert.equal(status.doctor, 'Check OCPP version');
    assert.deepEqual(status.runs, []);
  });

  test('boot, heartbeat and status notification get the built-in replies and record cleanly', async () => {
    const socket = connect({ ca });
    const replies = [];
    const waiting = [];
    socket.on('message', (data, binary) => {
      assert.equal(binary, false);
      const next = waiting.shift();
      if (next) next(JSON.parse(data.toString()));
      else replies.push(JSON.parse(data.toString()));
    });
    await new Promise((done, fail) => {
      socket.once('open', done);
      socket.once('error', fail);
    });
    assert.equal(socket.protocol, 'ocpp1.6');
    const exchange = (frame) => new Promise((done) => {
      waiting.push(done);
      socket.send(JSON.stringify(frame));
    });

    const boot = await exchange([2, 'b1', 'BootNotification', { chargePointVendor: 'Interop', chargePointModel: 'ws' }]);
    assert.deepEqual(Object.keys(boot[2]), ['currentTime', 'interval', 'status']);
    assert.equal(boot[0], 3);
    assert.equal(boot[1], 'b1');
    assert.equal(boot[2].status, 'Accepted');
    assert.equal(boot[2].interval, 30);
    assert.match(boot[2].currentTime, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);

    const beat = await exchange([2, 'h1', 'Heartbeat', {}]);
    assert.equal(beat[1], 'h1');
    assert.deepEqual(Object.keys(beat[2]), ['currentTime']);

    const notified = await exchange([2, 's1', 'StatusNotification',
      { connectorId: 1, errorCode: 'NoError', status: 'Available' }]);
    assert.deepEqual(notified, [3, 's1', {}]);
    assert.deepEqual(replies, []);

    assert.equal((await call('Desk.LiveStatus')).result.runs[0].state, 'Connected');
    const closed = new Promise((done) => socket.once('close', done));
    socket.close(1000, 'done');
    await closed;

    // Each reply is recorded just after it is sent: the run's end shows that the last one is in.
    let health;
    for (let waited = 0; waited < 300; waited++) {
      health = (await call('Desk.LiveHealth')).result;
      if (health.runs[0].state !== 'Connected') break;
      await new Promise((done) => setTimeout(done, 20));
    }
    const [run] = health.runs;
    assert.equal(run.id, station);
    assert.equal(run.state, 'Disconnected');
    assert.equal(health.doctor, 'Disconnected');
    assert.equal(run.count, 6);
    assert.deepEqual(run.health.ports, [{ evse: 0, connector: 1, state: 'Available' }]);
    assert.equal(run.health.reconnects, 0);

    const capture = await call('Desk.LiveCapture', 0);
    assert.equal(capture.error, undefined);
    const lines = capture.result.trimEnd().split('\n').map((line) => JSON.parse(line));
    assert.deepEqual(lines.map((line) => [line.from, line.frame[0], line.frame[1]]), [
      ['station', 2, 'b1'], ['server', 3, 'b1'],
      ['station', 2, 'h1'], ['server', 3, 'h1'],
      ['station', 2, 's1'], ['server', 3, 's1'],
    ]);
    for (const line of lines) assert.deepEqual(Object.keys(line), ['frame', 'from', 'ocpp', 'ts']);

    const rows = importCapture(capture.result);
    assert.equal(rows.length, 6);
    assert.deepEqual(rows.filter((row) => row.issues.length > 0), []);
  });

  test('stop keeps the recording until it is cleared', async () => {
    await call('Desk.LiveStop');
    const status = (await call('Desk.LiveStatus')).result;
    assert.equal(status.address, '');
    assert.equal(status.runs.length, 1);
    assert.notEqual((await call('Desk.LiveCapture', 0)).result, undefined);
    assert.deepEqual(await call('Desk.LiveClear'), { result: null });
    assert.deepEqual((await call('Desk.LiveStatus')).result.runs, []);
  });
});
