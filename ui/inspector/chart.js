// The overview: traffic counters and the measurement chart with its series picker.
import { meterSeries } from '../analyze.js';
import { tr } from '../i18n.js';
import { areaPath, bounds, chartHeight, chartPoints, chartWidth, linePath } from './chart-geometry.js';
import { peakText, seriesCaption, spansConnectors } from './series-caption.js';
import { breakdownText, traffic } from './traffic.js';
import { $, view } from './view.js';

const svgNS = 'http://www.w3.org/2000/svg';
let picked = null;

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
  drawing.append(
    defs,
    svg('path', { class: 'area', d: areaPath(points), fill: 'url(#chartFill)' }),
    svg('path', { class: 'curve', d: linePath(points), fill: 'none', 'vector-effect': 'non-scaling-stroke' }),
  );
  $('chart').replaceChildren(drawing);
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

function drawChart() {
  const seriesList = meterSeries(view.data);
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
  if (values.length) drawCurve(values, series.key);
  else $('chart').replaceChildren();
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
}
