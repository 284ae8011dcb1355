// ChargeX minimum required error codes that a station reports in StatusNotification and NotifyEvent.
import { isObject } from './json-values.js';

export const chargeXNames = ['ConnectorLockFailure', 'GroundFailure', 'HighTemperature', 'OverCurrentFailure',
  'OverVoltage', 'UnderVoltage', 'WeakSignal', 'EmergencyStop', 'AuthorizationTimeout', 'InvalidVehicleMode',
  'CableCheckFailure', 'PreChargeFailure', 'NoInternet', 'PilotFault', 'PowerLoss', 'EVContactorFault',
  'EVSEContactorFault', 'CableOverTempDerate', 'CableOverTempStop', 'PartialInsertion', 'CapacitanceFault',
  'ResistanceFault', 'ProximityFault', 'ConnectorVoltageHigh', 'BrokenLatch', 'CutCable'];

const codePattern = /^CX0(0[1-9]|1\d|2[0-6])$/;

function reportedCodes(row) {
  const payload = row.frame[3];
  if (!isObject(payload)) return [];
  if (row.name === 'StatusNotification') return [payload.vendorErrorCode];
  if (row.name === 'NotifyEvent' && Array.isArray(payload.eventData)) {
    return payload.eventData.filter((entry) => isObject(entry) && entry.cleared !== true).map((entry) => entry.techCode);
  }
  return [];
}

// "CX010 · InvalidVehicleMode" for each distinct code a request reports, in order.
export function chargeCodes(row) {
  if (!row || row.kind !== 2) return [];
  const seen = new Set();
  for (const code of reportedCodes(row)) {
    if (typeof code === 'string' && codePattern.test(code)) seen.add(code);
  }
  return [...seen].map((code) => code + ' · ' + chargeXNames[Number(code.slice(2)) - 1]);
}
