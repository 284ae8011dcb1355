// The report's two built-in font families, each a regular and a bold face.
#pragma once

#include <string>
#include <string_view>

#include <cairo.h>

#include "desktop/report_locales.h"

namespace ohmbrook::desktop {

struct FontFamily {
  cairo_font_face_t* regular;
  cairo_font_face_t* bold;
};

// DejaVu Sans for en, ru, de, es; the Noto Sans JP or SC subsets for ja and zh. The faces are
// made from the built-in bytes once and live as long as the process.
const FontFamily& reportFamily(ReportLanguage lang);

// The characters of `text` that the regular or the bold face of `lang` has no glyph for.
std::u32string missingGlyphs(ReportLanguage lang, std::string_view utf8);

// The first text the report can draw in `lang` with a character its fonts lack, or empty.
std::string uncoveredReportText(ReportLanguage lang, const ReportLocales& locales);

}  // namespace ohmbrook::desktop
