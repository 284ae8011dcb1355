// The "AI" dialog: a local diagnosis of the current capture and a prompt about the selected
// message that the user may copy into an assistant of their choice. Nothing is sent anywhere.
import { diagnose, diagnosisView, promptText } from '../analysis/diagnosis.js';
import { tr } from '../i18n.js';
import { recordings } from '../recordings.js';
import { note } from './dialog.js';
import { seek } from './list.js';
import { navigated, selection } from './selection.js';
import { $, indexOfRow, view } from './view.js';

function element(tag, text, className) {
  const node = document.createElement(tag);
  node.textContent = text;
  if (className) node.className = className;
  return node;
}

let firstLine = null;

export function diagnosticPanel() {
  const result = diagnose(view.data, recordings);
  const shown = diagnosisView(result, recordings);
  const parts = [];
  if (shown.findings) {
    parts.push(element('strong', tr('Flagged lines · ') + result.count));
    parts.push(element('small', tr('Lines ') + shown.lines.join(', ') + (shown.more ? ' …' : ''), 'diagnosis-lines'));
    parts.push(element('p', shown.similar === null ? tr('No close match in the lab.') : tr('Similar scenario · ') + tr(shown.similar), 'similar'));
    for (const { issue, advice } of shown.advice) {
      const item = element('p', '', 'advice');
      item.append(element('strong', tr(issue)), ' ', tr(advice));
      parts.push(item);
    }
    firstLine = shown.lines[0];
  } else {
    parts.push(element('strong', tr('No findings')));
    parts.push(element('p', tr('Checks only cover events in this capture.')));
    firstLine = null;
  }
  $('diagnosis').replaceChildren(...parts);
  $('goIssue').hidden = firstLine === null;
}

function openBrief() {
  note(tr('AI · Log diagnostics'), tr('Local comparison against 10 lab recordings. Data stays on this device.'));
  $('brief').hidden = false;
  diagnosticPanel();
  $('goIssue').textContent = tr('Go to first finding');
  $('promptToggle').textContent = tr('Prompt for selected message');
  $('brief').querySelector('details').open = false;
  $('prompt').value = promptText(selection.row, tr);
  $('copy').textContent = tr('Copy prompt');
}

async function copyPrompt() {
  try {
    await navigator.clipboard.writeText($('prompt').value);
    $('copy').textContent = tr('Copied');
  } catch {
    // Without clipboard access the text is left selected for the keyboard.
    $('prompt').focus();
    $('prompt').select();
    $('copy').textContent = tr('Press ⌘C or Ctrl+C');
  }
}

export function bindBrief() {
  $('ai').hidden = false;
  $('ai').addEventListener('click', openBrief);
  $('copy').addEventListener('click', copyPrompt);
  $('goIssue').addEventListener('click', () => {
    const row = view.data.find((each) => each.line === firstLine);
    $('dialog').close();
    if (row) seek(indexOfRow(row), navigated);
  });
}
