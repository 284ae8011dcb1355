// A station's message, through both doors: decodeFrame on the text, and readFrame on a connection
// that delivers it (or fails). A frame that decodes is canonical: encoding it and decoding the
// result gives the same frame, the same one that parsing and then sorting gives, and its recording
// line is the one a document of the envelope's members would give.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/utf8.h"
#include "live/frame.h"
#include "live/recording_line.h"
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
  void enableDuplex() override {}

 private:
  std::string subprotocol_ = "ocpp2.0.1";
  net::MessageKind kind_;
  std::string payload_;
  net::ErrorKind failure_;
  std::size_t limit_ = SIZE_MAX;
};

// Nothing nested as deep as the frame limit, the top array's elements at depth 1.
bool tooDeep(const base::Json& value, std::size_t depth) {
  if (depth >= live::maxFrameDepth) return true;
  if (!value.is_structured()) return false;
  for (const auto& child : value)
    if (tooDeep(child, depth + 1)) return true;
  return false;
}

// The frame as parsing the whole text and then sorting it gives, or nothing.
std::optional<base::Json> parsedThenSorted(std::string_view text) {
  base::Json value;
  try {
    value = base::parseJson(base::replaceInvalidUtf8(text), live::maxFrameDepth + 1);
  } catch (const base::JsonError&) {
    return std::nullopt;
  }
  if (!value.is_array() || value.size() <= 2 || !value[1].is_string() ||
      value[1].get_ref<const std::string&>().empty() ||
      value[1].get_ref<const std::string&>().size() > live::maxMessageIdLength || !value.back().is_object())
    return std::nullopt;
  for (const auto& element : value)
    if (tooDeep(element, 1)) return std::nullopt;
  return live::canonical(value);
}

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
  auto reference = parsedThenSorted(text);
  if (frame.has_value() != reference.has_value()) std::abort();
  if (frame) {
    std::string written;
    try {
      written = base::writeJson(*frame);
    } catch (const base::JsonError&) {  // a number beyond what a double holds
    }
    if (!written.empty()) {
      if (written != base::writeJson(*reference)) std::abort();
      base::Nanos time{std::chrono::nanoseconds(static_cast<long long>(size) * 1'000'000'007LL)};
      base::Json envelope = base::Json::object();
      envelope["frame"] = *reference;
      envelope["from"] = "station";
      envelope["ocpp"] = "ocpp2.0.1";
      envelope["ts"] = base::formatRfc3339(time);
      if (live::recordingLine(written, "station", "ocpp2.0.1", time) != base::writeJson(envelope)) std::abort();
    }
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
