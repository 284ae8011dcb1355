// Failures of the WebSocket layer as values, sorted into the kinds callers act on.
#pragma once

#include <string>

namespace ohmbrook::net {

enum class ErrorKind {
  none,
  timeout,                 // the caller's deadline passed
  cancelled,               // the caller's context ended
  closed,                  // the peer sent a close frame; see Error::closeCode
  endOfStream,             // the peer ended the connection without a close frame
  connectionReset,
  connectionRefused,
  messageTooLarge,         // a message above the read limit
  tlsUnknownAuthority,     // the peer's certificate does not chain to a trusted root
  tlsVerification,         // the peer's certificate chains but fails verification
  tlsCertificateRequired,  // the server demanded a client certificate
  tls,                     // any other TLS failure
  httpStatus,              // the server answered the upgrade with another status; see httpStatus
  handshake,               // a malformed upgrade exchange
  other,
};

struct Error {
  ErrorKind kind = ErrorKind::none;
  std::string text;
  int closeCode = 0;   // the peer's close status, 0 when none was received
  int httpStatus = 0;  // the server's answer to a refused upgrade

  explicit operator bool() const { return kind != ErrorKind::none; }
};

}  // namespace ohmbrook::net
