#include "live/frame.h"

#include "base/utf8.h"
#include "live/limits.h"

namespace ohmbrook::live {
namespace {

bool tooDeep(const base::Json& value, std::size_t depth) {
  if (depth >= maxFrameDepth) return true;
  if (!value.is_structured()) return false;
  for (const auto& child : value)
    if (tooDeep(child, depth + 1)) return true;
  return false;
}

}  // namespace

base::Json canonical(const base::Json& value) {
  return base::withSortedMembers(value, [](const base::Json& leaf) -> base::Json {
    if (leaf.is_number()) return leaf.get<double>();
    return leaf;
  });
}

std::optional<Frame> decodeFrame(std::string_view text) {
  base::Json value;
  try {
    // Parsing deeper than the frame limit is never needed; the bound keeps hostile nesting cheap.
    value = base::parseJson(base::replaceInvalidUtf8(text), maxFrameDepth + 1);
  } catch (const base::JsonError&) {
    return std::nullopt;
  }
  if (!value.is_array() || value.size() <= 2) return std::nullopt;
  const auto& id = value[1];
  if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > maxMessageIdLength)
    return std::nullopt;
  if (!value.back().is_object()) return std::nullopt;
  for (const auto& element : value)
    if (tooDeep(element, 1)) return std::nullopt;
  return canonical(value);
}

base::Expected<Frame> readFrame(const base::Context& context, net::WebSocket& socket,
                                std::chrono::steady_clock::duration timeout) {
  socket.setReadLimit(maxMessageBytes);
  auto message = socket.read(context, net::Clock::now() + timeout);
  if (!message) {
    net::ErrorKind kind = message.error().kind;
    bool ended = kind == net::ErrorKind::timeout || kind == net::ErrorKind::cancelled;
    return base::unexpected(ended ? "Timeout" : "Disconnected");
  }
  if (message->kind != net::MessageKind::text) return base::unexpected("Invalid frame");
  auto frame = decodeFrame(message->payload);
  if (!frame) return base::unexpected("Invalid frame");
  return std::move(*frame);
}

std::string encodeFrame(const Frame& frame) { return base::writeJson(canonical(frame)); }

std::optional<double> numberAt(const Frame& frame, std::size_t index) {
  if (!frame.is_array() || index >= frame.size() || !frame[index].is_number()) return std::nullopt;
  return frame[index].get<double>();
}

bool isMessageType(const Frame& frame, double type) {
  auto first = numberAt(frame, 0);
  return first && *first == type;
}

}  // namespace ohmbrook::live
