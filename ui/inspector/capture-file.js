// Turning a chosen file into capture text: the size rule and strict UTF-8.
import { maxBytes } from '../analyze.js';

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
