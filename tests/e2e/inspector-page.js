// Helpers of the inspector's browser tests: opening the page, choosing files, waiting for texts.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';

export async function openInspector(browser, url, { viewport, colorScheme = 'light', storage } = {}) {
  const context = await browser.newContext({ viewport: viewport ?? { width: 1320, height: 840 }, colorScheme });
  if (storage) {
    await context.addInitScript((entries) => {
      for (const [key, value] of entries) localStorage.setItem(key, value);
    }, Object.entries(storage));
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.mode);
  return { page, errors, close: () => context.close() };
}

// One tab for a whole group of tests: opened before the first, closed after the last, and the
// group fails if the page threw anywhere along the way.
export function sharedTab(open) {
  const tab = {};
  before(async () => Object.assign(tab, await open()));
  after(async () => {
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });
  return tab;
}

// Through the page's own button and the browser's file chooser, as a user picks a file.
export async function chooseFile(page, path) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open')]);
  await chooser.setFiles(path);
}

export function waitText(page, selector, expected) {
  return page.waitForFunction(([s, e]) => document.querySelector(s)?.textContent === e, [selector, expected]);
}

export async function waitNote(page) {
  await page.waitForFunction(() => document.getElementById('dialog').open);
  return { topic: await page.textContent('#topic'), detail: await page.textContent('#detail') };
}

export function listedLines(page) {
  return page.$$eval('#rows > button', (buttons) => buttons.map((b) => Number(b.id.slice(1))));
}

// Every row of the shown page, as scrolling the list through it shows them: the list builds
// only the rows near what is on screen.
export function pageLines(page) {
  return page.evaluate(async () => {
    const list = document.getElementById('rows');
    const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const start = list.scrollTop;
    const seen = new Set();
    for (let top = 0; ; top += list.clientHeight) {
      list.scrollTop = top;
      await frames();
      for (const button of list.children) seen.add(Number(button.id.slice(1)));
      if (top + list.clientHeight >= list.scrollHeight) break;
    }
    list.scrollTop = start;
    await frames();
    return [...seen].sort((x, y) => x - y);
  });
}

// Scrolls the list to its end, as a user does to reach the page's last rows.
export async function scrollListToEnd(page) {
  await page.$eval('#rows', (list) => { list.scrollTop = list.scrollHeight; });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

const scratch = mkdtempSync(join(tmpdir(), 'ohmbrook-inspector-'));

export function scratchFile(name, content) {
  const path = join(scratch, name);
  writeFileSync(path, content);
  return path;
}
