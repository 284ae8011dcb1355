// The "Vehicle × Station Compatibility" section: a published vehicle charging study, chosen by
// the user, held against a catalogue station and what the open capture measured for it.
import { sessions } from '../analyze.js';
import { powerSnapshot } from '../analysis/power-snapshot.js';
import { capturedStation } from '../analysis/station-catalog.js';
import {
  candidateLabel, candidateRows, evaluatePair, filterCandidates, maxPairSearch, offeredSessions, pairFlags,
  rowMatchesStation, sessionLabel, sessionSeries,
} from '../analysis/vehicle-pair.js';
import {
  axisTitle, carsOf, chartScale, chartSize, curvePath, describe, groupsOf, measurementLabel, nearestPoint, peakIndex, readout,
  studyNote, tiles,
} from '../analysis/vehicle-studies.js';
import { tr } from '../i18n.js';
import { studyGroups } from '../reference-sources.js';
import { element, failure, labelled, loadCatalog, readOnlyField, section } from './reference-view.js';

const svgSpace = 'http://www.w3.org/2000/svg';

function svg(tag, attributes, text = '') {
  const made = document.createElementNS(svgSpace, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  if (text) made.textContent = text;
  return made;
}

function select(label, id) {
  const made = element('select');
  made.id = id;
  return { select: made, field: labelled(label, made) };
}

function fill(control, options) {
  control.replaceChildren(...options.map(([text, value]) => new Option(text, value)));
}

function credits(group, translate) {
  const box = element('div', '', 'referenceCredits');
  box.append(element('p', [group.credit, group.licence, translate(group.note)].join(' · ')));
  for (const [label, address] of group.fields) box.append(readOnlyField(label, address));
  return box;
}

function chart(study, point) {
  const scale = chartScale(study);
  const drawing = svg('svg', { viewBox: `0 0 ${chartSize.width} ${chartSize.height}`, width: chartSize.width, height: chartSize.height,
    role: 'img', 'aria-label': study.car, class: 'studyChart' });
  for (const value of scale.grid) {
    const y = scale.y(value);
    drawing.append(svg('line', { x1: 50, x2: 462, y1: y, y2: y, class: 'grid' }), svg('text', { x: 44, y: y + 3, 'text-anchor': 'end' }, value.toFixed(1)));
  }
  for (const tick of scale.ticks) drawing.append(svg('text', { x: scale.x(tick), y: 160, 'text-anchor': 'middle' }, tick.toFixed(scale.tickDigits)));
  drawing.append(svg('text', { x: 6, y: 12 }, 'kW'), svg('text', { x: 256, y: 176, 'text-anchor': 'middle' }, axisTitle(study)),
    svg('line', { x1: 50, x2: 462, y1: scale.y(0), y2: scale.y(0), class: 'zero' }),
    svg('path', { d: curvePath(study, scale), class: 'curve' }));
  const [px, py] = study.points[point];
  drawing.append(svg('line', { x1: scale.x(px), x2: scale.x(px), y1: 22, y2: 145, class: 'guide' }),
    svg('circle', { cx: scale.x(px), cy: scale.y(py), r: 4, class: 'marker' }));
  return { drawing, scale };
}

// The station panel: choose a station and a capture session; returns what the study view calls.
export function compatibility(host, context, translate) {
  const candidates = candidateRows(context.catalog, context.station);
  const search = element('input');
  search.type = 'search';
  search.maxLength = maxPairSearch;
  search.placeholder = translate('Manufacturer or model');
  search.setAttribute('aria-label', translate('Manufacturer or model'));
  const station = select('EVSE', 'pairStation');
  const session = select(translate('Open capture'), 'pairSession');
  const result = element('div', '', 'pairResult');
  result.setAttribute('aria-live', 'polite');
  host.append(labelled(translate('Manufacturer or model'), search), station.field, session.field, result);
  let study = null;
  let asked = 0;
  const offered = offeredSessions(context.sessions, context.station.line);

  function refill() {
    const { found, shown } = filterCandidates(candidates, search.value);
    const keep = station.select.value;
    fill(station.select, [[translate('Manufacturer or model') + ' · ' + shown.length + ' / ' + found, ''],
      ...shown.map((c) => [candidateLabel(context.catalog[c.index]), String(c.index)])]);
    if (shown.some((c) => String(c.index) === keep)) station.select.value = keep;
  }

  function showPair() {
    asked++;
    result.replaceChildren();
    session.field.hidden = true;
    if (study === null || station.select.value === '') return;
    const index = Number(station.select.value);
    const row = context.catalog[index];
    const evaluation = evaluatePair(study, row);
    const add = (text, className = '') => result.appendChild(element('p', text, className));
    add(translate(evaluation.status), 'status');
    add([study.car, study.mode, study.plug].filter(Boolean).join(' · ') + ' × ' + [row[1], row[2], evaluation.mode].filter(Boolean).join(' · '));
    add(row[0] + ' · ' + row[4]);
    if (evaluation.limit !== null) {
      add(translate('Reference peak') + ' ' + evaluation.peak.toFixed(2) + ' kW · EVSE ' + evaluation.limit + ' kW');
      if (evaluation.peak > evaluation.limit) add(translate('Reference exceeds listed power'), 'warning');
    }
    add(translate('Source records only. Hardware compatibility is unverified.'), 'note');
    result.append(readOnlyField(translate('Source'), row[8]));
    const matches = rowMatchesStation(row, context.station);
    const keep = session.select.value;
    if (matches) add('BootNotification · ' + [context.station.brand, context.station.model, context.station.version].filter(Boolean).join(' · '));
    fill(session.select, [[translate('Catalog only'), ''], ...(matches ? offered : []).map((s) => [sessionLabel(s, translate), String(s.first)])]);
    if ([...session.select.options].some((o) => o.value === keep)) session.select.value = keep;
    session.field.hidden = session.select.options.length === 1;
    if (!matches || offered.length === 0) add(translate('No matching session'), 'note');
    const chosen = offered.find((s) => String(s.first) === session.select.value) ?? null;
    let series = null;
    if (chosen !== null) {
      add(translate('Vehicle selected manually'), 'note');
      const snapshot = powerSnapshot(chosen);
      if (snapshot) {
        add(translate('Latest paired reading') + ' · ' + snapshot.time + ' · #' + snapshot.line);
        const metrics = element('div', '', 'metrics');
        for (const [label, value] of [['Power.Active.Import', snapshot.power], ['Power.Offered', snapshot.offered]]) {
          const tile = element('div', '', 'metric');
          tile.append(element('span', label), element('strong', value.toFixed(2) + ' kW'));
          metrics.append(tile);
        }
        result.append(metrics);
        add(translate('Offered power is not the vehicle request.'), 'note');
      } else add(translate('No simultaneous outlet power readings.'), 'note');
      series = sessionSeries(chosen);
      if (series.length === 0) add(translate('Measurements') + ' —');
      for (const s of series) add(s.name + ' · ' + s.location + ' · ' + s.min.toFixed(2) + ' – ' + s.max.toFixed(2) + ' ' + s.unit);
    }
    const flags = pairFlags(study, evaluation, series);
    const ask = element('button', '✦ AI · ' + translate('Local guidance'), 'primary');
    ask.type = 'button';
    const answer = element('div', '', 'pairAdvice');
    ask.addEventListener('click', async () => {
      const ticket = ++asked;
      ask.disabled = true;
      try {
        const lines = await context.advice(index, matches ? context.station.version : '', flags);
        if (ticket !== asked) return;
        answer.replaceChildren(element('p', translate(chosen ? 'Open capture' : 'Catalog only') + ' · ' + translate(evaluation.status), 'label'),
          element('ul', '', 'advice'));
        answer.querySelector('ul').append(...lines.map((line) => element('li', translate(line))));
      } catch {
        if (ticket === asked) answer.replaceChildren(failure(translate('Guidance could not be loaded. Try again.')));
      } finally {
        ask.disabled = false;
      }
    });
    result.append(ask, answer);
  }

  search.addEventListener('input', () => { refill(); showPair(); });
  station.select.addEventListener('change', showPair);
  session.select.addEventListener('change', showPair);
  refill();
  return (next) => {
    study = next;
    showPair();
  };
}

// The study view: source group, vehicle, measurement, the curve, its tiles and credits.
export function vehicleStudies(host, studies, translate, context) {
  const groups = groupsOf(studies, studyGroups);
  const group = select(translate('Source'), 'studyGroup');
  const car = select('EV', 'studyCar');
  const measurement = select(translate('Measurements'), 'studyMeasurement');
  const view = element('div', '', 'studyView');
  const panel = element('div', '', 'pairPanel');
  host.append(element('div', '', 'referenceFilters'), view, panel);
  host.firstChild.append(group.field, car.field, measurement.field);
  const tell = compatibility(panel, context, translate);
  fill(group.select, groups.map((g, i) => [translate(g.label) + ' · ' + g.studies.length, String(i)]));

  const current = () => groups[Number(group.select.value)];
  function refillCars() {
    fill(car.select, carsOf(current()).map((name) => [name, name]));
    refillMeasurements();
  }
  function refillMeasurements() {
    const list = current().studies;
    fill(measurement.select, list.map((s, i) => [s, i]).filter(([s]) => s.car === car.select.value)
      .map(([s, i]) => [measurementLabel(s, i, translate), String(i)]));
    redraw();
  }
  function redraw() {
    const g = current();
    const study = g.studies[Number(measurement.select.value)];
    tell(study);
    let point = peakIndex(study);
    const slider = element('input');
    slider.type = 'range';
    slider.min = '0';
    slider.max = String(study.points.length - 1);
    slider.value = String(point);
    slider.setAttribute('aria-label', translate('Observed peak'));
    const shown = element('output', '', 'readout');
    const place = element('div', '', 'studyChartBox');
    const draw = () => {
      const { drawing, scale } = chart(study, point);
      drawing.addEventListener('click', (event) => {
        const box = drawing.getBoundingClientRect();
        const x = (event.clientX - box.left) * chartSize.width / box.width;
        point = nearestPoint(study, (x - 50) * scale.end / 412);
        slider.value = String(point);
        draw();
      });
      place.replaceChildren(drawing);
      shown.textContent = readout(study, point);
    };
    slider.addEventListener('input', () => { point = Number(slider.value); draw(); });
    draw();
    const metrics = element('div', '', 'metrics');
    for (const [label, value] of tiles(study, translate)) {
      const tile = element('div', '', 'metric');
      // A source that wrote its range as a sentence gets room for it.
      tile.append(element('span', label), element('strong', value, value.length > 16 ? 'long' : ''));
      metrics.append(tile);
    }
    view.replaceChildren(element('p', describe(study, g, translate), 'studyDescription'), place, slider, shown, metrics,
      element('p', studyNote(study, translate), 'note'), credits(g, translate));
  }
  group.select.addEventListener('change', refillCars);
  car.select.addEventListener('change', refillMeasurements);
  measurement.select.addEventListener('change', redraw);
  refillCars();
}

// The studies are fetched once per page, whenever the block is opened again.
let studiesLoad = null;
function loadStudies(desk) {
  studiesLoad ??= desk.call('Desk.VehicleStudies').then((text) => {
    const studies = JSON.parse(text);
    if (!Array.isArray(studies)) throw new Error('invalid studies');
    return studies;
  }).catch((error) => {
    studiesLoad = null;
    throw error;
  });
  return studiesLoad;
}

// desk: { call(method, ...args), rows() } — the native service and the shown capture's rows.
export function render(details, desk) {
  const box = section(details, tr('Vehicle × Station Compatibility') + ' · ' + tr('Vehicle studies'));
  let loaded = false;
  box.addEventListener('toggle', async () => {
    if (!box.open || loaded) return;
    loaded = true;
    const body = element('div', '', 'referenceBody');
    box.append(body);
    try {
      const [studies, catalog] = await Promise.all([loadStudies(desk), loadCatalog(desk)]);
      const rows = desk.rows();
      vehicleStudies(body, studies, tr, {
        catalog, rows, station: capturedStation(rows), sessions: sessions(rows, true),
        advice: (index, firmware, flags) => desk.call('Desk.StationPairAdvice', index, firmware, flags),
      });
    } catch {
      body.replaceChildren(failure(tr('The vehicle studies could not be loaded.')));
    }
  });
  return box;
}
