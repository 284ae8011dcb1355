/*
 * Judges the contract certificate in a message payload against the ID token and returns one
 * verdict text. contractCheck() tests presence, form, validity at the given time and then
 * identity, and the first failure decides. It checks no issuer or signature, which is why even the
 * best verdict leaves trust open.
 */
#include <openssl/x509.h>

#include <utf8proc.h>

#include "live/observe.h"
#include "live/pem.h"
#include "net/tls.h"

namespace ohmbrook::live {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\n\r\v\f";
  auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Hyphens removed and every code point simply case-folded.
std::u32string folded(std::string_view text) {
  std::u32string out;
  auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (utf8proc_ssize_t i = 0, n = static_cast<utf8proc_ssize_t>(text.size()); i < n;) {
    utf8proc_int32_t point = 0;
    utf8proc_ssize_t length = utf8proc_iterate(bytes + i, n - i, &point);
    // An undecodable byte counts as U+FFFD and advances by one, so the loop always moves on.
    if (length <= 0) {
      point = 0xFFFD;
      length = 1;
    }
    i += length;
    if (point == '-') continue;
    utf8proc_int32_t folding[4];
    int options = 0;
    utf8proc_ssize_t count = utf8proc_decompose_char(point, folding, 4, UTF8PROC_CASEFOLD, &options);
    // A full folding may yield several code points, as "ß" does with "ss". Then the lowercase form
    // is used, so one code point stays one.
    out.push_back(static_cast<char32_t>(count == 1 ? folding[0] : utf8proc_tolower(point)));
  }
  return out;
}

}  // namespace

std::string contractCheck(const base::Json& payload, const base::Json& idToken, base::Nanos time) {
  auto member = payload.find("certificate");
  if (member == payload.end() || !member->is_string()) return "No contract certificate";
  std::string_view text = trimmed(member->get_ref<const std::string&>());
  if (!text.starts_with("-----BEGIN CERTIFICATE-----")) return "Invalid certificate";
  auto block = nextPemBlock(text);
  if (!block || block->type != "CERTIFICATE") return "Invalid certificate";
  net::Certificate certificate = parseCertificate(block->der);
  if (!certificate || net::isCertificateAuthority(certificate.get())) return "Invalid certificate";

  std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(time));
  // X509_cmp_time reports an equal time as earlier, so a certificate is expired at its very
  // notAfter second but already valid at notBefore.
  if (X509_cmp_time(X509_get0_notAfter(certificate.get()), &seconds) < 0) return "Expired certificate";
  if (X509_cmp_time(X509_get0_notBefore(certificate.get()), &seconds) > 0) return "Certificate not yet valid";

  auto token = idToken.find("idToken");
  // An empty token is ruled out first, or it would equal the name of a certificate without one.
  // "DE-ABC-1" matches "deabc1".
  if (token != idToken.end() && token->is_string() && !token->get_ref<const std::string&>().empty() &&
      folded(token->get_ref<const std::string&>()) == folded(net::subjectCommonName(certificate.get())))
    return "Identity matches, trust unchecked";
  return "eMAID mismatch";
}

}  // namespace ohmbrook::live
