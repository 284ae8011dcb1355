/*
 * Finds built-in files by request path and gives each a content type. Paths are compared exactly,
 * without percent-decoding, and the bytes are handed out as views, not copies.
 */
#include "app/static_files.h"

#include "app/ui_files.h"

namespace ohmbrook::app {

std::string contentTypeFor(std::string_view path) {
  // The size test comes first because the subtraction would wrap around for a path shorter than
  // the extension.
  auto ends = [&](std::string_view ext) { return path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext; };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".json")) return "application/json";
  if (ends(".png")) return "image/png";
  if (ends(".txt")) return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

std::optional<StaticFile> findUiFile(std::string_view target) {
  // "/desk.js?v=2" becomes "/desk.js", and "?desktop=1" leaves an empty path, which means the
  // index.
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (path == "/" || path.empty()) path = "/index.html";
  for (const auto& file : uiFiles())
    if (file.path == path) return StaticFile{file.bytes, contentTypeFor(path)};
  return std::nullopt;
}

std::optional<StaticFile> findPageFile(std::string_view target, std::string_view bridgeScript) {
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  // Tested before the built-in list, so the shell's own script wins at this path. An empty script
  // still gives a file, just one without bytes.
  if (path == kBridgePath) return StaticFile{bridgeScript, contentTypeFor(path)};
  return findUiFile(target);
}

bool uiComplete() {
  for (std::string_view needed : {std::string_view("/index.html"), std::string_view("/desk.js"),
                                  std::string_view("/style.css"), kWindowBridgeFile, kServeBridgeFile})
    if (!findUiFile(needed)) return false;
  return true;
}

namespace {

std::string_view builtInBytes(std::string_view path) {
  auto file = findUiFile(path);
  // The view refers to the built-in bytes, not to `file`, so it may be returned.
  return file ? file->bytes : std::string_view();
}

}  // namespace

std::string_view desktopBridgeScript() { return builtInBytes(kWindowBridgeFile); }
std::string_view serveBridgeScript() { return builtInBytes(kServeBridgeFile); }

}  // namespace ohmbrook::app
