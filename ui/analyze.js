// Capture analysis shared by the page, Node tests and the command-line check.
// No DOM access here: everything works on capture text and rows.
export { maxBytes } from './analysis/limits.js';
export { analyze, analyzeFrames } from './analysis/analyzer.js';
export { importCapture } from './analysis/import.js';
export { eventTime } from './analysis/instant.js';
export { meterSeries } from './analysis/meter-series.js';
export { register } from './analysis/boundary-register.js';
export { sessions } from './analysis/sessions.js';
export { demandOverlap } from './analysis/demand-overlap.js';
export { powerSnapshot } from './analysis/power-snapshot.js';
export { example } from './analysis/examples.js';
export { transactionExample } from './analysis/transaction-example.js';
export { simulatedServerCapture } from './analysis/simulated-server.js';
export { firmwareInput } from './analysis/firmware-input.js';
