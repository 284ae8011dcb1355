// The station-archive page: the native scan report as a table, two selectors and a list of
// sessions, each of which opens in the inspector.
import { analyze } from '../analyze.js';
import { archive } from '../analysis/archive-state.js';
import {
  archiveFacts, archiveFilters, archiveHeading, archiveMetrics, archiveSessionsPerScreen, archiveSummary,
  filteredSessions, stationHeads, stationRow,
} from '../analysis/archive-view.js';
import { rangeText, screen } from '../analysis/session-cards.js';
import { tr } from '../i18n.js';
import { openRows } from '../inspector/open-file.js';
import { $, view } from '../inspector/view.js';
import { analysisButton, analysisPage, numberText } from './analysis-page.js';

function selector(page, parent, options, changed) {
  const select = page.add('select', '', parent);
  for (const [value, label] of options) {
    const option = page.add('option', label, select);
    option.value = value;
  }
  select.addEventListener('change', changed);
  return select;
}

function stationTable(page, report) {
  const table = page.add('table', '', page.result);
  table.className = 'archiveTable';
  const head = page.add('tr', '', page.add('thead', '', table));
  for (const text of stationHeads) page.add('th', text === 'kWh' ? text : tr(text), head);
  const body = page.add('tbody', '', table);
  for (const station of report.stations) {
    const row = page.add('tr', '', body);
    for (const cell of stationRow(station, numberText)) page.add('td', cell, row);
  }
}

async function openSession(page, report, index) {
  try {
    const text = await archive.read(view.call, index);
    if (text === null) return;
    const session = report.sessions[index];
    const rows = analyze(text);
    $('dialog').close();
    openRows(rows, null, session.label + ' · ' + session.line);
  } catch {
    page.fail();
  }
}

function sessionArticle(page, parent, report, { session, index }) {
  const article = page.add('article', '', parent);
  article.className = 'archiveSession';
  page.add('h3', archiveHeading(session, tr), article);
  const metrics = page.add('div', '', article);
  metrics.className = 'metrics';
  for (const [label, value] of archiveMetrics(session, numberText)) {
    const box = page.add('div', '', metrics);
    box.className = 'metric';
    page.add('span', label, box);
    page.add('strong', value, box);
  }
  page.add('p', archiveFacts(session, tr, numberText), article);
  const open = page.add('button', tr('Open capture') + ' · ' + tr('Line ') + session.line, article);
  open.type = 'button';
  open.className = 'archiveRead';
  open.addEventListener('click', () => openSession(page, report, index));
}

function renderList(page, box, report, station, filter, start) {
  const list = filteredSessions(report, station, filter);
  const shown = screen(list, start, archiveSessionsPerScreen);
  box.replaceChildren();
  for (const entry of shown.shown) sessionArticle(page, box, report, entry);
  const pager = page.add('nav', '', box);
  pager.className = 'pager';
  const previous = analysisButton(pager, '‹', () => renderList(page, box, report, station, filter, shown.start - archiveSessionsPerScreen));
  previous.disabled = !shown.previous;
  page.add('span', rangeText(shown.start, shown.shown.length, list.length), pager);
  const next = analysisButton(pager, '›', () => renderList(page, box, report, station, filter, shown.start + archiveSessionsPerScreen));
  next.disabled = !shown.next;
}

function render(page, clear) {
  const report = archive.report;
  clear.hidden = report === null;
  page.result.replaceChildren();
  if (report === null) return;
  page.add('strong', archiveSummary(report, tr, numberText), page.result).className = 'archiveSummary';
  stationTable(page, report);
  const selectors = page.add('div', '', page.result);
  selectors.className = 'archiveSelectors';
  const stations = [['all', tr('All')], ...report.stations.map((s) => [s.label, s.label])];
  const filters = archiveFilters.map((each) => [each.value, tr(each.label)]);
  const box = page.add('div');
  const rerender = () => renderList(page, box, report, station.value, filter.value, 0);
  const station = selector(page, selectors, stations, rerender);
  station.id = 'archiveStation';
  const filter = selector(page, selectors, filters, rerender);
  filter.id = 'archiveFilter';
  const how = page.add('details', '', page.result);
  page.add('summary', tr('How to read these flags'), how);
  page.add('p', tr('Drop from at least 2 kW by 50% within five minutes. Profile checks use accepted relative TxProfile limits in W with one period. Review the samples before drawing conclusions.'), how);
  page.result.append(box);
  box.className = 'archiveSessions';
  rerender();
}

export function archives() {
  const page = analysisPage('Station archive', 'OCPP 1.6 · station : [frame] · TXT · 64 MiB');
  const open = analysisButton(page.bar, 'Open archive', async () => {
    open.disabled = true;
    try {
      await archive.open(view.call);
      if (page.current()) render(page, clear);
    } catch {
      if (page.current()) page.fail();
    } finally {
      open.disabled = false;
    }
  });
  open.id = 'archiveOpen';
  const clear = analysisButton(page.bar, 'Clear recordings', () => {
    const cleared = archive.clear(view.call);
    render(page, clear);
    cleared.catch(() => page.fail());
  });
  clear.id = 'archiveClear';
  render(page, clear);
}
