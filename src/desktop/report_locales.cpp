/*
 * Maps language codes to languages and finds the text of a label or finding in one of them. The
 * translations are parsed once from the built-in JSON into a map keyed by the English text.
 * Russian comes from the label or finding itself, while the other languages go through the plain
 * text look-up, which returns English as given.
 */
#include "desktop/report_locales.h"

#include <stdexcept>

#include "base/json.h"
#include "desktop/report_assets.h"

namespace ohmbrook::desktop {

std::optional<ReportLanguage> reportLanguage(std::string_view code) {
  // Works only while the code list keeps the order of the enum: "ja" at index 4 becomes `Ja`. The
  // match is exact, so "JA" gives nothing.
  for (std::size_t i = 0; i < kReportLanguageCodes.size(); ++i) {
    if (kReportLanguageCodes[i] == code) return static_cast<ReportLanguage>(i);
  }
  return std::nullopt;
}

base::Expected<ReportLocales> ReportLocales::parse(std::string_view json) {
  base::Json doc;
  try {
    doc = base::parseJson(json);
  } catch (const base::JsonError& e) {
    return base::unexpected(std::string("report-locales.json: ") + e.what());
  }
  if (!doc.is_object()) return base::unexpected("report-locales.json: not an object");
  ReportLocales locales;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_array() || value.size() != 4) {
      return base::unexpected("report-locales.json: \"" + key + "\" needs four translations");
    }
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < 4; ++i) {
      if (!value[i].is_string()) return base::unexpected("report-locales.json: \"" + key + "\" holds a non-text");
      texts[i] = value[i].get<std::string>();
    }
    locales.entries_.emplace(key, std::move(texts));
  }
  return locales;
}

const ReportLocales& ReportLocales::builtIn() {
  static const ReportLocales locales = [] {
    std::string_view bytes = reportAsset("report-locales.json");
    if (bytes.empty()) throw std::runtime_error("report-locales.json is not built in");
    auto parsed = parse(bytes);
    if (!parsed) throw std::runtime_error(parsed.error());
    return std::move(parsed).value();
  }();
  return locales;
}

// The returned view points into either `english` or this object, so it is valid only as long as
// the one it came from.
std::string_view ReportLocales::translate(std::string_view english, ReportLanguage lang) const {
  if (lang == ReportLanguage::En || lang == ReportLanguage::Ru) return english;
  auto it = entries_.find(english);
  if (it == entries_.end()) return english;
  // De is 2 and Zh is 5, so the four stored texts are at 0 to 3. The early return for En and Ru
  // keeps this subtraction from wrapping.
  const std::string& text = it->second[static_cast<std::size_t>(lang) - 2];
  return text.empty() ? english : std::string_view(text);
}

std::string_view ReportLocales::translate(const Label& label, ReportLanguage lang) const {
  return lang == ReportLanguage::Ru ? label.ru : translate(label.en, lang);
}

std::string_view ReportLocales::findingName(const Finding& finding, ReportLanguage lang) const {
  return lang == ReportLanguage::Ru ? finding.ruName : translate(finding.name, lang);
}

std::string_view ReportLocales::nextCheck(const Finding& finding, ReportLanguage lang) const {
  return lang == ReportLanguage::Ru ? finding.ruNextCheck : translate(finding.nextCheck, lang);
}

}  // namespace ohmbrook::desktop
