import { maxLineLength } from './limits.js';
import { everestMessage, fail } from './messages.js';
import { analyzeLines } from './analyzer.js';
import { notJson, parseJson } from './json-values.js';
import { newConnection } from './import-everest.js';
import { decodeEntities, plainText } from './html-text.js';

export const htmlStart = /^\s*<(?:!doctype\s+html|html|head|body|table|tr)[\s>]/i;
const opensRow = /<tr[\s>]/i;
const opensRows = /<tr[\s>]/gi;
const rowEnd = /<\/tr\s*>/i;
const pre = /<pre[^>]*>([\s\S]*?)<\/pre\s*>/i;
const time = /\b(\d{4}-\d\d-\d\dT[0-9:.]+Z)\b/;
const arrow = /(SYS>|ChargePoint>CentralSystem|CentralSystem>ChargePoint)\s*(.*)$/s;

// The table rows of the page, each with the number of the line its <tr> opens on; a line
// may open one row only, since each row is to keep a line number of its own.
function tableRows(lines) {
  const rows = [];
  let current = null;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (line.length > maxLineLength) fail(everestMessage, i + 1);
    let rest = line;
    if (current === null) {
      const at = line.search(opensRow);
      if (at === -1) continue;
      current = { number: i + 1, parts: [] };
      rest = line.slice(at);
    }
    const end = rowEnd.exec(rest);
    const body = end === null ? rest : rest.slice(0, end.index);
    const after = end === null ? '' : rest.slice(end.index + end[0].length);
    const opened = body.match(opensRows)?.length ?? 0;
    if (opened > (current.parts.length === 0 ? 1 : 0) || opensRow.test(after)) fail(everestMessage, i + 1);
    current.parts.push(body);
    if (end !== null) {
      rows.push({ number: current.number, markup: current.parts.join('\n') });
      current = null;
    }
  }
  if (current !== null) fail(everestMessage, current.number);
  return rows;
}

// EVerest's HTML session log: one <tr> per message with a UTC time, the sender and the
// frame in a <pre>. Heading rows and the page around the table stay blank; SYS> rows are
// the log's own notes, and one that opens a new connection after a message ends the file.
export function importEverestHtml(lines) {
  const output = new Array(lines.length).fill('');
  let seenMessage = false;
  for (const row of tableRows(lines)) {
    const frame = pre.exec(row.markup);
    const head = plainText(frame === null ? row.markup : row.markup.replace(pre, ' '));
    const sender = arrow.exec(head);
    if (sender === null) continue;
    if (sender[1] === 'SYS>') {
      if (seenMessage && newConnection.test(sender[2].trim())) fail(everestMessage, row.number);
      continue;
    }
    seenMessage = true;
    const ts = time.exec(head);
    const text = frame === null ? '' : decodeEntities(frame[1]).trim();
    if (ts === null || !text.startsWith('[') || !text.endsWith(']') || parseJson(text) === notJson) fail(everestMessage, row.number);
    const from = sender[1] === 'ChargePoint>CentralSystem' ? 'station' : 'server';
    output[row.number - 1] = `{"ts":${JSON.stringify(ts[1])},"from":"${from}","frame":${text}}`;
  }
  return analyzeLines(output);
}
