#include "net/websocket.h"

#include "net/detail/websocket_session.h"

namespace ohmbrook::net {

WebSocket::WebSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebSocket::~WebSocket() { impl_->closeNow(); }

const std::string& WebSocket::subprotocol() const { return impl_->subprotocol(); }
void WebSocket::setReadLimit(std::size_t bytes) { impl_->setReadLimit(bytes); }

base::Expected<Message, Error> WebSocket::read(const base::Context& context, Clock::time_point deadline) {
  return impl_->read(context, deadline);
}

Error WebSocket::write(const base::Context& context, Clock::time_point deadline, std::string_view payload,
                       MessageKind kind) {
  return impl_->write(context, deadline, payload, kind);
}

Error WebSocket::close(const base::Context& context, Clock::time_point deadline, int code, std::string_view reason) {
  return impl_->close(context, deadline, code, reason);
}

void WebSocket::closeNow() { impl_->closeNow(); }
void WebSocket::enableDuplex() { impl_->enableDuplex(); }

}  // namespace ohmbrook::net
