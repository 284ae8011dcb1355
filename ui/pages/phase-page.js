// The "AC · RMS" page: the RMS voltages and currents of a phase CSV over relative time.
import {
  chartHeight, chartLines, chartWidth, isPhaseTrace, phaseCard, phaseColours, phaseHeader, timeLine,
} from '../analysis/phase-view.js';
import { tr } from '../i18n.js';
import { analysisPage } from './analysis-page.js';

const svg = 'http://www.w3.org/2000/svg';

function shape(tag, attributes, parent) {
  const made = document.createElementNS(svg, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  parent.append(made);
  return made;
}

function hint(page) {
  page.result.replaceChildren();
  const text = page.add('p', '', page.result);
  text.className = 'phaseHint';
  text.append(tr('KIT PHIL · CSV ≤ 8 MiB · ≤ 50 000'), document.createElement('br'), phaseHeader);
}

function present(page, trace) {
  page.result.replaceChildren();
  const unitLabel = page.add('label', '', page.result);
  const unitChoice = page.add('select', '', unitLabel);
  unitChoice.id = 'phaseUnit';
  for (const unit of ['V', 'A']) page.add('option', 'RMS · ' + tr(unit), unitChoice).value = unit;
  const chart = shape('svg', { width: chartWidth, height: chartHeight, viewBox: `0 0 ${chartWidth} ${chartHeight}`, id: 'phaseChart' }, page.result);
  chart.setAttribute('role', 'img');
  const sliderLabel = page.add('label', 'time_s', page.result);
  sliderLabel.className = 'phaseSlider';
  const slider = page.add('input', '', sliderLabel);
  slider.type = 'range';
  slider.id = 'phaseSlider';
  slider.min = '0';
  slider.max = String(trace.samples.length - 1);
  slider.value = '0';
  const time = page.add('p', '', page.result);
  time.id = 'phaseTime';
  const cards = page.add('div', '', page.result);
  cards.className = 'phaseCards';

  const at = () => Number(slider.value);
  const draw = () => {
    const { lines, x } = chartLines(trace, unitChoice.value);
    chart.replaceChildren();
    for (const { phase, points } of lines) {
      shape('polyline', { points, fill: 'none', stroke: phaseColours[phase], 'stroke-width': 3, 'stroke-linejoin': 'round' }, chart);
    }
    shape('line', { x1: x[at()], x2: x[at()], y1: 0, y2: chartHeight, stroke: 'currentColor', 'stroke-width': 3, class: 'phaseMarker' }, chart);
    time.textContent = timeLine(trace, at(), page.format, tr);
    for (const card of cards.querySelectorAll('[data-phase]')) {
      card.querySelector('.phaseReading').textContent = phaseCard(trace, Number(card.dataset.phase), unitChoice.value, at(), page.format, tr).reading;
    }
  };
  const moveTo = (position) => {
    slider.value = String(position);
    draw();
  };
  const buildCards = () => {
    cards.replaceChildren();
    for (const phase of [0, 1, 2]) {
      const card = phaseCard(trace, phase, unitChoice.value, at(), page.format, tr);
      const box = page.add('div', '', cards);
      box.className = 'phaseCard';
      box.dataset.phase = String(phase);
      box.style.borderTopColor = phaseColours[phase];
      page.add('strong', card.name, box);
      page.add('span', card.reading, box).className = 'phaseReading';
      if (!card.live) {
        page.add('span', tr('Zero throughout · off chart'), box).className = 'hint';
        continue;
      }
      for (const extreme of [card.low, card.high]) {
        const button = page.add('button', extreme.text, box);
        button.type = 'button';
        button.addEventListener('click', () => moveTo(extreme.at));
      }
    }
  };
  unitChoice.addEventListener('change', () => {
    buildCards();
    draw();
  });
  slider.addEventListener('input', draw);
  buildCards();
  draw();
}

export function phaseTrace() {
  const page = analysisPage('AC · RMS', 'Relative time only. Voltage and current do not establish active power or fault cause.');
  const choose = page.add('button', tr('AC · RMS CSV'), page.bar);
  choose.type = 'button';
  choose.id = 'phaseOpen';
  hint(page);
  let chosen = 0;
  choose.addEventListener('click', async () => {
    // Each choice has its ticket: an answer for an older one, or for a page left behind, is dropped.
    const ticket = ++chosen;
    const latest = () => page.current() && ticket === chosen;
    page.result.replaceChildren(page.add('p', '…', page.result));
    try {
      const answer = await page.run('PhaseOpen');
      if (!latest()) return;
      if (answer === null) hint(page);
      else if (isPhaseTrace(answer)) present(page, answer);
      else throw new Error('invalid answer');
    } catch {
      if (latest()) page.fail();
    }
  });
}
