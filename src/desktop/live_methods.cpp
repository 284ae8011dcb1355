#include "desktop/live_methods.h"

#include "base/encoding.h"
#include "desktop/desk.h"
#include "live/certificates.h"
#include "live/hub.h"

namespace ohmbrook::desktop {
namespace {

Result<Done> configured(bool ok) {
  if (!ok) return fail(live::invalidConfiguration);
  return Done{};
}

Result<bool> offer(const SaveDialog& dialog, std::string_view bytes) {
  if (!dialog) return fail("no save dialog");
  SaveOutcome outcome = dialog(bytes);
  if (!outcome.error.empty()) return fail(outcome.error);
  return outcome.saved;
}

void wipeAll(std::vector<std::string>& secrets) {
  for (auto& secret : secrets) base::wipe(secret);
}

}  // namespace

void registerLiveMethods(MethodTable& table, Desk& desk) {
  live::Hub& hub = desk.bench;
  table.add("LiveInterfaces", [] { return Result<std::vector<std::string>>(live::Hub::interfaces()); });
  table.add("LiveServer", [&hub](std::string address, std::int64_t port, std::vector<std::string> ids,
                                 std::vector<std::string> passwords) {
    bool started = hub.start(address, port, ids, passwords);
    wipeAll(passwords);
    return configured(started);
  });
  table.add("LiveMutualServer", [&hub, &desk](std::string address, std::int64_t port, std::vector<std::string> ids,
                                              std::vector<std::string> commonNames) -> Result<Done> {
    auto pool = live::selectCA([&desk](const std::string& title) -> std::optional<std::string> {
      if (!desk.archive.pick) return std::nullopt;
      OpenOutcome chosen = desk.archive.pick(title);
      if (!chosen.error.empty() || chosen.path.empty()) return std::nullopt;
      return chosen.path;
    });
    if (!pool) {
      wipeAll(commonNames);
      return fail("invalid analysis data");
    }
    bool started = hub.startMutual(address, port, ids, commonNames, *pool);
    wipeAll(commonNames);
    return configured(started);
  });
  table.add("LiveStop", [&hub] {
    hub.stop();
    return Result<Done>(Done{});
  });
  table.add("LiveClear", [&hub] { return configured(hub.clear()); });
  table.add("LiveStatus", [&hub] { return Result<live::Status>(hub.snapshot()); });
  table.add("LiveHealth", [&hub] { return Result<live::Status>(hub.diagnostics()); });
  table.add("LiveCapture", [&hub](std::int64_t index) -> Result<std::string> {
    auto recording = hub.recording(index);
    if (!recording) return fail(live::invalidConfiguration);
    return *recording;
  });
  table.add("LiveExport", [&hub, &desk](std::int64_t index) -> Result<bool> {
    if (index == -1) {
      std::string ca = hub.ca();
      if (!ca.empty()) return offer(desk.pem, ca);
    } else if (index >= 0) {
      if (auto recording = hub.recording(index)) return offer(desk.raw, *recording);
    }
    return fail("nothing to save");
  });
  table.add("LiveFleet", [&hub, &desk]() -> Result<bool> {
    if (!desk.summary) return fail("no save dialog");
    auto fleet = hub.fleetJSON();
    if (!fleet) return fail(live::invalidConfiguration);
    return offer(desk.summary, *fleet);
  });
}

}  // namespace ohmbrook::desktop
