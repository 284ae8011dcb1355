// The scan's look-ups: station names and message ids by their raw bytes in the line, so that a
// look-up neither copies nor allocates, and transaction and connector ids by number. Open
// addressing, kept at most half full, so a probe ends within a few slots; a removal shifts the
// run behind it back instead of leaving a mark, so that the many answered requests leave no
// trail to probe through.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmbrook::desktop {

// Hash of up to the first and last eight bytes and the length: names and ids differ mostly in
// their counters at the end, and a full compare settles every collision.
inline std::uint64_t archiveKeyHash(std::string_view key) {
  std::uint64_t head = 0, tail = 0;
  if (key.size() >= 8) {
    std::memcpy(&head, key.data(), 8);
    std::memcpy(&tail, key.data() + key.size() - 8, 8);
  } else {
    std::memcpy(&head, key.data(), key.size());
  }
  std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15u) ^ key.size()) * 0xFF51AFD7ED558CCDu;
  return h ^ (h >> 29);
}

inline std::uint64_t archiveKeyHash(std::int64_t key) {
  std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 31);
}

// Equal keys; a name or id of 8 to 16 bytes in two overlapping words instead of a memcmp call.
inline bool archiveSameKey(std::int64_t a, std::int64_t b) { return a == b; }
inline bool archiveSameKey(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (b.size() < 8 || b.size() > 16) return std::memcmp(a.data(), b.data(), b.size()) == 0;
  std::uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a.data(), 8);
  std::memcpy(&b0, b.data(), 8);
  std::memcpy(&a1, a.data() + b.size() - 8, 8);
  std::memcpy(&b1, b.data() + b.size() - 8, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Keys (std::string, looked up by std::string_view, or std::int64_t) to small integers, an
// index into the caller's own records or a flag.
template <class Key, class View = Key>
class ArchiveTable {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  std::uint32_t find(View key) const { return find(key, archiveKeyHash(key)); }

  std::uint32_t find(View key, std::uint64_t hash) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.value == kNone) return kNone;
      if (slot.hash == hash && archiveSameKey(slot.key, key)) return slot.value;
    }
  }

  // `key` must not be present.
  void insert(View key, std::uint64_t hash, std::uint32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    place(Slot{Key(key), hash, value});
    ++size_;
  }

  // Inserts or replaces.
  void assign(View key, std::uint32_t value) {
    const std::uint64_t hash = archiveKeyHash(key);
    if (!slots_.empty())
      for (std::size_t i = hash & mask_; slots_[i].value != kNone; i = (i + 1) & mask_)
        if (slots_[i].hash == hash && archiveSameKey(slots_[i].key, key)) {
          slots_[i].value = value;
          return;
        }
    insert(key, hash, value);
  }

  // Removes `key` when present and returns its value, else kNone.
  std::uint32_t remove(View key) { return remove(key, archiveKeyHash(key)); }

  std::uint32_t remove(View key, std::uint64_t hash) {
    if (slots_.empty()) return kNone;
    std::size_t i = hash & mask_;
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].value == kNone) return kNone;
      if (slots_[i].hash == hash && archiveSameKey(slots_[i].key, key)) break;
    }
    const std::uint32_t value = slots_[i].value;
    // Pull back each later entry of the run that may live in the freed slot.
    for (std::size_t j = (i + 1) & mask_; slots_[j].value != kNone; j = (j + 1) & mask_) {
      std::size_t home = slots_[j].hash & mask_;
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        std::swap(slots_[i], slots_[j]);
        i = j;
      }
    }
    slots_[i].value = kNone;
    --size_;
    return value;
  }

  // Calls `visit(value)` for every entry, in no particular order.
  template <class Visit>
  void forEach(const Visit& visit) const {
    for (const Slot& slot : slots_)
      if (slot.value != kNone) visit(slot.value);
  }

  std::size_t size() const { return size_; }

 private:
  struct Slot {
    Key key{};
    std::uint64_t hash = 0;
    std::uint32_t value = kNone;
  };

  void place(Slot&& slot) {
    std::size_t i = slot.hash & mask_;
    while (slots_[i].value != kNone) i = (i + 1) & mask_;
    slots_[i] = std::move(slot);
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 8 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (Slot& slot : old)
      if (slot.value != kNone) place(std::move(slot));
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

using ArchiveKeyTable = ArchiveTable<std::string, std::string_view>;
using ArchiveNumberTable = ArchiveTable<std::int64_t>;

}  // namespace ohmbrook::desktop
