// The TCP layer under every connection: asynchronous operations pass straight to Beast's stream;
// blocking reads and writes go to the socket itself and wait no longer than a deadline.
//
// A connection served by its own thread reads and writes through the blocking calls, so a frame
// costs a system call each way and no event loop. Waiting happens only here, when every layer
// above has run out of bytes (Beast's frame buffer, OpenSSL's record and BIO, Asio's TLS input),
// so a wait never sits on bytes already received. Another thread ends a blocked call with
// shutdown(2) on the descriptor, which is safe across threads where the socket object is not.
//
// Part of net/detail/asio.h, which includes it after its namespace names; include that instead.
#pragma once

#include <fcntl.h>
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
    return transfer(buffers, true, error);
  }
  template <class ConstBuffers>
  std::size_t write_some(const ConstBuffers& buffers, ErrorCode& error) {
    return transfer(buffers, false, error);
  }

  template <class MutableBuffers, class Handler>
  auto async_read_some(const MutableBuffers& buffers, Handler&& handler) {
    beforeAsynchronous();
    return next_.async_read_some(buffers, std::forward<Handler>(handler));
  }
  template <class ConstBuffers, class Handler>
  auto async_write_some(const ConstBuffers& buffers, Handler&& handler) {
    beforeAsynchronous();
    return next_.async_write_some(buffers, std::forward<Handler>(handler));
  }

 private:
  static constexpr std::size_t maxPieces = 16;

  // One blocking recvmsg or sendmsg. The kernel's own time-out for the direction bounds the wait;
  // it is set only when it would run past the deadline (or far short of it), so calls with the
  // same time allowance, as every frame of a connection has, cost no extra system call.
  template <class Buffers>
  std::size_t transfer(const Buffers& buffers, bool reading, ErrorCode& error) {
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
    if (!blocking_ && !setNonBlocking(descriptor, false, error)) return 0;
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = count;
    for (;;) {
      if (!armKernelTimeout(descriptor, reading, error)) return 0;
      ssize_t done = reading ? ::recvmsg(descriptor, &message, 0) : ::sendmsg(descriptor, &message, MSG_NOSIGNAL);
      if (done > 0) return static_cast<std::size_t>(done);
      if (done == 0) {
        error = asio::error::eof;
        return 0;
      }
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;  // the deadline is checked above
      error = ErrorCode(errno, boost::system::system_category());
      return 0;
    }
  }

  bool armKernelTimeout(int descriptor, bool reading, ErrorCode& error) {
    auto left = std::chrono::ceil<std::chrono::microseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) {
      timedOut_ = true;
      error = asio::error::timed_out;
      return false;
    }
    std::chrono::microseconds& armed = reading ? readTimeout_ : writeTimeout_;
    if (armed.count() != 0 && armed <= left + timeoutSlack && armed + timeoutShortfall >= left) return true;
    timeval limit{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
    if (::setsockopt(descriptor, SOL_SOCKET, reading ? SO_RCVTIMEO : SO_SNDTIMEO, &limit, sizeof limit) != 0) {
      error = ErrorCode(errno, boost::system::system_category());
      return false;
    }
    armed = left;
    return true;
  }

  // Asio drives its asynchronous operations on a non-blocking descriptor; the blocking calls here
  // need it blocking, and each side switches it back when it takes over.
  bool setNonBlocking(int descriptor, bool nonBlocking, ErrorCode& error) {
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0) {
      error = ErrorCode(errno, boost::system::system_category());
      return false;
    }
    blocking_ = !nonBlocking;
    return true;
  }
  void beforeAsynchronous() {
    ErrorCode ignored;
    if (blocking_) setNonBlocking(next_.socket().native_handle(), true, ignored);
  }

  // How far a blocking call may outlast its deadline, and how far short of it a time-out already
  // set may end before it is set again (the call then just waits once more).
  static constexpr std::chrono::microseconds timeoutSlack{1000};
  static constexpr std::chrono::microseconds timeoutShortfall{1'000'000};

  beast::tcp_stream next_;
  Clock::time_point deadline_ = Clock::time_point::max();
  bool timedOut_ = false;
  bool blocking_ = false;  // the descriptor is in blocking mode
  // The kernel's time-out per direction as last set; zero: never set.
  std::chrono::microseconds readTimeout_{0};
  std::chrono::microseconds writeTimeout_{0};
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
// side first, takes what the peer has already sent and ends the connection. Nobody waits for the
// peer's end: a station that never closes must not hold the connection for the rest of its read
// time. The descriptor itself stays open until the owner closes the connection, since a cancel
// hook may still name its number.
inline void teardown(beast::role_type role, DeadlineStream& stream, ErrorCode& error) {
  auto& socket = stream.lowest_layer();
  if (role == beast::role_type::server) socket.shutdown(tcp::socket::shutdown_send, error);
  if (error) return;
  char discard[2048];
  while (::recv(socket.native_handle(), discard, sizeof discard, MSG_DONTWAIT) > 0) {
  }
  ErrorCode ignored;  // a peer that has gone already is the end wanted
  socket.shutdown(tcp::socket::shutdown_both, ignored);
}

template <class Handler>
void async_teardown(beast::role_type role, DeadlineStream& stream, Handler&& handler) {
  using beast::websocket::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

}  // namespace ohmbrook::net
