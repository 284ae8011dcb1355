// Messages sent per direction: requests, one-way messages and replies.
function tally(rows, dir) {
  const counts = { sent: 0, requests: 0, sends: 0, replies: 0 };
  for (const row of rows) {
    if (row.dir !== dir) continue;
    counts.sent += 1;
    if (row.kind === 2) counts.requests += 1;
    else if (row.kind === 6) counts.sends += 1;
    else counts.replies += 1;
  }
  return counts;
}

export function traffic(rows) {
  return { known: Boolean(rows[0]?.dir), station: tally(rows, 'station'), server: tally(rows, 'server') };
}

export function breakdownText(counts, tr) {
  const send = counts.sends > 0 ? ' · SEND ' + counts.sends : '';
  return tr('Requests ') + counts.requests + tr(' · Replies ') + counts.replies + send;
}
