import { isObject, member, present } from './json-values.js';

const declinedStatuses = new Set(['Rejected', 'Blocked', 'Invalid', 'Expired', 'ConcurrentTx']);

// The first status given: the token's verdict outranks the payload's own status.
export function declined(payload) {
  let status = member(member(payload, 'idTagInfo'), 'status');
  if (!present(status)) status = member(member(payload, 'idTokenInfo'), 'status');
  if (!present(status)) status = member(payload, 'status');
  return typeof status === 'string' && declinedStatuses.has(status);
}

export function stationFault(payload) {
  if (!isObject(payload)) return false;
  if (payload.status === 'Faulted' || payload.connectorStatus === 'Faulted') return true;
  const code = payload.errorCode;
  return present(code) && code !== '' && code !== 'NoError';
}
