// The Sessions dialog: the capture's charging sessions as cards, and the analysis pages' tool bar.
import { sessions } from '../analyze.js';
import { tr } from '../i18n.js';
import { cardHeading, cardLinks, cardsPerScreen, durationText, rangeText, screen } from '../analysis/session-cards.js';
import { note } from '../inspector/dialog.js';
import { seek } from '../inspector/list.js';
import { takeLargeFiles } from '../inspector/open-file.js';
import { navigated } from '../inspector/selection.js';
import { $, view } from '../inspector/view.js';
import { analysisButton, leavePage, numberText, onSessions } from './analysis-page.js';
import { archives } from './archive-page.js';
import { chargingLimits } from './charging-limits-page.js';
import { energyAudit } from './energy-audit-page.js';
import { firmwareCompare } from './firmware-page.js';
import { phaseTrace } from './phase-page.js';
import { examplesPanel } from '../inspector/examples-panel.js';
import { timeline } from './timeline-page.js';
import { demandPanel } from './v2g-page.js';

function element(tag, text = '', className = '') {
  const made = document.createElement(tag);
  made.textContent = text;
  if (className) made.className = className;
  return made;
}

function metric(label, value) {
  const box = element('div', '', 'metric');
  box.append(element('span', label), element('strong', value));
  return box;
}

function jumpTo(line) {
  const index = view.data.findIndex((row) => row.line === line);
  $('dialog').close();
  if (index >= 0) seek(index, navigated);
}

function card(session, number) {
  const article = element('article', '', 'sessionCard');
  article.append(element('h3', cardHeading(session, number, tr)));
  const metrics = element('div', '', 'metrics');
  metrics.append(metric(tr('Duration'), durationText(session.duration)),
    metric(tr('Energy'), session.energy === null ? '—' : numberText(session.energy) + ' ' + tr('kWh')));
  article.append(metrics);
  if (session.issues.length > 0) article.append(element('p', session.issues.map(tr).join(' · '), 'issues'));
  const links = element('div', '', 'links');
  for (const link of cardLinks(session)) {
    if (link.kind === 'timeline') analysisButton(links, link.label, () => timeline(link.line));
    else if (link.kind === 'audit') analysisButton(links, link.label, () => energyAudit(session));
    else {
      const jump = element('button', tr(link.label) + ' · ' + link.line);
      jump.type = 'button';
      jump.addEventListener('click', () => jumpTo(link.line));
      links.append(jump);
    }
  }
  article.append(links);
  return article;
}

function renderCards(box, list, start) {
  const shown = screen(list, start, cardsPerScreen);
  box.replaceChildren(...shown.shown.map((session, k) => card(session, shown.start + k + 1)));
  if (list.length <= cardsPerScreen) return;
  const pager = element('nav', '', 'pager');
  const previous = analysisButton(pager, 'Previous', () => renderCards(box, list, shown.start - cardsPerScreen));
  previous.disabled = !shown.previous;
  pager.append(element('span', rangeText(shown.start, shown.shown.length, list.length)));
  const next = analysisButton(pager, 'Next', () => renderCards(box, list, shown.start + cardsPerScreen));
  next.disabled = !shown.next;
  box.append(pager);
}

export function openSessions() {
  leavePage();
  const list = sessions(view.data);
  note(tr('Charging sessions'), tr(list.length > 0
    ? 'Duration uses event times. Energy uses the start and end meter readings.'
    : 'No transaction events in this capture.'));
  const panel = $('sessionList');
  panel.hidden = false;
  const bar = element('div', '', 'sessionLinks steps');
  const timelineButton = analysisButton(bar, 'Timeline', () => timeline());
  timelineButton.id = 'timeline';
  timelineButton.textContent = tr('Timeline') + ' · ' + tr('Safe Share');
  analysisButton(bar, 'Examples', () => {
    leavePage();
    examplesPanel();
  }).id = 'examplesButton';
  if (view.call) analysisButton(bar, 'Station archive', archives).id = 'archiveButton';
  analysisButton(bar, 'Firmware Compare', firmwareCompare).id = 'firmwareButton';
  analysisButton(bar, 'Smart Charging', chargingLimits).id = 'limitsButton';
  if (view.call) analysisButton(bar, 'V2G · DC', demandPanel).id = 'demandButton';
  if (view.call) analysisButton(bar, 'AC · RMS', phaseTrace).id = 'phaseButton';
  const cards = element('div', '', 'sessionCards');
  panel.append(bar, cards);
  renderCards(cards, list, 0);
}

export function bindSessions() {
  onSessions(openSessions);
  // Beyond the capture limit, a file is an archive: the native side reads it through its own dialog.
  takeLargeFiles(() => archives());
  const button = $('sessions');
  button.hidden = false;
  button.addEventListener('click', openSessions);
}
