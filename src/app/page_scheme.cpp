/*
 * Registers the window's own URI scheme with WebKit and answers its requests from the built-in
 * files. For each request WebKit calls serveFile, which looks up the path and finishes the request
 * with either a not-found error or a 200 response.
 */
#include "app/page_scheme.h"

#include <string>

#include "app/static_files.h"

namespace ohmbrook::app {
namespace {

constexpr const char* kScheme = "ohmbrook";

// Only the path selects the file; the host and the query, such as "?desktop=1", play no part.
void serveFile(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  auto file = findPageFile(path, desktopBridgeScript());
  if (!file) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  std::string_view bytes = file->bytes;
  const std::string& type = file->contentType;
  // The bytes are built in and live as long as the process: no copy, nothing to free.
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  // The response takes its own reference to the stream, so both local references are dropped at
  // the end.
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes.size()));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", std::string(kContentSecurityPolicy).c_str());
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  // Takes over the headers, which is why they aren't released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

void servePageScheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kScheme, serveFile, nullptr, nullptr);
  // A secure scheme keeps the page from being treated as insecure content. CORS must be enabled
  // because module scripts, such as the bridge script, are fetched in CORS mode.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace ohmbrook::app
