// The stream under a WebSocket: it passes every incoming text frame on as binary and remembers
// which messages were text.
//
// Beast fails a text message that is not valid UTF-8, while stations with Latin-1 firmware
// strings must still be read (the frame decoder replaces the bad bytes). Only the opcode byte
// of data frames is changed; control frames and payloads pass untouched.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "net/detail/asio.h"
#include "net/websocket.h"

namespace ohmbrook::net {

// Follows the frame headers in the bytes read so far.
class FrameHeaderScanner {
 public:
  // Rewrites text opcodes in place; records the kind of every message that starts.
  void scan(unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
      if (headMatched_ < responseHeadEnd.size()) {  // a client's stream starts with the HTTP answer
        headMatched_ = data[i] == static_cast<unsigned char>(responseHeadEnd[headMatched_]) ? headMatched_ + 1
                       : data[i] == '\r'                                                  ? 1
                                                                                          : 0;
        ++i;
        continue;
      }
      if (payloadLeft_ > 0) {
        std::uint64_t skip = std::min<std::uint64_t>(payloadLeft_, size - i);
        payloadLeft_ -= skip;
        i += static_cast<std::size_t>(skip);
        continue;
      }
      unsigned char& byte = data[i++];
      header_[length_++] = byte;
      if (length_ == 1) {
        unsigned opcode = byte & 0x0F;
        if (opcode == 1) {
          byte = static_cast<unsigned char>((byte & 0xF0) | 2);
          kinds_.push_back(MessageKind::text);
        } else if (opcode == 2) {
          kinds_.push_back(MessageKind::binary);
        }
      }
      if (length_ >= 2 && length_ == headerSize()) {
        payloadLeft_ = payloadSize();
        length_ = 0;
      }
    }
  }

  // On the client side the upgrade answer comes through the same stream; frames follow its head.
  void expectResponseHead() { headMatched_ = 0; }

  // The kind of the oldest message not yet taken.
  MessageKind takeKind() {
    if (kinds_.empty()) return MessageKind::binary;
    MessageKind kind = kinds_.front();
    kinds_.pop_front();
    return kind;
  }

 private:
  std::size_t headerSize() const {
    unsigned length7 = header_[1] & 0x7F;
    std::size_t extended = length7 == 126 ? 2 : length7 == 127 ? 8 : 0;
    return 2 + extended + ((header_[1] & 0x80) ? 4 : 0);
  }

  std::uint64_t payloadSize() const {
    unsigned length7 = header_[1] & 0x7F;
    if (length7 < 126) return length7;
    std::size_t bytes = length7 == 126 ? 2 : 8;
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < bytes; ++k) value = (value << 8) | header_[2 + k];
    return value;
  }

  static constexpr std::string_view responseHeadEnd = "\r\n\r\n";
  std::size_t headMatched_ = responseHeadEnd.size();  // all matched: frames only
  unsigned char header_[14] = {};
  std::size_t length_ = 0;
  std::uint64_t payloadLeft_ = 0;
  std::deque<MessageKind> kinds_;
};

template <class Next>
class LenientTextStream : public ThrowingTransfers<LenientTextStream<Next>> {
 public:
  using ThrowingTransfers<LenientTextStream>::read_some;
  using ThrowingTransfers<LenientTextStream>::write_some;
  using executor_type = typename Next::executor_type;
  using next_layer_type = Next;

  explicit LenientTextStream(Next&& next) : next_(std::move(next)) {}

  executor_type get_executor() noexcept { return next_.get_executor(); }
  Next& next_layer() noexcept { return next_; }
  const Next& next_layer() const noexcept { return next_; }
  FrameHeaderScanner& scanner() noexcept { return scanner_; }

  // Bytes that arrived behind the upgrade request: a station may send its first frame in the
  // same write. Reads serve them before anything from the connection.
  void readFirst(asio::const_buffer bytes) {
    const char* data = static_cast<const char*>(bytes.data());
    early_.insert(early_.end(), data, data + bytes.size());
  }

  template <class MutableBuffers>
  std::size_t read_some(const MutableBuffers& into, ErrorCode& error) {
    error = {};
    std::size_t bytes = early_.empty() ? next_.read_some(into, error) : takeEarly(into);
    scanRead(into, bytes);
    return bytes;
  }
  template <class ConstBuffers>
  std::size_t write_some(const ConstBuffers& buffers, ErrorCode& error) {
    return next_.write_some(buffers, error);
  }

  template <class MutableBuffers, class Handler>
  auto async_read_some(const MutableBuffers& buffers, Handler&& handler) {
    return asio::async_initiate<Handler, void(ErrorCode, std::size_t)>(
        [this](auto&& done, const MutableBuffers& into) {
          auto executor = asio::get_associated_executor(done, get_executor());
          if (!early_.empty()) {
            std::size_t bytes = takeEarly(into);
            scanRead(into, bytes);
            asio::post(executor, [done = std::move(done), bytes]() mutable { std::move(done)(ErrorCode{}, bytes); });
            return;
          }
          next_.async_read_some(
              into, asio::bind_executor(executor, [this, into, done = std::move(done)](ErrorCode error,
                                                                                       std::size_t bytes) mutable {
                scanRead(into, bytes);
                std::move(done)(error, bytes);
              }));
        },
        handler, buffers);
  }

  template <class ConstBuffers, class Handler>
  auto async_write_some(const ConstBuffers& buffers, Handler&& handler) {
    return next_.async_write_some(buffers, std::forward<Handler>(handler));
  }

 private:
  template <class MutableBuffers>
  std::size_t takeEarly(const MutableBuffers& into) {
    std::size_t bytes = asio::buffer_copy(into, asio::buffer(early_));
    early_.erase(early_.begin(), early_.begin() + static_cast<std::ptrdiff_t>(bytes));
    return bytes;
  }

  // Every byte read passes the scanner once, in order.
  template <class MutableBuffers>
  void scanRead(const MutableBuffers& into, std::size_t bytes) {
    for (auto it = asio::buffer_sequence_begin(into); bytes > 0 && it != asio::buffer_sequence_end(into); ++it) {
      asio::mutable_buffer part = *it;
      std::size_t used = std::min(bytes, part.size());
      scanner_.scan(static_cast<unsigned char*>(part.data()), used);
      bytes -= used;
    }
  }

  Next next_;
  FrameHeaderScanner scanner_;
  std::vector<char> early_;
};

template <class Next>
void teardown(beast::role_type role, LenientTextStream<Next>& stream, ErrorCode& error) {
  using beast::websocket::teardown;
  teardown(role, stream.next_layer(), error);
}

template <class Next, class Handler>
void async_teardown(beast::role_type role, LenientTextStream<Next>& stream, Handler&& handler) {
  using beast::websocket::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

template <class Next>
SSL* sslOf(LenientTextStream<Next>& stream) {
  return sslOf(stream.next_layer());
}

// The kind of the message just read.
template <class Next>
MessageKind messageKind(websocket::stream<Next>& socket) {
  return socket.got_text() ? MessageKind::text : MessageKind::binary;
}
template <class Next>
MessageKind messageKind(websocket::stream<LenientTextStream<Next>>& socket) {
  return socket.next_layer().scanner().takeKind();
}

}  // namespace ohmbrook::net
