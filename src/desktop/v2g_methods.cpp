#include "desktop/v2g_methods.h"

#include <span>

#include "base/encoding.h"
#include "desktop/limits.h"
#include "v2g/pair.h"
#include "v2g/read.h"
#include "v2g/streams.h"

namespace ohmbrook::desktop {

namespace {

// The capture's bytes, checked before any reading.
base::Expected<std::string> captureBytes(const std::string& base64) {
  if (base64.size() > kVehicleCaptureMaxBase64) return base::unexpected("invalid analysis data");
  auto bytes = base::base64Decode(base64);
  if (!bytes || bytes->size() > kVehicleCaptureMaxBytes) return base::unexpected("invalid analysis data");
  return std::move(*bytes);
}

std::span<const std::uint8_t> asBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

void registerV2gMethods(MethodTable& table) {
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
}

}  // namespace ohmbrook::desktop
