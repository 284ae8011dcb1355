import { maxDepth } from './limits.js';

// False when a container sits deeper than the bound or a number cannot be
// written as JSON; the bound keeps the walk shallow on hostile input.
function writable(value, depth) {
  if (typeof value === 'number') return Number.isFinite(value);
  if (typeof value !== 'object' || value === null) return true;
  if (depth > maxDepth) return false;
  for (const key in value) if (!writable(value[key], depth + 1)) return false;
  return true;
}

// Compact JSON text of a frame built from parsed values, or null.
export function frameJson(frame) {
  return writable(frame, 0) ? JSON.stringify(frame) : null;
}
