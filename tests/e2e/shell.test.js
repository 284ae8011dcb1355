// The page and the bridge through the real serve shell, in real chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { artifactDir, rawRequest, startServe, suiteShells } from './harness.js';

const shells = suiteShells();

async function modeOf(url) {
  const page = await shells.browser.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.mode);
    return {
      mode: await page.evaluate(() => document.documentElement.dataset.mode),
      live: await page.isVisible('#live'),
      dialog: await page.evaluate(() => document.getElementById('dialog').open),
      topic: await page.textContent('#topic'),
    };
  } finally {
    await page.close();
  }
}

describe('desktop mode', () => {
  test('only the exact query ?desktop=1 loads the bridge', async () => {
    const base = shells.serve.origin;
    const hash = '#' + shells.serve.token;
    const cases = [
      ['/?desktop=1', 'desktop'],
      ['/', 'browser'],
      ['/?desktop=1&x=2', 'browser'],
      ['/?desktop=10', 'browser'],
      ['/?x=1&desktop=1', 'browser'],
      ['/index.html?desktop=1', 'desktop'],
    ];
    for (const [path, want] of cases) {
      const got = await modeOf(base + path + hash);
      assert.equal(got.mode, want, path);
      assert.equal(got.live, want === 'desktop', path);
    }
  });

  test('a page without the shell falls back to browser mode with a note', async () => {
    const got = await modeOf(shells.plain.origin + '/?desktop=1');
    assert.equal(got.mode, 'browser');
    assert.equal(got.dialog, true);
    assert.equal(got.topic, 'Desktop bridge unavailable');
    const quiet = await modeOf(shells.plain.origin + '/');
    assert.equal(quiet.dialog, false);
  });
});

describe('bridge', () => {
  test('a Desk call goes through the real bridge and back', async () => {
    const page = await shells.browser.newPage();
    await page.goto(shells.serve.address);
    await page.waitForFunction(() => document.documentElement.dataset.mode === 'desktop');
    const answers = await page.evaluate(async () => {
      const { call } = await import('/ohmbrook/bridge.js');
      const audit = await call('Desk.EnergyAudit', 12.345, 12.35);
      const stats = await call('Desk.FirmwareStats', [-1, -2, 100, 200, 300], 1);
      const errors = [];
      for (const args of [['Desk.EnergyAudit', -1, 1], ['Desk.Nope'], ['Desk.FirmwareStats', 'x', 0]]) {
        try {
          await call(...args);
          errors.push('no error');
        } catch (e) {
          errors.push(e.message);
        }
      }
      return { audit, stats, errors };
    });
    assert.equal(answers.audit, 5);
    assert.deepEqual(answers.stats, [5, 1, 1, 3, 300]);
    assert.deepEqual(answers.errors, ['invalid analysis data', 'unknown method Desk.Nope',
      'Desk.FirmwareStats: argument 1: expected an array']);
    await page.screenshot({ path: join(artifactDir, 'serve-desktop-mode.png') });
    await page.close();
  });

  test('refuses a wrong token, a foreign Host or Origin, and oversized bodies; keeps serving', async () => {
    const body = JSON.stringify({ method: 'Desk.EnergyAudit', args: [1, 2] });
    const good = { 'X-Ohmbrook-Token': shells.serve.token, 'Content-Type': 'application/json' };
    const port = shells.serve.port;
    const cases = [
      [{ headers: {} }, 403],
      [{ headers: { ...good, 'X-Ohmbrook-Token': 'x' + shells.serve.token.slice(1) } }, 403],
      [{ headers: { ...good, Host: `evil.example:${port}` } }, 403],
      [{ headers: { ...good, Host: `127.0.0.1:${port + 1}` } }, 403],
      [{ headers: { ...good, Origin: 'http://evil.example' } }, 403],
      [{ headers: { ...good, Origin: `http://127.0.0.1:${port}` } }, 200],
      [{ headers: { ...good, Host: `localhost:${port}`, Origin: `http://localhost:${port}` } }, 200],
      [{ headers: good, body: '{"method": "Desk.EnergyAudit", "args": [1, ' }, 400],
      [{ headers: good, body: '[]' }, 400],
      [{ headers: good, body: 'x'.repeat(32 * 1024 * 1024 + 1) }, 413],
      [{ headers: good, method: 'GET' }, 405],
    ];
    for (const [c, status] of cases) {
      const res = await rawRequest(port, { method: c.method ?? 'POST', path: '/bridge', headers: c.headers,
        body: c.method === 'GET' ? undefined : (c.body ?? body) });
      assert.equal(res.status, status, JSON.stringify(c.headers) + (c.body ?? '').slice(0, 40));
    }
    const after = await rawRequest(port, { method: 'POST', path: '/bridge', headers: good, body });
    assert.equal(after.body, '{"result":1000}');
  });

  test('static files carry the content security policy; a foreign Host gets nothing', async () => {
    const page = await rawRequest(shells.serve.port, { path: '/?desktop=1' });
    assert.equal(page.status, 200);
    assert.equal(page.headers['content-security-policy'],
      "default-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'");
    assert.match(page.body, /<title>Ohmbrook<\/title>/);
    assert.equal((await rawRequest(shells.serve.port, { path: '/nope.js' })).status, 404);
    assert.equal((await rawRequest(shells.serve.port, { path: '/', headers: { Host: 'attacker:80' } })).status, 403);
  });
});

// Writes `head` (and later `rest`) on one connection; collects what comes back until `until` shows
// up or the server closes. `rest` is sent only after the first answer bytes arrive.
function exchange(port, head, { until = '\r\n\r\n', rest } = {}) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    let got = '';
    let sentRest = false;
    const end = () => { socket.destroy(); done(got); };
    socket.on('data', (d) => {
      got += d;
      if (rest !== undefined && !sentRest && got.includes('\r\n\r\n')) {
        sentRest = true;
        socket.write(rest);
      }
      if (got.includes(until) && (rest === undefined || sentRest)) end();
    });
    socket.on('close', end);
    socket.on('error', (e) => (got ? end() : fail(e)));
    socket.write(head);
  });
}

describe('request heads are judged before bodies', () => {
  test('refusals, 413 and 100-continue come before any of the body is sent', async () => {
    const { port, token } = shells.serve;
    const body = JSON.stringify({ method: 'Desk.EnergyAudit', args: [1, 2] });
    const head = (lines, line = 'POST /bridge') => `${line} HTTP/1.1\r\n${lines.join('\r\n')}\r\n\r\n`;
    const host = `Host: 127.0.0.1:${port}`;
    const cases = [
      ['no token, 31 MiB announced', 'POST /bridge', [host, 'Content-Length: 32505856'], 'HTTP/1.1 403'],
      ['no token, waiting for 100-continue', 'POST /bridge', [host, 'Expect: 100-continue', 'Content-Length: 32505856'],
        'HTTP/1.1 403'],
      ['over the body limit', 'POST /bridge', [host, `X-Ohmbrook-Token: ${token}`, 'Content-Length: 33554433'],
        'HTTP/1.1 413'],
      ['a file request announcing a body', 'GET /', [host, 'Content-Length: 32505856'], 'HTTP/1.1 413'],
      ['two Host headers', 'POST /bridge', [host, 'Host: evil.example', `X-Ohmbrook-Token: ${token}`, 'Content-Length: 9'],
        'HTTP/1.1 400'],
      ['two Origin headers', 'POST /bridge', [host, `Origin: http://127.0.0.1:${port}`, 'Origin: http://evil.example',
        `X-Ohmbrook-Token: ${token}`, 'Content-Length: 9'], 'HTTP/1.1 403'],
    ];
    for (const [why, line, lines, status] of cases) {
      const reply = await exchange(port, head(lines, line));
      assert.equal(reply.split('\r\n')[0].slice(0, 12), status, why);
      assert.doesNotMatch(reply, /100 Continue/, why);
    }
    const continued = await exchange(port,
      head([host, `X-Ohmbrook-Token: ${token}`, 'Expect: 100-continue', `Content-Length: ${body.length}`,
        'Connection: close']), { rest: body, until: '{"result":1000}' });
    assert.match(continued, /^HTTP\/1\.1 100 Continue\r\n\r\nHTTP\/1\.1 200 OK\r\n/);
    assert.match(continued, /\{"result":1000\}$/);
  });
});

describe('serve shell without file descriptors', () => {
  test('backs off, logs the failure once and serves again once idle connections go', async () => {
    const serve = await startServe();
    try {
      execFileSync('prlimit', ['--pid', String(serve.child.pid), '--nofile=64:64']);
      const idle = [];
      for (let i = 0; i < 100; i += 1) {
        idle.push(await new Promise((done) => {
          const s = connect(serve.port, '127.0.0.1', () => done(s));
          s.on('error', () => done(s));
        }));
      }
      await sleep(1500);  // a listener that spins writes megabytes in this time
      const log = serve.stderr();
      assert.ok(log.length < 2000, `stderr grew to ${log.length} bytes: ${log.slice(0, 300)}`);
      assert.equal((log.match(/Too many open files/g) ?? []).length, 1, log);
      for (const s of idle) s.destroy();
      let page = { status: 0 };
      for (let i = 0; i < 50 && page.status !== 200; i += 1) {
        page = await rawRequest(serve.port, { path: '/' }).catch(() => ({ status: 0 }));
        if (page.status !== 200) await sleep(100);
      }
      assert.equal(page.status, 200);
      assert.match(page.body, /<title>Ohmbrook<\/title>/);
    } finally {
      await serve.stop();
    }
  });
});

describe('--open', () => {
  // A stand-in xdg-open first on PATH: records its arguments and the file it was given.
  function fakeXdgOpen(dir) {
    const script = join(dir, 'xdg-open');
    writeFileSync(script, `#!/bin/sh
f="$1"
{ printf 'argv:%s\\n' "$*"; printf 'mode:%s\\n' "$(stat -c %a "$f")"; cat "$f"; } > "$XDG_OPEN_LOG.part"
mv "$XDG_OPEN_LOG.part" "$XDG_OPEN_LOG"
`);
    chmodSync(script, 0o755);
  }

  async function recorded(log) {
    for (let i = 0; i < 100 && !existsSync(log); i += 1) await sleep(50);
    const text = readFileSync(log, 'utf8');
    const argv = text.match(/^argv:(.*)$/m)[1];
    return { text, argv, mode: text.match(/^mode:(.*)$/m)[1] };
  }

  const cases = [
    ['in the runtime folder, gone after the first call', true],
    ['in a private temporary folder without one, gone when the shell stops', false],
  ];
  for (const [name, runtime] of cases) {
    test(`hands xdg-open a private redirect file ${name}`, async () => {
      const dir = mkdtempSync(join(tmpdir(), 'ohmbrook-open-test-'));
      const runtimeDir = mkdtempSync(join(dir, 'run-'));
      const tmp = mkdtempSync(join(dir, 'tmp-'));
      fakeXdgOpen(dir);
      const log = join(dir, 'xdg-open.log');
      const serve = await startServe({ args: ['--open'], env: {
        PATH: `${dir}:${process.env.PATH}`, XDG_OPEN_LOG: log, TMPDIR: tmp,
        XDG_RUNTIME_DIR: runtime ? runtimeDir : '' } });
      try {
        const { text, argv, mode } = await recorded(log);
        const file = argv;
        assert.ok(!argv.includes(serve.token), argv);
        assert.equal(dirname(dirname(file)) === tmp || dirname(file) === runtimeDir, true, file);
        assert.equal(dirname(file) === runtimeDir, runtime, file);
        assert.equal(mode, '600');
        assert.ok(text.includes(`content="0;url=${serve.address}"`), text);
        if (!runtime) assert.equal(statSync(dirname(file)).mode & 0o777, 0o700);
        if (runtime) {
          const reply = await rawRequest(serve.port, { method: 'POST', path: '/bridge',
            headers: { 'X-Ohmbrook-Token': serve.token }, body: '{"method":"Desk.EnergyAudit","args":[1,2]}' });
          assert.equal(reply.status, 200);
          assert.equal(existsSync(file), false);
        }
        await serve.stop();
        assert.equal(existsSync(file), false);
        assert.equal(existsSync(dirname(file)), runtime);
      } finally {
        await serve.stop();
        rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});
