// One WebSocket connection (server or client side, TLS or plain), driven by the calling thread.
//
// Every operation is bounded by a deadline and by a context: whichever ends first aborts it
// and leaves the connection unusable, so callers close it afterwards.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/context.h"
#include "base/expected.h"
#include "net/error.h"

namespace ohmbrook::net {

using Clock = std::chrono::steady_clock;

enum class MessageKind { text, binary };

struct Message {
  MessageKind kind = MessageKind::text;
  std::string payload;
};

class WebSocket {
 public:
  class Impl;
  explicit WebSocket(std::shared_ptr<Impl> impl);
  ~WebSocket();  // closes at once
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  // The subprotocol agreed in the handshake (server side: the one offered; client side: the
  // server's answer, which the caller compares with its request).
  const std::string& subprotocol() const;

  // A longer message ends the read with ErrorKind::messageTooLarge.
  void setReadLimit(std::size_t bytes);

  base::Expected<Message, Error> read(const base::Context& context, Clock::time_point deadline);
  Error write(const base::Context& context, Clock::time_point deadline, std::string_view payload,
              MessageKind kind = MessageKind::text);
  // Closing handshake with the given status and reason.
  Error close(const base::Context& context, Clock::time_point deadline, int code, std::string_view reason);
  // Drops the connection without a closing handshake.
  void closeNow();

  // From now on one thread may read while another writes (one of each at a time). Until then
  // every operation belongs to the one calling thread, which costs less.
  void enableDuplex();

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace ohmbrook::net
