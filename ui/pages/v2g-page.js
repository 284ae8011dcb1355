// The "V2G · DC" page: a vehicle-side recording decoded into demand pairs by the native readers,
// stepped through pair by pair, and laid over an OCPP transaction of the open capture.
import { demandOverlap } from '../analysis/demand-overlap.js';
import { publishedTests, studyLine } from '../analysis/demand-studies.js';
import {
  addFile, base64Bytes, bsmLine, bsmTile, comparableSessions, completeChoice, currentBars, dynamicTiles, firstHit, gbtLines,
  isPairList, isRelative, isStreamList, nextBsm, pairLine, pairRemarks, protocolOf, protocols, readerCapture, sessionOption,
  sliderLabel, statusLine, streamNote, streamOption, streamProblems, summaryTiles, unpairedLine,
} from '../analysis/demand-view.js';
import { isMessageAnswer, messageHeading, messageOption, nodeText } from '../analysis/v2g-tree.js';
import { sessions } from '../analyze.js';
import { messages, tr } from '../i18n.js';
import { view } from '../inspector/view.js';
import { analysisPage, failureNote } from './analysis-page.js';
import { jumpToLine } from './jump.js';

function labelled(page, parent, text, tag = 'select') {
  const label = page.add('label', text, parent);
  const field = page.add(tag, '', label);
  field.setAttribute('aria-label', text);
  return { label, field };
}

function tile(page, parent, label, value) {
  const box = page.add('div', '', parent);
  box.className = 'metric';
  page.add('span', label, box);
  page.add('strong', String(value), box);
  return box;
}

// Event logs and CAN logs travel as text; the native dialog hands every file over as Base64.
const textOf = (base64) => new TextDecoder('utf-8', { fatal: true }).decode(base64Bytes(base64));

function published(page) {
  const block = page.add('details');
  block.className = 'demandStudies';
  page.add('summary', tr('Published tests') + ' · Kia EV9 / EV3 · GB/T', block);
  const cards = page.add('div', '', block);
  cards.className = 'demandStudyCards';
  for (const study of publishedTests) {
    const card = page.add('article', '', cards);
    card.className = 'sessionCard';
    page.add('h3', study.title, card);
    for (const line of study.lines) page.add('p', studyLine(line, tr), card);
    const { field } = labelled(page, card, tr('Source'), 'input');
    field.readOnly = true;
    field.value = study.source;
    field.addEventListener('click', () => field.select());
  }
  page.add('p', tr('Results apply only to the tested configurations.'), block).className = 'hint';
}

// The pairs on show, with the slider, the OCPP list and the detail of the pair under the slider.
function showPairs(page, protocol, pairs, rows) {
  const { result, add } = page;
  result.replaceChildren();
  const tiles = add('div', '', result);
  tiles.className = 'metrics';
  tiles.id = 'demandTiles';
  for (const [label, value] of summaryTiles(protocol, pairs, tr)) tile(page, tiles, label, value);
  const unpaired = unpairedLine(protocol, pairs, tr);
  if (unpaired !== null) add('p', unpaired, result);
  const relative = isRelative(pairs);
  const choices = comparableSessions(sessions(rows, true));
  const ocpp = labelled(page, result, '').field;
  ocpp.setAttribute('aria-label', 'OCPP');
  ocpp.id = 'demandSession';
  add('option', 'OCPP · ' + tr('Sessions'), ocpp).value = '';
  choices.forEach((session, index) => { add('option', sessionOption(session, tr), ocpp).value = String(index); });
  ocpp.parentElement.hidden = relative;
  ocpp.disabled = relative;
  const status = add('p', '', result);
  status.id = 'demandStatus';
  status.className = 'demandStatus';
  const statusText = add('span', '', status);
  const hitSlot = add('span', '', status);
  const sliderBox = labelled(page, result, sliderLabel(protocol), 'input');
  const slider = sliderBox.field;
  slider.type = 'range';
  slider.id = 'demandSlider';
  slider.min = '0';
  slider.max = String(pairs.length - 1);
  slider.value = '0';
  sliderBox.label.className = 'demandSlider';
  sliderBox.label.hidden = pairs.length === 1;
  const bsm = bsmLine(pairs, tr);
  if (bsm !== null) {
    const line = add('p', bsm, result);
    if (pairs.length > 1 && pairs.some((pair) => pair.bsm)) {
      const next = add('button', tr('Next BSM frame'), line);
      next.type = 'button';
      next.id = 'demandNextBsm';
      next.addEventListener('click', () => moveTo(nextBsm(pairs, Number(slider.value))));
    }
  }
  const detail = add('div', '', result);
  detail.id = 'demandDetail';
  detail.className = 'demandDetail';
  let hits = new Map();

  const draw = () => {
    const at = Number(slider.value);
    const pair = pairs[at];
    const hit = hits.get(at);
    detail.replaceChildren();
    add('p', pairLine(protocol, pairs, at), detail).className = 'demandPair';
    hitSlot.replaceChildren();
    if (hit !== undefined) {
      const jump = add('button', 'OCPP #' + hit.line, hitSlot);
      jump.type = 'button';
      jump.id = 'demandHit';
      // Only while the inspector still shows the capture the pairs were laid over.
      jump.disabled = view.data !== rows;
      jump.addEventListener('click', () => { if (view.data === rows) jumpToLine(hit.line); });
    }
    if (protocol === 'GBT2015') {
      for (const text of gbtLines(pair, tr)) add('p', text, detail);
      if (pair.bsm) {
        const battery = bsmTile(pair, tr);
        const box = tile(page, detail, battery.permission, battery.reading);
        box.classList.add('demandBattery');
        add('p', battery.lag, detail);
      }
      if (pair.stop) add('p', tr('Station reports output stop.'), detail).className = 'demandWarning';
    }
    if (pair.dynamic) {
      const powers = add('div', '', detail);
      powers.className = 'metrics';
      for (const [label, value] of dynamicTiles(pair, tr, page.format)) tile(page, powers, label, value);
      add('p', tr('Dynamic mode has no target current.'), detail).className = 'hint';
    }
    if (pair.present < 0) add('p', tr('Vehicle discharge'), detail).className = 'demandWarning';
    for (const bar of currentBars(protocol, pair, hit)) {
      const row = add('div', '', detail);
      row.className = 'demandBar';
      add('span', bar.text, row);
      if (bar.share !== null) {
        const gauge = add('span', '', row);
        gauge.className = 'demandGauge';
        gauge.style.setProperty('--share', String(bar.share));
      }
    }
    for (const text of pairRemarks(protocol, pair, tr)) add('p', text, detail).className = 'demandRemark';
  };
  const moveTo = (position) => {
    slider.value = String(position);
    draw();
  };
  const compare = () => {
    const chosen = relative || ocpp.value === '' ? null : choices[Number(ocpp.value)];
    hits = chosen ? demandOverlap(chosen, pairs) : new Map();
    statusText.textContent = statusLine(pairs, chosen, hits, tr);
    moveTo(firstHit(hits));
  };
  slider.addEventListener('input', draw);
  ocpp.addEventListener('change', compare);
  compare();
}

// One decoded node: an element with children folds open and shut, a value is one line.
function drawNode(page, node, parent) {
  if (!node.children?.length) {
    page.add('div', nodeText(node, page.format), parent).className = 'v2gLeaf';
    return;
  }
  const fold = page.add('details', '', parent);
  fold.open = true;
  page.add('summary', nodeText(node, page.format), fold);
  for (const child of node.children) drawNode(page, child, fold);
}

// Every message of the conversation, opened one at a time as its decoded tree, under the pairs.
async function showMessages(page, capture, index, first, latest) {
  const block = page.add('section', '', page.result);
  block.id = 'v2gMessages';
  block.className = 'v2gMessages';
  const { field } = labelled(page, block, tr('Message'));
  field.id = 'v2gMessage';
  const heading = page.add('p', '', block);
  heading.id = 'v2gHeading';
  heading.className = 'hint';
  const tree = page.add('div', '', block);
  tree.id = 'v2gTree';
  tree.className = 'v2gTree';
  const open = async (packet) => {
    field.disabled = true;
    try {
      const answer = await page.run('V2GMessage', capture, index, packet);
      if (!latest()) return;
      if (!isMessageAnswer(answer)) throw new Error('invalid answer');
      if (field.options.length === 0) {
        for (const message of answer.messages) page.add('option', messageOption(message), field).value = String(message.packet);
      }
      field.value = String(answer.packet);
      heading.textContent = messageHeading(answer);
      tree.replaceChildren();
      drawNode(page, answer.tree, tree);
    } catch {
      // A message that does not decode leaves the pairs and the list on show.
      if (!latest()) return;
      heading.textContent = '';
      tree.replaceChildren();
      page.add('p', tr(failureNote), tree).className = 'failure';
    } finally {
      if (latest()) field.disabled = false;
    }
  };
  field.addEventListener('change', () => open(Number(field.value)));
  await open(first);
}

export function demandPanel() {
  const page = analysisPage('V2G · DC', 'Choose one session. Time overlap alone cannot confirm identity.');
  const rows = view.data;
  const protocolField = labelled(page, page.bar, '').field;
  protocolField.setAttribute('aria-label', 'V2G');
  protocolField.id = 'demandProtocol';
  for (const protocol of protocols) page.add('option', protocol.text, protocolField).value = protocol.value;
  const open = page.add('button', '', page.bar);
  open.type = 'button';
  open.id = 'demandOpen';
  const chosenNames = page.add('span', '', page.bar);
  chosenNames.id = 'demandFiles';
  chosenNames.className = 'hint';
  const streamBar = page.add('div');
  page.bar.after(streamBar);
  streamBar.className = 'sessionLinks';
  streamBar.id = 'demandStreams';
  const streamField = labelled(page, streamBar, '').field;
  streamField.setAttribute('aria-label', 'TCP');
  streamField.id = 'demandStream';
  const streamText = page.add('span', '', streamBar);
  streamText.id = 'demandStreamNote';
  published(page);

  let files = [];
  let ticket = 0;
  const protocol = () => protocolField.value;

  const waiting = () => {
    page.result.replaceChildren(page.add('p', protocolOf(protocol()).waiting, page.result));
  };
  const setField = () => {
    const shape = protocolOf(protocol());
    open.textContent = shape.label;
    open.title = shape.filter;
    chosenNames.textContent = files.map((file) => file.name).join(' + ');
  };

  const decodeStream = async (capture, streams, index, latest) => {
    const stream = streams[index];
    streamText.textContent = streamNote(stream, tr);
    if (stream.status !== '') {
      if (Object.hasOwn(streamProblems, stream.status)) page.result.replaceChildren(page.add('p', tr(streamProblems[stream.status]), page.result));
      else page.fail();
      return;
    }
    streamField.disabled = true;
    page.result.replaceChildren(page.add('p', '…', page.result));
    try {
      const pairs = await page.run('DINStream', capture, index);
      if (!latest()) return;
      if (!isPairList(pairs) || pairs.length === 0) throw new Error('invalid answer');
      showPairs(page, 'DIN-PCAP', pairs, rows);
      await showMessages(page, capture, index, stream.first, latest);
    } catch {
      if (latest()) page.fail();
    } finally {
      if (latest()) streamField.disabled = false;
    }
  };

  const handleChoice = async () => {
    streamBar.hidden = true;
    streamField.replaceChildren();
    streamText.textContent = '';
    const mine = ++ticket;
    const latest = () => page.current() && mine === ticket;
    waiting();
    const chosen = completeChoice(protocol(), files);
    if (chosen === null) return;
    const value = protocol();
    page.result.replaceChildren(page.add('p', '…', page.result));
    try {
      const capture = value === 'GBT2015' ? '' : readerCapture(chosen.capture.data);
      if (value === 'DIN-PCAP') {
        const streams = await page.run('DINStreams', capture);
        if (!latest()) return;
        if (!isStreamList(streams) || streams.length === 0) throw new Error('invalid answer');
        streams.forEach((stream, index) => { page.add('option', streamOption(stream, index), streamField).value = String(index); });
        streamBar.hidden = false;
        streamField.onchange = () => decodeStream(capture, streams, Number(streamField.value), latest);
        await decodeStream(capture, streams, 0, latest);
        return;
      }
      const text = textOf(chosen.log.data);
      const pairs = await page.run('VehicleDemand', text, value, capture);
      if (!latest()) return;
      if (!isPairList(pairs) || pairs.length === 0) throw new Error('invalid answer');
      showPairs(page, value, pairs, rows);
    } catch (error) {
      if (!latest()) return;
      page.fail();
      // A pcapng file the converter refuses says why, in the interface language.
      if (Object.hasOwn(messages, error.message)) page.result.firstChild.textContent = tr(error.message);
    }
  };

  protocolField.addEventListener('change', () => {
    // A one-file protocol, or a field that held one file, starts from an empty choice.
    if (protocolOf(protocol()).files === 1 || files.length === 1) files = [];
    setField();
    handleChoice();
  });
  open.addEventListener('click', async () => {
    open.disabled = true;
    try {
      const file = await page.run('VehicleOpen');
      if (!page.current() || file === null) return;
      if (typeof file?.name !== 'string' || !Number.isSafeInteger(file.size) || typeof file.data !== 'string') throw new Error('invalid answer');
      files = addFile(protocol(), files, file);
      setField();
      handleChoice();
    } catch {
      if (page.current()) page.fail();
    } finally {
      open.disabled = false;
    }
  });
  setField();
  handleChoice();
}
