#include "desktop/method_table.h"

#include <exception>

#include "base/log.h"

namespace ohmbrook::desktop {

Reply MethodTable::call(const base::Context& ctx, std::string_view method, const base::Json& args) const {
  auto unknown = [&] { return base::unexpected("unknown method " + std::string(method)); };
  if (!method.starts_with(kServicePrefix)) return unknown();
  auto it = handlers_.find(method.substr(kServicePrefix.size()));
  if (it == handlers_.end()) return unknown();
  try {
    return it->second(ctx, args);
  } catch (const std::exception& e) {
    // A method that throws is a fault of ours; the call fails, the process keeps serving.
    base::logError(std::string(method) + ": " + e.what());
    return base::unexpected(std::string(method) + " failed");
  }
}

std::vector<std::string> MethodTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, handler] : handlers_) out.push_back(std::string(kServicePrefix) + name);
  return out;
}

}  // namespace ohmbrook::desktop
