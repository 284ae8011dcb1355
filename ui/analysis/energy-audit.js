// The billed-energy field of the energy audit and the text of its answer, DOM-free.
const billedForm = /^\d{1,9}([.,]\d{1,6})?$/;

// The typed number of kWh, or null when the text is not in the accepted decimal form.
export function billedValue(text) {
  const trimmed = text.trim();
  return billedForm.test(trimmed) ? Number(trimmed.replace(',', '.')) : null;
}

// `number` formats in the page's language.
export function auditText(wh, number) {
  return 'Δ ' + (wh > 0 ? '+' : '') + number(wh) + ' Wh';
}
