/*
 * Maps the outcome of a bounded operation to an ErrorKind and a text. classify looks at the
 * deadline and cancellation first and then at the error code. Errors of OpenSSL's category go on
 * to tlsError, which uses the connection's verify result to tell certificate failures from other
 * TLS ones.
 */
#include "net/detail/errors.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace ohmbrook::net {
namespace {

// True when the chain did not lead to a trusted issuer; other verify failures, such as an expired
// certificate, end up as tlsVerification.
bool unknownAuthority(long verifyResult) {
  switch (verifyResult) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return true;
    default:
      return false;
  }
}

Error tlsError(const ErrorCode& error, SSL* ssl) {
  int reason = ERR_GET_REASON(static_cast<unsigned long>(error.value()));
  // In TLS 1.3 a client can finish its handshake before the server rejects a missing certificate,
  // so this alert may surface on a later read.
  if (reason == SSL_R_TLSV13_ALERT_CERTIFICATE_REQUIRED)
    return {ErrorKind::tlsCertificateRequired, "remote error: tls: certificate required"};
  // A failed signature check can surface as a crypto-library error rather than a verify failure
  // (a chain whose issuer has the right name but another key); the verify result tells.
  long verify = ssl ? SSL_get_verify_result(ssl) : X509_V_OK;
  if ((reason == SSL_R_CERTIFICATE_VERIFY_FAILED && ssl) || verify != X509_V_OK) {
    if (unknownAuthority(verify)) return {ErrorKind::tlsUnknownAuthority, "x509: certificate signed by unknown authority"};
    return {ErrorKind::tlsVerification, std::string("x509: ") + X509_verify_cert_error_string(verify)};
  }
  return {ErrorKind::tls, "tls: " + error.message()};
}

}  // namespace

Error classify(const Completion& completion, const base::Context& context, SSL* ssl, int closeCode) {
  // Tested before the error code, which would only show that the operation ended and not why.
  if (completion.timedOut) return {ErrorKind::timeout, "i/o timeout"};
  if (completion.cancelled) return {ErrorKind::cancelled, context.error()};
  const ErrorCode& error = completion.error;
  if (!error) return {};
  Error out;
  out.closeCode = closeCode;
  out.text = error.message();
  // Comes before the close code test, so an oversized message keeps its kind even when closeCode
  // is set.
  if (error == websocket::error::message_too_big || error == http::error::buffer_overflow) {
    out.kind = ErrorKind::messageTooLarge;
  } else if (closeCode != 0 || error == websocket::error::closed) {
    out.kind = ErrorKind::closed;
    out.text = "websocket: close " + std::to_string(closeCode);
  } else if (error == asio::error::eof || error == http::error::end_of_stream ||
             error == asio::ssl::error::stream_truncated || error == http::error::partial_message) {
    out.kind = ErrorKind::endOfStream;
  } else if (error == asio::error::connection_reset || error == asio::error::broken_pipe) {
    out.kind = ErrorKind::connectionReset;
  } else if (error == asio::error::connection_refused) {
    out.kind = ErrorKind::connectionRefused;
  } else if (error.category() == asio::error::get_ssl_category()) {
    return tlsError(error, ssl);
  } else {
    out.kind = ErrorKind::other;
  }
  return out;
}

}  // namespace ohmbrook::net
