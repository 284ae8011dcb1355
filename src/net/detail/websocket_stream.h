// WebSocket::Impl over one Beast stream type, with the io_context that drives it.
#pragma once

#include <memory>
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
        bounds_(*io_, [this] { dropConnection(*stream_); }) {
    stream_->auto_fragment(false);
    // The records that carried the upgrade request, credentials and all, have been wiped by now;
    // what follows is frames, which the hub records in the clear anyway, so wiping each of them
    // would only cost time.
    if (SSL* ssl = sslOf(stream_->next_layer())) SSL_clear_options(ssl, SSL_OP_CLEANSE_PLAINTEXT);
  }
  ~WebSocketStream() override { closeNow(); }

  const std::string& subprotocol() const override { return subprotocol_; }
  void setReadLimit(std::size_t bytes) override { stream_->read_message_max(bytes); }

  base::Expected<Message, Error> read(const base::Context& context, Clock::time_point deadline) override {
    readBuffer_.consume(readBuffer_.size());
    Completion completion = run(context, deadline, [&](auto done) { stream_->async_read(readBuffer_, done); });
    if (completion.failed()) return base::unexpected(failure(completion, context));
    Message message;
    message.kind = messageKind(*stream_);
    message.payload = beast::buffers_to_string(readBuffer_.data());
    return message;
  }

  Error write(const base::Context& context, Clock::time_point deadline, std::string_view payload,
              MessageKind kind) override {
    stream_->text(kind == MessageKind::text);
    Completion completion = run(context, deadline, [&](auto done) {
      stream_->async_write(asio::const_buffer(payload.data(), payload.size()), done);
    });
    return completion.failed() ? failure(completion, context) : Error{};
  }

  Error close(const base::Context& context, Clock::time_point deadline, int code, std::string_view reason) override {
    websocket::close_reason why(static_cast<websocket::close_code>(code), beast::string_view(reason.data(), reason.size()));
    Completion completion = run(context, deadline, [&](auto done) { stream_->async_close(why, done); });
    return completion.failed() ? failure(completion, context) : Error{};
  }

  void closeNow() override { dropConnection(*stream_); }

 private:
  template <class Start>
  Completion run(const base::Context& context, Clock::time_point deadline, Start start) {
    return bounds_.run(context, deadline, start);
  }

  Error failure(const Completion& completion, const base::Context& context) {
    return classify(completion, context, sslOf(stream_->next_layer()), stream_->reason().code);
  }

  std::shared_ptr<asio::io_context> io_;
  std::unique_ptr<Stream> stream_;
  std::string subprotocol_;
  beast::flat_buffer readBuffer_;  // kept between reads: one allocation per connection, not per message
  ConnectionBounds bounds_;  // before the stream and the io_context go
};

}  // namespace ohmbrook::net
