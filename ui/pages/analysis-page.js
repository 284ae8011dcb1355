// The common frame of every analysis page, inside the one dialog.
import { language, tr } from '../i18n.js';
import { note } from '../inspector/dialog.js';
import { $, view } from '../inspector/view.js';

export const failureNote = 'This analysis could not be completed. Check the input and try again.';
export const nativeNote = 'This analysis runs in the Ohmbrook window or under ohmbrook --serve.';

let opened = 0;
let sessionsOpener = () => {};

// The Sessions dialog registers itself here, so that each page can lead back to it.
export function onSessions(open) {
  sessionsOpener = open;
}

export function analysisButton(parent, label, action) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = tr(label);
  button.addEventListener('click', action);
  parent.append(button);
  return button;
}

export function numberText(value, digits = 6) {
  return new Intl.NumberFormat(language(), { maximumFractionDigits: digits }).format(value);
}

export function analysisPage(label, help) {
  note(tr(label), tr(help));
  const panel = $('sessionList');
  panel.hidden = false;
  const ticket = ++opened;
  const add = (tag, text = '', parent = panel) => {
    const element = document.createElement(tag);
    element.textContent = text;
    parent.append(element);
    return element;
  };
  const bar = add('div');
  bar.className = 'sessionLinks steps';
  analysisButton(bar, 'Sessions', () => sessionsOpener());
  const result = add('div');
  result.className = 'analysisResult';
  return {
    add,
    bar,
    result,
    format: (value) => numberText(value),
    run: (method, ...args) => (view.call ? view.call('Desk.' + method, ...args)
      : Promise.reject(new Error('no native service'))),
    fail: () => {
      const text = add('p', tr(view.call ? failureNote : nativeNote), result);
      text.className = 'failure';
      result.replaceChildren(text);
    },
    // Still the page on screen: answers for a page the user left are dropped.
    current: () => ticket === opened && $('dialog').open,
  };
}

// Any note that takes over the dialog ends the page that was open.
export function leavePage() {
  opened++;
}
