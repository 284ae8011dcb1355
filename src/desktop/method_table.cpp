#include "desktop/method_table.h"

#include <exception>

#include "base/log.h"

namespace ohmbrook::desktop {

base::Json replyJson(const Reply& reply) {
  base::Json out = base::Json::object();
  if (!reply.error.empty()) out["error"] = reply.error;
  else out["result"] = reply.result;
  return out;
}

Reply MethodTable::call(const base::Context& ctx, std::string_view method, const base::Json& args) const {
  constexpr std::string_view prefix = "Desk.";
  if (method.substr(0, prefix.size()) != prefix) return {nullptr, "unknown method " + std::string(method)};
  auto it = handlers_.find(method.substr(prefix.size()));
  if (it == handlers_.end()) return {nullptr, "unknown method " + std::string(method)};
  try {
    return it->second(ctx, args);
  } catch (const std::exception& e) {
    // A method that throws is a fault of ours; the call fails, the process keeps serving.
    base::logError(std::string(method) + ": " + e.what());
    return {nullptr, std::string(method) + " failed"};
  }
}

std::vector<std::string> MethodTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, handler] : handlers_) out.push_back("Desk." + name);
  return out;
}

}  // namespace ohmbrook::desktop
