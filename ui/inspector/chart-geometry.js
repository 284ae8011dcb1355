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

export function chartPoints(values, key) {
  const { top, bottom } = bounds(values, key);
  const span = top - bottom || 1;
  const divisor = values.length - 1 || 1;
  const points = thinnedIndexes(values.length).map((index) => [
    round((index * chartWidth) / divisor),
    round(bottomY - (75 * (values[index] - bottom)) / span),
  ]);
  if (points.length === 1) points.push([10, points[0][1]]);
  return points;
}

export function linePath(points) {
  return points.map(([x, y], i) => (i === 0 ? 'M' : 'L') + x + ',' + y).join(' ');
}

export function areaPath(points) {
  const last = points[points.length - 1][0];
  return 'M0,' + chartHeight + ' ' + points.map(([x, y]) => 'L' + x + ',' + y).join(' ') +
    ' L' + last + ',' + chartHeight + ' Z';
}
