// Type tests for parsed JSON, shared by every reader of frames and payloads.
export function isObject(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function isContainer(value) {
  return typeof value === 'object' && value !== null;
}

// Absent and null both mean "not given" in a payload.
export function present(value) {
  return value !== undefined && value !== null;
}

export function isCount(value) {
  return Number.isSafeInteger(value) && value >= 0;
}

export const notJson = Symbol('not JSON');

// JSON.parse that reports failure as `notJson` so callers can name their line.
export function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return notJson;
  }
}
