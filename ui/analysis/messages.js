// The analyser's and importer's failure texts (translation keys of the interface).
export const sizeMessage = 'Choose a non-empty capture up to 8 MiB.';
export const linesMessage = 'Maximum 20,000 lines per capture.';
export const noMessagesMessage = 'No messages found.';
export const frameMessage = 'Expected an OCPP JSON frame or a timestamped envelope.';
export const evccMessage = 'Invalid evcc TRACE or multiple stations.';
export const everestMessage = 'Invalid EVerest log or multiple connections.';
export const stationMessage = 'Expected one station.';
export const homeAssistantMessage = 'Invalid Home Assistant OCPP log or multiple stations.';
// Said on a line of its own below the standard sentence, where that alone would not help.
export const tableHeaderHint = 'The header names no column this table could be read by. Time: ts, time or timestamp; direction: from, source or direction; frame: frame, message, payload or ocpp.';

export class CaptureError extends Error {
  constructor(message, line) {
    super(line === undefined ? message : `Line ${line} · ${message}`);
    this.name = 'CaptureError';
    if (line !== undefined) this.line = line;
  }
}

export function fail(message, line, hint) {
  const error = new CaptureError(message, line);
  if (hint !== undefined) error.hint = hint;
  throw error;
}
