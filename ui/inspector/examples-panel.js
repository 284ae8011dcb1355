// The "Examples" page: each case opens its synthetic example as if it were a local file.
import { analyze, example } from '../analyze.js';
import { tr } from '../i18n.js';
import { note } from './dialog.js';
import { exampleCases } from './example-cases.js';
import { show } from './source.js';
import { $, view } from './view.js';

const caseLabel = (entry) => (entry.translated ? tr(entry.label) : entry.label);

// Replaces a file that was open before.
function openCase(entry) {
  view.fileData = analyze(example(entry.mode));
  view.filePassed = null;
  view.fileName = caseLabel(entry);
  $('loaded').textContent = view.fileName;
  $('local').hidden = false;
  $('dialog').close();
  show('local');
}

export function examplesPanel() {
  note(tr('Examples'), tr('Synthetic OCPP examples. Select a case to inspect its messages.'));
  const buttons = exampleCases.map((entry) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.case = entry.mode;
    const name = document.createElement('strong');
    name.textContent = caseLabel(entry);
    const hint = document.createElement('small');
    hint.textContent = tr(entry.hint);
    button.append(name, hint);
    button.addEventListener('click', () => openCase(entry));
    return button;
  });
  $('exampleCases').replaceChildren(...buttons);
  $('exampleCases').hidden = false;
}
