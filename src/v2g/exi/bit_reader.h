// Reads bit-packed EXI: n-bit fields most significant bit first, across byte boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace ohmbrook::v2g::exi {

class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data), total_(data.size() * 8) {}

  // The next n bits (n <= 32) as an unsigned number; false, reading nothing, past the end.
  bool read(unsigned n, std::uint32_t& out) {
    if (n > total_ - position_) return false;
    std::size_t byte = position_ >> 3;
    if (n != 0 && byte + 8 <= data_.size()) {  // the usual case: one load of the next 8 bytes
      std::uint64_t window = 0;
      std::memcpy(&window, data_.data() + byte, 8);
      window = __builtin_bswap64(window) << (position_ & 7);
      out = static_cast<std::uint32_t>(window >> (64 - n));
      position_ += n;
      return true;
    }
    std::uint32_t value = 0;
    while (n > 0) {
      unsigned offset = static_cast<unsigned>(position_ & 7);
      unsigned available = 8 - offset;
      unsigned take = available < n ? available : n;
      unsigned chunk = (static_cast<unsigned>(data_[position_ >> 3]) >> (available - take)) & ((1u << take) - 1);
      value = (value << take) | chunk;
      position_ += take;
      n -= take;
    }
    out = value;
    return true;
  }

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return total_ - position_; }
  std::size_t sizeBytes() const { return data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t total_;
  std::size_t position_ = 0;
};

}  // namespace ohmbrook::v2g::exi
