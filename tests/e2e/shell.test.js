// The page and the bridge through the real serve shell, in real chromium.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { join } from 'node:path';
import { artifactDir, rawRequest, suiteShells } from './harness.js';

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
