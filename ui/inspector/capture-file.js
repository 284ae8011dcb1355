// Turning a chosen file into capture text: the size rule and strict UTF-8.
import { maxBytes } from '../analyze.js';
import { LineCollector } from '../analysis/line-stream.js';
import { fail, sizeMessage as emptyMessage } from '../analysis/messages.js';

export const sizeMessage = 'Limit 8 MiB per capture.';

// "read" within the limit; beyond it the archive analysis takes the file when the
// native service is there, otherwise it is refused.
export function sizeRoute(size, native) {
  if (size <= maxBytes) return 'read';
  return native ? 'archive' : 'refuse';
}

// A leading byte-order mark is dropped; any invalid sequence throws.
export function decodeCapture(bytes) {
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

// The file read, decoded and split into lines as it comes in, by the rules of `decodeCapture`
// and `captureLines`: the same refusals, and the same lines for `readLines`. `early` (an
// `EarlyRecords`) is handed the lines so far after each piece.
export async function streamCapture(file, early) {
  const collector = new LineCollector();
  const reader = file.stream().pipeThrough(new TextDecoderStream('utf-8', { fatal: true })).getReader();
  try {
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      collector.push(read.value);
      early?.take(collector.lines);
    }
  } catch (error) {
    reader.cancel().catch(() => {});
    throw error;
  }
  // An empty text (a byte-order mark alone included) is refused as the whole-file read does.
  if (collector.length === 0) fail(emptyMessage);
  return collector.finish();
}
