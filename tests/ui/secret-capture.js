// A capture made of nothing but things that must not leave the machine: message ids, times, id
// tags, serial numbers, vendor strings and the name of the file it came in.
export const secrets = {
  ids: ['msg-7f3e9c2a', 'uuid-4b1d-88aa-c0ffee'],
  times: ['2026-03-14T09:26:53.589Z', '2026-03-14T09:27:01.000Z'],
  tags: ['RFID-04A1B2C3D4', 'EMAID-DE8AAA1B2C3D4'],
  serials: ['SN-ACME-0042-7781', 'CB-99-1234567'],
  vendors: ['AcmeCharge GmbH', 'AcmeDiagStream', 'com.acme.diag'],
  file: 'depot-7-station-acme.jsonl',
};

export function secretCaptureText() {
  const [t1, t2] = secrets.times;
  const e = (ts, from, frame) => JSON.stringify({ ts, from, frame, file: secrets.file });
  return [
    e(t1, 'station', [2, secrets.ids[0], 'BootNotification', { chargePointVendor: secrets.vendors[0],
      chargePointModel: secrets.vendors[1], chargePointSerialNumber: secrets.serials[0], chargeBoxSerialNumber: secrets.serials[1] }]),
    e(t1, 'server', [3, secrets.ids[0], { currentTime: t2, interval: 60, status: 'Accepted' }]),
    e(t2, 'station', [2, secrets.ids[1], 'Authorize', { idTag: secrets.tags[0] }]),
    e(t2, 'station', [2, secrets.ids[1], secrets.vendors[1], { idTag: secrets.tags[1] }]),
    e(t2, 'station', [2, 'dt-' + secrets.ids[1], 'DataTransfer', { vendorId: secrets.vendors[2], data: secrets.serials[0] }]),
    e(t2, 'server', [4, 'no-such-' + secrets.ids[0], 'GenericError', secrets.tags[0], { serial: secrets.serials[1] }]),
  ].join('\n') + '\n';
}

// Every secret, flat, for "none of these appears" checks.
export const everySecret = Object.values(secrets).flat();
