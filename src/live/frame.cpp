#include "live/frame.h"

#include <algorithm>
#include <vector>

namespace ohmbrook::live {
namespace {

// Length of a valid UTF-8 sequence at text[i], 0 when the byte starts none.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = at(i);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length <= 1 || i + length > text.size()) return length == 1 ? 1 : 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  unsigned char second = at(i + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second >= 0x90))
    return 0;
  return length;
}

std::string replaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

bool tooDeep(const base::Json& value, std::size_t depth) {
  if (depth >= maxFrameDepth) return true;
  if (!value.is_structured()) return false;
  for (const auto& child : value)
    if (tooDeep(child, depth + 1)) return true;
  return false;
}

}  // namespace

base::Json canonical(const base::Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_array()) {
    base::Json out = base::Json::array();
    for (const auto& item : value) out.push_back(canonical(item));
    return out;
  }
  if (value.is_object()) {
    std::vector<std::string> names;
    for (const auto& [name, item] : value.items()) names.push_back(name);
    std::sort(names.begin(), names.end());
    base::Json out = base::Json::object();
    for (const auto& name : names) out[name] = canonical(value[name]);
    return out;
  }
  return value;
}

std::optional<Frame> decodeFrame(std::string_view text) {
  base::Json value;
  try {
    // Parsing deeper than the frame limit is never needed; the bound keeps hostile nesting cheap.
    value = base::parseJson(replaceInvalidUtf8(text), maxFrameDepth + 1);
  } catch (const base::JsonError&) {
    return std::nullopt;
  }
  if (!value.is_array() || value.size() <= 2) return std::nullopt;
  const auto& id = value[1];
  if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > 36)
    return std::nullopt;
  if (!value.back().is_object()) return std::nullopt;
  for (const auto& element : value)
    if (tooDeep(element, 1)) return std::nullopt;
  return canonical(value);
}

FrameRead readFrame(const base::Context& context, net::WebSocket& socket, std::chrono::steady_clock::duration timeout,
                    bool* dropped) {
  socket.setReadLimit(maxMessageBytes);
  net::Message message;
  net::Error error = socket.read(context, net::Clock::now() + timeout, message);
  if (error) {
    bool ended = error.kind == net::ErrorKind::timeout || error.kind == net::ErrorKind::cancelled;
    if (dropped) {
      bool closedForRestart = error.closeCode == 1001 || error.closeCode == 1012;
      bool wentAway = error.closeCode == 0 &&
                      (error.kind == net::ErrorKind::endOfStream || error.kind == net::ErrorKind::connectionReset);
      *dropped = !ended && (closedForRestart || wentAway);
    }
    return {std::nullopt, ended ? "Timeout" : "Disconnected"};
  }
  if (message.kind != net::MessageKind::text) return {std::nullopt, "Invalid frame"};
  auto frame = decodeFrame(message.payload);
  if (!frame) return {std::nullopt, "Invalid frame"};
  return {std::move(frame), ""};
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
