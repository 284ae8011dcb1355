// What stands in the way of a live connection, from the hub's latest event or the form, and the
// assistant prompt built from it. Secrets are measured, never copied into any text.
export const stationIdPattern = /^[-a-zA-Z0-9_][a-zA-Z0-9._-]{0,35}$/;
export const minSecretBytes = 16;
export const maxSecretBytes = 64;

const eventIssues = new Set(['Check TLS certificate', 'Check OCPP version', 'Check endpoint', 'Check ID and password',
  'Check ID and certificate CN', 'Client certificate required', 'Registration pending', 'Boot rejected']);

const advice = {
  'Boot rejected': 'Check station enrollment and approval.',
  'Registration pending': 'Check station enrollment and approval.',
  'Check endpoint': 'Use WSS with the station ID at the end.',
  'Check ID and password': 'Check the station ID and password length (16–64 bytes).',
  'Check ID and certificate CN': 'Match each ID to its certificate CN and select the client CA.',
  'Check TLS certificate': 'Check the CA, hostname and certificate dates.',
  'Client certificate required': 'Check the CA, hostname and certificate dates.',
};

export function adviceFor(issue) {
  return advice[issue] ?? 'Check connection settings.';
}

function utf8Length(text) {
  return new TextEncoder().encode(text).length;
}

// A wss:// address without credentials, query or fragment whose path ends with "/" + the ID.
export function endpointProblem(text, id) {
  let url;
  try {
    url = new URL(text);
  } catch {
    return true;
  }
  return url.protocol !== 'wss:' || url.username !== '' || url.password !== '' || text.includes('?') ||
    text.includes('#') || !url.pathname.endsWith('/' + id);
}

// An input no hub or central system would accept; Start refuses it before any connection.
// form: { mode: 'virtual' | 'server' | 'station', mutual, ids, secrets, url }, IDs trimmed.
export function inputProblem(form) {
  if (form.mode === 'virtual') return '';
  const ids = form.ids;
  if (ids.some((id) => !stationIdPattern.test(id)) || new Set(ids).size !== ids.length) return 'Check station ID';
  if (form.mode === 'station' && endpointProblem(form.url, ids[0])) return 'Check endpoint';
  if (!form.mutual) {
    const bad = form.secrets.some((secret) => {
      const bytes = utf8Length(secret);
      return bytes < minSecretBytes || bytes > maxSecretBytes;
    });
    return bad ? 'Check ID and password' : '';
  }
  return '';
}

// With sound input, mutual TLS still leaves the certificate to check.
export function formIssue(form) {
  const problem = inputProblem(form);
  if (problem || form.mode === 'virtual' || !form.mutual) return problem;
  return form.mode === 'server' ? 'Check ID and certificate CN' : 'Check TLS certificate';
}

export function accessIssue(latestEvent, form) {
  return eventIssues.has(latestEvent) ? latestEvent : formIssue(form);
}

export function accessPrompt(latestEvent, form, tr) {
  const issue = accessIssue(latestEvent, form);
  return [
    tr('Explain how to verify OCPP access without sharing secrets.'),
    form.mutual ? 'mTLS' : 'TLS + Basic',
    issue ? tr(issue) : '',
    tr(adviceFor(issue)),
  ].filter(Boolean).join('\n');
}
