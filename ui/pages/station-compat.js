// The "Station Compatibility" section: search the built-in catalogue, hold a record against the
// station of the open capture, and ask the native side for local guidance with a copyable prompt.
import { tr } from '../i18n.js';
import { certificateConflict } from '../analysis/field-findings.js';
import {
  captureEvents, capturedStation, catalogOrder, countsBySource, filterChoices, findRecords, linkedToCapture,
  maxFirmwareLength, maxSearchLength, promptText, recordDetail, recordLabel, recordLine, recordsPerScreen, screenOf,
} from '../analysis/station-catalog.js';
import { catalogSources } from '../reference-sources.js';
import { element, failure, labelled, loadCatalog, readOnlyField, section } from './reference-view.js';

function choice(id, label, values) {
  const select = element('select');
  select.id = id;
  select.setAttribute('aria-label', tr(label));
  select.append(new Option(tr(label), ''), ...values.map((v) => new Option(v, v)));
  return select;
}

// Who published the rows, under which licence, and how many of them we ship.
function credits(rows) {
  const counts = countsBySource(rows);
  const box = element('div', '', 'referenceCredits');
  for (const source of catalogSources) {
    const line = element('p', [source.credit, source.licence, (counts.get(source.source) ?? 0) + ' ' + tr('records'),
      tr('Snapshot') + ' ' + source.snapshot].join(' · '));
    box.append(line, readOnlyField(source.source, source.address));
  }
  return box;
}

function detailLine(line) {
  switch (line.kind) {
    case 'label': return element('h4', line.text);
    case 'firmware': return element('p', tr('Firmware') + ' · ' + (line.version || tr('Unknown')) +
      (line.check === ' ✓' ? ' ✓' : line.check ? ' · ' + tr('Check version') : ''));
    case 'tags': {
      const tags = element('p', '', 'tags');
      for (const tag of line.tags) tags.append(element('span', tag.replace(/^(Sockets|Outputs) ×/, (m) => tr(m))));
      return tags;
    }
    case 'source': return readOnlyField(tr('Source'), line.text);
    default: return element('p', line.translate ? tr(line.text) : line.text, line.kind === 'plain' ? '' : line.kind);
  }
}

// desk: { call(method, ...args), rows() } — the native service and the shown capture's rows.
export function render(details, desk) {
  const box = section(details, tr('Station Compatibility'));
  let rows = null;
  let order = [];
  let start = 0;
  let chosen = null;
  let asked = 0;
  const body = element('div', '', 'referenceBody');
  box.append(body);

  const search = element('input');
  search.id = 'stationSearch';
  search.type = 'search';
  search.maxLength = maxSearchLength;
  search.placeholder = tr('Manufacturer or model');
  const firmware = element('input');
  firmware.id = 'stationFirmware';
  firmware.maxLength = maxFirmwareLength;
  const filters = element('div', '', 'referenceFilters');
  filters.id = 'stationFilters';
  const bar = element('div', '', 'steps');
  const list = element('div', '', 'stationRecords');
  const detail = element('div', '', 'stationDetail');
  detail.id = 'stationDetail';
  detail.setAttribute('aria-live', 'polite');

  function query() {
    const [source, country, power, specification] = [...filters.querySelectorAll('select')].map((s) => s.value);
    return { search: search.value, firmware: firmware.value, source, country, power, specification };
  }

  function redraw() {
    const capture = desk.rows();
    const station = capturedStation(capture);
    const found = findRecords(rows, order, query());
    const screen = screenOf(found, start);
    start = screen.start;
    bar.replaceChildren();
    if (station.model) {
      const boot = element('button', 'BootNotification · ' + [station.brand, station.model].filter(Boolean).join(' '));
      boot.type = 'button';
      boot.addEventListener('click', () => {
        search.value = station.model;
        firmware.value = station.version;
        for (const select of filters.querySelectorAll('select')) select.value = '';
        start = 0;
        redraw();
      });
      bar.append(boot);
    }
    const reset = element('button', tr('Reset filters'));
    reset.type = 'button';
    reset.addEventListener('click', () => {
      search.value = '';
      firmware.value = '';
      for (const select of filters.querySelectorAll('select')) select.value = '';
      start = 0;
      redraw();
    });
    const previous = element('button', '‹');
    previous.type = 'button';
    previous.disabled = !screen.previous;
    previous.setAttribute('aria-label', tr('Previous'));
    previous.addEventListener('click', () => { start -= recordsPerScreen; redraw(); });
    const next = element('button', '›');
    next.type = 'button';
    next.disabled = !screen.next;
    next.setAttribute('aria-label', tr('Next'));
    next.addEventListener('click', () => { start += recordsPerScreen; redraw(); });
    bar.append(reset, element('span', screen.range, 'range'), previous, next);
    list.replaceChildren(...screen.shown.map((index) => {
      const button = element('button', '', 'stationRecord');
      button.type = 'button';
      button.append(element('strong', recordLabel(rows[index])), element('small', recordLine(rows[index])));
      button.addEventListener('click', () => show(index));
      return button;
    }));
  }

  function show(index) {
    chosen = index;
    asked++;
    const row = rows[index];
    const conflict = certificateConflict(row);
    detail.replaceChildren(...recordDetail(row, conflict, firmware.value).map(detailLine));
    const ask = element('button', '✦ AI · ' + tr('Local guidance'), 'primary');
    ask.type = 'button';
    const answer = element('div', '', 'stationAdvice');
    ask.addEventListener('click', () => guidance(index, conflict, ask, answer));
    detail.append(ask, answer);
  }

  async function guidance(index, conflict, ask, answer) {
    const ticket = ++asked;
    const row = rows[index];
    const capture = desk.rows();
    const station = capturedStation(capture);
    const entered = firmware.value.trim();
    const flags = linkedToCapture(row, station, entered) && !conflict ? captureEvents(capture) : 0;
    ask.disabled = true;
    try {
      const lines = await desk.call('Desk.StationAdvice', index, entered, flags);
      if (ticket !== asked) return;
      const answers = [...new Set(lines)].map((line) => tr(line));
      const prompt = element('textarea');
      prompt.readOnly = true;
      prompt.rows = 5;
      prompt.value = promptText(row, answers, tr);
      prompt.setAttribute('aria-label', tr('Copy prompt'));
      const copy = element('button', tr('Copy prompt'));
      copy.type = 'button';
      copy.addEventListener('click', () => {
        prompt.select();
        navigator.clipboard?.writeText(prompt.value).catch(() => document.execCommand('copy'));
      });
      answer.replaceChildren(element('p', flags ? 'BootNotification · ' + tr('Open capture') : tr('Catalog only'), 'label'),
        element('ul', '', 'advice'), prompt, copy);
      answer.querySelector('ul').append(...answers.map((line) => element('li', line)));
    } catch {
      if (ticket === asked) answer.replaceChildren(failure(tr('Check connection settings.')));
    } finally {
      ask.disabled = false;
    }
  }

  function build() {
    order = catalogOrder(rows);
    const choices = filterChoices(rows);
    filters.replaceChildren(choice('stationSource', 'Source', choices.sources), choice('stationCountry', 'Country', choices.countries),
      choice('stationPower', 'Power type', choices.powerTypes), choice('stationSpecification', 'Specification', choices.specifications));
    body.replaceChildren(element('p', tr('Source records only. Hardware compatibility is unverified.'), 'note'), credits(rows), labelled(tr('Manufacturer or model'), search), filters,
      labelled(tr('Firmware'), firmware), bar, list, detail);
    for (const input of [search, firmware]) input.addEventListener('input', () => { start = 0; redraw(); });
    filters.addEventListener('change', () => { start = 0; redraw(); });
    redraw();
  }

  box.addEventListener('toggle', async () => {
    if (!box.open) {
      asked++;
      return;
    }
    if (rows !== null) {
      redraw();
      if (chosen !== null) show(chosen);
      return;
    }
    body.replaceChildren(element('p', tr('Source records only. Hardware compatibility is unverified.'), 'note'));
    try {
      rows = await loadCatalog(desk);
      build();
    } catch {
      rows = null;
      body.replaceChildren(failure(tr('The station catalogue could not be loaded. Close and open this section to try again.')));
    }
  });
  return box;
}
