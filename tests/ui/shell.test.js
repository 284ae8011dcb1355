// Start-up rules of the page that need no browser: desktop-mode detection and the preferences.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { connectBridge, isDesktopQuery } from '../../ui/bridge.js';
import { loadPref, savePref, storedLanguage, storedTheme } from '../../ui/prefs.js';

test('desktop mode only for the exact query ?desktop=1', async () => {
  const cases = [['?desktop=1', true], ['', false], ['?desktop=1&x=1', false], ['?x=1&desktop=1', false],
    ['?desktop=true', false], ['?Desktop=1', false], ['?desktop=1#x', false]];
  for (const [search, want] of cases) assert.equal(isDesktopQuery(search), want, search);
  const call = () => 'called';
  assert.equal(await connectBridge('?desktop=1', async () => ({ call })), call);
  assert.equal(await connectBridge('', async () => { throw new Error('never loaded'); }), undefined);
  await assert.rejects(connectBridge('?desktop=1', async () => { throw new Error('404'); }), /404/);
  await assert.rejects(connectBridge('?desktop=1', async () => ({})), /without call/);
});

function withStorage(storage, body) {
  const saved = Object.getOwnPropertyDescriptor(globalThis, 'localStorage');
  Object.defineProperty(globalThis, 'localStorage', { configurable: true, get: storage });
  try {
    body();
  } finally {
    if (saved) Object.defineProperty(globalThis, 'localStorage', saved);
    else delete globalThis.localStorage;
  }
}

test('preferences fall back to their defaults and survive a missing or refusing storage', () => {
  const map = new Map();
  const memory = { getItem: (k) => map.get(k) ?? null, setItem: (k, v) => map.set(k, String(v)) };
  withStorage(() => memory, () => {
    assert.equal(storedLanguage(), 'en');
    assert.equal(storedTheme(), 0);
    savePref('language', 'ja');
    savePref('theme', 'light');
    assert.equal(map.get('ohmbrook.language'), 'ja');
    assert.equal(storedLanguage(), 'ja');
    assert.equal(storedTheme(), 2);
    savePref('language', 'fr');
    savePref('theme', 'neon');
    assert.equal(storedLanguage(), 'en');
    assert.equal(storedTheme(), 0);
  });
  const refusing = { getItem: () => { throw new Error('denied'); }, setItem: () => { throw new Error('full'); } };
  for (const storage of [() => refusing, () => { throw new Error('disabled'); }, () => undefined]) {
    withStorage(storage, () => {
      assert.equal(loadPref('language'), null);
      assert.doesNotThrow(() => savePref('theme', 'dark'));
      assert.equal(storedLanguage(), 'en');
    });
  }
});
