/*
 * Builds the two callbacks through which the HTTP server answers: admit sees the head and may
 * refuse, handle answers what was let through. Files are answered directly on the calling thread,
 * while a bridge call is posted to the worker pool and responds from there.
 */
#include "app/serve_routes.h"

#include <optional>
#include <string>

#include "app/static_files.h"
#include "base/encoding.h"

namespace ohmbrook::app {
namespace {

constexpr std::string_view kBridgeRoute = "/bridge";

net::HttpResponse plain(int status, std::string_view text) {
  std::string body(text);
  body += '\n';
  return {status, {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}}, std::move(body)};
}

// For HEAD the body is left empty while the status and these headers stay the same as for GET.
net::HttpResponse fileResponse(std::string_view bytes, const std::string& type, bool head) {
  return {200,
          {{"Content-Type", type},
           {"Content-Security-Policy", std::string(kContentSecurityPolicy)},
           {"X-Content-Type-Options", "nosniff"},
           {"X-Frame-Options", "DENY"},
           {"Referrer-Policy", "no-referrer"},
           {"Cache-Control", "no-cache"}},
          head ? std::string() : std::string(bytes)};
}

std::string_view pathOf(const net::HttpRequest& request) {
  std::string_view target = request.target;
  // Without a '?' find returns npos and the whole target is kept; "/bridge?x=1" becomes "/bridge".
  return target.substr(0, target.find('?'));
}

}  // namespace

net::HttpRoutes serveRoutes(const ServeGuard& guard, ServeBridge bridge) {
  // The callbacks outlive this call, so both share ownership of the one bridge.
  auto shared = std::make_shared<const ServeBridge>(std::move(bridge));

  auto admit = [&guard, shared](const net::HttpRequest& head) -> std::optional<net::HttpResponse> {
    if (!guard.sameSite(head)) return plain(403, "forbidden");
    if (pathOf(head) == kBridgeRoute) {
      if (head.method != "POST") return plain(405, "method not allowed");
      if (!guard.tokenMatches(head)) return plain(403, "forbidden");
      if (shared->authorised) shared->authorised();
      return std::nullopt;
    }
    // Files need no token: the page must load before its script can send one.
    if (head.method != "GET" && head.method != "HEAD") return plain(405, "method not allowed");
    // Files take no body; one announced would only be read to be thrown away.
    bool announcesBody = head.hasHeader("Transfer-Encoding") ||
                         (head.hasHeader("Content-Length") && head.header("Content-Length") != "0");
    if (announcesBody) return plain(413, "request body too large");
    return std::nullopt;
  };

  auto handle = [shared](net::HttpRequest request, net::HttpResponder respond) {
    if (pathOf(request) == kBridgeRoute) {
      // The job owns the body and its own copies of the callbacks, because handle returns before a
      // worker runs it. It is mutable so that the body can be wiped in place.
      shared->workers->post([call = shared->answer, body = std::move(request.body), respond]() mutable {
        desktop::BridgeAnswer answer = call(body);
        base::wipe(body);  // may hold station passwords; answered now
        // The status tells only whether the request was well formed; the rest of the outcome is in
        // the JSON.
        respond({answer.wellFormed ? 200 : 400,
                 {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                 std::move(answer.json)});
      });
      return;
    }
    auto file = findPageFile(request.target, serveBridgeScript());
    if (!file) return respond(plain(404, "not found"));
    respond(fileResponse(file->bytes, file->contentType, request.method == "HEAD"));
  };

  return {std::move(admit), std::move(handle)};
}

}  // namespace ohmbrook::app
