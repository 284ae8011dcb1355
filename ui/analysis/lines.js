import { maxLines } from './limits.js';
import { fail, linesMessage } from './messages.js';

// Splits at LF or CR LF (a lone CR stays inside its line). A final line end
// after the last allowed line is fine; any further piece, even blanks, is not.
export function captureLines(text) {
  const lines = text.split('\n', maxLines + 2);
  if (lines.length > maxLines + 1 || (lines.length === maxLines + 1 && lines[maxLines] !== '')) {
    fail(linesMessage);
  }
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (line.length !== 0 && line.charCodeAt(line.length - 1) === 13) lines[i] = line.slice(0, -1);
  }
  return lines;
}

export function isBlank(line) {
  if (line.length === 0) return true;
  const first = line.charCodeAt(0);
  if (first === 0x5b || first === 0x7b) return false;
  return line.trim().length === 0;
}

export function firstContentLine(lines) {
  for (let i = 0; i < lines.length; i++) if (!isBlank(lines[i])) return i;
  return -1;
}
