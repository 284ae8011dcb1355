// What each built-in lab recording must hold, and a check of a recordings library against it.
import { analyze } from '../../ui/analyze.js';

export const keys = ['normal', 'gap', 'blocked', 'late', 'fault', '201-normal', '201-gap', '201-blocked', '201-late', '201-fault'];

// key → [station lines, server lines, station findings]; the server log has the same findings,
// except in "gap", where it holds the reply that the station log misses.
export const expected = {
  normal: [36, 36, {}],
  gap: [35, 36, { 19: ['No reply in capture'] }],
  blocked: [10, 10, { 8: ['Request declined'] }],
  late: [36, 36, { 18: ['Reply over 5 s'] }],
  fault: [26, 26, { 23: ['Station fault'] }],
  '201-normal': [34, 34, {}],
  '201-gap': [33, 34, { 17: ['No reply in capture'] }],
  '201-blocked': [10, 10, { 8: ['Request declined'] }],
  '201-late': [34, 34, { 16: ['Reply over 5 s'] }],
  '201-fault': [24, 24, { 21: ['Station fault'] }],
};

export function findings(text) {
  const rows = analyze(text);
  return { lines: rows.length, issues: Object.fromEntries(rows.filter((r) => r.issues.length).map((r) => [r.line, r.issues])) };
}

// Line counts and findings of every recording, by key in library order.
export function summary(recordings) {
  return Object.keys(recordings).map((key) => {
    const { station, server, scenario } = recordings[key];
    return { key, scenario, station: findings(station), server: findings(server) };
  });
}

// The problems found, as texts; empty when the library fits the table.
export function problems(recordings) {
  const found = [];
  const got = summary(recordings);
  if (JSON.stringify(got.map((s) => s.key)) !== JSON.stringify(keys)) found.push(`keys ${got.map((s) => s.key)}`);
  for (const { key, scenario, station, server } of got) {
    const want = expected[key];
    if (!want) continue;
    const [stationLines, serverLines, issues] = want;
    const serverIssues = key.endsWith('gap') ? {} : issues;
    if (scenario !== key.replace(/^201-/, '')) found.push(`${key}: scenario ${scenario}`);
    if (station.lines !== stationLines || server.lines !== serverLines)
      found.push(`${key}: ${station.lines} / ${server.lines} lines`);
    if (JSON.stringify(station.issues) !== JSON.stringify(issues)) found.push(`${key}: station ${JSON.stringify(station.issues)}`);
    if (JSON.stringify(server.issues) !== JSON.stringify(serverIssues)) found.push(`${key}: server ${JSON.stringify(server.issues)}`);
  }
  return found;
}
