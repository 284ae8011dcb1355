// WebSocket::Impl over one Beast stream type, with the io_context that drives it.
//
// Until a second thread joins (enableDuplex), every operation is one of Beast's blocking calls on
// the calling thread, bounded by the deadline layer at the bottom of the stream and ended by a
// shutdown of the descriptor when the context ends. A duplex connection runs Beast's asynchronous
// operations instead, since its two threads must take turns on the stream.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "net/detail/asio.h"
#include "net/detail/bounded_operation.h"
#include "net/detail/errors.h"
#include "net/detail/lenient_text_stream.h"
#include "net/detail/websocket_session.h"

namespace ohmbrook::net {

template <class Next>
class WebSocketStream final : public WebSocket::Impl {
 public:
  using Stream = websocket::stream<Next>;

  WebSocketStream(std::shared_ptr<asio::io_context> io, std::unique_ptr<Stream> stream, std::string subprotocol)
      : io_(std::move(io)),
        stream_(std::move(stream)),
        subprotocol_(std::move(subprotocol)),
        readTimer_(*io_),
        writeTimer_(*io_) {
    stream_->auto_fragment(false);
    // The records that carried the upgrade request, credentials and all, have been wiped by now;
    // what follows is frames, which the hub records in the clear anyway, so wiping each of them
    // would only cost time. For the same reason the record buffers are kept for the connection's
    // life: released after every record, as the TLS layer is set up by default, each frame would
    // allocate and free two of 16 KiB.
    if (SSL* ssl = sslOf(stream_->next_layer())) {
      SSL_clear_options(ssl, SSL_OP_CLEANSE_PLAINTEXT);
      SSL_clear_mode(ssl, SSL_MODE_RELEASE_BUFFERS);
    }
  }
  ~WebSocketStream() override { closeNow(); }

  const std::string& subprotocol() const override { return subprotocol_; }
  void setReadLimit(std::size_t bytes) override { stream_->read_message_max(bytes); }

  base::Expected<Message, Error> read(const base::Context& context, Clock::time_point deadline) override {
    Message message;
    int closeCode = 0;
    auto taken = [this, &message, &closeCode](ErrorCode error) {
      if (!error) {
        message.kind = messageKind(*stream_);
        message.payload = beast::buffers_to_string(readBuffer_.data());
      }
      return settled(error, closeCode);
    };
    Completion completion = perform(
        context, deadline, readTimer_,
        [&] {
          ErrorCode error;
          readBuffer_.consume(readBuffer_.size());
          stream_->read(readBuffer_, error);
          return taken(error);
        },
        [this, taken](auto finish) {
          readBuffer_.consume(readBuffer_.size());
          stream_->async_read(readBuffer_, [taken, finish](ErrorCode error, std::size_t) mutable { finish(taken(error)); });
        });
    if (completion.failed()) return base::unexpected(failure(completion, context, closeCode));
    return message;
  }

  Error write(const base::Context& context, Clock::time_point deadline, std::string_view payload,
              MessageKind kind) override {
    int closeCode = 0;
    asio::const_buffer bytes(payload.data(), payload.size());
    Completion completion = perform(
        context, deadline, writeTimer_,
        [&] {
          ErrorCode error;
          stream_->text(kind == MessageKind::text);
          stream_->write(bytes, error);
          return settled(error, closeCode);
        },
        [this, bytes, kind, &closeCode](auto finish) {
          stream_->text(kind == MessageKind::text);
          stream_->async_write(bytes, [this, &closeCode, finish](ErrorCode error, std::size_t) mutable {
            finish(settled(error, closeCode));
          });
        });
    return completion.failed() ? failure(completion, context, closeCode) : Error{};
  }

  Error close(const base::Context& context, Clock::time_point deadline, int code, std::string_view reason) override {
    websocket::close_reason why(static_cast<websocket::close_code>(code), beast::string_view(reason.data(), reason.size()));
    int closeCode = 0;
    Completion completion = perform(
        context, deadline, writeTimer_,
        [&] {
          ErrorCode error;
          stream_->close(why, error);
          return settled(error, closeCode);
        },
        [this, why, &closeCode](auto finish) {
          stream_->async_close(why, [this, &closeCode, finish](ErrorCode error) mutable { finish(settled(error, closeCode)); });
        });
    return completion.failed() ? failure(completion, context, closeCode) : Error{};
  }

  void closeNow() override {
    if (!duplex_) {
      unwatch();  // the descriptor is about to go, and its number to be reused
      dropConnection(*stream_);
      return;
    }
    // Handlers run only under the driver lock: holding it, the stream is ours; else the thread
    // that drives runs the drop.
    std::unique_lock driver(driverMu_, std::try_to_lock);
    if (driver.owns_lock())
      dropConnection(*stream_);
    else
      asio::post(*io_, [this] { dropConnection(*stream_); });
  }

  void enableDuplex() override {
    unwatch();  // from now on each operation hooks the context itself
    duplex_ = true;
  }

 private:
  // `blocking()` does the operation and returns its error; `start(finish)` begins it
  // asynchronously, for a duplex connection, and `finish(error)` must end it.
  template <class Blocking, class Start>
  Completion perform(const base::Context& context, Clock::time_point deadline, asio::steady_timer& timer,
                     Blocking blocking, Start start) {
    if (!duplex_) return runBlocking(context, deadline, blocking);
    return runShared(context, deadline, start, timer);
  }

  // Passes an operation's error on, noting the peer's close status beside it.
  ErrorCode settled(ErrorCode error, int& closeCode) {
    closeCode = stream_->reason().code;
    return error;
  }

  // One blocking operation; `operation()` returns its error.
  template <class Operation>
  Completion runBlocking(const base::Context& context, Clock::time_point deadline, Operation operation) {
    Completion completion;
    if (context.done()) {
      completion.cancelled = true;
      return completion;
    }
    watch(context);
    DeadlineStream& layer = deadlineLayer(*stream_);
    layer.setDeadline(deadline);
    completion.error = operation();
    completion.timedOut = layer.timedOut();
    if (!completion.timedOut && completion.error && context.done()) completion.cancelled = true;
    return completion;
  }

  // Ends every blocking call of the connection when the context ends. One callback serves all
  // operations under the same context, so an operation registers nothing of its own.
  void watch(const base::Context& context) {
    if (watching_ && watched_.sameAs(context)) return;
    unwatch();
    int descriptor = lowestSocket(*stream_).native_handle();
    watched_ = context;
    watchId_ = context.onDone([descriptor] { ::shutdown(descriptor, SHUT_RDWR); });
    watching_ = true;
  }
  // Returns once the callback can neither run nor be running.
  void unwatch() {
    if (!watching_) return;
    watched_.removeOnDone(watchId_);
    watching_ = false;
  }

  // One operation of a duplex connection. Every touch of the stream happens in a handler of the
  // io_context, so that the other thread never sees it half-way, and the io_context is run by one
  // waiting thread at a time: the one that holds the driver lock runs handlers for both
  // operations and wakes the other when its one is done.
  template <class Start>
  Completion runShared(const base::Context& context, Clock::time_point deadline, Start start,
                       asio::steady_timer& timer) {
    struct Operation {
      std::atomic<bool> finished{false};
      Completion completion;
    };
    auto operation = std::make_shared<Operation>();
    if (context.done()) {
      operation->completion.cancelled = true;
      return operation->completion;
    }
    CancelHook hook(context, *io_, [this] { dropConnection(*stream_); });
    asio::post(*io_, [this, operation, start, deadline, &timer] {
      timer.expires_at(deadline);
      timer.async_wait([this, operation](ErrorCode error) {
        if (error || operation->finished) return;
        operation->completion.timedOut = true;
        dropConnection(*stream_);
      });
      start([this, operation, &timer](ErrorCode error, auto&&...) {
        operation->completion.error = error;
        timer.cancel();
        {
          std::lock_guard lock(waitMu_);
          operation->finished = true;
        }
        waitCv_.notify_all();
      });
    });
    while (!operation->finished) {
      std::unique_lock driver(driverMu_, std::try_to_lock);
      if (driver.owns_lock()) {
        if (io_->stopped()) io_->restart();
        while (!operation->finished && io_->run_one() != 0) {
        }
        driver.unlock();
        waitCv_.notify_all();  // a waiter whose operation is still open drives next
        continue;
      }
      std::unique_lock wait(waitMu_);
      waitCv_.wait_for(wait, std::chrono::milliseconds(20), [&] { return operation->finished.load(); });
    }
    Completion completion = operation->completion;
    if (!completion.timedOut && completion.error && context.done()) completion.cancelled = true;
    return completion;
  }

  Error failure(const Completion& completion, const base::Context& context, int closeCode) {
    return classify(completion, context, sslOf(stream_->next_layer()), closeCode);
  }

  std::shared_ptr<asio::io_context> io_;
  std::unique_ptr<Stream> stream_;
  std::string subprotocol_;
  beast::flat_buffer readBuffer_;  // kept between reads: one allocation per connection, not per message
  // Blocking mode: the context whose end shuts the descriptor down.
  base::Context watched_;
  std::size_t watchId_ = 0;
  bool watching_ = false;
  // Duplex mode only: a timer per direction, the driver of the io_context, and the waiters' wake-up.
  asio::steady_timer readTimer_;
  asio::steady_timer writeTimer_;
  std::atomic<bool> duplex_{false};
  std::mutex driverMu_;
  std::mutex waitMu_;
  std::condition_variable waitCv_;
};

}  // namespace ohmbrook::net
