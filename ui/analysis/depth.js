import { maxDepth } from './limits.js';

// A line with few brackets cannot hold a deep frame, so most lines skip the walk.
function fewBrackets(text) {
  let count = 0;
  for (let i = text.indexOf('['); i !== -1; i = text.indexOf('[', i + 1)) if (++count > maxDepth) return false;
  for (let i = text.indexOf('{'); i !== -1; i = text.indexOf('{', i + 1)) if (++count > maxDepth) return false;
  return true;
}

// True when some container sits deeper than the bound (the value itself is at
// `depth`); the walk stops at the bound, so recursion stays shallow.
function tooDeep(value, depth) {
  if (depth > maxDepth) return true;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) {
      const item = value[i];
      if (typeof item === 'object' && item !== null && tooDeep(item, depth + 1)) return true;
    }
  } else {
    for (const key in value) {
      const item = value[key];
      if (typeof item === 'object' && item !== null && tooDeep(item, depth + 1)) return true;
    }
  }
  return false;
}

// `frame` is the parsed container at depth 0; `sourceText`, when given, is
// the JSON text that holds it.
export function withinDepth(frame, sourceText) {
  if (sourceText !== undefined && fewBrackets(sourceText)) return true;
  return !tooDeep(frame, 0);
}
