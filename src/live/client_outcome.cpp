#include "live/client_outcome.h"

namespace ohmbrook::live {

AttemptEnd dialOutcome(const net::Error& error, std::size_t attempt, bool identity) {
  using net::ErrorKind;
  // First match wins: the server's demands, then its answers, then the network.
  if (error.kind == ErrorKind::tlsCertificateRequired || error.text.find("tls: certificate required") != std::string::npos)
    return {"Client certificate required"};
  if (error.kind == ErrorKind::tlsUnknownAuthority || error.kind == ErrorKind::tlsVerification)
    return {"Check TLS certificate"};
  if (error.kind == ErrorKind::httpStatus) {
    if (error.httpStatus == 401 || error.httpStatus == 403)
      return {identity ? "Check ID and certificate CN" : "Check ID and password"};
    if (error.httpStatus == 404) return {"Check endpoint"};
    return {"Handshake failed"};
  }
  if (error.kind == ErrorKind::handshake) return {"Handshake failed"};  // an answer, but no upgrade
  // No answer. Only a reconnect rides out a central system that is briefly away; a first attempt
  // that finds nobody is a wrong endpoint.
  bool momentary = error.kind == ErrorKind::connectionRefused || error.kind == ErrorKind::timeout ||
                   error.kind == ErrorKind::connectionReset;
  return {"Check endpoint", attempt > 0 && momentary};
}

}  // namespace ohmbrook::live
