// The OCPP 2.0.1 station traffic the ui benchmarks measure: 20,000 envelope entries.
export const lineCount = 20000;

// Deterministic pseudo-random numbers so every run measures the same traffic.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

function sample(value, measurand, unit, extra) {
  return { value, measurand, unitOfMeasure: { unit }, ...extra };
}

function meterValue(time, rnd, evse) {
  const power = Math.round(rnd() * 22000);
  const samples = [
    sample(power, 'Power.Active.Import', 'W'),
    sample(11000, 'Power.Offered', 'W'),
    sample(Math.round(rnd() * 1e7) / 10, 'Energy.Active.Import.Register', 'Wh'),
    sample(Math.round(40 + rnd() * 60), 'SoC', 'Percent', { location: 'EV' }),
  ];
  for (const phase of ['L1', 'L2', 'L3']) {
    samples.push(sample(Math.round(2200 + rnd() * 200) / 10, 'Voltage', 'V', { phase: phase + '-N' }));
  }
  return [{ timestamp: time, sampledValue: samples }];
}

// An OCPP 2.0.1 station: meter values inside transaction events and on their
// own, heartbeats, status changes with a few faults, a few lost or refused replies.
export function traffic() {
  const rnd = random(20261117);
  const exchanges = [];
  let clock = Date.parse('2026-11-17T06:00:00.000Z');
  let seqNo = 0;
  let transaction = 1;
  let id = 0;
  while (exchanges.length < lineCount) {
    const time = new Date(clock).toISOString();
    const msgId = 'm-' + (++id);
    const pick = rnd();
    let call;
    let reply = [3, msgId, {}];
    if (pick < 0.42) {
      call = [2, msgId, 'TransactionEvent', {
        eventType: seqNo === 0 ? 'Started' : 'Updated', timestamp: time, triggerReason: 'MeterValuePeriodic', seqNo,
        transactionInfo: { transactionId: 'TX-' + transaction, chargingState: 'Charging' },
        evse: { id: 1, connectorId: 1 }, meterValue: meterValue(time, rnd),
      }];
      seqNo += rnd() < 0.01 ? 2 : 1;
      if (seqNo > 200) { seqNo = 0; transaction++; }
    } else if (pick < 0.76) {
      call = [2, msgId, 'MeterValues', { evseId: 1, meterValue: meterValue(time, rnd) }];
    } else if (pick < 0.88) {
      call = [2, msgId, 'Heartbeat', {}];
      reply = [3, msgId, { currentTime: time }];
    } else if (pick < 0.97) {
      const faulted = rnd() < 0.05;
      call = [2, msgId, 'StatusNotification', { timestamp: time, connectorStatus: faulted ? 'Faulted' : 'Occupied', evseId: 1, connectorId: 1 }];
    } else {
      call = [2, msgId, 'Authorize', { idToken: { idToken: 'TOKEN-' + Math.floor(rnd() * 100), type: 'ISO14443' } }];
      reply = [3, msgId, { idTokenInfo: { status: rnd() < 0.2 ? 'Blocked' : 'Accepted' } }];
    }
    exchanges.push({ ts: time, from: 'station', frame: call });
    const fate = rnd();
    if (fate < 0.003) reply = null;
    else if (fate < 0.006) reply = [4, msgId, 'InternalError', 'busy', {}];
    if (reply !== null) {
      const delay = fate < 0.01 ? 5200 + Math.floor(rnd() * 3000) : 40 + Math.floor(rnd() * 200);
      exchanges.push({ ts: new Date(clock + delay).toISOString(), from: 'server', frame: reply });
    }
    clock += 15000;
  }
  return exchanges.slice(0, lineCount);
}

