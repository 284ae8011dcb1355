import { envelopeText } from './envelope-writer.js';

const steps = [[0, 0], [1, 4100], [2, 7900], [4, 10500], [5, 4600], [6, 0]];
const replyDelay = 73;

// An OCPP 2.0.1 transaction whose sequence numbers skip 3.
export function transactionExample() {
  const entries = [];
  for (const [seqNo, power] of steps) {
    const at = Date.parse(`2026-11-17T09:0${seqNo}:00.000Z`);
    const timestamp = new Date(at).toISOString();
    const last = seqNo === 6;
    const id = 'tx-' + seqNo;
    entries.push({ at, from: 'station', frame: [2, id, 'TransactionEvent', {
      eventType: seqNo === 0 ? 'Started' : last ? 'Ended' : 'Updated',
      seqNo,
      timestamp,
      triggerReason: seqNo === 0 ? 'Authorized' : last ? 'EVDeparted' : 'MeterValuePeriodic',
      transactionInfo: { transactionId: 'DEMO-TX-21' },
      evse: { id: 1, connectorId: 1 },
      meterValue: [{ timestamp, sampledValue: [{ value: power, measurand: 'Power.Active.Import', unitOfMeasure: { unit: 'W' } }] }],
    }] });
    entries.push({ at: at + replyDelay, from: 'server', frame: [3, id, {}] });
  }
  return envelopeText(entries);
}
