// WebSocket::Impl over one Beast stream type, with the io_context that drives it.
#pragma once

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
        bounds_(*io_, [this] { dropConnection(*stream_); }),
        readTimer_(*io_),
        writeTimer_(*io_) {
    stream_->auto_fragment(false);
    // The records that carried the upgrade request, credentials and all, have been wiped by now;
    // what follows is frames, which the hub records in the clear anyway, so wiping each of them
    // would only cost time.
    if (SSL* ssl = sslOf(stream_->next_layer())) SSL_clear_options(ssl, SSL_OP_CLEANSE_PLAINTEXT);
  }
  ~WebSocketStream() override { closeNow(); }

  const std::string& subprotocol() const override { return subprotocol_; }
  void setReadLimit(std::size_t bytes) override { stream_->read_message_max(bytes); }

  // The stream is touched only inside the operations' handlers, so that a duplex connection's
  // other thread never sees it half-way.
  base::Expected<Message, Error> read(const base::Context& context, Clock::time_point deadline) override {
    Message message;
    int closeCode = 0;
    Completion completion = run(
        context, deadline,
        [this, &message, &closeCode](auto done) {
          readBuffer_.consume(readBuffer_.size());
          stream_->async_read(readBuffer_, [this, &message, &closeCode, done](ErrorCode error, std::size_t) mutable {
            closeCode = stream_->reason().code;
            if (!error) {
              message.kind = messageKind(*stream_);
              message.payload = beast::buffers_to_string(readBuffer_.data());
            }
            done(error);
          });
        },
        readTimer_);
    if (completion.failed()) return base::unexpected(failure(completion, context, closeCode));
    return message;
  }

  Error write(const base::Context& context, Clock::time_point deadline, std::string_view payload,
              MessageKind kind) override {
    int closeCode = 0;
    Completion completion = run(
        context, deadline,
        [this, payload, kind, &closeCode](auto done) {
          stream_->text(kind == MessageKind::text);
          stream_->async_write(asio::const_buffer(payload.data(), payload.size()),
                               [this, &closeCode, done](ErrorCode error, std::size_t) mutable {
                                 closeCode = stream_->reason().code;
                                 done(error);
                               });
        },
        writeTimer_);
    return completion.failed() ? failure(completion, context, closeCode) : Error{};
  }

  Error close(const base::Context& context, Clock::time_point deadline, int code, std::string_view reason) override {
    websocket::close_reason why(static_cast<websocket::close_code>(code), beast::string_view(reason.data(), reason.size()));
    int closeCode = 0;
    Completion completion = run(
        context, deadline,
        [this, why, &closeCode](auto done) {
          stream_->async_close(why, [this, &closeCode, done](ErrorCode error) mutable {
            closeCode = stream_->reason().code;
            done(error);
          });
        },
        writeTimer_);
    return completion.failed() ? failure(completion, context, closeCode) : Error{};
  }

  void closeNow() override {
    if (!duplex_) {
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

  void enableDuplex() override { duplex_ = true; }

 private:
  template <class Start>
  Completion run(const base::Context& context, Clock::time_point deadline, Start start,
                 asio::steady_timer& timer) {
    if (!duplex_) return bounds_.run(context, deadline, start);
    return runShared(context, deadline, start, timer);
  }

  // One operation of a duplex connection. Every touch of the stream happens in a handler of the
  // io_context, and the io_context is run by one waiting thread at a time: the one that holds
  // the driver lock runs handlers for both operations and wakes the other when its one is done.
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
  ConnectionBounds bounds_;  // before the stream and the io_context go
  // Duplex mode only: a timer per direction, the driver of the io_context, and the waiters' wake-up.
  asio::steady_timer readTimer_;
  asio::steady_timer writeTimer_;
  std::atomic<bool> duplex_{false};
  std::mutex driverMu_;
  std::mutex waitMu_;
  std::condition_variable waitCv_;
};

}  // namespace ohmbrook::net
