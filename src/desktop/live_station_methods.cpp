/*
 * Answers the bridge calls that open a station connection from the desk's hub. Two of the methods
 * share access, which gathers the optional parts in turn, first the client identity and then the
 * private CA pool, and calls the hub once the requested parts are there. A refusal on the way
 * returns before the hub is touched. The handlers hold the desk by reference, so it must outlive
 * the table.
 */
#include "desktop/live_station_methods.h"

#include "desktop/desk.h"
#include "desktop/live_methods.h"
#include "live/certificates.h"
#include "live/hub.h"
#include "live/station_client.h"

namespace ohmbrook::desktop {
namespace {

base::Expected<Done> configured(bool ok) {
  if (!ok) return base::unexpected(live::invalidConfiguration);
  return Done{};
}

// The station's identity file, chosen by the user; its message when there is none.
base::Expected<net::Identity> chooseIdentity(const Desk& desk, const std::string& password) {
  // Identity and password exclude each other: a non-empty password is refused here even when a
  // dialog is available.
  if (!password.empty() || !desk.chooseIdentity) return base::unexpected("client identity unavailable");
  Chosen chosen = desk.chooseIdentity();
  if (!chosen || chosen->empty()) return base::unexpected("no identity selected");
  auto identity = live::loadIdentity(*chosen);
  if (!identity) return base::unexpected("invalid client identity");
  return std::move(*identity);
}

base::Expected<Done> access(Desk& desk, const std::string& url, const std::string& id, const std::string& password,
                            const std::string& protocol, bool useIdentity, bool reconnect, bool privateCA) {
  // Stays empty when no identity was asked for, and is handed to the hub in that state.
  std::optional<net::Identity> identity;
  if (useIdentity) {
    // Comes ahead of the settings check, so a password sent along with useIdentity gets this
    // message and not invalidConfiguration.
    if (!password.empty()) return base::unexpected("client identity unavailable");  // before any dialog
    // Settings the hub would refuse anyway are refused before the user is sent to a file dialog.
    if (!live::validClientSettings(url, id, password, protocol, true)) return base::unexpected(live::invalidConfiguration);
    auto chosen = chooseIdentity(desk, password);
    if (!chosen) return base::unexpected(chosen.error());
    identity = std::move(*chosen);
  }
  if (!privateCA) return configured(desk.bench.connect(url, id, password, protocol, identity, reconnect));
  // Reached only after the identity step has succeeded, so the user never faces the second dialog
  // when the first one failed.
  auto pool = pickCA(desk);
  if (!pool) return base::unexpected("invalid analysis data");
  return configured(desk.bench.connectPrivate(url, id, password, protocol, identity, reconnect, *pool));
}

}  // namespace

void registerLiveStationMethods(MethodTable& table, Desk& desk) {
  // Arguments by reference: the table wipes its decoded copies once the call is answered.
  table.add("LiveStation", [&desk](const std::string& url, const std::string& id, const std::string& password,
                                   const std::string& protocol) {
    return configured(desk.bench.dial(url, id, password, protocol));
  });
  table.add("LiveConnect", [&desk](const std::string& url, const std::string& id, const std::string& password,
                                   const std::string& protocol, bool useIdentity, bool reconnect) {
    // The same path as LiveAccess with privateCA fixed to false, so no CA dialog opens.
    return access(desk, url, id, password, protocol, useIdentity, reconnect, false);
  });
  table.add("LiveAccess", [&desk](const std::string& url, const std::string& id, const std::string& password,
                                  const std::string& protocol, bool useIdentity, bool reconnect, bool privateCA) {
    return access(desk, url, id, password, protocol, useIdentity, reconnect, privateCA);
  });
  table.add("LiveVirtual", [&desk](std::int64_t port) { return configured(desk.bench.virtualLab(port)); });
}

}  // namespace ohmbrook::desktop
