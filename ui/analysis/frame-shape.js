import { maxIdLength } from './limits.js';
import { isObject } from './json-values.js';

const frameLengths = [0, 0, 4, 3, 5, 5, 4];
const namePattern = /^\w{1,64}$/;

// The OCPP-J shape of one frame: kind, id, action or error code, error
// description and the closing object, each where its kind puts it.
export function validFrameShape(frame) {
  const kind = frame[0];
  if (kind !== 2 && kind !== 3 && kind !== 4 && kind !== 5 && kind !== 6) return false;
  const id = frame[1];
  if (typeof id !== 'string' || id.length === 0 || id.length > maxIdLength) return false;
  if (frame.length !== frameLengths[kind] || !isObject(frame[frame.length - 1])) return false;
  if (kind !== 3 && (typeof frame[2] !== 'string' || !namePattern.test(frame[2]))) return false;
  if ((kind === 4 || kind === 5) && typeof frame[3] !== 'string') return false;
  return true;
}
