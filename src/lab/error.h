// Why a lab run failed: the text the caller reports, and the transport failure underneath.
#pragma once

#include <string>

#include "base/expected.h"
#include "net/error.h"

namespace ohmbrook::lab {

inline constexpr const char* unexpectedResponse = "unexpected lab protocol response";
inline constexpr const char* invalidSettings = "invalid lab settings";
inline constexpr const char* unknownScenario = "unknown lab scenario";

struct Error {
  std::string text;
  net::Error network;  // set when the transport failed; wrapping keeps it
};

inline base::Unexpected<Error> failWith(const char* text) { return base::unexpected(Error{text, {}}); }
inline base::Unexpected<Error> failProtocol() { return failWith(unexpectedResponse); }
inline base::Unexpected<Error> failNetwork(const net::Error& network) {
  return base::unexpected(Error{network.text, network});
}
// Hands a failed step's error on to the caller's own Expected.
template <class T>
base::Unexpected<Error> passOn(base::Expected<T, Error>& failed) {
  return base::unexpected(std::move(failed.error()));
}

// The step's success without its value, for a last step whose value nobody reads.
template <class T>
base::Expected<void, Error> succeeded(base::Expected<T, Error> step) {
  if (!step) return passOn(step);
  return {};
}

// "prefix" + cause, keeping what the cause says about the transport.
inline Error wrap(const std::string& prefix, Error cause) {
  cause.text = prefix + cause.text;
  return cause;
}

}  // namespace ohmbrook::lab
