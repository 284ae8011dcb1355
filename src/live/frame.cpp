/*
 * Converts between message text and JSON frames in one canonical form. readFrame() takes a message
 * from the socket and passes it to decodeFrame(), whose parser drives CanonicalBuilder event by
 * event, so no intermediate tree is built. In the other direction encodeFrame() relies on
 * appendFrame(), which sorts members where needed, so the order in which an object was built does
 * not show in its text. canonical() brings values built elsewhere into the decoder's form.
 */
#include "live/frame.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "live/limits.h"

namespace ohmbrook::live {
namespace {

// Builds a frame straight in its canonical form while it is parsed: numbers as doubles, object
// members sorted by name with the last of a repeated name kept, and nothing nested as deep as the
// frame limit (the top array's elements count as depth 1).
class CanonicalBuilder {
 public:
  bool null() { return put(base::Json(nullptr)); }
  bool boolean(bool v) { return put(base::Json(v)); }
  // A double holds integers exactly up to 2^53; beyond that they are rounded, so 9007199254740993
  // becomes 9007199254740992.
  bool number_integer(base::Json::number_integer_t v) { return put(base::Json(static_cast<double>(v))); }
  bool number_unsigned(base::Json::number_unsigned_t v) { return put(base::Json(static_cast<double>(v))); }
  bool number_float(base::Json::number_float_t v, const std::string&) { return put(base::Json(v)); }
  bool string(std::string& v) { return put(base::Json(std::move(v))); }
  bool binary(base::Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(true); }
  // The name waits in its object until the value is complete. For a nested value that is after the
  // inner container has closed.
  bool key(std::string& k) {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return close(); }
  // Returning false makes sax_parse report failure instead of throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  base::Json take() { return std::move(root_); }

 private:
  using Members = std::vector<std::pair<std::string, base::Json>>;
  // One container still being filled: `members` and `key` serve an object, `array` an array.
  // Members may hold repeated names until close() settles them.
  struct Open {
    bool object = false;
    base::Json array;
    Members members;
    std::string key;
  };

  // The stack size is the depth a new value would have. Were the limit 3, [[[]]] would pass, since
  // the innermost array sits at depth 2, but [[[1]]] would not.
  bool tooDeep() const { return stack_.size() >= maxFrameDepth; }

  bool open(bool object) {
    if (tooDeep()) return false;
    if (stack_.empty()) stack_.reserve(4);  // frames rarely nest deeper
    Open& container = stack_.emplace_back();
    container.object = object;
    if (!object) {
      container.array = base::Json::array();
      // A frame has three to five elements.
      if (stack_.size() == 1) container.array.get_ref<base::Json::array_t&>().reserve(5);
    }
    return true;
  }

  bool close() {
    // Taken off the stack before put(), so that the finished value lands in its parent and not in
    // itself.
    Open done = std::move(stack_.back());
    stack_.pop_back();
    if (!done.object) return put(std::move(done.array));
    Members& members = done.members;
    // The sort must be stable: repeated names then keep their text order, and the loop below keeps
    // the last of each group. {"a":1,"a":2} becomes {"a":2}.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    base::Json object = base::Json::object();
    // The names are unique once sorted, so the members go straight into the object's storage.
    auto& storage = static_cast<std::vector<std::pair<const std::string, base::Json>>&>(
        object.get_ref<base::Json::object_t&>());
    storage.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;  // a later one wins
      storage.emplace_back(std::move(members[i].first), std::move(members[i].second));
    }
    return put(std::move(object));
  }

  bool put(base::Json value) {
    // With nothing open, the value is the whole document.
    if (stack_.empty()) {
      root_ = std::move(value);
      return true;
    }
    if (tooDeep()) return false;
    Open& top = stack_.back();
    if (top.object)
      top.members.emplace_back(std::move(top.key), std::move(value));
    else
      top.array.push_back(std::move(value));
    return true;
  }

  std::vector<Open> stack_;
  base::Json root_;
};

// Going away (1001), restarting (1012), or gone without a close frame.
bool peerDropped(const net::Error& error) {
  // A close code, when there is one, decides alone: 1000 is no drop, whatever the error kind.
  if (error.closeCode != 0) return error.closeCode == 1001 || error.closeCode == 1012;
  return error.kind == net::ErrorKind::endOfStream || error.kind == net::ErrorKind::connectionReset;
}

// The order must be strictly ascending, so a repeated name also gives false. An empty object
// counts as sorted.
bool sortedMembers(const base::Json& object) {
  const std::string* last = nullptr;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (last && !(*last < it.key())) return false;
    last = &it.key();
  }
  return true;
}

}  // namespace

base::Json canonical(const base::Json& value) {
  return base::withSortedMembers(value, [](const base::Json& leaf) -> base::Json {
    if (leaf.is_number()) return leaf.get<double>();
    return leaf;
  });
}

std::optional<Frame> decodeFrame(std::string_view text) {
  CanonicalBuilder builder;
  // Only text with bytes to replace is copied.
  std::string valid;
  if (!base::validUtf8(text)) {
    valid = base::replaceInvalidUtf8(text);
    // `text` now points into `valid`, which is declared outside this block so that it lives until
    // parsing is done.
    text = valid;
  }
  // The last two arguments demand that the whole input is consumed and that comments are refused,
  // so text after the frame makes it invalid.
  if (!base::Json::sax_parse(text.begin(), text.end(), &builder, base::Json::input_format_t::json, true, false))
    return std::nullopt;
  base::Json value = builder.take();
  // Three elements are the least, as in [3,"id",{}]; this also makes reading value[1] valid. The
  // message type in value[0] is not checked here.
  if (!value.is_array() || value.size() <= 2) return std::nullopt;
  // The length limit counts bytes, so an ID with non-ASCII characters reaches it with fewer
  // characters.
  const auto& id = value[1];
  if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > maxMessageIdLength)
    return std::nullopt;
  if (!value.back().is_object()) return std::nullopt;
  return value;
}

base::Expected<Frame> readFrame(const base::Context& context, net::WebSocket& socket,
                                std::chrono::steady_clock::duration timeout, bool* dropped) {
  socket.setReadLimit(maxMessageBytes);
  auto message = socket.read(context, net::Clock::now() + timeout);
  if (!message) {
    const net::Error& error = message.error();
    net::ErrorKind kind = error.kind;
    bool ended = kind == net::ErrorKind::timeout || kind == net::ErrorKind::cancelled;
    // Written only when the read fails; after a message, even an invalid one, the caller's value
    // stands. A cancelled read counts as a timeout, not as a drop.
    if (dropped) *dropped = !ended && peerDropped(error);
    return base::unexpected(ended ? "Timeout" : "Disconnected");
  }
  if (message->kind != net::MessageKind::text) return base::unexpected("Invalid frame");
  auto frame = decodeFrame(message->payload);
  if (!frame) return base::unexpected("Invalid frame");
  return std::move(*frame);
}

void appendFrame(std::string& out, const Frame& frame) {
  switch (frame.type()) {
    case base::Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i) out += ',';
        appendFrame(out, frame[i]);
      }
      out += ']';
      return;
    }
    case base::Json::value_t::object: {
      auto member = [&](bool first, std::string_view name, const base::Json& value) {
        if (!first) out += ',';
        base::appendJsonString(out, name);
        out += ':';
        appendFrame(out, value);
      };
      out += '{';
      // The decoder and most builders put members in sorted order already: only other objects
      // need a sorted list of them.
      if (sortedMembers(frame)) {
        for (auto it = frame.begin(); it != frame.end(); ++it) member(it == frame.begin(), it.key(), it.value());
      } else {
        // Holds views and pointers into `frame`, so no value is copied; they stay valid because
        // the frame does not change meanwhile.
        std::vector<std::pair<std::string_view, const base::Json*>> members;
        members.reserve(frame.size());
        for (auto it = frame.begin(); it != frame.end(); ++it) members.emplace_back(it.key(), &it.value());
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < members.size(); ++i) member(i == 0, members[i].first, *members[i].second);
      }
      out += '}';
      return;
    }
    case base::Json::value_t::number_integer:
    // Integers go through double, so a 5 built in code is written like a 5 that was decoded.
    case base::Json::value_t::number_unsigned: out += base::formatNumber(frame.get<double>()); return;
    default: base::appendJson(out, frame);
  }
}

std::string encodeFrame(const Frame& frame) {
  std::string out;
  appendFrame(out, frame);
  return out;
}

std::optional<double> numberAt(const Frame& frame, std::size_t index) {
  // The range is tested before indexing, because reading past the end of a const array is
  // undefined.
  if (!frame.is_array() || index >= frame.size() || !frame[index].is_number()) return std::nullopt;
  return frame[index].get<double>();
}

// An empty frame or a first element that is not a number gives false.
bool isMessageType(const Frame& frame, double type) {
  auto first = numberAt(frame, 0);
  return first && *first == type;
}

}  // namespace ohmbrook::live
