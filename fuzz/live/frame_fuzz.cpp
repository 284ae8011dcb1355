// A station's message, through both doors: decodeFrame on the text, and readFrame on a connection
// that delivers it (or fails). A frame that decodes is canonical: encoding it and decoding the
// result gives the same frame.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "live/frame.h"
#include "live/limits.h"
#include "net/detail/websocket_session.h"

namespace {

using namespace ohmbrook;

// A connection that has exactly one message (or one failure) to give.
class OneMessage final : public net::WebSocket::Impl {
 public:
  OneMessage(net::MessageKind kind, std::string payload, net::ErrorKind failure)
      : kind_(kind), payload_(std::move(payload)), failure_(failure) {}

  const std::string& subprotocol() const override { return subprotocol_; }
  void setReadLimit(std::size_t bytes) override { limit_ = bytes; }
  base::Expected<net::Message, net::Error> read(const base::Context&, net::Clock::time_point) override {
    if (failure_ != net::ErrorKind::none) return base::unexpected(net::Error{failure_, "failed"});
    if (payload_.size() > limit_) return base::unexpected(net::Error{net::ErrorKind::messageTooLarge, "too big"});
    return net::Message{kind_, payload_};
  }
  net::Error write(const base::Context&, net::Clock::time_point, std::string_view, net::MessageKind) override {
    return {};
  }
  net::Error close(const base::Context&, net::Clock::time_point, int, std::string_view) override { return {}; }
  void closeNow() override {}

 private:
  std::string subprotocol_ = "ocpp2.0.1";
  net::MessageKind kind_;
  std::string payload_;
  net::ErrorKind failure_;
  std::size_t limit_ = SIZE_MAX;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  auto frame = live::decodeFrame(text);
  if (frame) {
    if (!frame->is_array() || frame->size() < 3 || !frame->back().is_object()) std::abort();
    auto again = live::decodeFrame(live::encodeFrame(*frame));
    if (!again || *again != *frame) std::abort();
  }

  // The first byte picks the message kind and, rarely, a failure of the connection.
  unsigned choice = data[0];
  auto kind = (choice & 1) ? net::MessageKind::binary : net::MessageKind::text;
  net::ErrorKind failure = net::ErrorKind::none;
  if ((choice >> 1) % 8 == 7) failure = (choice & 0x80) ? net::ErrorKind::timeout : net::ErrorKind::endOfStream;
  net::WebSocket socket(std::make_shared<OneMessage>(kind, std::string(text), failure));
  auto read = live::readFrame(base::Context::background(), socket, std::chrono::seconds(1));
  if (read) {
    if (kind != net::MessageKind::text || failure != net::ErrorKind::none || !frame || *read != *frame) std::abort();
  } else {
    const std::string& reason = read.error();
    if (reason != "Timeout" && reason != "Disconnected" && reason != "Invalid frame") std::abort();
    if (failure == net::ErrorKind::none && text.size() <= live::maxMessageBytes && kind == net::MessageKind::text &&
        frame)
      std::abort();
  }
  return 0;
}
