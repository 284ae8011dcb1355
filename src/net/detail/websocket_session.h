// The interface behind WebSocket, implemented once per stream type.
#pragma once

#include "net/websocket.h"

namespace ohmbrook::net {

class WebSocket::Impl {
 public:
  // Virtual because the implementation is owned and destroyed through this base.
  virtual ~Impl() = default;
  virtual const std::string& subprotocol() const = 0;
  virtual void setReadLimit(std::size_t bytes) = 0;
  virtual base::Expected<Message, Error> read(const base::Context& context, Clock::time_point deadline) = 0;
  virtual Error write(const base::Context& context, Clock::time_point deadline, std::string_view payload,
                      MessageKind kind) = 0;
  virtual Error close(const base::Context& context, Clock::time_point deadline, int code,
                      std::string_view reason) = 0;
  virtual void closeNow() = 0;
  // Call this before a second thread uses the connection: until then WebSocketStream runs each
  // operation as a blocking call on the calling thread, with no lock around the stream.
  virtual void enableDuplex() = 0;
};

}  // namespace ohmbrook::net
