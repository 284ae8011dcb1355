import { envelopeText } from './envelope-writer.js';
import { transactionExample } from './transaction-example.js';

const startAt = Date.parse('2026-11-17T08:40:00.000Z');
const exchangeStep = 60000;
const replyDelay = 86;
const powers = [3, 7, 10, 11, 11, 10, 11, 9, 7, 4, 2, 0];
const idTag = 'DEMO-17';
const transactionId = 391;

// A scripted OCPP 1.6 station: each exchange is the station's CALL at the
// clock time and, unless left out, the server's CALLRESULT after its delay.
class Script {
  constructor() {
    this.clock = startAt;
    this.entries = [];
  }

  get time() {
    return new Date(this.clock).toISOString();
  }

  exchange(action, payload, reply, delay = replyDelay) {
    const id = 'msg-' + (this.entries.length + 1);
    this.entries.push({ at: this.clock, from: 'station', frame: [2, id, action, payload] });
    if (reply !== null) this.entries.push({ at: this.clock + delay, from: 'server', frame: [3, id, reply] });
    this.clock += exchangeStep;
  }

  status(status) {
    this.exchange('StatusNotification', { connectorId: 1, status, errorCode: 'NoError', timestamp: this.time }, {});
  }
}

function samples(power, i, telemetry) {
  const list = [{ value: String(power), measurand: 'Power.Active.Import', unit: 'kW' }];
  if (telemetry) {
    list.push(
      { value: String(40 + Math.floor(i / 2)), measurand: 'SoC', unit: 'Percent', location: 'EV' },
      { value: '400', measurand: 'Voltage', unit: 'V' },
      { value: String(power * 2.5), measurand: 'Current.Import', unit: 'A' },
      { value: '11000', measurand: 'Power.Offered', unit: 'W' },
    );
  }
  return list;
}

function charge(script, mode) {
  script.exchange('StartTransaction', { connectorId: 1, idTag, meterStart: 312000, timestamp: script.time },
    { transactionId, idTagInfo: { status: 'Accepted' } });
  script.status('Charging');
  powers.forEach((power, i) => {
    const lost = mode === 'gap' && i === 4;
    const delay = mode === 'gap' && i === 5 ? 7210 : 60 + 4 * i;
    const meterValue = [{ timestamp: script.time, sampledValue: samples(power, i, mode === 'telemetry') }];
    script.exchange('MeterValues', { connectorId: 1, transactionId, meterValue }, lost ? null : {}, delay);
  });
  script.exchange('StopTransaction', { transactionId, meterStop: 313416, timestamp: script.time, reason: 'Local' },
    { idTagInfo: { status: 'Accepted' } });
}

// Capture text of a built-in example: "gap", "declined", "clean",
// "telemetry", "access" or "tx"; any other mode gives the plain full session.
export function example(mode) {
  if (mode === 'tx') return transactionExample();
  const script = new Script();
  if (mode === 'access') {
    script.exchange('BootNotification', { chargePointModel: 'Bench', chargePointVendor: 'Ohmbrook' },
      { currentTime: script.time, interval: 60, status: 'Rejected' });
    return envelopeText(script.entries);
  }
  script.status('Preparing');
  script.exchange('Authorize', { idTag }, { idTagInfo: { status: mode === 'declined' ? 'Blocked' : 'Accepted' } });
  if (mode !== 'declined') charge(script, mode);
  script.status('Available');
  return envelopeText(script.entries);
}
