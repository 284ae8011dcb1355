import { maxLineLength } from './limits.js';
import { everestMessage, fail } from './messages.js';
import { isBlank } from './lines.js';
import { analyzeLines } from './analyzer.js';
import { notJson, parseJson } from './json-values.js';

export const everestStart = /^\d{4}-\d\d-\d\dT.*?: (?:SYS>|ChargePoint>|CentralSystem>)/;
const header = /^(\d{4}-\d\d-\d\dT[0-9:.]+Z): (SYS>|ChargePoint>CentralSystem|CentralSystem>ChargePoint)\s*(.*)$/s;
export const newConnection = /^(?:Connected|Connecting to|Session logging started)\b/;
const system = { number: 0 };

// Where each connection of an appended file begins: at its first line, and at every
// "connected" note that follows a message of the connection before.
export function connectionRanges(lines) {
  const starts = [1];
  let seenMessage = false;
  for (let i = 0; i < lines.length; i++) {
    const m = lines[i].length > maxLineLength ? null : header.exec(lines[i]);
    if (m === null) continue;
    if (m[2] !== 'SYS>') seenMessage = true;
    else if (seenMessage && newConnection.test(m[3])) {
      starts.push(i + 1);
      seenMessage = false;
    }
  }
  return starts.map((first, k) => ({ first, last: k + 1 < starts.length ? starts[k + 1] - 1 : lines.length }));
}

// A file appended to across connections is refused as a whole, and says where each
// connection lies so that one of them can be opened on its own.
function failConnections(lines, number) {
  try {
    fail(everestMessage, number);
  } catch (error) {
    error.connections = connectionRanges(lines);
    throw error;
  }
}

function envelope(message) {
  const text = message.parts.join(' ').trim();
  if (!text.startsWith('[') || !text.endsWith(']') || parseJson(text) === notJson) fail(everestMessage, message.number);
  return `{"ts":${JSON.stringify(message.ts)},"from":"${message.from}","frame":${text}}`;
}

// A header line per message with the frame on the lines below it; the
// frame lands on the header's line number, its continuation lines stay blank.
export function importEverest(lines) {
  const output = new Array(lines.length).fill('');
  let current = null;
  let seenMessage = false;
  const close = () => {
    if (current !== null && current !== system) output[current.number - 1] = envelope(current);
  };
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const number = i + 1;
    if (line.length > maxLineLength) fail(everestMessage, number);
    if (isBlank(line)) continue;
    const m = header.exec(line);
    if (m === null) {
      if (current === null || current === system) fail(everestMessage, number);
      current.parts.push(line);
      continue;
    }
    close();
    if (m[2] === 'SYS>') {
      if (seenMessage && newConnection.test(m[3])) failConnections(lines, number);
      current = system;
    } else {
      seenMessage = true;
      current = { number, ts: m[1], from: m[2] === 'ChargePoint>CentralSystem' ? 'station' : 'server', parts: [] };
    }
  }
  close();
  return analyzeLines(output);
}
