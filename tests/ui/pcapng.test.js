// pcapng to classic pcap: the shared EVerest captures through editcap and back, and small files
// made here block by block.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  badTime, brokenLength, cutShort, isPcapng, notEthernet, notPcapng, pcapngToPcap, tooLarge, unknownInterface,
  unsupportedVersion,
} from '../../ui/analysis/pcapng.js';
import { errorMessage, setLanguage } from '../../ui/i18n.js';

const sessions = new URL('../fixtures/v2g/', import.meta.url).pathname;

// A classic capture up to its last whole packet record: the recorder of one shared session
// stopped in the middle of a record, and editcap leaves that record out.
function wholeRecords(capture) {
  let at = 24;
  while (at + 16 <= capture.length && at + 16 + capture.readUInt32LE(at + 8) <= capture.length) at += 16 + capture.readUInt32LE(at + 8);
  return capture.subarray(0, at);
}

test('each shared session written as pcapng by editcap converts back to its classic file byte for byte', () => {
  const dir = mkdtempSync(join(tmpdir(), 'ohmbrook-pcapng-'));
  try {
    const names = readdirSync(sessions, { withFileTypes: true }).filter((e) => e.isDirectory() && e.name !== 'vectors');
    assert.equal(names.length, 6);
    for (const { name } of names) {
      const classic = wholeRecords(readFileSync(join(sessions, name, 'ethernet-traffic.dump')));
      const converted = join(dir, `${name}.pcapng`);
      execFileSync('editcap', ['-F', 'pcapng', join(sessions, name, 'ethernet-traffic.dump'), converted]);
      const pcapng = new Uint8Array(readFileSync(converted));
      assert.ok(isPcapng(pcapng) && !isPcapng(classic), name);
      const back = Buffer.from(pcapngToPcap(pcapng));
      assert.ok(back.subarray(24).equals(classic.subarray(24)), `${name}: packet records`);
      assert.ok(back.equals(classic), `${name}: the file header too (snapshot length, Ethernet)`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// Blocks in either byte order, padded to four bytes, with the total length at both ends.
function writer(little) {
  const u16 = (v) => { const b = Buffer.alloc(2); little ? b.writeUInt16LE(v) : b.writeUInt16BE(v); return b; };
  const u32 = (v) => { const b = Buffer.alloc(4); little ? b.writeUInt32LE(v) : b.writeUInt32BE(v); return b; };
  const pad = (b) => Buffer.concat([b, Buffer.alloc((4 - (b.length % 4)) % 4)]);
  const block = (type, ...parts) => {
    const body = pad(Buffer.concat(parts));
    return Buffer.concat([u32(type), u32(body.length + 12), body, u32(body.length + 12)]);
  };
  const option = (code, value) => Buffer.concat([u16(code), u16(value.length), pad(value)]);
  const end = Buffer.alloc(4);
  return {
    shb: (major = 1) => block(0x0a0d0d0a, u32(0x1a2b3c4d), u16(major), u16(0), Buffer.alloc(8, 0xff)),
    idb: (linkType, snaplen, ...options) => block(1, u16(linkType), u16(0), u32(snaplen), ...options, options.length ? end : Buffer.alloc(0)),
    tsresol: (value) => option(9, Buffer.from([value])),
    epb: (id, ticks, data, original = data.length) =>
      block(6, u32(id), u32(Number(BigInt(ticks) >> 32n)), u32(Number(BigInt(ticks) & 0xffffffffn)), u32(data.length), u32(original), data),
    spb: (data, original = data.length) => block(3, u32(original), data),
    // The obsolete packet block of old writers: a 16-bit interface number and a drop count.
    opb: (id, ticks, data) =>
      block(2, u16(id), u16(0), u32(Number(BigInt(ticks) >> 32n)), u32(Number(BigInt(ticks) & 0xffffffffn)), u32(data.length), u32(data.length), data),
    nrb: () => block(4, u16(0), u16(0)),
  };
}

// The classic file the converter should give for (seconds, micros, data, original) records.
function classic(snaplen, ...records) {
  const header = Buffer.alloc(24);
  header.writeUInt32LE(0xa1b2c3d4, 0);
  header.writeUInt16LE(2, 4);
  header.writeUInt16LE(4, 6);
  header.writeUInt32LE(snaplen, 16);
  header.writeUInt32LE(1, 20);
  const parts = records.map(([seconds, micros, data, original = data.length]) => {
    const r = Buffer.alloc(16);
    r.writeUInt32LE(seconds, 0);
    r.writeUInt32LE(micros, 4);
    r.writeUInt32LE(data.length, 8);
    r.writeUInt32LE(original, 12);
    return Buffer.concat([r, data]);
  });
  return Buffer.concat([header, ...parts]);
}

const frame = (n, length = 61) => Buffer.alloc(length, n);

test('two interfaces, either byte order, microsecond and nanosecond clocks, simple packets', () => {
  for (const little of [true, false]) {
    const w = writer(little);
    const file = Buffer.concat([
      w.shb(),
      w.idb(1, 8192),
      w.nrb(),
      w.idb(1, 65535, w.tsresol(9)),
      w.epb(0, 1_700_000_000_250_000n, frame(1)),
      w.epb(1, 1_700_000_000_300_123_999n, frame(2, 100), 1514),
      w.spb(frame(3, 7)),
      w.opb(1, 1_700_000_001_000_000_500n, frame(4)),
    ]);
    assert.deepEqual(
      Buffer.from(pcapngToPcap(new Uint8Array(file))),
      classic(65535, [1_700_000_000, 250_000, frame(1)], [1_700_000_000, 300_123, frame(2, 100), 1514],
        [1_700_000_000, 300_123, frame(3, 7)], [1_700_000_001, 0, frame(4)]),
      little ? 'little-endian' : 'big-endian');
  }
});

test('a second section starts its own interfaces and may change byte order', () => {
  const le = writer(true), be = writer(false);
  const file = Buffer.concat([
    le.shb(), le.idb(1, 0), le.epb(0, 1_000_000n, frame(1)),
    be.shb(), be.idb(1, 0, be.tsresol(0x80 | 10)), be.epb(0, 3n * 1024n + 512n, frame(2)),
  ]);
  assert.deepEqual(Buffer.from(pcapngToPcap(new Uint8Array(file))),
    classic(262144, [1, 0, frame(1)], [3, 500_000, frame(2)]), 'binary fraction: 512/1024 s');
});

test('refused files', () => {
  const w = writer(true);
  const good = Buffer.concat([w.shb(), w.idb(1, 0), w.epb(0, 1_000_000n, frame(1))]);
  // The packet block is the last 96 bytes: 32 of framing and 61 of frame padded to 64.
  const withLength = (length) => { const b = Buffer.from(good); b.writeUInt32LE(length, good.length - 96 + 4); return b; };
  const cases = [
    ['a classic pcap', readFileSync(join(sessions, 'bmw-ix-din', 'ethernet-traffic.dump')), notPcapng],
    ['empty', Buffer.alloc(0), notPcapng],
    ['only the block type', Buffer.from([0x0a, 0x0d, 0x0d, 0x0a]), notPcapng],
    ['no byte-order magic', Buffer.concat([good.subarray(0, 8), Buffer.alloc(4), good.subarray(12)]), notPcapng],
    ['pcapng version 2', Buffer.concat([w.shb(2), w.idb(1, 0)]), unsupportedVersion],
    ['a truncated packet block', good.subarray(0, good.length - 10), cutShort],
    ['a few bytes after the last block', Buffer.concat([good, Buffer.alloc(5)]), cutShort],
    ['a block length not a multiple of 4', withLength(70), brokenLength],
    ['lengths at the two ends differ', Buffer.concat([good.subarray(0, good.length - 4), Buffer.from([0, 0, 0, 0])]), brokenLength],
    ['captured length past the block', Buffer.concat([w.shb(), w.idb(1, 0), w.epb(0, 0n, frame(1), 61).fill(0xff, 20, 24)]), brokenLength],
    ['Linux cooked capture', Buffer.concat([w.shb(), w.idb(1, 0), w.idb(113, 0), w.epb(0, 0n, frame(1)), w.epb(1, 0n, frame(2))]), notEthernet],
    ['a packet of an undescribed interface', Buffer.concat([w.shb(), w.idb(1, 0), w.epb(1, 0n, frame(1))]), unknownInterface],
    ['interfaces do not outlive their section', Buffer.concat([w.shb(), w.idb(1, 0), w.shb(), w.epb(0, 0n, frame(1))]), unknownInterface],
    ['a time past 2106', Buffer.concat([w.shb(), w.idb(1, 0), w.epb(0, 2n ** 32n * 1_000_000n, frame(1))]), badTime],
    ['a clock of 10^-20 s', Buffer.concat([w.shb(), w.idb(1, 0, w.tsresol(20))]), badTime],
    ['over 8 MiB once converted', Buffer.concat([w.shb(), w.idb(1, 0), ...Array.from({ length: 130 }, () => w.epb(0, 0n, frame(1, 65000)))]), tooLarge],
  ];
  for (const [why, bytes, error] of cases) {
    assert.throws(() => pcapngToPcap(new Uint8Array(bytes)), { message: error }, why);
  }
  // A Linux cooked interface nobody captured on is no reason to refuse the file.
  assert.ok(pcapngToPcap(new Uint8Array(Buffer.concat([w.shb(), w.idb(113, 0), w.idb(1, 0), w.epb(1, 0n, frame(1))]))));
});

test('every refusal reads in each language', () => {
  for (const error of [notPcapng, cutShort, brokenLength, unsupportedVersion, notEthernet, unknownInterface, badTime, tooLarge]) {
    setLanguage('zh');
    assert.notEqual(errorMessage(new Error(error)), error);
    setLanguage('en');
    assert.equal(errorMessage(new Error(error)), error);
  }
});
