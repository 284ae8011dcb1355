// pcapng files turned into the classic little-endian microsecond pcap the native reader takes:
// packets of every Ethernet interface, in file order, with their times and bytes unchanged.
import { maxPcapngBytes, maxVehicleCaptureBytes } from './limits.js';

const sectionHeader = 0x0a0d0d0a;
const interfaceDescription = 1;
const obsoletePacket = 2;
const simplePacket = 3;
const enhancedPacket = 6;
const byteOrderMagic = 0x1a2b3c4d;
const ethernet = 1;
const optionEnd = 0;
const optionTsResol = 9;
const optionTsOffset = 14;
// An interface without a snapshot length captures whole packets; classic pcap needs a number.
const unlimitedSnaplen = 262144;

export const notPcapng = 'Not a pcapng file.';
export const cutShort = 'A pcapng block is cut short.';
export const brokenLength = 'A pcapng block has a broken length.';
export const unsupportedVersion = 'This pcapng version is not supported.';
export const notEthernet = 'Only Ethernet interfaces can be read from a pcapng file.';
export const unknownInterface = 'A pcapng packet names an interface the file does not describe.';
export const badTime = 'A pcapng packet time cannot be written to a classic pcap file.';
export const tooLarge = 'The converted capture is larger than 8 MiB.';

class PcapngError extends Error {
  constructor(message, offset) {
    super(message);
    this.offset = offset;
  }
}

export function isPcapng(bytes) {
  return bytes.length >= 4 && bytes[0] === 0x0a && bytes[1] === 0x0d && bytes[2] === 0x0d && bytes[3] === 0x0a;
}

// Units per second of an if_tsresol byte: bit 7 picks a power of two, else of ten.
function unitsPerSecond(resolution, offset) {
  const exponent = resolution & 0x7f;
  if (resolution & 0x80) {
    if (exponent > 63) throw new PcapngError(badTime, offset);
    return 2n ** BigInt(exponent);
  }
  if (exponent > 19) throw new PcapngError(badTime, offset);
  return 10n ** BigInt(exponent);
}

function describeInterface(view, body, end, little) {
  if (end - body < 8) throw new PcapngError(brokenLength, body);
  const iface = {
    linkType: view.getUint16(body, little),
    snaplen: view.getUint32(body + 4, little),
    units: 1000000n,
    offsetSeconds: 0n,
  };
  for (let at = body + 8; at + 4 <= end; ) {
    const code = view.getUint16(at, little);
    const length = view.getUint16(at + 2, little);
    if (code === optionEnd) break;
    const value = at + 4;
    if (value + length > end) throw new PcapngError(brokenLength, at);
    if (code === optionTsResol && length === 1) iface.units = unitsPerSecond(view.getUint8(value), at);
    if (code === optionTsOffset && length === 8) iface.offsetSeconds = view.getBigInt64(value, little);
    at = value + Math.ceil(length / 4) * 4;
  }
  return iface;
}

// Seconds and microseconds of a 64-bit count of the interface's units.
function classicTime(iface, high, low, offset) {
  const ticks = (BigInt(high) << 32n) | BigInt(low);
  const seconds = ticks / iface.units + iface.offsetSeconds;
  const micros = ((ticks % iface.units) * 1000000n) / iface.units;
  if (seconds < 0n || seconds > 0xffffffffn) throw new PcapngError(badTime, offset);
  return [Number(seconds), Number(micros)];
}

// The classic pcap bytes of a pcapng file. Throws an Error whose message is one of the texts
// above (and whose `offset` is the byte where reading stopped).
export function pcapngToPcap(bytes) {
  if (!isPcapng(bytes) || bytes.length < 28) throw new PcapngError(notPcapng, 0);
  if (bytes.length > maxPcapngBytes) throw new PcapngError(tooLarge, 0);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const records = [];
  let size = 24;
  let snaplen = 0;
  let little = true;
  let interfaces = [];
  let last = [0, 0];

  const packet = (iface, time, data, originalLength, offset) => {
    if (iface === undefined) throw new PcapngError(unknownInterface, offset);
    if (iface.linkType !== ethernet) throw new PcapngError(notEthernet, offset);
    // Classic pcap refuses a packet without bytes; an empty one carries nothing to read.
    if (data.length === 0) return;
    const header = new DataView(new ArrayBuffer(16));
    header.setUint32(0, time[0], true);
    header.setUint32(4, time[1], true);
    header.setUint32(8, data.length, true);
    header.setUint32(12, originalLength, true);
    size += 16 + data.length;
    if (size > maxVehicleCaptureBytes) throw new PcapngError(tooLarge, offset);
    records.push(new Uint8Array(header.buffer), data);
    last = time;
  };

  for (let at = 0; at < bytes.length; ) {
    if (bytes.length - at < 12) throw new PcapngError(cutShort, at);
    const type = view.getUint32(at, little);
    if (type === sectionHeader) {
      const magic = view.getUint32(at + 8, true);
      if (magic === byteOrderMagic) little = true;
      else if (magic === 0x4d3c2b1a) little = false;
      else throw new PcapngError(at === 0 ? notPcapng : brokenLength, at);
      interfaces = [];
    } else if (at === 0) {
      throw new PcapngError(notPcapng, at);
    }
    const length = view.getUint32(at + 4, little);
    if (length < 12 || length % 4 !== 0) throw new PcapngError(brokenLength, at);
    if (length > bytes.length - at) throw new PcapngError(cutShort, at);
    if (view.getUint32(at + length - 4, little) !== length) throw new PcapngError(brokenLength, at);
    const body = at + 8;
    const end = at + length - 4;

    if (type === sectionHeader) {
      if (end - body < 16) throw new PcapngError(brokenLength, at);
      if (view.getUint16(body + 4, little) !== 1) throw new PcapngError(unsupportedVersion, at);
    } else if (type === interfaceDescription) {
      const iface = describeInterface(view, body, end, little);
      interfaces.push(iface);
      if (iface.linkType === ethernet) snaplen = Math.max(snaplen, iface.snaplen || unlimitedSnaplen);
    } else if (type === enhancedPacket || type === obsoletePacket) {
      if (end - body < 20) throw new PcapngError(brokenLength, at);
      const id = type === enhancedPacket ? view.getUint32(body, little) : view.getUint16(body, little);
      const captured = view.getUint32(body + 12, little);
      if (captured > end - body - 20) throw new PcapngError(brokenLength, at);
      const iface = interfaces[id];
      const time = iface && classicTime(iface, view.getUint32(body + 4, little), view.getUint32(body + 8, little), at);
      packet(iface, time, bytes.subarray(body + 20, body + 20 + captured), view.getUint32(body + 16, little), at);
    } else if (type === simplePacket) {
      // No time of its own: it keeps the time of the packet before, so the order stays.
      if (end - body < 4) throw new PcapngError(brokenLength, at);
      const original = view.getUint32(body, little);
      const captured = Math.min(original, end - body - 4, interfaces[0]?.snaplen || Infinity);
      packet(interfaces[0], last, bytes.subarray(body + 4, body + 4 + captured), original, at);
    }
    at += length;
  }

  const out = new Uint8Array(size);
  const header = new DataView(out.buffer);
  header.setUint32(0, 0xa1b2c3d4, true);
  header.setUint16(4, 2, true);
  header.setUint16(6, 4, true);
  header.setUint32(16, snaplen || unlimitedSnaplen, true);
  header.setUint32(20, ethernet, true);
  let write = 24;
  for (const part of records) {
    out.set(part, write);
    write += part.length;
  }
  return out;
}
