// Hard limits of one capture, checked before any frame is walked or formatted.
export const maxBytes = 8388608;
export const maxLines = 20000;
export const maxLineLength = 65536;
export const maxDepth = 32;
// The start of a refused line shown in its note: enough to recognise it, never more of the file.
export const maxExcerpt = 120;
export const maxIdLength = 36;
export const protocols = ['ocpp1.6', 'ocpp2.0.1', 'ocpp2.1'];
// Violations kept per row: a payload that breaks a schema everywhere stays readable, and the
// rest is counted.
export const maxViolations = 16;
// Vehicle captures: the native reader takes at most 8 MiB of classic pcap, so a pcapng file is
// converted only up to twice that (its blocks carry more framing than pcap records).
export const maxVehicleCaptureBytes = 8388608;
export const maxPcapngBytes = 16777216;
