import { maxLineLength } from './limits.js';
import { fail, stationMessage } from './messages.js';
import { isBlank } from './lines.js';
import { analyzeLines } from './analyzer.js';

// Frames may hold any character inside their strings, so "." spans everything.
export const prefixedLine = /^([^:\s]{1,128})\s*:\s*(\[.*\])\s*$/s;

// Walks the lines of one station's log; `read(line)` gives [station, frame
// text, direction] or null. Frames stay on their line numbers.
function stationFrames(lines, message, read) {
  const output = new Array(lines.length).fill('');
  const directions = new Array(lines.length);
  let station;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (isBlank(line)) continue;
    const parts = line.length > maxLineLength ? null : read(line);
    if (parts === null || (station !== undefined && parts[0] !== station)) fail(message, i + 1);
    station = parts[0];
    output[i] = parts[1];
    directions[i] = parts[2];
  }
  return { output, directions };
}

export function importPrefixed(lines) {
  const { output } = stationFrames(lines, stationMessage, (line) => {
    const m = prefixedLine.exec(line);
    return m === null ? null : [m[1], m[2], undefined];
  });
  return analyzeLines(output);
}
