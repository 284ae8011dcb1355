// The "Station evidence" section: the capture's symptoms, its latest paired reading and the
// public reports about the station, searchable.
import { fieldFindings } from '../analysis/field-findings.js';
import {
  cardTitle, evidencePage, evidenceSources, firmwareLine, kindLabels, latestReading, listedEvidence, noteOutline, showsNote,
} from '../analysis/evidence-list.js';
import { evidence } from '../field-data.js';

function twoDecimals(value) {
  return value.toFixed(2);
}

// make(tag, text, className) builds one element; jump(line) moves the inspector there.
export function fieldPanel(container, rows, tr, language, make, jump) {
  const found = fieldFindings(rows);
  const button = (text, action) => {
    const made = make('button', text, 'field-jump');
    made.type = 'button';
    made.addEventListener('click', action);
    return made;
  };
  const parts = [make('summary', tr('Station evidence') + ' · ' + found.findings.length, 'field-heading')];
  if (found.vendor && found.model) {
    parts.push(button('BootNotification · #' + found.bootLine, () => jump(found.bootLine)),
      make('p', [found.vendor, found.model, found.version].filter(Boolean).join(' · '), 'field-identity'));
  }
  if (found.findings.length === 0) parts.push(make('p', tr('No matching symptoms in this capture.'), 'muted'));
  for (const finding of found.findings) {
    const card = make('div', '', 'field-card');
    const count = finding.count > 1 ? ' × ' + finding.count : '';
    card.append(button(finding.id + ' · ' + finding.code + count + ' · #' + finding.line, () => jump(finding.line)),
      make('p', tr(finding.label)));
    parts.push(card);
  }
  const reading = latestReading(rows);
  if (reading) {
    const card = make('div', '', 'field-card');
    const channel = reading.channel.replace(/^Connector /, tr('Connector') + ' ');
    card.append(button(tr('Latest paired reading') + ' · #' + reading.line, () => jump(reading.line)),
      make('p', channel + ' · ' + reading.time + ' · ' + tr('Measurements') + ' × ' + reading.count),
      make('p', 'Power.Active.Import · ' + twoDecimals(reading.power) + ' kW'),
      make('p', 'Power.Offered · ' + twoDecimals(reading.offered) + ' kW'),
      make('small', tr('Offered power is not the vehicle request.'), 'muted'));
    parts.push(card);
  }
  const sources = evidenceSources(evidence);
  parts.push(make('p', tr('Built-in reports') + ' · ' + sources.total + ' · ' + [
    tr('GitHub threads') + ' ' + sources.github, tr('national documents') + ' ' + sources.national,
    tr('other publishers') + ' ' + sources.other].join(' · '), 'field-sources muted'));
  const search = make('input', '', '');
  search.id = 'fieldSearch';
  search.type = 'search';
  search.placeholder = tr('Manufacturer or model');
  search.setAttribute('aria-label', tr('Manufacturer or model'));
  search.autocomplete = 'off';
  search.spellcheck = false;
  const list = make('div', '', 'field-list');
  parts.push(search, list);
  container.replaceChildren(...parts);

  const reportCard = (row, searching) => {
    const card = make('div', '', 'field-report');
    card.append(make('strong', cardTitle(row)), make('p', tr(kindLabels[row[1]]), 'muted'));
    const firmware = firmwareLine(row, found.version, searching, tr);
    if (firmware) card.append(make('p', firmware));
    const text = showsNote(row, language) ? row[5] : noteOutline(row);
    if (text) card.append(make('p', text));
    const label = make('label', '', 'field-source');
    const address = make('input');
    address.readOnly = true;
    address.value = row[6];
    address.addEventListener('click', () => address.select());
    label.append(make('span', tr('Source')), address);
    card.append(label);
    return card;
  };

  function draw() {
    // A search of blanks lists nothing; an empty field lists the station's own references.
    const text = search.value;
    const searching = text !== '';
    const shown = listedEvidence(evidence, found.references, found.version, text);
    list.replaceChildren(make('p', tr('External reports. Verify the model and version.') + ' · ' + shown.length, 'field-count'));
    let drawn = 0;
    const more = () => {
      const next = shown.slice(drawn, drawn + evidencePage);
      drawn += next.length;
      list.append(...next.map((row) => reportCard(row, searching)));
      const remaining = shown.length - drawn;
      if (remaining <= 0) return;
      const moreButton = button('＋ ' + Math.min(evidencePage, remaining) + ' / ' + shown.length, () => {
        moreButton.remove();
        more();
      });
      list.append(moreButton);
    };
    more();
  }
  search.addEventListener('input', draw);
  draw();
  return found;
}
