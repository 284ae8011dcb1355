// Translating the page: the text nodes found once at start, the labels, and what is drawn.
import { language, messages, setLanguage, tr } from '../i18n.js';
import { savePref, storedLanguage } from '../prefs.js';
import { plot } from './chart.js';
import { redrawComparison } from './comparison.js';
import { refresh } from './list.js';
import { showPassedOver } from './passed-over.js';
import { drawSchemaOverview } from './schema-view.js';
import { redrawn, selection } from './selection.js';
import { applyTheme, labelled } from './theme.js';
import { updateTitle } from './title.js';
import { $, view } from './view.js';

const remembered = [];

function rememberTexts() {
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const key = node.textContent.trim();
    if (key && Object.hasOwn(messages, key)) remembered.push({ node, key });
  }
}

export function translatePage() {
  const code = language();
  document.documentElement.lang = code;
  document.title = 'Ohmbrook · ' + tr('Trace inspector');
  for (const { node, key } of remembered) node.textContent = tr(key);
  $('code').textContent = code.toUpperCase();
  $('language').value = code;
  $('language').setAttribute('aria-label', tr('Language'));
  labelled($('ai'), tr('AI · Local log diagnostics'));
  $('search').placeholder = tr('Search by action or ID');
  $('search').setAttribute('aria-label', tr('Search by action or ID'));
  // The pager's arrows alone would be read out as quotation marks.
  labelled($('prev'), tr('Previous page'));
  labelled($('next'), tr('Next page'));
  $('chart').setAttribute('aria-label', tr('Imported active power by sample'));
  $('prompt').setAttribute('aria-label', tr('AI prompt'));
  applyTheme();
}

function changeLanguage(code) {
  savePref('language', code);
  setLanguage(code);
  translatePage();
  updateTitle(view.modeName);
  showPassedOver();
  plot();
  drawSchemaOverview();
  redrawComparison();
  refresh(selection.row ?? undefined, redrawn);
}

export function startLanguage() {
  setLanguage(storedLanguage());
  rememberTexts();
  $('language').addEventListener('change', (event) => changeLanguage(event.target.value));
  translatePage();
}
