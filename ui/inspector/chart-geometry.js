// The measurement chart as numbers: thinning, scale and the two SVG paths.
export const chartWidth = 850;
export const chartHeight = 87;
const topY = 6;
const bottomY = 81;

export function bounds(values, key) {
  let top = 0;
  let low = Infinity;
  for (const value of values) {
    if (value > top) top = value;
    if (value < low) low = value;
  }
  return { top, bottom: key === 'energy' ? low : 0 };
}

// Every stride-th index, stride = ceil(count / 850); the last value only when it falls on the stride.
export function thinnedIndexes(count) {
  const stride = Math.max(1, Math.ceil(count / chartWidth));
  const indexes = [];
  for (let index = 0; index < count; index += stride) indexes.push(index);
  return indexes;
}

const round = (n) => Math.round(n * 100) / 100;

// Where the sample at `index` of `count` sits across the chart; a lone sample in the middle.
export function xOf(index, count) {
  return count === 1 ? chartWidth / 2 : round((index * chartWidth) / (count - 1));
}

export function yOf(value, { top, bottom }) {
  const span = top - bottom || 1;
  return round(bottomY - (75 * (value - bottom)) / span);
}

// A single value is one point, drawn as a dot: a line needs two.
export function chartPoints(values, key) {
  const scale = bounds(values, key);
  return thinnedIndexes(values.length).map((index) => [xOf(index, values.length), yOf(values[index], scale)]);
}

// The sample under a position across the chart (0 at the left edge, 1 at the right).
export function sampleAt(fraction, count) {
  const index = Math.round(Math.min(1, Math.max(0, fraction)) * (count - 1));
  return Number.isFinite(index) ? index : 0;
}

// Bottom, middle and top of the value scale with their heights; one tick when the scale is flat.
export function valueTicks(scale) {
  if (scale.top === scale.bottom) return [{ value: scale.top, y: yOf(scale.top, scale) }];
  const middle = (scale.top + scale.bottom) / 2;
  return [scale.top, middle, scale.bottom].map((value) => ({ value, y: yOf(value, scale) }));
}

// First, middle and last sample with a known time, by index; at most one tick for a lone sample.
export function timeTicks(times) {
  const count = times.length;
  const indexes = [...new Set([0, Math.floor((count - 1) / 2), count - 1])].filter((i) => i >= 0);
  return indexes.filter((i) => times[i] !== null && times[i] !== undefined)
    .map((index) => ({ index, x: xOf(index, count), at: times[index] }));
}

export function linePath(points) {
  return points.map(([x, y], i) => (i === 0 ? 'M' : 'L') + x + ',' + y).join(' ');
}

export function areaPath(points) {
  const last = points[points.length - 1][0];
  return 'M0,' + chartHeight + ' ' + points.map(([x, y]) => 'L' + x + ',' + y).join(' ') +
    ' L' + last + ',' + chartHeight + ' Z';
}
