// "View report" and "Save PDF" through the real serve shell and its headless save dialog.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { artifactDir, savingShell, suiteShells } from './harness.js';

const shells = suiteShells();
const saving = savingShell('ohmbrook-report-');

async function openPage(address, language) {
  const page = await shells.browser.newPage();
  await page.goto(address);
  await page.waitForFunction(() => document.documentElement.dataset.mode);
  await page.evaluate(() => document.getElementById('dialog').close());
  if (language) await page.selectOption('#language', language);
  return page;
}

describe('findings report', () => {
  test('the Missing reply example saves a Japanese PDF that reads back in Japanese', async () => {
    const page = await openPage(saving.serve.address, 'ja');
    try {
      await page.click('[data-mode="gap"]');
      await page.click('#report');
      await page.waitForFunction(() => !document.getElementById('exportBox').hidden);
      assert.equal(await page.textContent('#topic'), '検出内容の確認');
      const detail = await page.textContent('#detail');
      assert.match(detail, /^キャプチャ内の検出件数 · \d+\n行 \d+ · /);
      assert.equal(await page.textContent('#pdf'), 'PDF を保存');
      await page.click('#pdf');
      await page.waitForFunction(() => document.getElementById('pdfStatus').textContent !== '');
      assert.equal(await page.textContent('#pdfStatus'), 'PDF を保存しました');
      assert.equal(await page.isEnabled('#pdf'), true);
      await page.screenshot({ path: join(artifactDir, 'report-dialog-ja.png') });
      const pdf = join(saving.dir, 'Ohmbrook-report.pdf');
      assert.ok(existsSync(pdf), readdirSync(saving.dir).join(', '));
      const text = execFileSync('pdftotext', ['-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' });
      assert.match(text, /充電ログの分析/);
      assert.match(text, /ログに応答なし/);
      const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
      assert.match(info, /Title:\s+Ohmbrook \| OCPP (1\.6J|2\.0\.1|2\.1|JSON)\n/);
      assert.match(info, /Author:\s+Ohmbrook\n/);
    } finally {
      await page.close();
    }
  });

  test('a cancelled save dialog leaves the status empty and the button usable', async () => {
    // The shared shell has no --save-dir: its headless dialog cancels.
    const page = await openPage(shells.serve.address);
    try {
      await page.click('#report');
      await page.waitForFunction(() => !document.getElementById('exportBox').hidden);
      assert.equal(await page.textContent('#topic'), 'Review findings');
      await page.click('#pdf');
      await page.waitForFunction(() => !document.getElementById('pdf').disabled);
      assert.equal(await page.textContent('#pdfStatus'), '');
    } finally {
      await page.close();
    }
  });

  test('browser mode explains the report instead of offering it', async () => {
    const page = await openPage(shells.plain.origin + '/');
    try {
      await page.click('#report');
      assert.equal(await page.textContent('#topic'), 'Log report');
      assert.match(await page.textContent('#detail'), /line numbers/);
      assert.equal(await page.isHidden('#exportBox'), true);
    } finally {
      await page.close();
    }
  });
});
