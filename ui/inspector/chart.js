// The overview: traffic counters and the measurement chart with its series picker.
import { shownSeries } from '../analysis/meter-series.js';
import { tr } from '../i18n.js';
import { eventTime } from '../analysis/instant.js';
import {
  areaPath, bounds, chartHeight, chartPoints, chartWidth, linePath, sampleAt, timeTicks, valueTicks, xOf, yOf,
} from './chart-geometry.js';
import {
  peakText, sampleText, seriesCaption, spansConnectors, spansDays, tickText, timeTickText,
} from './series-caption.js';
import { breakdownText, traffic } from './traffic.js';
import { $, view } from './view.js';

const svgNS = 'http://www.w3.org/2000/svg';
let picked = null;
// The series drawn now, with the time of each value, for the readout.
let shown = null;

function svg(name, attributes) {
  const element = document.createElementNS(svgNS, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}

function drawCounter(dir, counts, known) {
  const card = $(dir + 'Count').closest('.counter');
  if (known) {
    $(dir + 'Count').textContent = String(counts.sent);
    $(dir + 'Breakdown').textContent = breakdownText(counts, tr);
    card.setAttribute('aria-label', tr('Messages sent by the ') + (dir === 'station' ? tr('station') : tr('server')));
  } else {
    $(dir + 'Count').textContent = '—';
    $(dir + 'Breakdown').textContent = tr('Sender unknown');
    card.setAttribute('aria-label', tr('Direction requires timestamped envelopes'));
  }
}

const percent = (part, whole) => (100 * part) / whole + '%';

function label(className, text, style) {
  const span = document.createElement('span');
  span.className = className;
  span.textContent = text;
  Object.assign(span.style, style);
  return span;
}

function drawCurve(values, key) {
  const points = chartPoints(values, key);
  const gradient = svg('linearGradient', { id: 'chartFill', x1: '0', y1: '0', x2: '0', y2: '1' });
  gradient.append(
    svg('stop', { offset: '0', 'stop-color': '#ff8b32', 'stop-opacity': '0.36' }),
    svg('stop', { offset: '1', 'stop-color': '#ff8b32', 'stop-opacity': '0.015' }),
  );
  const defs = svg('defs', {});
  defs.append(gradient);
  const drawing = svg('svg', {
    viewBox: `0 0 ${chartWidth} ${chartHeight}`, preserveAspectRatio: 'none', 'aria-hidden': 'true',
  });
  drawing.append(defs);
  if (points.length > 1) {
    drawing.append(
      svg('path', { class: 'area', d: areaPath(points), fill: 'url(#chartFill)' }),
      svg('path', { class: 'curve', d: linePath(points), fill: 'none', 'vector-effect': 'non-scaling-stroke' }),
    );
  }
  const scale = bounds(values, key);
  const ticks = valueTicks(scale).map(({ value, y }) =>
    label('tick', tickText(value, key), { top: percent(y, chartHeight) }));
  const layers = [drawing, ...ticks];
  // The stretched drawing would squash a circle: a lone sample is a dot laid over it.
  if (points.length === 1) {
    const [[x, y]] = points;
    layers.push(label('point', '', { left: percent(x, chartWidth), top: percent(y, chartHeight) }));
  }
  const marker = label('marker', '', {});
  marker.hidden = true;
  layers.push(marker);
  $('chart').replaceChildren(...layers);
}

function drawTimeAxis(times) {
  const days = spansDays(times);
  const ticks = timeTicks(times).map(({ x, at }, i, all) => {
    const edge = all.length > 1 && i === 0 ? 'first' : all.length > 1 && i === all.length - 1 ? 'last' : '';
    const tick = label('time', timeTickText(at, days), { left: percent(x, chartWidth) });
    if (edge) tick.dataset.edge = edge;
    return tick;
  });
  $('chartAxis').replaceChildren(...ticks);
  $('chartAxis').hidden = ticks.length === 0;
}

// The readout of the sample at `index`, or none.
function readOut(index) {
  const marker = $('chart').querySelector('.marker');
  if (!shown || index === null) {
    if (marker) marker.hidden = true;
    $('readout').textContent = '';
    if (shown) shown.index = null;
    return;
  }
  const { values, times, key } = shown;
  shown.index = index;
  marker.hidden = false;
  marker.style.left = percent(xOf(index, values.length), chartWidth);
  marker.style.top = percent(yOf(values[index], bounds(values, key)), chartHeight);
  $('readout').textContent = sampleText(key, index, values.length, times[index], values[index], tr);
}

function pointerReadout(event) {
  if (!shown) return;
  const box = $('chart').getBoundingClientRect();
  readOut(sampleAt((event.clientX - box.left) / box.width, shown.values.length));
}

// Arrows step one sample, Home and End go to the ends; the readout starts at the last sample.
function keyReadout(event) {
  if (!shown) return;
  const last = shown.values.length - 1;
  const at = shown.index ?? last;
  const moves = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: last };
  if (!(event.key in moves)) return;
  event.preventDefault();
  readOut(Math.min(last, Math.max(0, moves[event.key])));
}

// The series of the rows, and for the one drawn (the picked one, else the first) the time of
// each value: the meter value's own timestamp, else the frame's time. Samples of one meter value
// share its time, so it is read once per meter value.
function seriesWithTimes(rows, pick) {
  const times = new Map();
  let lastEntry = null;
  let lastTime = null;
  const list = shownSeries(rows, pick, (entry, row, sample, target) => {
    if (entry !== lastEntry) {
      lastEntry = entry;
      lastTime = eventTime(entry.timestamp) ?? row.at ?? null;
    }
    let own = times.get(target);
    if (own === undefined) times.set(target, (own = []));
    own.push(lastTime);
  });
  return { list, times };
}

function fillPicker(seriesList) {
  const multi = spansConnectors(seriesList);
  const options = seriesList.map((series) => {
    const option = document.createElement('option');
    option.value = series.id;
    option.textContent = seriesCaption(series, multi, tr);
    return option;
  });
  $('seriesPick').replaceChildren(...options);
  $('seriesPick').setAttribute('aria-label', tr('Measurement'));
  $('seriesPick').hidden = seriesList.length < 2;
  $('chartTitle').hidden = seriesList.length >= 2;
  return multi;
}

// Values are gathered only for the series drawn: the picker needs no more than the names.
function drawChart() {
  const { list: seriesList, times } = seriesWithTimes(view.data, picked);
  const multi = fillPicker(seriesList);
  const series = seriesList.find((s) => s.id === picked) ?? seriesList[0];
  picked = series?.id ?? null;
  if (series) $('seriesPick').value = series.id;
  const title = series ? seriesCaption(series, multi, tr) : tr('Measurements');
  $('chartTitle').textContent = title;
  $('chart').setAttribute('aria-label', title);
  const values = series?.values ?? [];
  $('peak').textContent = series ? peakText(series, bounds(values, series.key).top, tr) : '';
  $('chart').hidden = values.length === 0;
  $('empty').hidden = values.length > 0;
  $('empty').textContent = values.length ? '' : tr('No supported meter readings in this capture.');
  $('readout').textContent = '';
  if (values.length) {
    shown = { key: series.key, values, times: times.get(series) ?? [], index: null };
    drawCurve(values, series.key);
    drawTimeAxis(shown.times);
  } else {
    shown = null;
    $('chart').replaceChildren();
    $('chartAxis').replaceChildren();
    $('chartAxis').hidden = true;
  }
}

export function plot() {
  const counts = traffic(view.data);
  drawCounter('station', counts.station, counts.known);
  drawCounter('server', counts.server, counts.known);
  drawChart();
}

// A new source starts on its first series.
export function resetPick() {
  picked = null;
}

export function bindChart() {
  $('seriesPick').addEventListener('change', () => {
    picked = $('seriesPick').value;
    plot();
  });
  $('chart').addEventListener('pointermove', pointerReadout);
  $('chart').addEventListener('pointerleave', () => readOut(null));
  $('chart').addEventListener('keydown', keyReadout);
  $('chart').addEventListener('focus', () => readOut(shown?.index ?? (shown ? shown.values.length - 1 : null)));
  $('chart').addEventListener('blur', () => readOut(null));
}
