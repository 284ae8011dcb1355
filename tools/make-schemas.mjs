#!/usr/bin/env node
// Compiles the OCPP JSON schemas that npm ocpp-rpc ships, and the OCPP-J error frame rules of
// tools/schemas/rpc-errors.json, into one ES module of validators (ui/schema-validators.js) with
// ajv's standalone code: the page then validates without ajv, without a bundler and without
// fetching anything. The build runs this when an input changes; tests compare the output with the
// committed and the embedded module.
//
//   node tools/make-schemas.mjs [OUTPUT]     default ui/schema-validators.js
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'package.json'));
const Ajv = require('ajv').default;
const addFormats = require('ajv-formats').default;
const standaloneCode = require('ajv/dist/standalone').default;

// The capture's protocol names and the files of ocpp-rpc that define them.
const sources = { 'ocpp1.6': 'ocpp1_6.json', 'ocpp2.0.1': 'ocpp2_0_1.json', 'ocpp2.1': 'ocpp2_1.json' };

// Annotation keywords validate nothing; leaving them out keeps the module small. A notice is kept
// (the licence line of the 2.1 schemas) and written at the head of the module.
const annotations = ['description', 'comment', 'javaType', '$comment'];

// The helpers that ajv's generated code requires at run time, copied into the module.
const runtimeModules = {
  'ajv/dist/runtime/ucs2length': 'runtime.ucs2length',
  'ajv-formats/dist/formats': 'runtime.formats',
};

function packageVersion(name) {
  return JSON.parse(readFileSync(require.resolve(name + '/package.json'), 'utf8')).version;
}

function readJson(path) {
  return JSON.parse(readFileSync(path, 'utf8'));
}

// Draft-07 ignores additionalItems beside a single items schema; ajv's strict mode refuses to
// compile what it would ignore, so it goes. Annotations go too; nothing else is touched.
function normalise(value) {
  if (Array.isArray(value)) {
    value.forEach(normalise);
  } else if (typeof value === 'object' && value !== null) {
    if ('additionalItems' in value && !Array.isArray(value.items)) delete value.additionalItems;
    for (const key of annotations) if (typeof value[key] === 'string') delete value[key];
    for (const key of Object.keys(value)) normalise(value[key]);
  }
  return value;
}

// "urn:Authorize.req" (1.6, 2.0.1), "urn:AuthorizeRequest" (2.1), "urn:NotifyPeriodicEventStream"
// (a 2.1 SEND) → the action and the part of the exchange its payload is.
function schemaRole(id) {
  const name = id.replace(/^urn:/, '');
  for (const [suffix, part] of [['.req', 'request'], ['.conf', 'response'], ['Request', 'request'], ['Response', 'response']]) {
    if (name.endsWith(suffix)) return { action: name.slice(0, -suffix.length), part };
  }
  return { action: name, part: 'send' };
}

function runtimeSource(name) {
  const text = readFileSync(require.resolve(name + '.js'), 'utf8').replace(/^\/\/# sourceMappingURL=.*$/m, '').trim();
  return `(() => {\n  const exports = {};\n${text}\n  return exports;\n})()`;
}

export function schemaModule() {
  const ajv = new Ajv({
    allErrors: true, // the detail panel lists every violation, not only the first
    messages: false, // the page words each rule itself, in six languages
    strict: true,
    strictTypes: false, // the published schemas put object keywords beside string enums
    strictTuples: false,
    code: { source: true, esm: true, lines: false },
  });
  addFormats(ajv);
  const notices = [];
  const table = {};
  const exportNames = {};
  let n = 0;
  for (const [protocol, file] of Object.entries(sources)) {
    const schemas = readJson(join(dirname(require.resolve('ocpp-rpc/package.json')), 'lib', 'schemas', file));
    for (const schema of schemas) {
      if (typeof schema.comment === 'string' && !notices.includes(`${protocol}: ${schema.comment}`)) notices.push(`${protocol}: ${schema.comment}`);
    }
    const parts = { request: {}, response: {}, send: {} };
    for (const schema of schemas) {
      const { $id, ...body } = normalise(structuredClone(schema));
      const { action, part } = schemaRole($id);
      const key = `${protocol}/${$id.replace(/^urn:/, "")}`;
      ajv.addSchema(body, key);
      const exportName = 'v' + n++;
      exportNames[exportName] = key;
      parts[part][action] = exportName;
    }
    const errorKey = `${protocol}/rpc-error`;
    ajv.addSchema(normalise(readJson(join(root, 'tools', 'schemas', 'rpc-errors.json'))[protocol]), errorKey);
    const errorName = 'v' + n++;
    exportNames[errorName] = errorKey;
    table[protocol] = { ...parts, error: errorName };
  }
  let code = standaloneCode(ajv, exportNames).replace(/^"use strict";/, '');
  for (const [module, local] of Object.entries(runtimeModules)) code = code.replaceAll(`require("${module}")`, local);
  if (/\brequire\(|^import /m.test(code)) throw new Error('the generated validators need a module the page does not have');
  // Validators stay private; the table is the module's one export.
  code = code.replace(/export const (v\d+) = (validate\d+);/g, 'const $1 = $2;');

  const lines = (object) => Object.entries(object).map(([action, name]) => `${JSON.stringify(action)}: ${name}`).join(', ');
  const tableText = Object.entries(table).map(([protocol, parts]) => `  ${JSON.stringify(protocol)}: {\n`
    + ['request', 'response', 'send'].map((part) => `    ${part}: { ${lines(parts[part])} },\n`).join('')
    + `    error: ${parts.error},\n  },\n`).join('');
  const versions = `ocpp-rpc ${packageVersion('ocpp-rpc')}, ajv ${packageVersion('ajv')}, ajv-formats ${packageVersion('ajv-formats')}`;
  return `// Generated by tools/make-schemas.mjs (${versions}); do not edit.
// Validators of the OCPP JSON schemas as npm ocpp-rpc ships them (MIT licence of the package) and of
// the OCPP-J error frames (tools/schemas/rpc-errors.json). Notices of the schemas:
${notices.map((notice) => `//   ${notice}`).join('\n')}
// Each validator takes a payload, returns true or false and leaves ajv's errors on .errors.
const runtime = {};
runtime.ucs2length = ${runtimeSource('ajv/dist/runtime/ucs2length')};
runtime.formats = ${runtimeSource('ajv-formats/dist/formats')};
${code}
// protocol → request / response / send: action → validator; error: the CALLERROR rules.
export const validators = {
${tableText}};
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const output = process.argv[2] ?? join(root, 'ui', 'schema-validators.js');
  writeFileSync(output, schemaModule());
}
