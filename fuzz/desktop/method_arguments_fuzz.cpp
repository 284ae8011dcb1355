// The method table's argument decoding: a bridge request's envelope, then its positional
// arguments decoded into the parameter types of the Desk method of that name, by stand-ins that
// only decode and echo. A call that decodes must answer exactly what it was given.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop/bridge_protocol.h"
#include "desktop/method_table.h"
#include "desktop/wipe.h"
#include "lab/settings.h"

namespace {

using namespace ohmbrook;
using desktop::Done;

template <class T>
base::Expected<base::Json> echo(const T& value) {
  return base::Json(value);
}

base::Json encodeSettings(const lab::Settings& s) {
  return base::Json::object({{"peakW", s.peakW}, {"interval", s.interval}, {"sample", s.sample}, {"delayMS", s.delayMS}});
}

// The parameter lists of the real Desk methods, under their names.
desktop::MethodTable decodingTable() {
  desktop::MethodTable t;
  t.add("EnergyAudit", [](double metered, double billed) { return echo(std::vector<double>{metered, billed}); });
  t.add("FirmwareStats", [](const std::vector<std::int64_t>& delays, std::int64_t failures) {
    return base::Expected<base::Json>(base::Json::array({delays, failures}));
  });
  t.add("LiveServer", [](const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                         const std::vector<std::string>& passwords) {
    return base::Expected<base::Json>(base::Json::array({address, port, ids, passwords}));
  });
  t.add("LiveMutualServer", [](const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                               const std::vector<std::string>& commonNames) {
    return base::Expected<base::Json>(base::Json::array({address, port, ids, commonNames}));
  });
  t.add("LiveCapture", [](std::int64_t index) { return echo(std::vector<std::int64_t>{index}); });
  t.add("LiveExport", [](std::int64_t index) { return echo(std::vector<std::int64_t>{index}); });
  t.add("LiveStatus", [] { return base::Expected<base::Json>(base::Json::array()); });
  // The context is supplied by the table, not passed.
  t.add("Simulate", [](const base::Context&, const std::string& scenario) {
    return echo(std::vector<std::string>{scenario});
  });
  t.add("Custom", [](const base::Context&, const std::string& scenario, const lab::Settings& settings) {
    return base::Expected<base::Json>(base::Json::array({scenario, encodeSettings(settings)}));
  });
  t.add("Report", [](const std::vector<std::int64_t>& lines, const std::vector<std::string>& findings) {
    return base::Expected<base::Json>(base::Json::array({lines, findings}));
  });
  t.add("ExportPDF", [](const std::vector<std::int64_t>& lines, const std::vector<std::string>& findings,
                        const std::string& lang, std::int64_t total, const std::string& version) {
    return base::Expected<base::Json>(base::Json::array({lines, findings, lang, total, version}));
  });
  // The remaining decoders: flags, narrow integers and JSON taken as it is.
  t.add("Flags", [](bool a, int b, const base::Json& any) {
    return base::Expected<base::Json>(base::Json::array({a, b, any}));
  });
  t.add("Nothing", [] { return base::Expected<Done>(Done{}); });
  return t;
}

// Methods whose echo is their arguments themselves. A null list reads as an empty one, and
// lab settings fill in defaults, so those are compared by shape only.
bool echoesExactly(std::string_view method, const base::Json& args) {
  if (method == "Desk.Custom" || method == "Desk.Nothing") return false;
  for (const auto& arg : args)
    if (arg.is_null() || (arg.is_array() && std::any_of(arg.begin(), arg.end(), [](auto& a) { return a.is_null(); })))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const desktop::MethodTable table = decodingTable();
  auto request = desktop::parseBridgeRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!request.ok()) return 0;
  desktop::WipeOnExit wipeArgs(request->args);
  desktop::Reply reply = table.call(base::Context::background(), request->method, request->args);
  if (reply.ok()) {
    if (reply->is_array() && reply->size() != request->args.size()) std::abort();
    if (echoesExactly(request->method, request->args) && *reply != request->args) std::abort();
  } else if (reply.error().empty()) {
    std::abort();
  }
  std::string text = desktop::answerText(reply);
  if (base::parseJson(text).size() != 1) std::abort();
  return 0;
}
