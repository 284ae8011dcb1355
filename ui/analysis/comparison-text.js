// The words of a shown comparison, from a result of compare() and replyEvidence(). No DOM here.
import { differencesWord } from './compare.js';

export const shownGaps = 100;

// Action names are protocol literals; only a reply without a request has a word of ours.
const rowName = (row, tr) => (row.name === 'Unmatched' ? tr('Unmatched') : row.name);

export function summaryText(result, tr, code) {
  return result.matches.size + tr(' matched　·　') + result.gaps.length + differencesWord(result.gaps.length, code, tr) +
    result.ambiguous + tr(' ambiguous IDs');
}

export function explanationText(result, name, tr) {
  let text = tr('A = current capture. B = ') + name + '. ';
  text += result.median === null ? tr('No exact matches.')
    : tr('Median B − A = ') + result.median + tr(' ms, including transport delay. This is not a clock correction.');
  if (result.gaps.length > shownGaps) text += tr(' First 100 differences shown.');
  return text;
}

export function gapText(gap, tr) {
  if (gap.evidence) {
    return tr('Same request') + ' · A ' + gap.evidence.a + ' / B ' + gap.evidence.b + ' → ' + tr('Reply recorded only in') +
      ' ' + gap.side + ' ' + gap.row.line + ' · ' + tr(gap.reason);
  }
  let text = tr(gap.reason) + ' · ' + rowName(gap.row, tr) + ' · ' + gap.side + tr(' line ') + gap.row.line;
  if (gap.other !== undefined) text += tr(' / B line ') + gap.other;
  return text;
}

// The note for a frame that only B recorded.
export function onlyInBNote(row, tr) {
  const time = row.at === null ? '' : new Date(row.at).toISOString();
  return { title: tr('B · line ') + row.line, detail: rowName(row, tr) + tr(' at ') + time + tr(' has no matching frame in A.') };
}
