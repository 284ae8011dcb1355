// The installed program: what `cmake --install` and the Debian package put on a machine, checked
// with Debian's own validators, and both commands run from an installed tree that cannot see
// the source tree.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { example } from '../../ui/analyze.js';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(process.env.OHMBROOK_BUILD ?? join(root, 'build'));
const version = readFileSync(join(root, 'CMakeLists.txt'), 'utf8').match(/project\(ohmbrook VERSION (\S+)/)[1];
const appId = 'org.ohmbrook.Ohmbrook';

// What a desktop, man and a CI job look for, and why.
const expected = [
  ['usr/bin/ohmbrook', 'the program on PATH'],
  ['usr/bin/ohmbrook-check', 'the check on PATH'],
  ['usr/share/ohmbrook/ui/analyze.js', 'the modules the check imports'],
  [`usr/share/applications/${appId}.desktop`, "the launcher's entry"],
  [`usr/share/icons/hicolor/scalable/apps/${appId}.svg`, 'the icon at any size'],
  [`usr/share/icons/hicolor/256x256/apps/${appId}.png`, 'the icon where SVG is not read'],
  [`usr/share/metainfo/${appId}.metainfo.xml`, 'software centres'],
  ['usr/share/man/man1/ohmbrook.1.gz', 'man ohmbrook'],
  ['usr/share/man/man1/ohmbrook-check.1.gz', 'man ohmbrook-check'],
  ['usr/share/doc/ohmbrook/copyright', 'Debian policy'],
];

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', timeout: 120_000, ...options });
  if (result.error) throw result.error;
  return result;
}

function ok(command, args, options) {
  const result = run(command, args, options);
  assert.equal(result.status, 0, `${command} ${args.join(' ')}\n${result.stdout}${result.stderr}`);
  return result;
}

// Every file and link below dir, as paths relative to it.
function tree(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => !entry.isDirectory())
    .map((entry) => relative(dir, join(entry.parentPath ?? entry.path, entry.name)))
    .sort();
}

let work;
let stage;
before(() => {
  work = mkdtempSync(join(tmpdir(), 'ohmbrook-install-'));
  stage = join(work, 'stage');
  ok('cmake', ['--install', build, '--prefix', '/usr', '--strip'], { env: { ...process.env, DESTDIR: stage } });
});
after(() => rmSync(work, { recursive: true, force: true }));

describe('installed files', () => {
  test('are where a desktop, man and PATH look for them', () => {
    const files = new Set(tree(stage));
    for (const [path, why] of expected) assert.ok(files.has(path), `${path} (${why})`);
  });

  test('the desktop entry and the AppStream metadata validate and name what is installed', () => {
    const entry = join(stage, `usr/share/applications/${appId}.desktop`);
    const metainfo = join(stage, `usr/share/metainfo/${appId}.metainfo.xml`);
    // Warnings are printed with status 0; they count too.
    assert.equal(ok('desktop-file-validate', [entry]).stdout, '');
    ok('appstreamcli', ['validate', '--no-net', metainfo]);

    const desktop = readFileSync(entry, 'utf8');
    assert.match(desktop, /^Exec=ohmbrook$/m);
    assert.match(desktop, new RegExp(`^Icon=${appId}$`, 'm'));
    assert.match(desktop, /^Categories=Development;Electronics;$/m);
    const xml = readFileSync(metainfo, 'utf8');
    assert.match(xml, new RegExp(`<launchable type="desktop-id">${appId}.desktop</launchable>`));
    assert.match(xml, new RegExp(`<releases>\\s*<release version="${version.replaceAll('.', '\\.')}" date="\\d{4}-\\d\\d-\\d\\d"/>`));
  });

  test('the PNG icon is 256 × 256', () => {
    const png = readFileSync(join(stage, `usr/share/icons/hicolor/256x256/apps/${appId}.png`));
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [256, 256]);
  });
});

describe('Debian package', () => {
  let deb;
  before(() => {
    const out = join(work, 'package');
    ok('cpack', ['-G', 'DEB', '--config', join(build, 'CPackConfig.cmake'), '-B', out], { cwd: work });
    const arch = ok('dpkg', ['--print-architecture']).stdout.trim();
    deb = join(out, `ohmbrook_${version}_${arch}.deb`);
  });

  test('holds exactly what cmake --install puts down', () => {
    const listed = ok('dpkg-deb', ['--contents', deb]).stdout.split('\n')
      .filter((line) => line && !line.startsWith('d'))
      .map((line) => line.split(/\s+/)[5].replace(/^\.\//, ''))
      .sort();
    assert.deepEqual(listed, tree(stage));
  });

  test('depends on the libraries the program links and on node', () => {
    const depends = ok('dpkg-deb', ['--field', deb, 'Depends']).stdout;
    for (const name of ['nodejs', 'libc6', 'libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libssl3']) {
      assert.match(depends, new RegExp(`(^|, )${name.replaceAll('.', '\\.')}( |,|$)`), `${name} in ${depends}`);
    }
  });

  test('lintian reports no error', () => {
    const result = run('lintian', ['--fail-on', 'error', deb]);
    assert.equal(result.status, 0, result.stdout + result.stderr);
    assert.doesNotMatch(result.stdout, /^E: /m);
  });
});

// The source tree under an empty tmpfs in a mount namespace of its own; nothing outside it sees
// the difference. Root may mount directly; anyone else maps to root in a user namespace.
const namespace = process.getuid() === 0 ? ['--mount'] : ['--user', '--map-root-user', '--mount'];
const hideSource = 'mount -t tmpfs ohmbrook-hidden "$1" && shift && exec "$@"';

// Arguments of `unshare` that run command with args with the source tree hidden.
const hidden = (command, args) => [...namespace, 'sh', '-c', hideSource, 'sh', root, command, ...args];

describe('the installed tree alone', () => {
  let prefix;
  let captures;
  before(() => {
    // A copy elsewhere: nothing may point into the staging folder either.
    prefix = join(work, 'moved');
    cpSync(stage, prefix, { recursive: true, verbatimSymlinks: true });
    captures = join(work, 'captures');
    mkdirSync(captures);
    writeFileSync(join(captures, 'gap.jsonl'), example('gap'));
    const probe = run('unshare', hidden('test', ['!', '-e', join(root, 'CMakeLists.txt')]), { cwd: work });
    assert.equal(probe.status, 0, `cannot hide the source tree: ${probe.stderr}`);
  });

  test('ohmbrook-check reads a capture from any folder', () => {
    const result = run('unshare', hidden(join(prefix, 'usr/bin/ohmbrook-check'), ['gap.jsonl']), { cwd: captures });
    assert.equal(result.stderr, '');
    assert.equal(result.stdout, 'gap.jsonl:17: No reply in capture\ngap.jsonl:19: Reply over 5 s\n' +
      '2 findings in 1 of 1 file (35 messages).\n');
    assert.equal(result.status, 1);
  });

  test('ohmbrook --version names the packaged version', () => {
    const result = ok('unshare', hidden(join(prefix, 'usr/bin/ohmbrook'), ['--version']), { cwd: work });
    assert.equal(result.stdout, `ohmbrook ${version}\n`);
  });

  test('ohmbrook --serve answers the page and a bridge call', async () => {
    const child = spawn('unshare', hidden(join(prefix, 'usr/bin/ohmbrook'), ['--serve', '--port', '0']), {
      cwd: work, env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' }, stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const exited = new Promise((done) => child.once('exit', done));
    try {
      const first = await Promise.race([
        new Promise((done) => createInterface({ input: child.stdout }).once('line', done)),
        exited.then((code) => { throw new Error(`ohmbrook exited with ${code}: ${stderr}`); }),
      ]);
      const url = new URL(first);
      const page = await fetch(new URL('/?desktop=1', url.origin));
      assert.equal(page.status, 200);
      assert.match(page.headers.get('content-type'), /^text\/html/);
      assert.match(await page.text(), /<title>Ohmbrook/);
      const reply = await fetch(new URL('/bridge', url.origin), {
        method: 'POST',
        headers: { 'X-Ohmbrook-Token': url.hash.slice(1) },
        body: JSON.stringify({ method: 'Desk.FirmwareStats', args: [[-1, -2, 100, 200, 300], 1] }),
      });
      assert.deepEqual(await reply.json(), { result: [5, 1, 1, 3, 300] });
    } finally {
      child.kill('SIGTERM');
      await exited;
    }
  });
});
