// Any text either fails to parse or is written as text that parses again; from then on writing is stable
// (the first write may turn -0.0 into "-0", which reads back as the integer 0).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ohmbrook::base::Json doc;
  try {
    doc = ohmbrook::base::parseJson(text);
  } catch (const ohmbrook::base::JsonError&) {
    return 0;
  }
  std::string once = ohmbrook::base::writeJson(doc);
  std::string twice = ohmbrook::base::writeJson(ohmbrook::base::parseJson(once));
  std::string thrice = ohmbrook::base::writeJson(ohmbrook::base::parseJson(twice));
  if (twice != thrice) std::abort();
  ohmbrook::base::writeJson(doc, true);
  if (doc.is_object()) ohmbrook::base::findMember(doc, "method");
  return 0;
}
