import { fail, frameMessage } from './messages.js';

const space = /\s/;

function skipSpace(line, pos, separator) {
  while (pos < line.length && line[pos] !== separator && space.test(line[pos])) pos++;
  return pos;
}

// A quoted field from `open` (its opening quote); returns [value, index after the closing quote].
function quoted(line, open, number) {
  let doubled = false;
  let pos = open + 1;
  for (;;) {
    const quote = line.indexOf('"', pos);
    if (quote === -1) fail(frameMessage, number);
    if (line.charCodeAt(quote + 1) !== 34) {
      const raw = line.slice(open + 1, quote);
      return [doubled ? raw.replaceAll('""', '"') : raw, quote + 1];
    }
    doubled = true;
    pos = quote + 2;
  }
}

// One line of a delimited table split into trimmed fields. Quoted fields may
// hold the separator and doubled quotes; a bare field may hold no quote.
export function splitFields(line, separator, number) {
  if (line.indexOf('"') === -1) return line.split(separator).map((field) => field.trim());
  const fields = [];
  let pos = 0;
  for (;;) {
    const start = skipSpace(line, pos, separator);
    if (line.charCodeAt(start) === 34) {
      const [value, after] = quoted(line, start, number);
      fields.push(value.trim());
      pos = skipSpace(line, after, separator);
      if (pos === line.length) return fields;
      if (line[pos] !== separator) fail(frameMessage, number);
      pos++;
      continue;
    }
    const end = line.indexOf(separator, pos);
    const raw = end === -1 ? line.slice(pos) : line.slice(pos, end);
    if (raw.includes('"')) fail(frameMessage, number);
    fields.push(raw.trim());
    if (end === -1) return fields;
    pos = end + 1;
  }
}

// The table's separator: the first comma, semicolon or tab of the header line.
export function tableSeparator(line) {
  const match = /[,;\t]/.exec(line);
  return match === null ? null : match[0];
}
