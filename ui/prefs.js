// The two stored preferences. A missing or refusing storage reads as nothing and drops writes.
import { languages } from './i18n.js';

const prefix = 'ohmbrook.';

function storage() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function loadPref(key) {
  try {
    return storage()?.getItem(prefix + key) ?? null;
  } catch {
    return null;
  }
}

export function savePref(key, value) {
  try {
    storage()?.setItem(prefix + key, value);
  } catch {
    // not remembered, as with no storage at all
  }
}

export const themes = ['system', 'dark', 'light'];

export function storedLanguage() {
  const code = loadPref('language');
  return languages.includes(code) ? code : 'en';
}

export function storedTheme() {
  return Math.max(0, themes.indexOf(loadPref('theme')));
}
