// Most rows have no finding, so they share one frozen empty list and a row gets a list of its
// own with its first finding: a capture at the line limit would otherwise allocate an empty
// array per row. The list is frozen so that a finding added any other way fails loudly
// instead of landing on every row.
export const noIssues = Object.freeze([]);

export function flag(row, issue) {
  if (row.issues === noIssues) row.issues = [issue];
  else row.issues.push(issue);
}
