// The program's own station against a central system nobody here wrote (npm `ocpp-rpc`), over
// wss with a password and again with a client certificate, both trusting a private CA made here
// with openssl; and the virtual lab of the real serve shell, whose captures analyse cleanly.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer as createHttpsServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { RPCServer } from 'ocpp-rpc';
import { importCapture } from '../../ui/analyze.js';
import { bridgeCall, freePort, startServe } from './harness.js';

const station = 'CP-rpc_1';
const password = 'rpc-interop-secret-42';

let dir;
let serve;

const call = (method, ...args) => bridgeCall(serve, method, ...args);

// Polls the hub (bounded) until `ready` holds for its status.
async function statusWhen(ready, what) {
  let status;
  for (let waited = 0; waited < 900; waited++) {
    status = (await call('Desk.LiveHealth')).result;
    if (ready(status)) return status;
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.fail(`${what}: ${JSON.stringify(status)}`);
}

function openssl(...args) {
  execFileSync('openssl', args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
}

// A private CA, a server certificate for 127.0.0.1 and a client certificate whose CN is the station.
function makePki() {
  writeFileSync(join(dir, 'server.ext'), 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n');
  writeFileSync(join(dir, 'client.ext'), 'extendedKeyUsage=clientAuth\n');
  openssl('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-keyout', 'ca.key',
    '-out', 'ca.pem', '-days', '2', '-subj', '/CN=Interop test root',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign');
  for (const [name, subject] of [['server', '/CN=127.0.0.1'], ['client', `/CN=${station}`]]) {
    openssl('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-keyout', `${name}.key`,
      '-out', `${name}.csr`, '-subj', subject);
    openssl('x509', '-req', '-in', `${name}.csr`, '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
      '-out', `${name}.pem`, '-days', '1', '-extfile', `${name}.ext`);
  }
  const read = (name) => readFileSync(join(dir, name));
  writeFileSync(join(dir, 'identity.pem'), Buffer.concat([read('client.pem'), read('client.key')]));
  return { ca: read('ca.pem'), cert: read('server.pem'), key: read('server.key') };
}

// An ocpp-rpc central system in strict mode behind Node's own TLS server. `ask` runs once per
// station connection after its boot was accepted and returns what it learnt.
async function centralSystem(pki, { mutual, ask }) {
  const rpc = new RPCServer({ protocols: ['ocpp1.6', 'ocpp2.0.1'], strictMode: true });
  const seen = { handshakes: [], answers: [] };
  rpc.auth((accept, reject, handshake) => {
    const peer = handshake.request.socket.getPeerCertificate?.() ?? {};
    seen.handshakes.push({ identity: handshake.identity, password: handshake.password?.toString(), cn: peer.subject?.CN });
    const ok = mutual ? handshake.request.socket.authorized && peer.subject?.CN === handshake.identity && !handshake.password
      : handshake.password?.toString() === password;
    if (ok) accept(); else reject(401);
  });
  rpc.on('client', (client) => {
    client.handle('BootNotification', () => {
      setTimeout(async () => seen.answers.push(await ask(client)), 200);
      return { status: 'Accepted', interval: 300, currentTime: new Date().toISOString() };
    });
    client.handle('Heartbeat', () => ({ currentTime: new Date().toISOString() }));
  });
  const https = createHttpsServer({ cert: pki.cert, key: pki.key, ca: pki.ca, requestCert: mutual, rejectUnauthorized: mutual });
  https.on('upgrade', rpc.handleUpgrade);
  await new Promise((done) => https.listen(0, '127.0.0.1', done));
  return {
    url: `wss://127.0.0.1:${https.address().port}/ocpp/${station}`,
    seen,
    close: async () => {
      await rpc.close({ force: true });
      await new Promise((done) => https.close(done));
    },
  };
}

async function answered(central) {
  for (let waited = 0; waited < 200 && central.seen.answers.length === 0; waited++)
    await new Promise((done) => setTimeout(done, 50));
  return central.seen.answers[0];
}

function cleanCapture(capture) {
  assert.equal(capture.error, undefined);
  const rows = importCapture(capture.result);
  assert.deepEqual(rows.filter((row) => row.issues.length > 0), []);
  return rows;
}

let pki;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'ohmbrook-station-'));
  pki = makePki();
  // Dialog answers in the order the tests ask: the CA of the password run, then identity and CA.
  const picks = ['ca.pem', 'identity.pem', 'ca.pem'].flatMap((name) => ['--pick', join(dir, name)]);
  serve = await startServe({ args: picks });
});

after(async () => {
  await call('Desk.LiveStop').catch(() => {});
  await serve?.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

describe('station client against ocpp-rpc', () => {
  test('password over wss with the private CA: OCPP 1.6 boot accepted, GetConfiguration answered', async () => {
    const central = await centralSystem(pki, {
      mutual: false,
      ask: (client) => client.call('GetConfiguration', { key: ['HeartbeatInterval', 'AuthorizeRemoteTxRequests'] }),
    });
    try {
      const started = await call('Desk.LiveAccess', central.url, station, password, 'ocpp1.6', false, false, true);
      assert.deepEqual(started, { result: null });
      const answer = await answered(central);
      assert.deepEqual(answer, {
        configurationKey: [{ key: 'HeartbeatInterval', readonly: true, value: '300' }],
        unknownKey: ['AuthorizeRemoteTxRequests'],
      });
      assert.deepEqual(central.seen.handshakes[0], { identity: station, password, cn: undefined });
      const status = await statusWhen((s) => s.runs[0]?.count >= 4, 'boot and configuration recorded');
      assert.equal(status.runs[0].state, 'Connected');
      assert.equal(status.runs[0].client, true);
      assert.equal(status.address, central.url);
      const capture = await call('Desk.LiveCapture', 0);
      cleanCapture(capture);
      const lines = capture.result.trimEnd().split('\n').map((line) => JSON.parse(line));
      assert.deepEqual(lines.map((line) => [line.from, line.frame[0], line.frame[2]]).slice(0, 4), [
        ['station', 2, 'BootNotification'], ['server', 3, lines[1].frame[2]],
        ['server', 2, 'GetConfiguration'], ['station', 3, lines[3].frame[2]],
      ]);
    } finally {
      await call('Desk.LiveStop');
      await central.close();
      await call('Desk.LiveClear');
    }
  });

  test('client certificate and private CA: OCPP 2.0.1 boot accepted, GetVariables answered', async () => {
    const central = await centralSystem(pki, {
      mutual: true,
      ask: (client) => client.call('GetVariables', {
        getVariableData: [
          { component: { name: 'OCPPCommCtrlr' }, variable: { name: 'HeartbeatInterval' } },
          { component: { name: 'OCPPCommCtrlr' }, variable: { name: 'HeartbeatInterval' }, attributeType: 'Target' },
          { component: { name: 'SecurityCtrlr' }, variable: { name: 'Identity' } },
        ],
      }),
    });
    try {
      const started = await call('Desk.LiveAccess', central.url, station, '', 'ocpp2.0.1', true, false, true);
      assert.deepEqual(started, { result: null });
      const answer = await answered(central);
      assert.deepEqual(answer.getVariableResult.map((r) => [r.attributeStatus, r.attributeValue]), [
        ['Accepted', '300'], ['NotSupportedAttributeType', undefined], ['UnknownComponent', undefined],
      ]);
      assert.deepEqual(central.seen.handshakes[0], { identity: station, password: undefined, cn: station });
      const status = await statusWhen((s) => s.runs[0]?.count >= 4, 'boot and variables recorded');
      assert.equal(status.runs[0].state, 'Connected');
      cleanCapture(await call('Desk.LiveCapture', 0));
    } finally {
      await call('Desk.LiveStop');
      await central.close();
      await call('Desk.LiveClear');
    }
  });

  test('settings outside the forms are refused before anything starts', async () => {
    const url = `wss://127.0.0.1:9/ocpp/${station}`;
    const cases = [
      [`ws://127.0.0.1:9/ocpp/${station}`, station, password, 'ocpp1.6'],
      [`wss://user@127.0.0.1:9/ocpp/${station}`, station, password, 'ocpp1.6'],
      [`${url}?x=1`, station, password, 'ocpp1.6'],
      [url, 'CP 1', password, 'ocpp1.6'],
      [url, station, 'short', 'ocpp1.6'],
      [url, station, password, 'ocpp1.5'],
    ];
    for (const args of cases) {
      assert.deepEqual(await call('Desk.LiveStation', ...args), { error: 'invalid live configuration' }, String(args));
    }
    assert.deepEqual((await call('Desk.LiveStatus')).result.runs, []);
  });
});

describe('virtual lab', () => {
  test('three stations connect, boot and beat, and stop together', { timeout: 120000 }, async () => {
    let started;
    for (let attempt = 0; attempt < 20; attempt++) {
      started = await call('Desk.LiveVirtual', await freePort());
      if (started.error === undefined) break;
      await call('Desk.LiveClear');
    }
    assert.deepEqual(started, { result: null });
    // The hub's boot reply asks for a heartbeat every 30 s.
    const status = await statusWhen((s) => s.runs.length === 3 && s.runs.every((r) => r.count >= 4), 'three heartbeats');
    assert.deepEqual(status.runs.map((r) => [r.id, r.protocol, r.state, r.client]).sort(), [
      ['LAB16', 'ocpp1.6', 'Connected', false],
      ['LAB201', 'ocpp2.0.1', 'Connected', false],
      ['LAB21', 'ocpp2.1', 'Connected', false],
    ]);
    for (let index = 0; index < 3; index++) {
      const capture = await call('Desk.LiveCapture', index);
      assert.ok(cleanCapture(capture).length >= 4);
      assert.match(capture.result, /"BootNotification"/);
      assert.match(capture.result, /\[2,"2","Heartbeat",\{\}\]/);
    }
    await call('Desk.LiveStop');
    const stopped = (await call('Desk.LiveStatus')).result;
    assert.deepEqual(stopped.runs.map((r) => r.state), ['Stopped', 'Stopped', 'Stopped']);
    assert.equal(stopped.doctor, 'Stopped');
  });
});
