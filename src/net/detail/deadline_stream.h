// The TCP layer under every connection: asynchronous operations pass straight to Beast's stream;
// blocking reads and writes go to the socket itself and wait no longer than a deadline.
//
// A connection served by its own thread reads and writes through the blocking calls, so a frame
// costs system calls and no event loop. Waiting happens only here, when every layer above has
// run out of bytes (Beast's frame buffer, OpenSSL's record and BIO, Asio's TLS input), so a wait
// never sits on bytes already received. Another thread ends a blocked call with shutdown(2) on the
// descriptor, which is safe across threads where the socket object is not.
//
// Part of net/detail/asio.h, which includes it after its namespace names; include that instead.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <type_traits>
#include <utility>

#include "net/websocket.h"

namespace ohmbrook::net {

// The throwing forms of blocking reads and writes, which Beast asks every blocking stream for,
// over the `Stream`'s own forms that report errors in a code.
template <class Stream>
class ThrowingTransfers {
 public:
  template <class MutableBuffers>
  std::size_t read_some(const MutableBuffers& buffers) {
    return orThrow([&](ErrorCode& error) { return self().read_some(buffers, error); });
  }
  template <class ConstBuffers>
  std::size_t write_some(const ConstBuffers& buffers) {
    return orThrow([&](ErrorCode& error) { return self().write_some(buffers, error); });
  }

 private:
  Stream& self() { return static_cast<Stream&>(*this); }
  template <class Transfer>
  static std::size_t orThrow(Transfer transfer) {
    ErrorCode error;
    std::size_t bytes = transfer(error);
    if (error) throw boost::system::system_error(error);
    return bytes;
  }
};

class DeadlineStream : public ThrowingTransfers<DeadlineStream> {
 public:
  using executor_type = beast::tcp_stream::executor_type;
  using next_layer_type = beast::tcp_stream;
  using lowest_layer_type = beast::tcp_stream::socket_type;

  template <class Arg>
    requires(!std::is_same_v<std::decay_t<Arg>, DeadlineStream>)
  explicit DeadlineStream(Arg&& arg) : next_(std::forward<Arg>(arg)) {}
  DeadlineStream(DeadlineStream&&) = default;
  DeadlineStream& operator=(DeadlineStream&&) = default;

  executor_type get_executor() noexcept { return next_.get_executor(); }
  beast::tcp_stream& next_layer() noexcept { return next_; }
  const beast::tcp_stream& next_layer() const noexcept { return next_; }
  lowest_layer_type& lowest_layer() noexcept { return next_.socket(); }
  const lowest_layer_type& lowest_layer() const noexcept { return next_.socket(); }

  // Bounds the blocking calls from now on; clears the record of an earlier time-out.
  void setDeadline(Clock::time_point deadline) {
    deadline_ = deadline;
    timedOut_ = false;
  }
  // Whether the last blocking call failed because the deadline passed.
  bool timedOut() const { return timedOut_; }

  using ThrowingTransfers::read_some;
  using ThrowingTransfers::write_some;
  template <class MutableBuffers>
  std::size_t read_some(const MutableBuffers& buffers, ErrorCode& error) {
    return transfer(buffers, POLLIN, error);
  }
  template <class ConstBuffers>
  std::size_t write_some(const ConstBuffers& buffers, ErrorCode& error) {
    return transfer(buffers, POLLOUT, error);
  }

  template <class MutableBuffers, class Handler>
  auto async_read_some(const MutableBuffers& buffers, Handler&& handler) {
    return next_.async_read_some(buffers, std::forward<Handler>(handler));
  }
  template <class ConstBuffers, class Handler>
  auto async_write_some(const ConstBuffers& buffers, Handler&& handler) {
    return next_.async_write_some(buffers, std::forward<Handler>(handler));
  }

 private:
  static constexpr std::size_t maxPieces = 16;

  // One recvmsg or sendmsg that does not block; when the socket is not ready it waits for it
  // until the deadline and tries again.
  template <class Buffers>
  std::size_t transfer(const Buffers& buffers, short readiness, ErrorCode& error) {
    error = {};
    iovec pieces[maxPieces];
    std::size_t count = 0;
    std::size_t total = 0;
    for (auto it = asio::buffer_sequence_begin(buffers); it != asio::buffer_sequence_end(buffers) && count < maxPieces;
         ++it) {
      auto piece = *it;
      if (piece.size() == 0) continue;
      pieces[count].iov_base = const_cast<void*>(static_cast<const void*>(piece.data()));
      pieces[count].iov_len = piece.size();
      total += piece.size();
      ++count;
    }
    if (total == 0) return 0;
    int descriptor = next_.socket().native_handle();
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = count;
    for (;;) {
      ssize_t done = readiness == POLLIN ? ::recvmsg(descriptor, &message, MSG_DONTWAIT)
                                         : ::sendmsg(descriptor, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (done > 0) return static_cast<std::size_t>(done);
      if (done == 0) {
        error = asio::error::eof;
        return 0;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        error = ErrorCode(errno, boost::system::system_category());
        return 0;
      }
      if (!waitUntilReady(descriptor, readiness, error)) return 0;
    }
  }

  bool waitUntilReady(int descriptor, short readiness, ErrorCode& error) {
    for (;;) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) {
        timedOut_ = true;
        error = asio::error::timed_out;
        return false;
      }
      pollfd watched{descriptor, readiness, 0};
      int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
      if (ready > 0) return true;  // readiness, hang-up or error: the next call tells which
      if (ready < 0 && errno != EINTR) {
        error = ErrorCode(errno, boost::system::system_category());
        return false;
      }
    }
  }

  beast::tcp_stream next_;
  Clock::time_point deadline_ = Clock::time_point::max();
  bool timedOut_ = false;
};

// The blocking layer under any stack of streams that ends in one.
template <class Stream>
DeadlineStream& deadlineLayer(Stream& stream) {
  if constexpr (std::is_same_v<Stream, DeadlineStream>)
    return stream;
  else
    return deadlineLayer(stream.next_layer());
}

// A WebSocket's goodbye on the TCP layer, after the closing frames: the server ends its sending
// side first, takes what the peer has already sent and closes. Nobody waits for the peer's end:
// a station that never closes must not hold the connection for the rest of its read time.
inline void teardown(beast::role_type role, DeadlineStream& stream, ErrorCode& error) {
  auto& socket = stream.lowest_layer();
  if (role == beast::role_type::server) socket.shutdown(tcp::socket::shutdown_send, error);
  if (error) return;
  char discard[2048];
  while (::recv(socket.native_handle(), discard, sizeof discard, MSG_DONTWAIT) > 0) {
  }
  if (role == beast::role_type::client) socket.shutdown(tcp::socket::shutdown_send, error);
  if (error) return;
  socket.close(error);
}

template <class Handler>
void async_teardown(beast::role_type role, DeadlineStream& stream, Handler&& handler) {
  using beast::websocket::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

}  // namespace ohmbrook::net
