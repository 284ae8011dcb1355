// Row positions keyed by requester direction and message id, held in one typed array rather
// than in Maps: the analyser looks up every row of captures up to the line limit, and a Map
// entry per exchange was a large part of what it allocated. Open addressing with linear
// probing over pairs of words, the key's direction with the position and the key's hash, side
// by side so that a probe touches one cache line and reads a row (for its id) only when both
// match. A removed key's followers shift back into its place, so no marker is left behind and
// a table that holds few keys at a time stays small and in the cache however many pass
// through it. It doubles when half full.
const empty = 0;
// Positions stay below the line limit, far under 2^24.
const sideShift = 24;
const positionMask = (1 << sideShift) - 1;
export const maxPositions = positionMask;
const initialSize = 64;

// FNV-1a over the UTF-16 units, from a start drawn per table and the direction: ids come
// from outside, and a fixed hash would let a capture of colliding ids make every probe walk
// the whole table. Rows never depend on where a key sits.
function hash(seed, side, id) {
  let h = Math.imul(seed ^ side, 0x01000193);
  for (let i = 0; i < id.length; i++) h = Math.imul(h ^ id.charCodeAt(i), 0x01000193);
  return h;
}

// Nothing left to point at, between captures.
const released = [];

export class ExchangeTable {
  constructor(rows = released) {
    this.slots = new Int32Array(initialSize * 2);
    this.reset(rows);
  }

  // Empties the table for `rows`, the rows the positions point at, whose `id` is the key's
  // id; `side` is the key's direction as a small number. A table that grew large is let go.
  reset(rows) {
    this.rows = rows;
    this.seed = (Math.random() * 0x100000000) | 0;
    this.count = 0;
    this.mask = initialSize - 1;
    // Per slot: side << 24 | position + 1 (so that 0 stays empty), then the hash.
    if (this.slots.length > initialSize * 2) this.slots = new Int32Array(initialSize * 2);
    else this.slots.fill(0);
    // Each row asks about its own key several times in a row: its hash is kept.
    this.lastSide = -1;
    this.lastId = '';
    this.lastHash = 0;
  }

  // Lets the rows go; the table is reset before its next use.
  release() {
    this.rows = released;
    this.lastId = '';
  }

  #hash(side, id) {
    if (side !== this.lastSide || id !== this.lastId) {
      this.lastSide = side;
      this.lastId = id;
      this.lastHash = hash(this.seed, side, id);
    }
    return this.lastHash;
  }

  // The slot that holds the key, or -1 - the empty slot where its probe ended.
  #find(h, side, id) {
    const { rows, slots, mask } = this;
    for (let i = h & mask; ; i = (i + 1) & mask) {
      const entry = slots[2 * i];
      if (entry === empty) return -1 - i;
      if (slots[2 * i + 1] === h && entry >>> sideShift === side && rows[(entry & positionMask) - 1].id === id) return i;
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
    const entry = (side << sideShift) | (position + 1);
    let slot = this.#find(h, side, id);
    if (slot >= 0) {
      const earlier = (this.slots[2 * slot] & positionMask) - 1;
      this.slots[2 * slot] = entry;
      return earlier;
    }
    if (2 * (this.count + 1) > this.mask + 1) {
      this.#grow();
      slot = this.#find(h, side, id);
    }
    slot = -1 - slot;
    this.slots[2 * slot] = entry;
    this.slots[2 * slot + 1] = h;
    this.count++;
    return -1;
  }

  // Removes the key and returns the position it kept, or -1.
  take(side, id) {
    const { slots, mask } = this;
    let hole = this.#find(this.#hash(side, id), side, id);
    if (hole < 0) return -1;
    const position = (slots[2 * hole] & positionMask) - 1;
    // Every later key of the run whose probe starts at or before the hole moves into it.
    for (let i = (hole + 1) & mask; slots[2 * i] !== empty; i = (i + 1) & mask) {
      const home = slots[2 * i + 1] & mask;
      if (((i - home) & mask) >= ((i - hole) & mask)) {
        slots[2 * hole] = slots[2 * i];
        slots[2 * hole + 1] = slots[2 * i + 1];
        hole = i;
      }
    }
    slots[2 * hole] = empty;
    this.count--;
    return position;
  }

  // Calls `visit(position)` for every key kept.
  forEach(visit) {
    const { slots } = this;
    for (let i = 0; i < slots.length; i += 2) if (slots[i] !== empty) visit((slots[i] & positionMask) - 1);
  }

  #grow() {
    const old = this.slots;
    const size = 2 * (this.mask + 1);
    const slots = new Int32Array(size * 2);
    const mask = size - 1;
    for (let i = 0; i < old.length; i += 2) {
      if (old[i] === empty) continue;
      let j = old[i + 1] & mask;
      while (slots[2 * j] !== empty) j = (j + 1) & mask;
      slots[2 * j] = old[i];
      slots[2 * j + 1] = old[i + 1];
    }
    this.slots = slots;
    this.mask = mask;
  }
}
