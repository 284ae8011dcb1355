/*
 * Connects the page's method names to the V2G readers. The capture methods each take the whole
 * recording as Base64, decode it through captureBytes and hand a view of the bytes to one reader,
 * so no capture is kept between calls. VehicleOpen goes the other way: it turns a picked file into
 * the Base64 text that the page can send back.
 */
#include "desktop/v2g_methods.h"

#include <span>

#include <sys/stat.h>

#include "base/encoding.h"
#include "desktop/chosen_file.h"
#include "desktop/limits.h"
#include "v2g/message_tree.h"
#include "v2g/pair.h"
#include "v2g/read.h"
#include "v2g/streams.h"

namespace ohmbrook::desktop {

namespace {

// The capture's bytes, checked before any reading.
base::Expected<std::string> captureBytes(const std::string& base64) {
  // The encoded length is tested first, so oversized text is refused before any work goes into
  // decoding it; the decoded size has a limit of its own.
  if (base64.size() > kVehicleCaptureMaxBase64) return base::unexpected("invalid analysis data");
  auto bytes = base::base64Decode(base64);
  if (!bytes || bytes->size() > kVehicleCaptureMaxBytes) return base::unexpected("invalid analysis data");
  return std::move(*bytes);
}

// This is a view only: the string must outlive the span, so each handler holds its decoded bytes
// in a local while the reader runs.
std::span<const std::uint8_t> asBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The picked file's name and bytes; null when the user cancelled. A file over the limit is
// named with its size but not read.
base::Expected<base::Json> vehicleOpen(const OpenDialog& pick) {
  if (!pick) return base::unexpected("invalid analysis data");
  Chosen chosen = pick(kVehiclePickTitle);
  if (!chosen || chosen->empty()) return base::Json(nullptr);
  struct stat named {};
  // lstat does not follow links, so a symbolic link is refused here along with folders and
  // devices.
  if (::lstat(chosen->c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return base::unexpected("invalid analysis data");
  base::Json file = base::Json::object();
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text becomes
  // the name.
  file["name"] = chosen->substr(chosen->find_last_of('/') + 1);
  file["size"] = static_cast<std::int64_t>(named.st_size);
  file["data"] = "";
  if (static_cast<std::uint64_t>(named.st_size) > kVehicleCaptureMaxBytes) return file;
  base::Expected<std::string> bytes = readChosenFile(*chosen, kVehicleCaptureMaxBytes);
  if (!bytes) return base::unexpected(bytes.error());
  // The file may have changed since lstat, so the size is set again to match the bytes actually
  // read.
  file["size"] = static_cast<std::int64_t>(bytes->size());
  file["data"] = base::base64Encode(*bytes);
  return file;
}

}  // namespace

void registerV2gMethods(MethodTable& table, OpenDialog pick) {
  table.add("DINStreams", [](std::string capture) -> base::Expected<std::vector<v2g::Stream>> {
    auto bytes = captureBytes(capture);
    if (!bytes) return base::unexpected(bytes.error());
    return v2g::Streams(asBytes(*bytes));
  });
  table.add("DINStream", [](std::string capture, std::int64_t index) -> base::Expected<std::vector<v2g::Pair>> {
    auto bytes = captureBytes(capture);
    if (!bytes) return base::unexpected(bytes.error());
    return v2g::ReadStream(asBytes(*bytes), index);
  });
  table.add("VehicleDemand",
            [](std::string text, std::string protocol, std::string capture) -> base::Expected<std::vector<v2g::Pair>> {
              auto bytes = captureBytes(capture);
              if (!bytes) return base::unexpected(bytes.error());
              return v2g::readSelected(text, protocol, asBytes(*bytes), -1);
            });
  table.add("V2GMessage", [](std::string capture, std::int64_t index, std::int64_t packet) -> base::Expected<base::Json> {
    auto bytes = captureBytes(capture);
    if (!bytes) return base::unexpected(bytes.error());
    return v2g::messageTree(asBytes(*bytes), index, packet);
  });
  table.add("VehicleOpen", [pick = std::move(pick)]() { return vehicleOpen(pick); });
}

}  // namespace ohmbrook::desktop
