// Bridge methods by name: positional JSON arguments become typed parameters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/context.h"
#include "base/expected.h"
#include "base/json.h"
#include "desktop/bridge_protocol.h"
#include "desktop/wipe.h"

namespace ohmbrook::desktop {

// For methods whose only outcome is success or an error; reaches the page as null.
using Done = std::monostate;

// Values to JSON; records add their own encodeValue beside their type.
inline base::Json encodeValue(std::monostate) { return nullptr; }
// A string literal would land here, since pointer to bool beats the conversion to std::string;
// handlers should return std::string for text.
inline base::Json encodeValue(bool v) { return v; }
inline base::Json encodeValue(std::int64_t v) { return v; }
// Without this exact match a plain int would be ambiguous between the bool, int64_t and double
// overloads.
inline base::Json encodeValue(int v) { return v; }
inline base::Json encodeValue(double v) { return v; }
inline base::Json encodeValue(const std::string& v) { return v; }
inline base::Json encodeValue(const base::Json& v) { return v; }
template <class T>
base::Json encodeValue(const std::vector<T>& items) {
  base::Json out = base::Json::array();
  // The unqualified call lets argument-dependent lookup find a record's own encodeValue in the
  // namespace of its type. An empty vector gives an empty list, not null.
  for (const auto& item : items) out.push_back(encodeValue(item));
  return out;
}
template <class T, std::size_t N>
base::Json encodeValue(const std::array<T, N>& items) {
  base::Json out = base::Json::array();
  for (const auto& item : items) out.push_back(encodeValue(item));
  return out;
}

// Hides each method's C++ signature behind one Handler type. add deduces the parameter types, and
// the stored lambda runs invoke, which checks the argument count, decodes, calls and encodes the
// result.
class MethodTable {
 public:
  using Handler = std::function<Reply(const base::Context&, const base::Json& args)>;

  // `fn` returns base::Expected<T>; a first parameter of type `const base::Context&` is supplied by the bridge.
  template <class F>
  void add(std::string name, F fn) {
    // std::function deduces the signature from the callable, so a generic lambda does not compile
    // here. Its return type must be base::Expected itself.
    addTyped(std::move(name), std::function{std::move(fn)});
  }

  // `method` is the full bridge name, kServicePrefix followed by the method.
  Reply call(const base::Context& ctx, std::string_view method, const base::Json& args) const;

  // Takes the name without kServicePrefix, unlike call.
  bool has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }
  std::vector<std::string> names() const;

 private:
  template <class R, class... Args>
  void addTyped(std::string name, std::function<base::Expected<R>(Args...)> fn) {
    // Adding a name a second time replaces the earlier handler.
    handlers_[name] = [name, fn = std::move(fn)](const base::Context& ctx, const base::Json& args) {
      return invoke<R, Args...>(name, fn, ctx, args);
    };
  }

  template <class T>
  static constexpr bool isContext = std::is_same_v<std::decay_t<T>, base::Context>;

  template <class R, class... Args>
  static Reply invoke(const std::string& name, const std::function<base::Expected<R>(Args...)>& fn,
                      const base::Context& ctx, const base::Json& args) {
    // The branch is needed because tuple_element of an empty parameter list would not compile.
    constexpr bool wantsContext = [] {
      if constexpr (sizeof...(Args) == 0) return false;
      else return isContext<std::tuple_element_t<0, std::tuple<Args...>>>;
    }();
    constexpr std::size_t expected = sizeof...(Args) - (wantsContext ? 1 : 0);
    auto refuse = [&name](const std::string& why) -> Reply {
      return base::unexpected(std::string(kServicePrefix) + name + ": " + why);
    };
    // Both checks come before decoding, which indexes args without a bounds test of its own.
    if (!args.is_array()) return refuse("arguments must be a list");
    if (args.size() != expected)
      return refuse("expected " + std::to_string(expected) + " argument" + (expected == 1 ? "" : "s") + ", got " +
                    std::to_string(args.size()));
    // Declared ahead of the wiper, so the values still exist when it runs. Decayed types make the
    // tuple own what the handler's reference parameters refer to; a handler must not keep such
    // references.
    std::tuple<std::decay_t<Args>...> values;
    // Decoded arguments may hold secrets (station passwords): wiped however the call ends.
    WipeOnExit wipeOnExit(values);
    std::string error;
    convertAll<wantsContext>(values, ctx, args, error, std::index_sequence_for<Args...>{});
    if (!error.empty()) return refuse(error);
    // Passes the tuple's elements as lvalues. A parameter taken by value would be a further copy
    // that the wiper does not reach.
    base::Expected<R> result = std::apply(fn, values);
    if (!result.ok()) return base::unexpected(result.error().empty() ? "failed" : result.error());
    return encodeValue(result.value());
  }

  template <bool WantsContext, class Tuple, std::size_t... I>
  static void convertAll(Tuple& values, const base::Context& ctx, const base::Json& args, std::string& error,
                         std::index_sequence<I...>) {
    (convertOne<WantsContext, I>(std::get<I>(values), ctx, args, error), ...);
  }

  template <bool WantsContext, std::size_t I, class T>
  static void convertOne(T& out, const base::Context& ctx, const base::Json& args, std::string& error) {
    if constexpr (WantsContext && I == 0) {
      out = ctx;
    } else {
      // The context has no place in the JSON list: with one, parameter I = 2 reads args[1] and is
      // reported as argument 2.
      constexpr std::size_t position = WantsContext ? I - 1 : I;
      // Parameters are converted left to right, so the first error is kept and later arguments are
      // not decoded.
      if (!error.empty()) return;
      try {
        using base::decodeValue;
        decodeValue(args[position], out);
      } catch (const base::JsonError& e) {
        error = "argument " + std::to_string(position + 1) + ": " + e.what();
      }
    }
  }

  // Ordered, so names() lists alphabetically; std::less<> allows lookup by string_view without
  // building a string.
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace ohmbrook::desktop
