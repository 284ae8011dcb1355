import { isObject, present } from './json-values.js';

const declinedStatuses = new Set(['Rejected', 'Blocked', 'Invalid', 'Expired', 'ConcurrentTx']);

function statusOf(value) {
  return isObject(value) ? value.status : undefined;
}

// The first status given: the token's verdict outranks the payload's own status.
// Named reads rather than `member`: every reply passes here, and a read by a
// variable name over payloads of many shapes is several times slower.
export function declined(payload) {
  if (!isObject(payload)) return false;
  let status = statusOf(payload.idTagInfo);
  if (!present(status)) status = statusOf(payload.idTokenInfo);
  if (!present(status)) status = payload.status;
  return typeof status === 'string' && declinedStatuses.has(status);
}

export function stationFault(payload) {
  if (!isObject(payload)) return false;
  if (payload.status === 'Faulted' || payload.connectorStatus === 'Faulted') return true;
  const code = payload.errorCode;
  return present(code) && code !== '' && code !== 'NoError';
}
