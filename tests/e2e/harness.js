// Shared set-up of the browser tests: the real serve shell, a plain static server, Debian chromium.
import { spawn } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, statSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { createServer as createNetServer } from 'node:net';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const binary = process.env.OHMBROOK_BIN ?? join(root, 'build/ohmbrook');
export const artifactDir = join(root, 'test-artifacts');
mkdirSync(artifactDir, { recursive: true });

// Starts `ohmbrook --serve --port 0 ...args` and reads the address from its first line.
export async function startServe({ args = [], env = {} } = {}) {
  const child = spawn(binary, ['--serve', '--port', '0', ...args], {
    env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const first = await new Promise((resolveLine, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', resolveLine);
    child.once('exit', (code) => reject(new Error(`ohmbrook exited with ${code}: ${stderr}`)));
  });
  const url = new URL(first);
  return {
    address: first,
    origin: url.origin,
    port: Number(url.port),
    token: url.hash.slice(1),
    child,
    stderr: () => stderr,
    stop: () => new Promise((done) => {
      if (child.exitCode !== null) return done();
      child.once('exit', done);
      child.kill('SIGTERM');
    }),
  };
}

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8' };

// Serves a folder the way any plain web server would: browser mode, no bridge.
export async function startStatic(dir = join(root, 'ui')) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(dir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(dir) || !existsSync(file) || statSync(file).isDirectory()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stop: () => new Promise((done) => server.close(done)),
  };
}

export const chromiumPath = process.env.OHMBROOK_CHROMIUM ??
  ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => existsSync(p));

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// The serve shell, a static server and a browser, started once before the calling file's tests
// and stopped after them.
export function suiteShells() {
  const shells = {};
  before(async () => {
    [shells.serve, shells.plain, shells.browser] = await Promise.all([startServe(), startStatic(), launchBrowser()]);
  });
  after(async () => {
    await shells.browser?.close();
    await shells.serve?.stop();
    await shells.plain?.stop();
  });
  return shells;
}

// Raw HTTP against the serve shell, for the checks a browser would not let us make.
export function rawRequest(port, { method = 'GET', path = '/', headers = {}, body } = {}) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, method, path, headers, setHost: !('Host' in headers) }, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: text }));
    });
    // A server that refuses a body answers before reading it all; the answer counts, not the broken write.
    let answered = false;
    req.on('response', () => { answered = true; });
    req.on('error', (e) => { if (!answered) setTimeout(() => answered || fail(e), 500); });
    if (body !== undefined) req.write(body);
    req.end();
  });
}

// One bridge call to a serve shell of startServe, answered as { result } or { error }.
export async function bridgeCall(serve, method, ...args) {
  const answer = await rawRequest(serve.port, {
    method: 'POST',
    path: '/bridge',
    headers: { 'X-Ohmbrook-Token': serve.token, 'Content-Type': 'application/json' },
    body: JSON.stringify({ method, args }),
  });
  if (answer.status !== 200) throw new Error(`bridge ${method}: HTTP ${answer.status} ${answer.body}`);
  return JSON.parse(answer.body);
}

// A port of 127.0.0.1 that nobody listens on right now, in the range the live hub accepts.
export async function freePort() {
  for (;;) {
    const port = await new Promise((done, fail) => {
      const probe = createNetServer();
      probe.once('error', fail);
      probe.listen(0, '127.0.0.1', () => {
        const { port: chosen } = probe.address();
        probe.close(() => done(chosen));
      });
    });
    if (port >= 1024) return port;
  }
}
