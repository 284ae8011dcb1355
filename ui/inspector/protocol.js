// The protocol label beside the heading, from what the capture declares or shows, and what
// of an opened file was passed over.
import { tr } from '../i18n.js';

const modernMembers = ['evseId', 'chargingStation', 'idToken'];

function looksModern(row) {
  if (row.kind !== 2) return false;
  if (row.name === 'TransactionEvent') return true;
  const payload = row.frame[3];
  return modernMembers.some((member) => Object.hasOwn(payload, member));
}

function hasTransactionBoundary(row) {
  return row.kind === 2 && (row.name === 'StartTransaction' || row.name === 'StopTransaction');
}

export function protocolLabel(rows, mode) {
  const declared = rows[0]?.protocol;
  if (declared) return ' /　OCPP ' + (declared === 'ocpp1.6' ? '1.6J' : declared.slice(4));
  if (rows.some(looksModern)) return ' /　OCPP 2.0.1';
  if (mode === 'local' && !rows.some(hasTransactionBoundary)) return ' /　OCPP JSON';
  return ' /　OCPP 1.6J';
}

// Lines of a known log layout that carry no frame: how many, and where the first one is.
export function passedOverLabel(passed) {
  if (!passed) return '';
  return tr('Lines passed over: ') + passed.count + tr(', first on line ') + passed.first;
}
