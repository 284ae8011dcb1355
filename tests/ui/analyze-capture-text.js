// Builders for capture text in tests.
export function envelope(ts, from, frame, extra = {}) {
  return JSON.stringify({ ts, from, frame, ...extra });
}

// Envelope lines from [milliseconds after a base time, from, frame, extra?].
export function timed(entries, base = Date.parse('2026-11-17T08:40:00Z')) {
  return entries.map(([offset, from, frame, extra]) => envelope(new Date(base + offset).toISOString(), from, frame, extra)).join('\n');
}

export function nested(depth) {
  return '['.repeat(depth) + ']'.repeat(depth);
}

export function issuesByLine(rows) {
  return Object.fromEntries(rows.filter((row) => row.issues.length > 0).map((row) => [row.line, row.issues]));
}
