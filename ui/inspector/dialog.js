// The one modal dialog: one heading, a detail paragraph, at most one feature section.
import { navigated, selection } from './selection.js';
import { $ } from './view.js';

const sections = ['labPanel', 'sessionList', 'exampleCases', 'exportBox', 'brief', 'connections'];

export function note(title, detail) {
  selection.announce(navigated);
  for (const id of sections) $(id).hidden = true;
  $('sessionList').replaceChildren();
  $('prompt').value = '';
  $('topic').textContent = title;
  $('detail').textContent = detail;
  const dialog = $('dialog');
  if (!dialog.open) dialog.showModal();
}

export function bindDialog() {
  const dialog = $('dialog');
  $('close').addEventListener('click', () => dialog.close());
  // A report's save action must not outlive the dialog that offered it.
  dialog.addEventListener('close', () => { $('pdf').onclick = null; });
}
