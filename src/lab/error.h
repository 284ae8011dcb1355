// Why a lab run failed: the text the caller reports, and the transport failure underneath.
#pragma once

#include <stdexcept>
#include <string>

#include "net/error.h"

namespace ohmbrook::lab {

inline constexpr const char* unexpectedResponse = "unexpected lab protocol response";
inline constexpr const char* invalidSettings = "invalid lab settings";
inline constexpr const char* unknownScenario = "unknown lab scenario";

struct Error {
  std::string text;
  net::Error network;  // set when the transport failed; wrapping keeps it

  explicit operator bool() const { return !text.empty(); }
};

// Thrown inside a run by the endpoints and scripts; caught where the run ends.
class Failure : public std::runtime_error {
 public:
  explicit Failure(Error error) : std::runtime_error(error.text), error_(std::move(error)) {}
  const Error& error() const { return error_; }

 private:
  Error error_;
};

[[noreturn]] inline void failProtocol() { throw Failure(Error{unexpectedResponse, {}}); }

// "prefix" + cause, keeping what the cause says about the transport.
inline Error wrap(const std::string& prefix, Error cause) {
  cause.text = prefix + cause.text;
  return cause;
}

}  // namespace ohmbrook::lab
