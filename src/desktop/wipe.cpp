#include "desktop/wipe.h"

namespace ohmbrook::desktop {

void wipeJson(base::Json& document) {
  if (document.is_string()) {
    base::wipe(document.get_ref<std::string&>());
    return;
  }
  if (document.is_array()) {
    for (auto& item : document) wipeJson(item);
    return;
  }
  if (!document.is_object()) return;
  for (auto it = document.begin(); it != document.end(); ++it) {
    // Member names are const inside the document; their characters are overwritten in place,
    // their length stays until the document is destroyed.
    const std::string& key = it.key();
    base::wipeBytes(const_cast<char*>(key.data()), key.size());
    wipeJson(it.value());
  }
}

}  // namespace ohmbrook::desktop
