// Reading a chosen file as it streams in must open exactly what reading it whole opens: the same
// rows on the same line numbers, and the same refusal with the same line, whatever the chunks.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { EarlyRecords, readCapture, readLines } from '../../ui/analysis/import.js';
import { maxLineLength, maxLines } from '../../ui/analysis/limits.js';
import { captureLines } from '../../ui/analysis/lines.js';
import { errorMessage } from '../../ui/i18n.js';
import { decodeCapture, streamCapture } from '../../ui/inspector/capture-file.js';

const encode = (text) => new TextEncoder().encode(text);
const call = (id, action) => JSON.stringify({ ts: '2026-11-17T05:00:00.000Z', from: 'station', frame: [2, id, action, {}] });
const record = (id, direction, station = 'A') => JSON.stringify({ time: '2026-11-17T05:00:00.000Z', direction, station,
  message: direction === 'cp' ? [2, id, 'Heartbeat', {}] : [3, id, {}] });
const reply = (id) => JSON.stringify({ ts: '2026-11-17T05:00:00.200Z', from: 'server', frame: [3, id, {}] });

// A file whose stream hands out `size` bytes at a time, so chunks split CR LF pairs and
// multi-byte characters.
function chunkedFile(bytes, size) {
  return {
    stream: () => new ReadableStream({
      start(controller) {
        for (let at = 0; at < bytes.length; at += size) controller.enqueue(bytes.slice(at, at + size));
        controller.close();
      },
    }),
  };
}

// What opening gives: the rows' lines, names and findings, or the refusal as the user reads it.
function outcome(read) {
  try {
    return { rows: read().rows.map((row) => [row.line, row.name, row.issues.length]) };
  } catch (error) {
    return { refused: errorMessage(error), line: error.line, layout: error.layout };
  }
}

const cases = [
  ['LF lines', encode(call('1', 'Heartbeat') + '\n' + reply('1') + '\n')],
  ['CR LF lines, the CR of each dropped', encode(call('1', 'Heartbeat') + '\r\n\r\n' + reply('1') + '\r\n')],
  ['a lone CR stays inside its line', encode(call('1', 'Heartbeat') + '\r' + reply('1') + '\n')],
  ['no line end after the last line', encode(call('1', 'Heartbeat') + '\n' + reply('1'))],
  ['a byte-order mark dropped', new Uint8Array([0xef, 0xbb, 0xbf, ...encode(call('1', 'Héartbeat€'))])],
  ['a bad UTF-8 byte', new Uint8Array([...encode(call('1', 'Heartbeat') + '\n'), 0x5b, 0xff, 0x5d])],
  ['a truncated character at the end', new Uint8Array([...encode(call('1', 'Heartbeat') + '\n'), 0xc3])],
  ['a line over the limit, refused with its number',
    encode(call('1', 'Heartbeat') + '\n' + call('2', 'x'.repeat(maxLineLength)) + '\n')],
  ['an empty file', new Uint8Array()],
  ['a byte-order mark alone', new Uint8Array([0xef, 0xbb, 0xbf])],
  ['blank lines only', encode('\r\n\n')],
  ['a frame that is not JSON, refused with its number', encode(call('1', 'Heartbeat') + '\n{"ts": oops}\n')],
  ['the last allowed line with a line end', encode((call('1', 'Heartbeat') + '\n').repeat(maxLines))],
  ['one line too many', encode((call('1', 'Heartbeat') + '\n').repeat(maxLines) + '\n')],
  ['one line too many without a line end', encode((call('1', 'Heartbeat') + '\n').repeat(maxLines) + ' ')],
  ['records of another tool, a bad one in the middle', encode(['', record('1', 'cp'), record('2', 'csms'), '{"time": 1}', record('3', 'cp')].join('\n'))],
  ['records of two stations', encode([record('1', 'cp'), record('2', 'csms', 'B')].join('\n'))],
  ['bare frames', encode('[2,"1","Heartbeat",{}]\n[3,"1",{}]\n')],
  ['a table', encode('time,direction,message\n2026-11-17T05:00:00Z,cp,"[2,""1"",""Heartbeat"",{}]"\n')],
];

test('a streamed file opens as the whole file does, chunked anywhere', async () => {
  for (const [reason, bytes] of cases) {
    const whole = outcome(() => readCapture(decodeCapture(bytes)));
    // Small chunks on the small cases; the line-limit cases in chunks that still end mid-line.
    for (const size of bytes.length > 1e5 ? [4093, 65536] : [1, 7, 65536]) {
      let lines;
      let streamed;
      try {
        lines = await streamCapture(chunkedFile(bytes, size));
        streamed = outcome(() => readLines(lines));
        assert.deepEqual(lines, captureLines(decodeCapture(bytes)), `${reason}: the lines, ${size}-byte chunks`);
        // Records imported while the pieces arrive end the same.
        const early = new EarlyRecords();
        const earlyLines = await streamCapture(chunkedFile(bytes, size), early);
        assert.deepEqual(outcome(() => readLines(earlyLines, undefined, early)), streamed, `${reason}: read early, ${size}-byte chunks`);
      } catch (error) {
        streamed = outcome(() => { throw error; });
      }
      assert.deepEqual(streamed, whole, `${reason}, ${size}-byte chunks`);
    }
  }
});
