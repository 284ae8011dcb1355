// Pieces shared by the station catalogue and vehicle study sections.
import { parseCatalog } from '../analysis/station-catalog.js';

export function element(tag, text = '', className = '') {
  const made = document.createElement(tag);
  if (text) made.textContent = text;
  if (className) made.className = className;
  return made;
}

// The collapsible block the dialog gives us, headed; the caller loads its content on the first opening.
export function section(details, heading) {
  details.classList.add('referenceSection');
  details.replaceChildren(element('summary', heading));
  return details;
}

export function labelled(text, control) {
  const label = element('label', '', 'field');
  label.append(element('span', text), control);
  return label;
}

// An address shown for copying: read-only, and it selects itself when clicked.
export function readOnlyField(label, value) {
  const input = element('input');
  input.readOnly = true;
  input.value = value;
  input.addEventListener('click', () => input.select());
  return labelled(label, input);
}

export function failure(text) {
  return element('p', text, 'failure');
}

// The catalogue is fetched once per page; a failed fetch is tried again on the next opening.
let catalog = null;
export function loadCatalog(desk) {
  catalog ??= desk.call('Desk.StationCatalog').then((text) => parseCatalog(text)).catch((error) => {
    catalog = null;
    throw error;
  });
  return catalog;
}
