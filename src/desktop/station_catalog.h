// The station certification catalogue: rows of nine texts, read once from the built-in data.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace ohmbrook::desktop {

// source, manufacturer, model, type, specification, country, firmware, number, source address
using CatalogRow = std::array<std::string, 9>;

enum CatalogColumn : std::size_t {
  kSource = 0,
  kManufacturer,
  kModel,
  kType,
  kSpecification,
  kCountry,
  kFirmware,
  kNumber,
  kAddress,
};

// The rows of a catalogue text: a JSON array of arrays of nine texts; anything else fails.
base::Expected<std::vector<CatalogRow>> parseCatalog(std::string_view text);

// The built-in rows, parsed on first use; empty when the built-in text did not parse.
const std::vector<CatalogRow>& builtInCatalog();

// A withdrawn certificate, or a listing that records a misuse of a certificate.
bool riskyRecord(const CatalogRow& row);

// Letters and digits lower-cased, everything else dropped: "ABB Terra AC" -> "abbterraac".
std::string stationKey(std::string_view text);

}  // namespace ohmbrook::desktop
