// The schema lens as a new user meets it: a capture with a malformed StatusNotification opened
// through the file input of the serve shell's page; and the module the executable embeds is the
// one the schemas give today.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { schemaModule } from '../../tools/make-schemas.mjs';
import { artifactDir, root, suiteShells } from './harness.js';
import { chooseFile, listedLines, openInspector, waitText } from './inspector-page.js';

const shells = suiteShells();

test('the detail panel names the member and the rule a StatusNotification breaks; the Schema filter lists it', async () => {
  const tab = await openInspector(shells.browser, shells.serve.address);
  const { page } = tab;
  // The built-in example starts on its unanswered MeterValues, valid OCPP 1.6 throughout.
  await waitText(page, '#schemaCount', '0');
  assert.equal(await page.textContent('#schemaState'), 'Valid (OCPP 1.6 MeterValues)');

  await chooseFile(page, join(root, 'tests/fixtures/schema/malformed-status.jsonl'));
  await waitText(page, '#name', 'malformed-status.jsonl');
  await waitText(page, '#schemaCount', '1');
  assert.equal(await page.textContent('#schemaBreakdown'), 'Rows checked 6');
  assert.equal(await page.textContent('#schemaFilter'), 'Schema　1');

  await page.click('#schemaFilter');
  assert.deepEqual(await listedLines(page), [3]);
  assert.equal(await page.textContent('#line'), 'LINE 3　 /　 CALL');
  assert.equal(await page.textContent('#schemaState'), 'Invalid (OCPP 1.6 StatusNotification)');
  assert.deepEqual(await page.$$eval('#schemaList li', (items) => items.map((li) => li.textContent)), [
    '/connectorId · expected integer · found string',
    '/status · expected one of Available, Preparing, Charging, SuspendedEVSE, SuspendedEV, Finishing, Reserved, Unavailable, … · found string',
    '/timestamp · expected an RFC 3339 date-time with time zone · found string',
  ]);
  // Paths, rules and types only: nothing of the payload's values.
  assert.doesNotMatch(await page.textContent('#schema'), /Plugged|08:41/);
  await page.screenshot({ path: join(artifactDir, 'schema-violations.png') });

  await page.selectOption('#language', 'de');
  assert.equal(await page.textContent('#schemaState'), 'Ungültig (OCPP 1.6 StatusNotification)');
  assert.equal(await page.textContent('#schemaList li'), '/connectorId · erwartet integer · vorhanden string');
  await page.screenshot({ path: join(artifactDir, 'schema-violations-de.png') });
  await page.selectOption('#language', 'en');

  await page.click('#all');
  await page.click('#l5');
  assert.equal(await page.textContent('#schemaState'), 'Valid (OCPP 1.6 Heartbeat)');
  assert.deepEqual(tab.errors, []);
  await tab.close();
});

test('the executable serves the schema module that the schemas and the generator give now', async () => {
  const response = await fetch(new URL('/schema-validators.js', shells.serve.origin));
  assert.equal(response.status, 200);
  assert.ok((await response.text()) === schemaModule(), 'build/ohmbrook embeds a stale ui/schema-validators.js: rebuild');
});
