// The built-in station catalogue and vehicle studies: every row traces to its source, and the
// generator refuses data that does not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { catalogSources, studyGroups } from '../../ui/reference-sources.js';
import { studyGroup } from '../../ui/analysis/vehicle-studies.js';

const root = fileURLToPath(new URL('../../', import.meta.url));
const published = join(root, 'third_party/reference-data');
const catalog = JSON.parse(readFileSync(join(published, 'catalog.json'), 'utf8'));
const studies = JSON.parse(readFileSync(join(published, 'studies.json'), 'utf8'));
const provenance = readFileSync(join(published, 'PROVENANCE.md'), 'utf8');

function generate(dataDir) {
  const out = mkdtempSync(join(tmpdir(), 'reference-out-'));
  const run = spawnSync('python3', [join(root, 'tools/make-reference-data.py'), dataDir, join(root, 'data/reference-sources.json'),
    out, join(out, 'reference-sources.js')], { encoding: 'utf8' });
  rmSync(out, { recursive: true, force: true });
  return run;
}

function withChanged(file, change) {
  const dir = mkdtempSync(join(tmpdir(), 'reference-data-'));
  cpSync(published, dir, { recursive: true });
  const path = join(dir, file);
  writeFileSync(path, change(readFileSync(path, 'utf8')));
  try {
    return generate(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('every shipped row has a source address and a credited source, counted in PROVENANCE.md', () => {
  const credited = new Set(catalogSources.map((s) => s.source));
  for (const row of catalog) {
    assert.match(row[8], /^https:\/\/\S+$/, row[2]);
    assert.ok(credited.has(row[0]), row[0]);
  }
  assert.match(provenance, new RegExp('catalog\\.json — ' + catalog.length + ' rows'));
  for (const source of credited) {
    const count = catalog.filter((r) => r[0] === source).length;
    assert.ok(count > 0, source);
  }
  assert.match(provenance, new RegExp('studies\\.json — ' + studies.length + ' records'));
  const groups = new Set(studyGroups.map((g) => g.group));
  for (const s of studies) assert.ok(groups.has(studyGroup(s)), s.car);
  assert.equal(generate(published).status, 0, 'the published data builds');
});

test('the generator refuses a row without a source address, a miscount and an uncredited source', () => {
  const cases = [
    ['catalog.json', (t) => t.replace('"https://github.com/evcc-io/evcc/blob/master/templates/definition/charger/ocpp-abb-tac.yaml"', '""'), /row 0: no source address/],
    ['PROVENANCE.md', (t) => t.replace('catalog.json — 106 rows', 'catalog.json — 6060 rows'), /106 rows, PROVENANCE\.md states 6060/],
    ['catalog.json', (t) => t.replace('"evcc",', '"OCA",'), /source 'OCA' has no count/],
    ['studies.json', (t) => t.replace('"axis": "%"', '"axis": "s"'), /axis must be % or min/],
  ];
  for (const [file, change, message] of cases) {
    const run = withChanged(file, change);
    assert.equal(run.status, 1, message.source);
    assert.match(run.stderr, message);
  }
});
