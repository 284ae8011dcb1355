// The live pulse widget: three tiles and the status chips, in the work area and in the dialog.
import { locateEvent, pulse } from './analysis/pulse-summary.js';

export { locateEvent, pulse };

const iconPaths = [
  'M2 29H22 M5 29V6Q5 3 8 3H17Q20 3 20 6V29 M9 8H16 M14 13L10 19H15L12 24 M20 15Q24 15 24 19V22Q24 26 27 25Q29 25 29 22V12L25 8 M29 13H26V10',
  'M10 3V10M22 3V10 M6 10H26V14Q26 24 16 24Q6 24 6 14Z M16 24V29M13 16H19',
  'M2 16H8L12 6L18 26L22 12L25 16H30',
];

function made(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

function icon(path) {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('viewBox', '0 0 32 32');
  svg.setAttribute('aria-hidden', 'true');
  svg.classList.add('pulse-icon');
  const line = document.createElementNS('http://www.w3.org/2000/svg', 'path');
  line.setAttribute('d', path);
  svg.append(line);
  return svg;
}

// Texts are only written when they change, so a screen reader hears real changes only.
function put(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// Builds the widget first in `parent`; returns update(status, buttonLabel). `open` is the
// button's action, `inspect(target)` opens a chip's message and rejects when it cannot.
export function createPulse(parent, tr, open, inspect) {
  const section = made('section', 'station-pulse');
  // The work area's widget is the one with the id; the dialog's is a second copy.
  if (!document.getElementById('stationPulse')) section.id = 'stationPulse';
  const grid = made('div', 'pulse-tiles');
  const tiles = iconPaths.map((path) => {
    const tile = made('div', 'pulse-tile');
    const head = made('small');
    const value = made('strong');
    tile.append(head, value, icon(path));
    grid.append(tile);
    return { head, value };
  });
  tiles[0].value.setAttribute('role', 'status');
  tiles[0].value.setAttribute('aria-live', 'polite');
  const footer = made('div', 'pulse-footer');
  const chips = made('div', 'pulse-chips');
  const button = made('button', 'pulse-open');
  button.type = 'button';
  button.addEventListener('click', open);
  footer.append(chips, button);
  const hint = made('p', 'pulse-hint');
  section.append(grid, footer, hint);
  parent.prepend(section);

  let shownChips = null;
  let clickable = false;
  let failedChip = false;

  function chipList(labels, actions) {
    const key = JSON.stringify(labels.map((label) => [label, actions[label] ?? null]));
    if (key === shownChips) return;
    shownChips = key;
    failedChip = false;
    clickable = false;
    chips.replaceChildren(...labels.map((label) => {
      const target = actions[label];
      if (!target || !inspect) return made('span', 'pulse-chip', label);
      clickable = true;
      const chip = made('button', 'pulse-chip', label);
      chip.type = 'button';
      chip.title = tr('Open capture') + ' · ' + target.name;
      chip.addEventListener('click', async () => {
        chip.disabled = true;
        try {
          await inspect(target);
        } catch {
          failedChip = true;
          put(hint, tr('Status changed. Refresh and try again.'));
        } finally {
          chip.disabled = false;
        }
      });
      return chip;
    }));
  }

  return function update(status, buttonLabel) {
    put(button, tr(buttonLabel));
    if (!status) {
      section.hidden = false;
      section.dataset.level = 'warn';
      put(tiles[0].head, tr('Live Connections'));
      put(tiles[1].head, tr('Connector status'));
      put(tiles[2].head, tr('Latest event'));
      put(tiles[0].value, tr('Desktop bridge unavailable'));
      put(tiles[1].value, '—');
      put(tiles[2].value, '—');
      chipList([tr('Live status unavailable')], {});
      put(hint, '');
      return;
    }
    section.hidden = !status.address && (status.runs ?? []).length === 0;
    const summary = pulse(status, tr);
    section.dataset.level = summary.warning ? 'warn' : summary.connected > 0 ? 'on' : 'off';
    put(tiles[0].head, summary.connected > 0 ? 'LIVE · ' + summary.heading : tr('Live Connections'));
    put(tiles[1].head, tr('Connector status'));
    put(tiles[2].head, summary.lastAction || tr('Latest event'));
    put(tiles[0].value, summary.state);
    put(tiles[1].value, summary.ports > 0 ? tr('Faults') + '  ' + summary.alerts + ' / ' + summary.ports : tr('Unknown'));
    put(tiles[2].value, summary.activity);
    chipList(summary.items.length > 0 ? summary.items : [tr('Live connection status')], summary.actions);
    if (failedChip) return;
    put(hint, summary.alerts > 0 ? tr('Inspect the station fault code.')
      : clickable ? tr('Select a status to see its message.') : '');
  };
}
