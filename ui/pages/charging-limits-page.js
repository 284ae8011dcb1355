// The "Smart Charging" page: each accepted composite schedule against the outlet power measured
// on its connector or EVSE, and the latest reading paired with the limit then in force.
import {
  isPeriodRows, peakText, periodFigures, periodScreen, periodsPerScreen, rangeSeconds, scheduleLabel, scheduleNotes, scheduleStartText,
} from '../analysis/limit-view.js';
import { rangeText } from '../analysis/session-cards.js';
import { powerInput } from '../analysis/power-input.js';
import { scheduleSnapshot } from '../analysis/schedule-snapshot.js';
import { schedules } from '../analysis/schedules.js';
import { language, tr } from '../i18n.js';
import { view } from '../inspector/view.js';
import { analysisButton, analysisPage } from './analysis-page.js';
import { jumpToLine } from './jump.js';

const kilowatts = (value) => new Intl.NumberFormat(language(), { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(value);

function jumpButton(page, text, line, parent) {
  const button = page.add('button', text, parent);
  button.type = 'button';
  button.addEventListener('click', () => jumpToLine(line));
  return button;
}

function pairedReading(page, reading) {
  const block = page.add('section', '', page.result);
  block.className = 'pairedReading';
  page.add('h3', tr('Latest paired reading') + ' · ' + reading.time, block);
  const tiles = page.add('div', '', block);
  tiles.className = 'metrics';
  const tile = (label, kw, line) => {
    const box = page.add('div', '', tiles);
    box.className = 'metric';
    page.add('span', label, box);
    jumpButton(page, kilowatts(kw) + ' ' + tr('kW') + ' · #' + line, line, box);
  };
  tile('Power.Active.Import', reading.power, reading.line);
  tile('Power.Offered', reading.offered, reading.line);
  tile('GetCompositeSchedule', reading.limit, reading.scheduleLine);
  page.add('p', tr('The schedule alone cannot identify a CSMS limit or the BMS request.'), block).className = 'hint';
}

function periodItem(page, figures, unit, parent) {
  const item = page.add('li', '', parent);
  item.className = 'limitPeriod';
  page.add('span', rangeSeconds(figures, page.format, tr), item).className = 'periodRange';
  page.add('strong', peakText(figures, tr(unit), page.format), item);
  if (figures.count === 0) return;
  page.add('span', page.format(figures.above) + ' / ' + page.format(figures.count), item);
  const gauge = page.add('meter', '', item);
  gauge.max = Math.max(figures.limit, figures.peak, 1);
  gauge.value = figures.peak;
  jumpButton(page, 'A ' + figures.peakLine, figures.peakLine, item);
  if (figures.above === 0) return;
  gauge.className = 'aboveLimit';
  page.add('span', '+' + page.format(figures.excess) + ' ' + tr('W'), item).className = 'aboveLimit';
}

function periodList(page, list, unit, start, box) {
  const shown = periodScreen(list, start);
  const items = page.add('ol', '');
  items.className = 'limitPeriods';
  for (const figures of shown.shown) periodItem(page, figures, unit, items);
  box.replaceChildren(items);
  if (list.length <= periodsPerScreen) return;
  const pager = page.add('nav', '', box);
  pager.className = 'pager';
  analysisButton(pager, 'Previous', () => periodList(page, list, unit, shown.start - periodsPerScreen, box)).disabled = !shown.previous;
  page.add('span', rangeText(shown.start, shown.shown.length, list.length), pager);
  analysisButton(pager, 'Next', () => periodList(page, list, unit, shown.start + periodsPerScreen, box)).disabled = !shown.next;
}

function present(page, schedule, rows, input, reading) {
  page.result.replaceChildren();
  page.add('p', scheduleStartText(schedule.start), page.result).className = 'scheduleStart';
  for (const text of scheduleNotes(schedule)) {
    const line = page.add('p', tr(text), page.result);
    if (text === 'New schedule at line') line.append(' ', jumpButton(page, 'A ' + schedule.replacedBy, schedule.replacedBy, line));
  }
  if (reading !== null) pairedReading(page, reading);
  const box = page.add('div', '', page.result);
  periodList(page, periodFigures(schedule, rows, input), schedule.unit, 0, box);
}

async function inspect(page, schedule, latest) {
  const rows = view.data;
  try {
    const input = powerInput(rows, schedule);
    const answer = await page.run('InspectLimits', schedule.duration, schedule.starts, schedule.limits, input.times, input.power);
    if (!latest()) return;
    if (!isPeriodRows(answer, schedule.starts.length)) throw new Error('invalid answer');
    present(page, schedule, answer, input, scheduleSnapshot(rows, schedule));
  } catch {
    if (latest()) page.fail();
  }
}

export function chargingLimits() {
  const page = analysisPage('Smart Charging', 'Accepted composite schedules only. Compare outlet power with W limits.');
  const list = schedules(view.data);
  if (list.length === 0) {
    page.add('p', tr('No usable schedule.'), page.result);
    return;
  }
  const label = page.add('label', 'GetCompositeSchedule', page.bar);
  const choice = page.add('select', '', label);
  choice.id = 'scheduleChoice';
  list.forEach((schedule, k) => {
    const option = page.add('option', scheduleLabel(schedule, tr), choice);
    option.value = String(k);
  });
  let chosen = 0;
  const select = () => {
    // Only the schedule on screen may fill the page.
    const ticket = ++chosen;
    const rows = view.data;
    inspect(page, list[Number(choice.value)], () => page.current() && ticket === chosen && view.data === rows);
  };
  choice.addEventListener('change', select);
  select();
}
