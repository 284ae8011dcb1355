/*
 * Registers the bridge methods that run the desk's live hub: starting, stopping and clearing it,
 * reading its state and saving what it holds. Handlers keep references to the hub or the desk, so
 * the desk must outlive the table. A refused hub call becomes an error through configured, while
 * exports pass their bytes through offer to one of the desk's save dialogs.
 */
#include "desktop/live_methods.h"

#include "desktop/desk.h"
#include "live/certificates.h"
#include "live/hub.h"

namespace ohmbrook::desktop {
namespace {

base::Expected<Done> configured(bool ok) {
  if (!ok) return base::unexpected(live::invalidConfiguration);
  return Done{};
}

// A dialog that is not set is an error; the dialog's own true or false is passed on unchanged.
base::Expected<bool> offer(const SaveDialog& dialog, std::string_view bytes) {
  if (!dialog) return base::unexpected("no save dialog");
  return dialog(bytes);
}

}  // namespace

base::Expected<net::TrustPool> pickCA(const Desk& desk) {
  return live::selectCA([&desk](const std::string& title) -> std::optional<std::string> {
    if (!desk.archive.pick) return std::nullopt;
    Chosen chosen = desk.archive.pick(title);
    // A missing picker, a dismissed dialog and an empty choice all end as nullopt, so selectCA has
    // one case for nothing chosen.
    if (!chosen || chosen->empty()) return std::nullopt;
    return *chosen;
  });
}

void registerLiveMethods(MethodTable& table, Desk& desk) {
  live::Hub& hub = desk.bench;
  table.add("LiveInterfaces", [] { return base::Expected<std::vector<std::string>>(live::Hub::interfaces()); });
  // Arguments by reference: the table wipes its decoded copies once the call is answered.
  table.add("LiveServer", [&hub](const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                                 const std::vector<std::string>& passwords) {
    return configured(hub.start(address, port, ids, passwords));
  });
  table.add("LiveMutualServer", [&hub, &desk](const std::string& address, std::int64_t port,
                                              const std::vector<std::string>& ids,
                                              const std::vector<std::string>& commonNames) -> base::Expected<Done> {
    auto pool = pickCA(desk);
    // The page gets this fixed text; the error inside the pool is dropped.
    if (!pool) return base::unexpected("invalid analysis data");
    return configured(hub.startMutual(address, port, ids, commonNames, *pool));
  });
  table.add("LiveStop", [&hub] {
    hub.stop();
    return base::Expected<Done>(Done{});
  });
  table.add("LiveClear", [&hub] { return configured(hub.clear()); });
  table.add("LiveStatus", [&hub] { return base::Expected<live::Status>(hub.snapshot()); });
  table.add("LiveHealth", [&hub] { return base::Expected<live::Status>(hub.diagnostics()); });
  table.add("LiveCapture", [&hub](std::int64_t index) -> base::Expected<std::string> {
    auto recording = hub.recording(index);
    if (!recording) return base::unexpected(live::invalidConfiguration);
    return *recording;
  });
  table.add("LiveExport", [&hub, &desk](std::int64_t index) -> base::Expected<bool> {
    // Index -1 selects the CA text, 0 and up a recording. An empty CA, an index without a
    // recording and values such as -2 all fall through to the last line.
    if (index == -1) {
      std::string ca = hub.ca();
      if (!ca.empty()) return offer(desk.pem, ca);
    } else if (index >= 0) {
      if (auto recording = hub.recording(index)) return offer(desk.raw, *recording);
    }
    return base::unexpected("nothing to save");
  });
  table.add("LiveFleet", [&hub, &desk]() -> base::Expected<bool> {
    // Tested before the fleet JSON is built, so a missing dialog is reported ahead of a hub
    // refusal.
    if (!desk.summary) return base::unexpected("no save dialog");
    auto fleet = hub.fleetJSON();
    if (!fleet) return base::unexpected(live::invalidConfiguration);
    return offer(desk.summary, *fleet);
  });
}

}  // namespace ohmbrook::desktop
