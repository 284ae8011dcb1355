import { maxBytes } from './limits.js';
import { captureLines, firstContentLine } from './lines.js';
import { analyze, analyzeLines } from './analyzer.js';
import { CaptureError, fail, frameMessage, tableHeaderHint } from './messages.js';
import { evccStart, importEvcc, isEvccLog } from './import-evcc.js';
import { importPrefixed, prefixedLine } from './import-lines.js';
import { everestStart, importEverest } from './import-everest.js';
import { htmlStart, importEverestHtml } from './import-everest-html.js';
import { importHomeAssistant, isHomeAssistantLog } from './import-home-assistant.js';
import { headerKind, importRecords, RecordReader } from './import-records.js';
import { tableSeparator } from './fields.js';
import { lineExcerpt } from './line-excerpt.js';

// The names a refusal gives for the layout a file was read as (translation keys).
export const layoutNames = {
  evcc: 'evcc TRACE log',
  bare: 'OCPP frames, one per line',
  everest: 'EVerest session log',
  everestHtml: 'EVerest HTML session log',
  prefixed: 'station-prefixed frames',
  records: 'JSON records',
  table: 'delimited table',
  homeAssistant: 'Home Assistant OCPP log',
  unknown: 'no known layout',
};

const whole = (rows) => ({ rows, passed: null });

// The layout, chosen by the first non-blank line in a fixed order. The layouts after a table
// that names its columns are tried only on files that every earlier rule refused, so they
// change how no file that opened before is read; a header that breaks the field rules is
// still refused as a table when none of them fits.
function chooseLayout(lines, first) {
  if (first === -1) return ['bare', () => whole(analyzeLines(lines))];
  const head = lines[first];
  const start = head.trimStart();
  if (evccStart.test(head.trim()) || isEvccLog(head, false)) return ['evcc', () => importEvcc(lines, first)];
  if (start.startsWith('[')) return ['bare', () => whole(analyzeLines(lines))];
  if (everestStart.test(head)) return ['everest', () => whole(importEverest(lines))];
  if (prefixedLine.test(head)) return ['prefixed', () => whole(importPrefixed(lines))];
  if (start.startsWith('{')) return ['records', () => whole(importRecords(lines, first, null))];
  const separator = tableSeparator(head);
  const header = separator === null ? null : headerKind(head, separator);
  const table = ['table', () => whole(importRecords(lines, first, separator))];
  if (header === 'readable') return table;
  if (isEvccLog(head, true)) return ['evcc', () => importEvcc(lines, first)];
  if (isHomeAssistantLog(head)) return ['homeAssistant', () => importHomeAssistant(lines, first)];
  if (htmlStart.test(head)) return ['everestHtml', () => whole(importEverestHtml(lines))];
  if (header === 'broken') return table;
  if (header === 'unreadable') return ['table', () => fail(frameMessage, first + 1, tableHeaderHint)];
  return ['unknown', () => whole(analyzeLines(lines))];
}

// Only the lines of `range` ({ first, last }, numbers from 1), the others read as blank, so
// that one connection of a file opens with the numbers it has in the whole file.
function within(lines, range) {
  if (range === undefined) return lines;
  return lines.map((line, i) => (i + 1 >= range.first && i + 1 <= range.last ? line : ''));
}

// Any supported log layout to rows, with the layout it was read as and the source lines
// it passed over; every source line keeps its number so findings point into the user's
// file. A refusal carries the layout's name and the start of the line it names.
export function readCapture(text, range) {
  if (typeof text !== 'string' || text.length === 0 || text.length > maxBytes) return whole(analyze(text));
  return readLines(captureLines(text), range);
}

// The same for a capture already split into lines (by `captureLines` or a `LineCollector`);
// `early` is the `EarlyRecords` that read the lines of the whole file as they arrived.
export function readLines(allLines, range, early) {
  const lines = within(allLines, range);
  const [layout, read] = range === undefined && early?.reader ? ['records', () => whole(early.reader.finish(lines))]
    : chooseLayout(lines, firstContentLine(lines));
  try {
    return { ...read(), layout: layoutNames[layout] };
  } catch (error) {
    if (error instanceof CaptureError) {
      error.layout = layoutNames[layout];
      if (error.line !== undefined) error.excerpt = lineExcerpt(lines[error.line - 1]);
    }
    throw error;
  }
}

// JSON records read while the rest of the file is still arriving, so that reading and importing
// overlap. `take` is given the lines so far each time more arrive. Once the first line with
// content shows another layout, or a line is refused, it stops and `readLines` reads the whole
// file as ever, which gives the same refusal on the same line.
export class EarlyRecords {
  constructor() {
    this.reader = null;
    this.done = false;
  }

  take(lines) {
    if (this.done) return;
    try {
      if (this.reader === null) {
        const first = firstContentLine(lines);
        if (first === -1) return;
        if (chooseLayout(lines, first)[0] !== 'records') {
          this.done = true;
          return;
        }
        this.reader = new RecordReader(lines, first, null);
      }
      this.reader.take(lines);
    } catch {
      this.reader = null;
      this.done = true;
    }
  }
}

export function importCapture(text) {
  return readCapture(text).rows;
}
