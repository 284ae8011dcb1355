// The inspector's modules form no import cycle: a cycle means two views reach into each
// other instead of going through the one owner of the shared state.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const ui = resolve(dirname(fileURLToPath(import.meta.url)), '../../ui');
const staticImport = /^\s*(?:import|export)\b(?:[^;'"]*?\bfrom)?\s*['"](\.{1,2}\/[^'"]+)['"]/gm;

function importsOf(file) {
  const text = readFileSync(file, 'utf8').replace(/\/\*[\s\S]*?\*\/|^\s*\/\/.*$/gm, '');
  return [...text.matchAll(staticImport)].map((m) => resolve(dirname(file), m[1]));
}

// Every module reachable from the roots, with its relative imports.
function importGraph(roots) {
  const graph = new Map();
  const pending = [...roots];
  while (pending.length > 0) {
    const file = pending.pop();
    if (graph.has(file)) continue;
    graph.set(file, importsOf(file));
    pending.push(...graph.get(file));
  }
  return graph;
}

// The cycles a depth-first walk closes (at least one whenever there is any), as paths.
function cycles(graph) {
  const found = [];
  const state = new Map(); // file → 'open' while on the path, 'done' after
  const path = [];
  const visit = (file) => {
    state.set(file, 'open');
    path.push(file);
    for (const next of graph.get(file)) {
      if (state.get(next) === 'open') found.push([...path.slice(path.indexOf(next)), next]);
      else if (!state.has(next)) visit(next);
    }
    path.pop();
    state.set(file, 'done');
  };
  for (const file of graph.keys()) if (!state.has(file)) visit(file);
  return found;
}

const name = (file) => relative(ui, file);

test('the inspector and its controller import each other in no cycle', () => {
  const inspector = join(ui, 'inspector');
  const roots = [join(ui, 'desk.js'),
    ...readdirSync(inspector).filter((f) => f.endsWith('.js')).map((f) => join(inspector, f))];
  const graph = importGraph(roots);
  // The walk must see the edges it is there to check.
  assert.ok(graph.get(join(ui, 'desk.js')).includes(join(inspector, 'list.js')));
  assert.ok(graph.get(join(inspector, 'list.js')).includes(join(inspector, 'rows.js')));
  assert.deepEqual(cycles(graph).map((cycle) => cycle.map(name).join(' → ')), []);
});
