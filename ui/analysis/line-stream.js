import { maxLines } from './limits.js';
import { fail, linesMessage } from './messages.js';

const withoutCr = (line) => (line.length !== 0 && line.charCodeAt(line.length - 1) === 13 ? line.slice(0, -1) : line);

// Capture text to lines as it arrives in pieces, by the rules of `captureLines`: split at LF,
// a CR before it dropped, refused as soon as the line count is over. A piece that ends inside a
// line is kept aside and joined once its LF arrives, so a long line is copied only once.
export class LineCollector {
  constructor() {
    this.lines = [];
    this.parts = [];
    this.length = 0; // characters taken, to tell an empty text from one of blank lines
  }

  push(chunk) {
    this.length += chunk.length;
    let from = 0;
    for (let end = chunk.indexOf('\n'); end !== -1; end = chunk.indexOf('\n', from)) {
      let line = chunk.slice(from, end);
      if (this.parts.length !== 0) {
        this.parts.push(line);
        line = this.parts.join('');
        this.parts.length = 0;
      }
      this.lines.push(withoutCr(line));
      if (this.lines.length > maxLines) fail(linesMessage);
      from = end + 1;
    }
    if (from < chunk.length) this.parts.push(from === 0 ? chunk : chunk.slice(from));
  }

  // The lines, the piece after the last LF included: after the last allowed line only an empty
  // piece may follow.
  finish() {
    const last = this.parts.join('');
    this.parts.length = 0;
    if (this.lines.length === maxLines && last !== '') fail(linesMessage);
    this.lines.push(withoutCr(last));
    return this.lines;
  }
}
