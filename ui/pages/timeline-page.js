// The timeline of the current capture: every frame in capture order, its findings with a next
// step each, and the Safe Share summary that leaves every identifier behind.
import { incidentRows, shareJSON } from '../analysis/incidents.js';
import { rangeText } from '../analysis/session-cards.js';
import { eventFacts, eventLabel, eventsPerScreen, investigateArgs, listedEvents, shareNotice, startOf,
  timelineText } from '../analysis/timeline-text.js';
import { tr } from '../i18n.js';
import { comparedRows } from '../inspector/comparison.js';
import { seek } from '../inspector/list.js';
import { navigated } from '../inspector/selection.js';
import { $, view } from '../inspector/view.js';
import { analysisButton, analysisPage } from './analysis-page.js';

function jumpTo(line) {
  const index = view.data.findIndex((row) => row.line === line);
  $('dialog').close();
  if (index >= 0) seek(index, navigated);
}

function investigateButton(page, parent, event, finding) {
  const button = page.add('button', tr(finding) + ' · ' + tr('Investigate'), parent);
  button.type = 'button';
  button.className = 'investigate';
  button.addEventListener('click', async () => {
    button.disabled = true;
    let text;
    try {
      text = tr(await page.run('Incident', ...investigateArgs(event, finding)));
    } catch {
      text = tr('Could not investigate');
    }
    button.disabled = false;
    // An answer for a list the user left has nowhere to go.
    if (button.isConnected) button.textContent = text;
  });
}

function eventRow(page, parent, event, times) {
  const row = page.add('div', '', parent);
  row.className = 'timelineEvent';
  row.dataset.source = event.source;
  const jump = page.add('button', eventLabel(event), row);
  jump.type = 'button';
  jump.className = 'eventJump';
  jump.addEventListener('click', () => jumpTo(event.line));
  const facts = eventFacts(event, times.get(event.line), tr);
  if (facts) page.add('small', facts, row);
  if (event.issues.length === 0) return;
  const findings = page.add('div', '', row);
  findings.className = 'findings';
  for (const finding of event.issues) investigateButton(page, findings, event, finding);
}

function saveAction(page, parent, text) {
  if (!view.call) {
    // Browser mode: the summary leaves as a download, its address given back when the dialog closes.
    const link = page.add('a', tr('Save JSON'), parent);
    link.id = 'saveShare';
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = 'Ohmbrook.json';
    $('dialog').addEventListener('close', () => URL.revokeObjectURL(link.href), { once: true });
    return;
  }
  const save = analysisButton(parent, 'Save JSON', async () => {
    save.disabled = true;
    try {
      if (await page.run('SaveSummary', text)) save.textContent = tr('✓ JSON');
    } catch {
      save.textContent = tr('Could not save JSON');
    } finally {
      save.disabled = false;
    }
  });
  save.id = 'saveShare';
}

export function timeline(startLine) {
  const compared = comparedRows();
  const events = incidentRows(view.data, compared ?? undefined);
  const times = new Map(view.data.map((row) => [row.line, row.at]));
  const page = analysisPage('Timeline', '');
  $('detail').textContent = timelineText(events.length, compared === null ? null : compared.length, tr);
  let flagged = false;

  const flaggedButton = analysisButton(page.bar, 'Flagged', () => {
    flagged = !flagged;
    flaggedButton.setAttribute('aria-pressed', String(flagged));
    render(0);
  });
  flaggedButton.id = 'timelineFlagged';
  flaggedButton.setAttribute('aria-pressed', 'false');
  analysisButton(page.bar, 'Safe Share', () => share()).id = 'safeShare';

  function render(start) {
    const listed = listedEvents(events, flagged);
    const list = page.add('div');
    list.className = 'timelineList';
    for (const event of listed.slice(start, start + eventsPerScreen)) eventRow(page, list, event, times);
    const pager = page.add('nav');
    pager.className = 'pager';
    const previous = analysisButton(pager, 'Previous', () => render(Math.max(0, start - eventsPerScreen)));
    previous.disabled = start === 0;
    page.add('span', rangeText(start, Math.min(eventsPerScreen, listed.length - start), listed.length), pager);
    const next = analysisButton(pager, 'Next', () => render(start + eventsPerScreen));
    next.disabled = start + eventsPerScreen >= listed.length;
    page.result.replaceChildren(list, pager);
  }

  function share() {
    const listed = listedEvents(events, flagged);
    const text = shareJSON(listed);
    page.bar.hidden = true;
    page.result.replaceChildren();
    page.add('p', tr(shareNotice) + ' · ' + listed.length, page.result).className = 'shareNotice';
    const label = page.add('label', tr('Safe Share JSON'), page.result);
    label.className = 'shareLabel';
    const preview = page.add('textarea', '', label);
    preview.id = 'sharePreview';
    preview.readOnly = true;
    preview.value = text;
    const actions = page.add('div', '', page.result);
    actions.className = 'sessionLinks steps';
    analysisButton(actions, 'Timeline', () => {
      page.bar.hidden = false;
      render(0);
    });
    analysisButton(actions, 'Select JSON', () => {
      preview.focus();
      preview.select();
    });
    saveAction(page, actions, text);
  }

  render(startOf(events, startLine));
}
