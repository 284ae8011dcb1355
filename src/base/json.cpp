/*
 * Writes, parses and reads JSON on top of nlohmann's document type, with its own text output and
 * tree building. Writing is one recursion that appends to a string, passing text through a single
 * escaper and doubles through the number formatter. Parsing feeds the library's SAX events to a
 * builder that keeps a stack of open containers and hands over the finished root. Member lookup
 * ignores ASCII case, and the typed decoders throw JsonError when the JSON type does not fit.
 */
#include "base/json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/utf8.h"

namespace ohmbrook::base {
namespace {

void appendHex4(std::string& out, unsigned value) {
  static const char digits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
}

// The bytes that stand for themselves in a string's text.
constexpr std::array<bool, 256> plainBytes = [] {
  std::array<bool, 256> plain{};
  // Bytes from 0x80 up stay false, because they must first pass the UTF-8 check in `writeString`.
  for (int b = 0x20; b < 0x80; ++b) plain[b] = b != '"' && b != '\\' && b != '<' && b != '>' && b != '&';
  return plain;
}();

void writeString(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    // Bytes that stand for themselves go in as one run.
    std::size_t plain = i;
    while (plain < s.size() && plainBytes[static_cast<unsigned char>(s[plain])]) ++plain;
    if (plain > i) {
      out.append(s.data() + i, plain - i);
      i = plain;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '<': case '>': case '&': appendHex4(out, c); break;
        default:
          if (c < 0x20) appendHex4(out, c);
          else out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    std::size_t n = utf8SequenceLength(s, i);
    if (n == 0) {  // invalid byte: replacement character, as readers would show it
      out += "\xEF\xBF\xBD";
      // Skips a single byte, so reading resumes right after it and a valid character that follows
      // is kept.
      ++i;
      continue;
    }
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8. Older JavaScript takes them as line
    // ends inside a string literal, so they are written as escapes.
    if (n == 3 && c == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
      appendHex4(out, static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out += '"';
}

void newline(std::string& out, bool indent, int depth) {
  if (!indent) return;
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Recurses once per nesting level. Parsed documents are bounded by the builder's depth limit; a
// value built in code is not checked here.
void writeValue(std::string& out, const Json& v, bool indent, int depth) {
  switch (v.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
    case Json::value_t::number_float: out += formatNumber(v.get<double>()); break;
    case Json::value_t::string: writeString(out, v.get_ref<const std::string&>()); break;
    case Json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        break;
      }
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        newline(out, indent, depth + 1);
        writeValue(out, item, indent, depth + 1);
      }
      // The closing bracket goes back to the container's own depth, one level left of its items.
      newline(out, indent, depth);
      out += ']';
      break;
    }
    case Json::value_t::object: {
      if (v.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, item] : v.items()) {
        if (!first) out += ',';
        first = false;
        newline(out, indent, depth + 1);
        writeString(out, key);
        out += indent ? ": " : ":";
        writeValue(out, item, indent, depth + 1);
      }
      newline(out, indent, depth);
      out += '}';
      break;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded: throw JsonError("value cannot be written as JSON");
  }
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// Builds the document itself so that a repeated name moves to its last position
// and keeps its last value, and so that nesting stays bounded.
class DomBuilder {
 public:
  explicit DomBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

  // A handler that returns false makes `sax_parse` stop and return false.
  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return put(Json(v)); }
  bool string(std::string& v) { return put(Json(std::move(v))); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(Json::object()); }
  // The name waits here until its value is complete, which for a nested container is when that
  // container closes. Inner containers use slots of their own, so this one survives them.
  bool key(std::string& k) {
    keys_.back() = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  Json take() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  bool open(Json container) {
    // Counts the containers already open: with a limit of 2, [[1]] passes and [[[1]]] fails at the
    // third bracket.
    if (stack_.size() >= maxDepth_) {
      error_ = "nesting too deep";
      return false;
    }
    stack_.push_back(std::move(container));
    // Arrays get a slot too, though they never use it, so that both stacks keep the same height.
    keys_.emplace_back();
    return true;
  }
  bool close() {
    Json done = std::move(stack_.back());
    stack_.pop_back();
    // The closed container's slot must go before `put`, which expects the parent on top of the
    // stack and the parent's waiting name at the back of `keys_`.
    keys_.pop_back();
    return put(std::move(done));
  }
  bool put(Json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Json& top = stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
    } else {
      // Assigning to an existing name would keep its old place, so it is erased first:
      // {"a":1,"b":2,"a":3} becomes {"b":2,"a":3}. Erasing an absent name does nothing.
      top.erase(keys_.back());
      top[keys_.back()] = std::move(value);
    }
    return true;
  }

  std::size_t maxDepth_;
  std::vector<Json> stack_;
  std::vector<std::string> keys_;
  Json root_;
  std::string error_;
};

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) throw JsonError("number is not finite");
  // Handled first because the whole-number path below would turn negative zero into "0".
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  // Whole numbers below 2^53 are exact, and their digits are the shortest text that reads back.
  if (std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value) {
    auto whole = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, whole.ptr);
  }
  // Without a precision, to_chars gives the fewest digits that read back as the same double.
  // 1500.5 comes out as "1.5005e+03", hence digits "15005" and exponent 3.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  // sci looks like "-d.ddde+XX": split into sign, digits and exponent.
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  std::string out = negative ? "-" : "";
  double magnitude = std::fabs(value);
  if (magnitude >= 1e-6 && magnitude < 1e21) {
    int point = exponent + 1;  // digits before the decimal point
    int n = static_cast<int>(digits.size());
    if (point <= 0) {
      // 0.00015 has digits "15" and exponent -4, so `point` is -3 and three zeros follow "0.".
      out += "0.";
      out.append(static_cast<std::size_t>(-point), '0');
      out += digits;
    } else if (point >= n) {
      out += digits;
      // 1e20 has the single digit "1" and `point` 21, so 20 zeros are added.
      out.append(static_cast<std::size_t>(point - n), '0');
    } else {
      // For 1500.5 `point` is 4, which splits "15005" into "1500" and "5".
      out += digits.substr(0, static_cast<std::size_t>(point));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += exponent < 0 ? "e-" : "e+";
  // Going through an int drops the leading zero of the exponent: "1.5e-07" becomes "1.5e-7".
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

// When a value cannot be written, the exception leaves the text so far in `out`: an array of 1 and
// a NaN leaves "[1,".
void appendJson(std::string& out, const Json& value) { writeValue(out, value, false, 0); }

void appendJsonString(std::string& out, std::string_view text) { writeString(out, text); }

std::string writeJson(const Json& value, bool indent) {
  std::string out;
  writeValue(out, value, indent, 0);
  return out;
}

Json parseJson(std::string_view text, std::size_t maxDepth) {
  DomBuilder builder(maxDepth);
  // The last two arguments make the parser refuse text after the document and refuse comments.
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
  if (!ok) throw JsonError(builder.error().empty() ? "invalid JSON" : builder.error());
  return builder.take();
}

// The result points into `object` and lasts only as long as that member stays in place. The scan
// runs to the end and gives an exact match no preference: "id" in {"id":1,"ID":2} finds 2.
const Json* findMember(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const Json* found = nullptr;
  for (const auto& [key, value] : object.items())
    if (equalFold(key, name)) found = &value;
  return found;
}

void decodeValue(const Json& json, bool& out) {
  if (!json.is_boolean()) throw JsonError("expected a boolean");
  out = json.get<bool>();
}

void decodeValue(const Json& json, std::int64_t& out) {
  // is_number_integer is also true for unsigned values, hence the second test. The parser stores 5
  // as unsigned and -5 as signed; 1.0 is a float and is refused.
  if (json.is_number_integer() && !json.is_number_unsigned()) {
    out = json.get<std::int64_t>();
    return;
  }
  if (json.is_number_unsigned()) {
    auto v = json.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw JsonError("integer out of range");
    out = static_cast<std::int64_t>(v);
    return;
  }
  throw JsonError("expected an integer");
}

void decodeValue(const Json& json, int& out) {
  // Reads through 64 bits so that the range check sees the full value; `out` is unchanged when it
  // throws.
  std::int64_t wide = 0;
  decodeValue(json, wide);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    throw JsonError("integer out of range");
  out = static_cast<int>(wide);
}

void decodeValue(const Json& json, double& out) {
  // Integers are accepted too; beyond 2^53 they may be rounded.
  if (!json.is_number()) throw JsonError("expected a number");
  out = json.get<double>();
}

void decodeValue(const Json& json, std::string& out) {
  if (!json.is_string()) throw JsonError("expected a string");
  out = json.get<std::string>();
}

void decodeValue(const Json& json, Json& out) { out = json; }

}  // namespace ohmbrook::base
