// "View report": the findings preview in the dialog and the PDF export beside it.
import { language, tr } from '../i18n.js';
import { note } from './dialog.js';
import { $, view } from './view.js';

export const reportExplanation = 'The report lists issues such as missing or late replies with their log line numbers. It leaves out message contents and identifiers.';

const previewRows = 8;

// The (line, finding) pairs of a capture in row order, and what the PDF counts them against.
export function collectFindings(rows, protocolText) {
  const lines = [];
  const findings = [];
  for (const row of rows) {
    for (const issue of row.issues) {
      lines.push(row.line);
      findings.push(issue);
    }
  }
  const words = protocolText.trim().split(/\s+/);
  return { lines, findings, total: rows.length, version: words[words.length - 1] };
}

// The dialog's text: the count, then the first eight findings, then "…" for the rest.
export function previewText({ lines, findings }) {
  const shown = lines.slice(0, previewRows).map((line, i) => tr('Line ') + line + ' · ' + tr(findings[i]));
  if (lines.length > previewRows) shown.push('…');
  return [tr('Findings in capture · ') + lines.length, ...shown].join('\n');
}

function explain() {
  note(tr('Log report'), tr(reportExplanation));
}

async function savePdf(report) {
  const button = $('pdf');
  const status = $('pdfStatus');
  button.disabled = true;
  status.textContent = '';
  try {
    const saved = await view.call('Desk.ExportPDF', report.lines, report.findings, language(), report.total,
      report.version);
    status.textContent = saved ? tr('PDF saved') : '';
  } catch {
    status.textContent = tr('The PDF could not be saved.');
  } finally {
    button.disabled = false;
  }
}

async function openReport() {
  if (!view.call) return explain();
  const report = collectFindings(view.data, $('protocol').textContent);
  try {
    await view.call('Desk.Report', report.lines, report.findings);
  } catch {
    return explain();
  }
  note(tr('Review findings'), previewText(report));
  $('pdf').disabled = false;
  $('pdfStatus').textContent = '';
  $('pdf').onclick = () => savePdf(report);
  $('exportBox').hidden = false;
}

export function bindReport() {
  $('report').hidden = false;
  $('report').addEventListener('click', () => { openReport(); });
}
