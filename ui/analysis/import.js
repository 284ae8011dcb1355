import { maxBytes } from './limits.js';
import { captureLines, firstContentLine } from './lines.js';
import { analyze, analyzeLines } from './analyzer.js';
import { evccStart, importEvcc, importPrefixed, prefixedLine } from './import-lines.js';
import { everestStart, importEverest } from './import-everest.js';
import { importRecords } from './import-records.js';
import { tableSeparator } from './fields.js';

// Any supported log layout to rows, chosen by the first non-blank line; every
// source line keeps its number so findings point into the user's file. The text is split once.
export function importCapture(text) {
  if (typeof text !== 'string' || text.length === 0 || text.length > maxBytes) return analyze(text);
  const lines = captureLines(text);
  const first = firstContentLine(lines);
  if (first === -1) return analyzeLines(lines);
  const head = lines[first];
  const start = head.trimStart();
  if (evccStart.test(head.trim())) return importEvcc(lines);
  if (start.startsWith('[')) return analyzeLines(lines);
  if (everestStart.test(head)) return importEverest(lines);
  if (prefixedLine.test(head)) return importPrefixed(lines);
  if (start.startsWith('{')) return importRecords(lines, first, null);
  const separator = tableSeparator(head);
  if (separator !== null) return importRecords(lines, first, separator);
  return analyzeLines(lines);
}
