/*
 * Turns the built-in JSON text into rows of strings and answers simple questions about them.
 * builtInCatalog runs parseCatalog once and keeps the result for the life of the process, so a
 * row's index means the same record at every call. riskyRecord looks at two columns of one row,
 * while stationKey works on any UTF-8 text and needs no catalogue.
 */
#include "desktop/station_catalog.h"

#include <utf8proc.h>

#include <nlohmann/json.hpp>

#include "desktop/reference_assets.h"

namespace ohmbrook::desktop {

base::Expected<std::vector<CatalogRow>> parseCatalog(std::string_view text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  // With exceptions turned off, malformed text gives a discarded value, which is no array and so
  // fails here too.
  if (!json.is_array()) return base::unexpected("invalid analysis data");
  std::vector<CatalogRow> rows;
  rows.reserve(json.size());
  for (const auto& item : json) {
    // One bad row rejects the whole text, so the rows that are returned keep their positions from
    // the JSON.
    if (!item.is_array() || item.size() != CatalogRow{}.size()) return base::unexpected("invalid analysis data");
    CatalogRow row;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (!item[i].is_string()) return base::unexpected("invalid analysis data");
      row[i] = item[i].get<std::string>();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<CatalogRow>& builtInCatalog() {
  static const std::vector<CatalogRow> rows = [] {
    auto parsed = parseCatalog(builtInCatalogText());
    return parsed.ok() ? std::move(parsed).value() : std::vector<CatalogRow>{};
  }();
  return rows;
}

bool riskyRecord(const CatalogRow& row) {
  return row[kSource] == "OCA Withdrawn" || row[kSpecification].find("misuse") != std::string::npos;
}

std::string stationKey(std::string_view text) {
  std::string key;
  auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (utf8proc_ssize_t i = 0, n = static_cast<utf8proc_ssize_t>(text.size()); i < n;) {
    utf8proc_int32_t point = 0;
    utf8proc_ssize_t length = utf8proc_iterate(bytes + i, n - i, &point);
    if (length <= 0) {
      ++i;  // a byte that starts no character is neither letter nor digit
      continue;
    }
    i += length;
    switch (utf8proc_category(point)) {
      case UTF8PROC_CATEGORY_LU:
      case UTF8PROC_CATEGORY_LL:
      case UTF8PROC_CATEGORY_LT:
      case UTF8PROC_CATEGORY_LM:
      case UTF8PROC_CATEGORY_LO:
      case UTF8PROC_CATEGORY_ND: {
        // utf8proc_tolower maps one code point to one code point, so four bytes, the longest UTF-8
        // form, are enough.
        utf8proc_uint8_t out[4];
        utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_tolower(point), out);
        key.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(written));
        break;
      }
      default:
        break;
    }
  }
  return key;
}

}  // namespace ohmbrook::desktop
