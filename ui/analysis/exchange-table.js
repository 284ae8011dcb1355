// Row positions keyed by requester direction and message id, held in one typed array rather
// than in Maps: the analyser looks up every row of captures up to the line limit, and a Map
// entry per exchange was a large part of what it allocated. Open addressing with linear
// probing over pairs of words, the key's direction with the position and the key's hash, side
// by side so that a probe touches one cache line and reads a row (for its id) only when both
// match; a removed key leaves a marker that a later key may take. Every row puts at most one
// new key, so sizing the table at twice the rows keeps it at most half full and every probe
// ends at an empty slot.
const empty = 0;
const removed = -1;
// Positions stay below the line limit, far under 2^24.
const sideShift = 24;
const positionMask = (1 << sideShift) - 1;

// FNV-1a over the UTF-16 units, with the direction mixed in first.
function hash(side, id) {
  let h = Math.imul(0x811c9dc5 ^ side, 0x01000193);
  for (let i = 0; i < id.length; i++) h = Math.imul(h ^ id.charCodeAt(i), 0x01000193);
  return h;
}

export class ExchangeTable {
  // `rows` are the rows the positions point at, whose `id` is the key's id; `side` is the
  // key's direction as a small number; `capacity` bounds the positions that will ever be put.
  constructor(rows, capacity) {
    let size = 16;
    while (size < capacity * 2) size *= 2;
    this.rows = rows;
    this.mask = size - 1;
    // Per slot: side << 24 | position + 1 (so that 0 stays empty), then the hash.
    this.slots = new Int32Array(size * 2);
    // Each row asks about its own key several times in a row: its hash is kept.
    this.lastSide = -1;
    this.lastId = '';
    this.lastHash = 0;
  }

  #hash(side, id) {
    if (side !== this.lastSide || id !== this.lastId) {
      this.lastSide = side;
      this.lastId = id;
      this.lastHash = hash(side, id);
    }
    return this.lastHash;
  }

  // The slot that holds the key, or -1 - the empty slot where its probe ended.
  #find(h, side, id) {
    const { rows, slots, mask } = this;
    for (let i = h & mask; ; i = (i + 1) & mask) {
      const entry = slots[2 * i];
      if (entry === empty) return -1 - i;
      if (entry !== removed && slots[2 * i + 1] === h && entry >>> sideShift === side && rows[(entry & positionMask) - 1].id === id) return i;
    }
  }

  // The position kept for the key, or -1.
  get(side, id) {
    const slot = this.#find(this.#hash(side, id), side, id);
    return slot < 0 ? -1 : (this.slots[2 * slot] & positionMask) - 1;
  }

  // Keeps `position` for the key; returns the position it replaces, or -1.
  put(side, id, position) {
    const h = this.#hash(side, id);
    const { slots, mask } = this;
    const entry = (side << sideShift) | (position + 1);
    let slot = this.#find(h, side, id);
    if (slot >= 0) {
      const earlier = (slots[2 * slot] & positionMask) - 1;
      slots[2 * slot] = entry;
      return earlier;
    }
    // A new key takes the first removed slot on its probe path, else the empty slot found.
    const free = -1 - slot;
    slot = free;
    for (let i = h & mask; i !== free; i = (i + 1) & mask) {
      if (slots[2 * i] === removed) {
        slot = i;
        break;
      }
    }
    slots[2 * slot] = entry;
    slots[2 * slot + 1] = h;
    return -1;
  }

  delete(side, id) {
    const slot = this.#find(this.#hash(side, id), side, id);
    if (slot >= 0) this.slots[2 * slot] = removed;
  }
}
