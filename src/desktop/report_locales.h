// The report's languages and where each text comes from: built in (English, Russian) or the
// translations file (German, Spanish, Japanese, Chinese).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "desktop/findings.h"

namespace ohmbrook::desktop {

enum class ReportLanguage { En, Ru, De, Es, Ja, Zh };

inline constexpr std::array<std::string_view, 6> kReportLanguageCodes{"en", "ru", "de", "es", "ja", "zh"};

std::optional<ReportLanguage> reportLanguage(std::string_view code);

// The translations file: English text -> German, Spanish, Japanese, Chinese.
class ReportLocales {
 public:
  // Refuses anything but one object of arrays of exactly four texts.
  static base::Expected<ReportLocales> parse(std::string_view json);

  // The built-in file, checked; throws when it is missing or malformed, since then no report
  // could be drawn in four of the six languages.
  static const ReportLocales& builtIn();

  // `english` in `lang`, falling back to English when the file lacks it or leaves it empty.
  std::string_view translate(std::string_view english, ReportLanguage lang) const;
  std::string_view translate(const Label& label, ReportLanguage lang) const;
  std::string_view findingName(const Finding& finding, ReportLanguage lang) const;
  std::string_view nextCheck(const Finding& finding, ReportLanguage lang) const;

 private:
  std::map<std::string, std::array<std::string, 4>, std::less<>> entries_;
};

}  // namespace ohmbrook::desktop
