import { maxLineLength } from './limits.js';
import { fail, homeAssistantMessage } from './messages.js';
import { isBlank } from './lines.js';
import { analyzeLines } from './analyzer.js';
import { notJson, parseJson } from './json-values.js';
import { PassedOver } from './passed-over.js';

// A Home Assistant log line: local time without a zone, level, thread, logger, message.
const logLine = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(?:\.\d+)?\s+(?:DEBUG|INFO|WARNING|ERROR|CRITICAL)\s+\([^)\n]*\)\s+\[([^\]\n]+)\]\s(.*)$/s;
const ocppLogger = /^(?:custom_components\.)?ocpp(?:\.[\w.]+)?$/;
// The integration is the central system: what it sends goes to the station.
const frameLine = /^\s*([^:\s]{1,128}): (send|receive message)\s*(.*)$/s;

export function isHomeAssistantLog(line) {
  return logLine.test(line);
}

// The frame text of a message whose JSON the logger may have spread over several lines.
function frameText(message) {
  const text = message.parts.join(' ').trim();
  if (!text.startsWith('[') || !text.endsWith(']') || parseJson(text) === notJson) fail(homeAssistantMessage, message.number);
  return text;
}

// One station's frames from the integration's log lines; every other log line (and what it
// continues on the lines below) stays blank and is counted. The times are local without a
// zone, so they are dropped and the frames read as bare frames with directions.
export function importHomeAssistant(lines, first) {
  const output = new Array(lines.length).fill('');
  const directions = new Array(lines.length);
  const passed = new PassedOver();
  let current = null;
  let station;
  const close = () => {
    if (current !== null && current.parts !== null) output[current.number - 1] = frameText(current);
  };
  for (let i = first; i < lines.length; i++) {
    const line = lines[i];
    const number = i + 1;
    if (line.length > maxLineLength) fail(homeAssistantMessage, number);
    if (isBlank(line)) continue;
    const log = logLine.exec(line);
    if (log === null) {
      if (current.parts === null) passed.add(number);
      else current.parts.push(line);
      continue;
    }
    close();
    const frame = ocppLogger.test(log[1]) ? frameLine.exec(log[2]) : null;
    if (frame === null) {
      passed.add(number);
      current = { number, parts: null };
      continue;
    }
    if (station !== undefined && frame[1] !== station) fail(homeAssistantMessage, number);
    station = frame[1];
    directions[i] = frame[2] === 'send' ? 'server' : 'station';
    current = { number, parts: [frame[3]] };
  }
  close();
  return { rows: analyzeLines(output, directions), passed: passed.summary() };
}
