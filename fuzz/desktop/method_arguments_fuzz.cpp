// The method table's argument decoding: a bridge request's envelope, then its positional
// arguments decoded into every parameter type the Desk methods take, by methods that only
// decode and echo. A decoded call must answer what it was given.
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

base::Json encodeSettings(const lab::Settings& s) {
  return base::Json::object({{"peakW", s.peakW}, {"interval", s.interval}, {"sample", s.sample}, {"delayMS", s.delayMS}});
}

desktop::MethodTable decodingTable() {
  desktop::MethodTable t;
  // Shaped like EnergyAudit and FirmwareStats.
  t.add("Reals", [](double a, double b) { return base::Expected<std::vector<double>>(std::vector<double>{a, b}); });
  t.add("Counts", [](const std::vector<std::int64_t>& delays, std::int64_t failures) {
    auto out = delays;
    out.push_back(failures);
    return base::Expected<std::vector<std::int64_t>>(out);
  });
  // Shaped like LiveServer and LiveCapture.
  t.add("Server", [](const std::string& address, std::int64_t port, const std::vector<std::string>& ids,
                     const std::vector<std::string>& passwords) {
    return base::Expected<base::Json>(base::Json::array({address, port, ids, passwords}));
  });
  t.add("Index", [](std::int64_t index) { return base::Expected<std::int64_t>(index); });
  // Shaped like Simulate and Custom: the context is supplied, not passed.
  t.add("Scenario", [](const base::Context&, const std::string& scenario) {
    return base::Expected<std::string>(scenario);
  });
  t.add("Tuned", [](const base::Context&, const std::string& scenario, const lab::Settings& settings) {
    return base::Expected<base::Json>(base::Json::array({scenario, encodeSettings(settings)}));
  });
  t.add("Flags", [](bool a, int b, const base::Json& any) {
    return base::Expected<base::Json>(base::Json::array({a, b, any}));
  });
  t.add("Nothing", [] { return base::Expected<Done>(Done{}); });
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const desktop::MethodTable table = decodingTable();
  auto request = desktop::parseBridgeRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!request.ok()) return 0;
  desktop::WipeOnExit wipeArgs(request->args);
  desktop::Reply reply = table.call(base::Context::background(), request->method, request->args);
  if (reply.ok()) {
    // Every argument that decoded comes back, so nothing can have been read from outside the list.
    if (reply->is_array() && reply->size() > request->args.size() + 1) std::abort();
  } else if (reply.error().empty()) {
    std::abort();
  }
  std::string text = desktop::answerText(reply);
  if (base::parseJson(text).size() != 1) std::abort();
  return 0;
}
