// Texts of the timeline view, DOM-free: the heading, each event's button and facts, the pager.
import { fullTimeText } from '../inspector/frame-text.js';

export const eventsPerScreen = 20;

export const kindNames = { 2: 'CALL', 3: 'RESULT', 4: 'ERROR', 5: 'CALLRESULTERROR', 6: 'SEND' };

// `t` translates; `compared` is the number of rows of B, or null without a comparison.
export function timelineText(count, compared, t) {
  return t('Capture order') + ' · A ' + count + (compared === null ? '' : ' · B ' + compared);
}

export function eventLabel(event) {
  return 'A ' + event.line + '  ·  ' + kindNames[event.kind] + ' ' + event.action;
}

// The small line under an event: its side, its time and its links, the empty parts left out.
export function eventFacts(event, at, t) {
  const parts = [];
  if (event.source === 'station') parts.push(t('Station'));
  if (event.source === 'server') parts.push(t('Server'));
  if (at !== null && at !== undefined) parts.push(fullTimeText(at));
  if (event.pair) parts.push('A ↔ ' + event.pair);
  if (event.match) parts.push('B ' + event.match);
  if (event.replyB) parts.push('B ↩ ' + event.replyB);
  return parts.join(' · ');
}

export function listedEvents(events, flagged) {
  return flagged ? events.filter((event) => event.issues.length > 0) : events;
}

// Where the first screen starts: the event of `line`, or the first event.
export function startOf(events, line) {
  const index = line === undefined ? -1 : events.findIndex((event) => event.line === line);
  return Math.max(0, index);
}

export function investigateArgs(event, finding) {
  return [finding, event.coverage ?? -1, event.replyB > 0];
}

export const shareNotice = 'Review before sharing. No IDs, timestamps or payloads.';
