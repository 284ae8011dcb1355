// The "Energy Audit" page: billed energy against the meter change of one session.
import { auditText, billedValue } from '../analysis/energy-audit.js';
import { tr } from '../i18n.js';
import { analysisButton, analysisPage, numberText } from './analysis-page.js';

export function energyAudit(session) {
  const page = analysisPage('Energy Audit', 'Billed energy minus meter change. Match the same session and meter.');
  const span = page.add('p', 'A ' + session.start.line + ' → ' + session.end.line + ' · ' + page.format(session.energy) + ' ' + tr('kWh'));
  span.className = 'auditSpan';
  const form = page.add('div');
  form.className = 'sessionLinks';
  page.result.before(span, form);
  const label = page.add('label', tr('Billed kWh'), form);
  const field = page.add('input', '', label);
  field.id = 'billed';
  field.inputMode = 'decimal';
  field.placeholder = tr('Billed kWh');
  field.autocomplete = 'off';
  field.addEventListener('input', () => page.result.replaceChildren());
  const calculate = analysisButton(form, 'Calculate', async () => {
    const typed = field.value;
    const billed = billedValue(typed);
    if (billed === null) {
      page.result.replaceChildren();
      page.add('p', tr('Billed kWh') + ' · 0.000000', page.result);
      return;
    }
    try {
      const wh = await page.run('EnergyAudit', session.energy, billed);
      if (!page.current() || field.value !== typed) return;
      if (typeof wh !== 'number' || !Number.isFinite(wh)) throw new Error('invalid answer');
      page.result.replaceChildren();
      page.add('p', auditText(wh, numberText), page.result).className = 'auditResult';
    } catch {
      if (page.current() && field.value === typed) page.fail();
    }
  });
  calculate.id = 'calculate';
}
