// Texts of the Sessions dialog's cards, DOM-free: heading, metrics, jump links and the pager.
export const cardsPerScreen = 5;

// Ideographic space, space, slash, ideographic space, space: the separator of card headings.
const separator = '\u3000 /\u3000 ';

const two = (n) => String(n).padStart(2, '0');

// `t` translates; "OCPP " and "EVSE" stay as they are.
export function cardHeading(session, number, t) {
  let text = '#' + number + separator + 'OCPP ' + session.version;
  if (session.connector !== null && session.connector !== undefined) {
    text += separator + (session.version !== '1.6J' ? 'EVSE' : t('Connector')) + ' ' + session.connector;
  }
  return text;
}

// Hours, minutes and whole seconds of a duration in milliseconds, or "—".
export function durationText(ms) {
  if (ms === null || ms === undefined) return '—';
  const seconds = Math.floor(ms / 1000);
  return two(Math.floor(seconds / 3600)) + ':' + two(Math.floor(seconds / 60) % 60) + ':' + two(seconds % 60);
}

// The jump links of a card in their order: { kind, label, line }. "audit" and "timeline" carry no line
// of their own to show; the others read label · line.
export function cardLinks(session) {
  const links = [{ kind: 'timeline', label: 'Timeline', line: session.first }];
  if (session.energy !== null && session.duration !== null) links.push({ kind: 'audit', label: 'Energy Audit' });
  if (session.start !== undefined) links.push({ kind: 'seek', label: 'Start', line: session.start.line });
  if (session.start === undefined && session.end === undefined) links.push({ kind: 'seek', label: 'First event', line: session.first });
  if (session.end !== undefined) links.push({ kind: 'seek', label: 'End', line: session.end.line });
  if (session.flags.length > 0) links.push({ kind: 'seek', label: session.flags[0].issue, line: session.flags[0].line });
  return links;
}

// The slice of `items` shown from `start`, and whether there is a screen before and after.
export function screen(items, start, size) {
  const first = Math.max(0, Math.min(start, Math.max(0, items.length - 1)));
  const from = first - (first % size);
  const shown = items.slice(from, from + size);
  return { start: from, shown, previous: from > 0, next: from + size < items.length };
}

// "first–last / total" of a screen, or "0" for an empty list.
export function rangeText(start, shown, total) {
  if (total === 0) return '0';
  return (start + 1) + '–' + (start + shown) + ' / ' + total;
}
