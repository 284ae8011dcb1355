import { maxExcerpt } from './limits.js';

// Controls and the marks that reorder text would let a file disguise itself inside a note.
const unsafe = /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u2028-\u202e\u2066-\u2069]/g;

// The start of a source line for a note: at most `maxExcerpt` characters (an ellipsis
// counted among them when cut), each unsafe one replaced.
export function lineExcerpt(line) {
  const characters = Array.from(line.slice(0, 2 * maxExcerpt + 2));
  const cut = characters.length > maxExcerpt;
  const shown = (cut ? characters.slice(0, maxExcerpt - 1) : characters).join('');
  return shown.replaceAll('\t', ' ').replace(unsafe, '\uFFFD') + (cut ? '…' : '');
}
