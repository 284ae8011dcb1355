// The interface controller: preferences, translation, the shared dialog and the bridge.
import { connectBridge } from './bridge.js';
import { language, setLanguage, tr, messages } from './i18n.js';
import { savePref, storedLanguage, storedTheme, themes } from './prefs.js';

const $ = (id) => document.getElementById(id);

// Calls Desk by name once the bridge is there; undefined in browser mode.
export let call;

const translatable = [];
let themeIndex = 0;

function rememberTranslatableText() {
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const key = node.textContent.trim();
    if (key && Object.hasOwn(messages, key)) translatable.push({ node, key });
  }
}

function labelled(element, text) {
  element.title = text;
  element.setAttribute('aria-label', text);
}

function translatePage() {
  const code = language();
  document.documentElement.lang = code;
  document.title = 'Ohmbrook · ' + tr('Trace inspector');
  for (const { node, key } of translatable) node.textContent = tr(key);
  $('code').textContent = code.toUpperCase();
  $('language').value = code;
  $('language').setAttribute('aria-label', tr('Language'));
  labelled($('ai'), tr('AI · Local log diagnostics'));
  $('search').placeholder = tr('Search by action or ID');
  $('search').setAttribute('aria-label', tr('Search by action or ID'));
  $('chart').setAttribute('aria-label', tr('Imported active power by sample'));
  $('prompt').setAttribute('aria-label', tr('AI prompt'));
  applyTheme();
}

const themeLabels = { system: 'System', dark: 'Dark', light: 'Light' };

function applyTheme() {
  const name = themes[themeIndex];
  const next = themes[(themeIndex + 1) % themes.length];
  document.documentElement.dataset.theme = name;
  $('themeLabel').textContent = tr('Theme');
  labelled($('theme'), tr('Theme') + ' · ' + tr(themeLabels[name]) + ' → ' + tr(themeLabels[next]));
}

// The one way to open the dialog: one heading, at most one feature section.
export function note(title, detail) {
  for (const id of ['sessionList', 'labPanel', 'exportBox', 'brief']) $(id).hidden = true;
  $('sessionList').replaceChildren();
  $('prompt').value = '';
  $('topic').textContent = title;
  $('detail').textContent = detail;
  const dialog = $('dialog');
  if (!dialog.open) dialog.showModal();
}

function bindControls() {
  $('theme').addEventListener('click', () => {
    themeIndex = (themeIndex + 1) % themes.length;
    savePref('theme', themes[themeIndex]);
    applyTheme();
  });
  $('language').addEventListener('change', (event) => {
    setLanguage(event.target.value);
    savePref('language', event.target.value);
    translatePage();
  });
  $('close').addEventListener('click', () => $('dialog').close());
}

async function start() {
  setLanguage(storedLanguage());
  themeIndex = storedTheme();
  rememberTranslatableText();
  bindControls();
  translatePage();
  let mode = 'browser';
  try {
    call = await connectBridge(location.search);
    if (call) mode = 'desktop';
  } catch {
    note(tr('Desktop bridge unavailable'),
      tr('The page runs in browser mode: captures, examples and search work; native features stay off.'));
  }
  $('live').hidden = !call;
  document.documentElement.dataset.mode = mode;
}

start();
