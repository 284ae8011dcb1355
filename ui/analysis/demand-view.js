// Texts and rules of the vehicle demand page, free of the DOM so that Node can test them.
// `t` is the translation function; data-built texts are never passed through it.
import { isPcapng, pcapngToPcap } from './pcapng.js';

export const maxFileBytes = 8 * 1024 * 1024;

const twoFiles = { files: 2, filter: '.html,.dump,.pcap,.pcapng', label: 'eventlog.html + ethernet-traffic.dump', waiting: 'eventlog.html + ethernet-traffic.dump · 2 × ≤ 8 MiB' };

export const protocols = [
  { value: 'DIN', text: 'DIN SPEC 70121', ...twoFiles },
  { value: 'DIN-PCAP', text: 'DIN SPEC 70121 · PCAP', files: 1, filter: '.pcap,.dump,.pcapng', label: 'DIN PCAP', waiting: 'DIN · Ethernet PCAP · IPv6 / TCP · ≤ 8 MiB' },
  { value: 'ISO2', text: 'ISO 15118-2', ...twoFiles },
  { value: 'ISO20', text: 'ISO 15118-20 · DC', ...twoFiles },
  { value: 'GBT2015', text: 'GB/T 27930-2015 · CAN', files: 1, filter: '.log,.txt,.csv', label: 'candump', waiting: 'candump / SYS_MS CSV · BCL + CCS + BSM · ≤ 8 MiB' },
];

export const protocolOf = (value) => protocols.find((protocol) => protocol.value === value);

export const streamProblems = {
  conflict: 'Conflicting TCP data. This stream cannot be decoded.',
  clock: 'Packet times are out of order.',
  negotiation: 'Unsupported or missing DIN negotiation.',
  incomplete: 'Incomplete TCP exchange.',
};

const ends = (name, ...suffixes) => suffixes.some((suffix) => name.toLowerCase().endsWith(suffix));

// What a file is by its name: 'log' (event log or CAN log), 'capture', or null. A pcapng file
// is a capture too: the page converts it before the native reader sees it.
export function fileKind(protocol, name) {
  if (protocol === 'GBT2015') return ends(name, '.log', '.txt', '.csv') ? 'log' : null;
  if (ends(name, '.dump', '.pcap', '.pcapng')) return 'capture';
  return protocol !== 'DIN-PCAP' && ends(name, '.html') ? 'log' : null;
}

// The chosen files ({ name, size }) as { log, capture } when they make a complete choice, else null.
export function completeChoice(protocol, files) {
  const shape = protocolOf(protocol);
  if (shape === undefined || files.length !== shape.files) return null;
  if (files.some((file) => !(file.size >= 1 && file.size <= maxFileBytes))) return null;
  const log = files.find((file) => fileKind(protocol, file.name) === 'log');
  const capture = files.find((file) => fileKind(protocol, file.name) === 'capture');
  if (protocol !== 'DIN-PCAP' && log === undefined) return null;
  if (protocol !== 'GBT2015' && capture === undefined) return null;
  if (shape.files === 2 && log === capture) return null;
  return { log, capture };
}

// A picked file joins the choice: one-file protocols hold only the latest; two-file protocols hold
// one file of each kind, a new one replacing the old of its kind (files of no kind are kept, so
// the choice stays incomplete until they are replaced).
export function addFile(protocol, files, file) {
  if (protocolOf(protocol).files === 1) return [file];
  const kind = fileKind(protocol, file.name);
  const kept = kind === null ? files : files.filter((held) => fileKind(protocol, held.name) !== kind);
  return [...kept, file].slice(-3);
}

export const streamOption = (stream, index) => 'TCP ' + (index + 1) + ' · PCAP #' + stream.first + '–' + stream.last;

export function streamNote(stream, t) {
  let text = 'V2GTP · ' + stream.messages + ' · ' + t('TCP repeats') + ' ' + stream.repeats;
  if (stream.status !== 'clock' && stream.status !== 'conflict') text += ' · Δt ' + stream.spanMS + ' ms';
  return text;
}

const count = (pairs, test) => pairs.filter(test).length;

// Summary tiles as [label, value].
export function summaryTiles(protocol, pairs, t) {
  const first = pairs[0] ?? {};
  if (protocol === 'GBT2015') {
    return [['BCL / CCS', pairs.length], ['CC', count(pairs, (pair) => pair.gbtMode === 2)], ['CV', count(pairs, (pair) => pair.gbtMode === 1)]];
  }
  const label = protocol === 'ISO20' ? (first.bpt ? 'BPT ' : '') + t(first.dynamic ? 'Dynamic' : 'Scheduled') : t('DC pairs');
  return [[label, pairs.length], [t('Current limit hits'), count(pairs, (pair) => pair.currentLimit)],
    [t('Power limit hits'), count(pairs, (pair) => pair.powerLimit)]];
}

export const isRelative = (pairs) => pairs.length > 0 && pairs[0].relative === true;

export function unpairedLine(protocol, pairs, t) {
  if (protocol !== 'GBT2015' || !isRelative(pairs)) return null;
  return t('Unpaired frames') + ' · BCL ' + pairs[0].unpairedBCL + ' / CCS ' + pairs[0].unpairedCCS;
}

// The OCPP sessions that can be compared: with a connector, not ambiguous, with a duration.
export const comparableSessions = (list) => list.filter((session) => session.connector !== null &&
  session.connector !== undefined && !session.ambiguous && session.duration !== null);

export function sessionOption(session, t) {
  return 'OCPP ' + session.version + ' · ' + (session.version === '1.6J' ? t('Connector') : 'EVSE') + ' ' +
    session.connector + (session.port !== undefined ? ' / #' + session.port : '') + ' · #' + session.first;
}

export const sliderLabel = (protocol) => protocol === 'GBT2015' ? 'BCL / CCS' : protocol === 'ISO20' ? 'DC_ChargeLoop' : 'CurrentDemand';

export function statusLine(pairs, chosen, hits, t) {
  if (isRelative(pairs)) return t('No UTC reference. OCPP comparison disabled.');
  if (!chosen) return t('Select an OCPP transaction to compare timestamps.');
  return t('Time overlaps only') + ' · ' + hits.size + ' / ' + pairs.length;
}

export const firstHit = (hits) => hits.size === 0 ? 0 : Math.min(...hits.keys());

export function bsmLine(pairs, t) {
  const first = pairs[0];
  if (first === undefined || !first.bsmCount) return null;
  return t('Matched BSM frames') + ' · ' + count(pairs, (pair) => pair.bsm) + ' / ' + first.bsmCount;
}

// The next pair with a BSM frame after `at`, wrapping round; `at` when there is none.
export function nextBsm(pairs, at) {
  for (let step = 1; step <= pairs.length; step++) {
    const index = (at + step) % pairs.length;
    if (pairs[index].bsm) return index;
  }
  return at;
}

// The heading line of one pair.
export function pairLine(protocol, pairs, at) {
  const pair = pairs[at];
  let text = (at + 1) + ' / ' + pairs.length;
  const packet = protocol === 'DIN-PCAP' || protocol === 'GBT2015';
  text += (protocol === 'DIN-PCAP' ? ' · PCAP #' : protocol === 'GBT2015' ? ' · CAN #' : ' · HTML #') + pair.line;
  if (packet) text += ' / #' + pair.outputLine;
  text += ' · ';
  if (pair.relative) {
    const unit = protocol === 'DIN-PCAP' ? 'Δt (ms) ' : pair.elapsedUS ? 'Δt (µs) ' : 'SYS_MS ';
    return text + unit + pair.request + ' → ' + pair.response;
  }
  return text + new Date(pair.request).toISOString() + ' · ' + (pair.response - pair.request) + ' ms';
}

export function gbtLines(pair, t) {
  return ['BCL · ' + (pair.gbtMode === 2 ? 'CC' : 'CV') + ' · ' + pair.targetV + ' V  /  CCS · ' + pair.presentV + ' V',
    t('CAN readings show charging magnitudes. Separate broadcasts, not a reply.')];
}

export function bsmTile(pair, t) {
  const { bsm } = pair;
  const permission = bsm.permission === 0 ? 'BMS permission off' : bsm.permission === 1 ? 'BMS permission on' : 'BMS permission unknown';
  return { reading: 'BMS · ' + bsm.low + ' … ' + bsm.high + ' °C', permission: t(permission),
    lag: 'BSM #' + bsm.line + ' → CCS · Δ ' + bsm.lag + (pair.relative && !pair.elapsedUS ? ' SYS_MS' : ' µs') };
}

// The power tiles of a dynamic pair as [label, value text].
export function dynamicTiles(pair, t, format) {
  const kw = (value) => format(value) + ' kW';
  const tiles = [['EV · ' + t('Charge limit'), kw(pair.evMaxKW)], ['EVSE · ' + t('Charge limit'), kw(pair.stationMaxKW)]];
  if (pair.bpt) tiles.push(['EV · ' + t('Export limit'), kw(pair.evExportKW)], ['EVSE · ' + t('Export limit'), kw(pair.stationExportKW)]);
  return tiles;
}

// Up to three current bars: { label, text, share } with share the gauge's fraction of the largest.
export function currentBars(protocol, pair, hit) {
  const gbt = protocol === 'GBT2015';
  const bars = [{ label: gbt ? 'BCL' : 'EVTargetCurrent', value: pair.target },
    { label: gbt ? 'CCS' : 'EVSEPresentCurrent', value: pair.present }];
  if (!pair.relative) bars.push({ label: pair.present < 0 ? 'OCPP · Current.Export' : 'OCPP · Current.Import', value: hit?.value ?? null });
  const known = (value) => typeof value === 'number' && Number.isFinite(value);
  const scale = Math.max(1, ...bars.map((bar) => known(bar.value) ? Math.abs(bar.value) : 0));
  return bars.map((bar) => ({ label: bar.label, text: bar.label + ' · ' + (known(bar.value) ? bar.value.toFixed(2) + ' A' : '—'),
    share: known(bar.value) ? Math.abs(bar.value) / scale : null }));
}

// The remarks under the bars, each already translated, in their order.
export function pairRemarks(protocol, pair, t) {
  const remarks = [];
  if (protocol !== 'GBT2015' && typeof pair.target === 'number' && pair.target !== 0 && pair.present === 0) {
    remarks.push(t('Zero output in this sample. Check adjacent readings and station flags.'));
  }
  if (pair.dynamic) {
    const exporting = pair.present < 0;
    const vehicle = exporting ? pair.evExportKW : pair.evMaxKW;
    const station = exporting ? pair.stationExportKW : pair.stationMaxKW;
    if (vehicle !== station) remarks.push(t(vehicle < station ? 'Vehicle reports the lower power ceiling.' : 'Station reports the lower power ceiling.'));
  }
  const flags = [['currentLimit', 'EVSECurrentLimitAchieved'], ['powerLimit', 'EVSEPowerLimitAchieved'], ['voltageLimit', 'EVSEVoltageLimitAchieved']]
    .filter(([member]) => pair[member]).map(([, name]) => name);
  if (flags.length > 0) remarks.push(flags.join(' · '));
  return remarks;
}

// A valid answer of the native readers: a list of pair records.
export const isPairList = (answer) => Array.isArray(answer) && answer.every((pair) => typeof pair === 'object' && pair !== null &&
  Number.isFinite(pair.request) && Number.isFinite(pair.response) && Number.isFinite(pair.line));

export const isStreamList = (answer) => Array.isArray(answer) && answer.every((stream) => typeof stream === 'object' && stream !== null &&
  Number.isFinite(stream.first) && Number.isFinite(stream.last) && typeof stream.status === 'string');

export const base64Bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

export function bytesBase64(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

// The capture as the native reader takes it: classic pcap stays as it is, pcapng is converted
// (its refusals are thrown with their own message).
export function readerCapture(base64) {
  const bytes = base64Bytes(base64);
  return isPcapng(bytes) ? bytesBase64(pcapngToPcap(bytes)) : base64;
}
