// Texts of the detail panel.
export const kindNames = { 2: 'CALL', 3: 'CALLRESULT', 4: 'CALLERROR', 5: 'CALLRESULTERROR', 6: 'SEND' };

// Embedding, override and isolate controls would let a frame reorder what is displayed.
const bidiControls = /[\u202A-\u202E\u2066-\u2069]/g;

export function lineText(row, tr) {
  if (!row) return '';
  const event = row.event ? ' · ' + row.event : '';
  return tr('LINE ') + row.line + '　 /　 ' + kindNames[row.kind] + event;
}

export function actionText(row, tr) {
  if (!row) return tr('No matching messages');
  return row.name === 'Unmatched' ? tr('Unmatched') : row.name;
}

export function whyText(row, tr, extra = []) {
  if (!row) return '';
  return [...row.issues.map(tr), ...extra].join(' · ');
}

export function rawFrameText(frame, tr) {
  let text;
  try {
    text = JSON.stringify(frame, null, 2);
  } catch {
    return tr('Payload too deeply nested.');
  }
  return text.replace(bidiControls, '\uFFFD');
}

// The frame's full time: a row's time of day alone cannot tell two days of a capture apart.
export function fullTimeText(at) {
  if (at === null || at === undefined) return '—';
  const iso = new Date(at).toISOString();
  return iso.slice(0, 10) + ' ' + iso.slice(11, 23) + ' UTC';
}

export function directionText(dir, tr) {
  if (dir === 'station') return tr('Station → Server');
  if (dir === 'server') return tr('Server → Station');
  return '—';
}

// Time, message id and direction of the row, as [label, value] pairs; none without a row.
export function frameFacts(row, tr) {
  if (!row) return [];
  return [
    [tr('Time'), fullTimeText(row.at)],
    [tr('Message ID'), row.id === undefined || row.id === null || row.id === '' ? '—' : String(row.id)],
    [tr('Direction'), directionText(row.dir, tr)],
  ];
}
