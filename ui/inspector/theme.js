// The three themes on data-theme of the root element, cycled by the theme button.
import { tr } from '../i18n.js';
import { savePref, storedTheme, themes } from '../prefs.js';
import { $ } from './view.js';

const themeLabels = () => ({ system: tr('System'), dark: tr('Dark'), light: tr('Light') });
let themeIndex = 0;

export function labelled(element, text) {
  element.title = text;
  element.setAttribute('aria-label', text);
}

export function applyTheme() {
  const name = themes[themeIndex];
  const next = themes[(themeIndex + 1) % themes.length];
  document.documentElement.dataset.theme = name;
  $('themeLabel').textContent = tr('Theme');
  const labels = themeLabels();
  labelled($('theme'), tr('Theme') + ' · ' + labels[name] + ' → ' + labels[next]);
}

export function bindTheme() {
  themeIndex = storedTheme();
  $('theme').addEventListener('click', () => {
    themeIndex = (themeIndex + 1) % themes.length;
    savePref('theme', themes[themeIndex]);
    applyTheme();
  });
}
