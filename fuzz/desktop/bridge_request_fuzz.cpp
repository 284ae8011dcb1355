// A bridge request as the page sends it, through envelope parsing and the real Desk's argument
// decoding to its answer. Dialogs are no-ops; methods that open sockets or run labs are left out.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "desktop/bridge_protocol.h"
#include "desktop/desk.h"
#include "desktop/limits.h"
#include "desktop/wipe.h"

namespace {

using namespace ohmbrook;

desktop::Dialogs noOpDialogs() {
  auto cancelSave = [](std::string_view) { return desktop::Saved(false); };
  desktop::Dialogs dialogs;
  dialogs.save = dialogs.summary = dialogs.pem = dialogs.raw = cancelSave;
  dialogs.chooseIdentity = [] { return desktop::Chosen(std::string()); };
  dialogs.pick = [](const std::string&) { return desktop::Chosen(std::string()); };
  return dialogs;
}

// Methods that answer from memory alone.
const std::set<std::string, std::less<>> kSafe = {
    "Desk.EnergyAudit", "Desk.FirmwareStats", "Desk.LiveInterfaces", "Desk.LiveStop",   "Desk.LiveClear",
    "Desk.LiveStatus",  "Desk.LiveHealth",    "Desk.LiveCapture",    "Desk.LiveExport", "Desk.LiveFleet",
    "Desk.ArchiveOpen", "Desk.ArchiveRead",   "Desk.ArchiveClear",
    "Desk.Incident",    "Desk.SaveSummary",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto desk = desktop::newDesk(noOpDialogs());
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto request = desktop::parseBridgeRequest(text);
  // The request reader reads the text inside a frame of its own (to overwrite the JSON reader's
  // scratch bytes): it must read exactly what the text read alone says.
  base::Json alone;
  bool parses = true;
  try {
    alone = base::parseJson(text, desktop::kBridgeDepth);
  } catch (const base::JsonError&) {
    parses = false;
  }
  if (!request.ok()) {
    if (request.error().rfind("invalid bridge request: ", 0) != 0) std::abort();
    const base::Json* method = parses ? base::findMember(alone, "method") : nullptr;
    const base::Json* args = parses ? base::findMember(alone, "args") : nullptr;
    bool shaped = parses && alone.is_object() && method && method->is_string() &&
                  (!args || args->is_array() || args->is_null());
    if (shaped) std::abort();
    return 0;
  }
  desktop::WipeOnExit wipeArgs(request->args);
  if (!parses || !request->args.is_array()) std::abort();
  if (request->method != *base::findMember(alone, "method")) std::abort();
  const base::Json* sentArgs = base::findMember(alone, "args");
  if (request->args != (sentArgs && sentArgs->is_array() ? *sentArgs : base::Json::array())) std::abort();
  // A name outside the table is answered without a call; of the table only the safe ones are called.
  std::string_view method = request->method;
  bool inTable = method.starts_with(desktop::kServicePrefix) &&
                 desk->methods().has(method.substr(desktop::kServicePrefix.size()));
  if (inTable && !kSafe.count(method)) return 0;
  desktop::BridgeAnswer answer = desktop::answerBridge(*desk, base::Context::background(), text);
  if (!answer.wellFormed) std::abort();
  auto reply = base::parseJson(answer.json);
  if (reply.size() != 1 || !(reply.contains("result") || (reply.contains("error") && reply["error"].is_string())))
    std::abort();
  return 0;
}
