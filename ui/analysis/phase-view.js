// Geometry and texts of the "AC · RMS" page, free of the DOM. A trace is the native answer:
// samples of [time, U L1, U L2, U L3, I L1, I L2, I L3] and per channel the positions of its
// first minimum and maximum.

export const phaseHeader = 'time_s,U_L1_V,U_L2_V,U_L3_V,I_L1_A,I_L2_A,I_L3_A';
export const phaseNames = ['L1', 'L2', 'L3'];
export const phaseColours = ['#eb7e1b', '#528dde', '#109c89'];
export const chartWidth = 1050;
export const chartHeight = 230;

// Channel of a phase (0 to 2) in a unit ("V" or "A"), counted as in `min` and `max`.
export function channelOf(phase, unit) {
  return (unit === 'V' ? 0 : 3) + phase;
}

const position = (value, count) => Number.isSafeInteger(value) && value >= 0 && value < count;

export function isPhaseTrace(answer) {
  if (answer === null || typeof answer !== 'object' || !Array.isArray(answer.samples) || answer.samples.length < 2) return false;
  const count = answer.samples.length;
  return answer.samples.every((s) => Array.isArray(s) && s.length === 7 && s.every(Number.isFinite)) &&
    [answer.min, answer.max].every((list) => Array.isArray(list) && list.length === 6 && list.every((p) => position(p, count)));
}

export function extreme(trace, which, channel) {
  return trace.samples[trace[which][channel]][channel + 1];
}

// A phase is drawn only when it carried voltage or current at some moment.
export function isLive(trace, phase) {
  return extreme(trace, 'max', channelOf(phase, 'V')) > 0 || extreme(trace, 'max', channelOf(phase, 'A')) > 0;
}

// One polyline per live phase in the unit, as "x,y" points, and the x of every sample.
export function chartLines(trace, unit, width = chartWidth) {
  const samples = trace.samples;
  const first = samples[0][0];
  const span = samples[samples.length - 1][0] - first;
  const x = (time) => 8 + (time - first) / span * (width - 16);
  const drawn = [0, 1, 2].filter((phase) => isLive(trace, phase));
  const channels = drawn.map((phase) => channelOf(phase, unit));
  const lo = Math.min(...channels.map((c) => extreme(trace, 'min', c)));
  const hi = Math.max(...channels.map((c) => extreme(trace, 'max', c)));
  const y = (value) => (hi === lo ? 115 : 220 - (value - lo) / (hi - lo) * 210);
  const lines = drawn.map((phase) => ({
    phase,
    points: samples.map((s) => x(s[0]) + ',' + y(s[channelOf(phase, unit) + 1])).join(' '),
  }));
  return { lines, x: samples.map((s) => x(s[0])) };
}

export function timeLine(trace, at, format, tr) {
  return 'CSV #' + (at + 2) + ' · ' + format(trace.samples[at][0]) + ' ' + tr('s') + ' · ' + (at + 1) + ' / ' + trace.samples.length;
}

// The card of one phase at sample `at`: its reading, and for a live phase the two extremes of the
// unit with the sample each points to.
export function phaseCard(trace, phase, unit, at, format, tr) {
  if (!isLive(trace, phase)) return { name: phaseNames[phase], reading: '0 ' + tr('V') + ' · 0 ' + tr('A'), live: false };
  const sample = trace.samples[at];
  const channel = channelOf(phase, unit);
  const button = (arrow, which) => ({ text: arrow + ' ' + format(extreme(trace, which, channel)) + ' ' + tr(unit), at: trace[which][channel] });
  return {
    name: phaseNames[phase],
    reading: format(sample[phase + 1]) + ' ' + tr('V') + ' · ' + format(sample[phase + 4]) + ' ' + tr('A'),
    live: true,
    low: button('↓', 'min'),
    high: button('↑', 'max'),
  };
}
