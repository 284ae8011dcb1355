// Texts of the full V2G message view: one decoded EXI document as the page lists and draws it.
// The native side sends the tree as {name, attribute?, value?, unit?, hex?, children?}; physical
// values arrive already scaled (Value × 10^Multiplier) with their unit.

const isNode = (node) => node !== null && typeof node === 'object' && typeof node.name === 'string' &&
  (node.children === undefined || (Array.isArray(node.children) && node.children.every(isNode)));

// An answer of Desk.V2GMessage the page can draw.
export function isMessageAnswer(answer) {
  return answer !== null && typeof answer === 'object' && Number.isSafeInteger(answer.packet) &&
    typeof answer.request === 'boolean' && Number.isSafeInteger(answer.ms) && typeof answer.schema === 'string' &&
    isNode(answer.tree) && Array.isArray(answer.messages) && answer.messages.length > 0 &&
    answer.messages.every((m) => Number.isSafeInteger(m?.packet) && typeof m.name === 'string');
}

// "PCAP #45 · SessionSetupReq"; a message that does not decode has no name.
export function messageOption(message) {
  return 'PCAP #' + message.packet + ' · ' + (message.name === '' ? '—' : message.name);
}

// "PCAP #45 · DIN · EV → EVSE · Δt 12 ms"
export function messageHeading(answer) {
  return 'PCAP #' + answer.packet + ' · ' + answer.schema + ' · ' + (answer.request ? 'EV → EVSE' : 'EVSE → EV') +
    ' · Δt ' + answer.ms + ' ms';
}

// The value part of one node, or null for an element with no value of its own. `format` writes a
// number in the interface language.
export function nodeValue(node, format) {
  if (node.hex !== undefined) return node.hex === '' ? '—' : '0x' + node.hex;
  if (node.value === undefined) return null;
  if (typeof node.value === 'number') return format(node.value) + (node.unit ? ' ' + node.unit : '');
  return String(node.value);
}

// "EVTargetCurrent · 3 A", "@Id · body"; element names are the schema's and never translated.
export function nodeText(node, format) {
  const name = (node.attribute ? '@' : '') + node.name;
  const value = nodeValue(node, format);
  return value === null ? name : name + ' · ' + value;
}

// The tree as indented lines, depth first: [{ depth, text }].
export function treeLines(node, format, depth = 0, out = []) {
  out.push({ depth, text: nodeText(node, format) });
  for (const child of node.children ?? []) treeLines(child, format, depth + 1, out);
  return out;
}
