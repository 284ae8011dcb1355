// Overwriting what held a bridge request before its memory is given back: its text may carry
// station passwords.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "base/wipe.h"
#include "base/json.h"

namespace ohmbrook::desktop {

// Every string value and member name of the document, at every level.
void wipeJson(base::Json& document);

// Decoded arguments: strings, lists of them and JSON values are wiped; numbers, flags and
// records of numbers hold nothing worth wiping.
inline void wipeDecoded(std::string& value) { base::wipe(value); }
inline void wipeDecoded(base::Json& value) { wipeJson(value); }
template <class T>
void wipeDecoded(T&) {}
template <class T>
void wipeDecoded(std::vector<T>& values);
template <class... T>
void wipeDecoded(std::tuple<T...>& values);

template <class T>
void wipeDecoded(std::vector<T>& values) {
  for (auto& value : values) wipeDecoded(value);
}
template <class... T>
void wipeDecoded(std::tuple<T...>& values) {
  std::apply([](auto&... value) { (wipeDecoded(value), ...); }, values);
}

// Wipes what it guards when the scope ends, however it ends.
template <class T>
class WipeOnExit {
 public:
  explicit WipeOnExit(T& guarded) : guarded_(guarded) {}
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;
  ~WipeOnExit() { wipeDecoded(guarded_); }

 private:
  T& guarded_;
};

}  // namespace ohmbrook::desktop
