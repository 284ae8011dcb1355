/*
 * Opens the built-in font files as FreeType and cairo faces and finds which characters they cannot
 * draw. The faces are loaded on first use into one shared set, which the report's font family and
 * the glyph checks both reach by language. A check walks UTF-8 text one sequence at a time and
 * looks each character up in the regular and the bold face. The check for a whole language does
 * this for printable ASCII, the labels and the findings, and stops at the first text with a gap.
 */
#include "desktop/report_fonts.h"

#include <array>
#include <mutex>
#include <stdexcept>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/utf8.h"
#include "desktop/report_assets.h"

namespace ohmbrook::desktop {
namespace {

// The cairo face draws through the FreeType face without owning it, so `ft` must stay open as long
// as `cairo` is in use.
struct LoadedFace {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

struct LoadedFamily {
  LoadedFace regular;
  LoadedFace bold;
  FontFamily family;
};

struct Fonts {
  FT_Library library = nullptr;
  std::array<LoadedFamily, 3> families;  // default, Japanese, Chinese
};

LoadedFace loadFace(FT_Library library, std::string_view asset) {
  std::string_view bytes = reportAsset(asset);
  if (bytes.empty()) throw std::runtime_error(std::string("report font not built in: ") + std::string(asset));
  LoadedFace face;
  // The built-in bytes live in the executable, so they outlive the face as FreeType requires.
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                         &face.ft) != 0) {
    throw std::runtime_error(std::string("report font unreadable: ") + std::string(asset));
  }
  face.cairo = cairo_ft_font_face_create_for_ft_face(face.ft, 0);
  return face;
}

LoadedFamily loadFamily(FT_Library library, std::string_view regular, std::string_view bold) {
  LoadedFamily family{loadFace(library, regular), loadFace(library, bold), {}};
  family.family = {family.regular.cairo, family.bold.cairo};
  return family;
}

const Fonts& fonts() {
  // The initialiser runs once even when threads race to the first call. When it throws, nothing is
  // stored and the next call loads again.
  static const Fonts loaded = [] {
    Fonts f;
    if (FT_Init_FreeType(&f.library) != 0) throw std::runtime_error("FreeType failed to start");
    f.families[0] = loadFamily(f.library, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf");
    f.families[1] = loadFamily(f.library, "JP-400.ttf", "JP-700.ttf");
    f.families[2] = loadFamily(f.library, "SC-400.ttf", "SC-700.ttf");
    return f;
  }();
  return loaded;
}

const LoadedFamily& familyOf(ReportLanguage lang) {
  switch (lang) {
    case ReportLanguage::Ja: return fonts().families[1];
    case ReportLanguage::Zh: return fonts().families[2];
    default: return fonts().families[0];
  }
}

// `n` must be the nonzero length of a whole sequence at `i`, as the bytes are not checked again
// here. For C3 A9 with n = 2 the result is (0x03 << 6) | 0x29 = 0xE9.
char32_t decodeAt(std::string_view text, std::size_t i, std::size_t n) {
  auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
  switch (n) {
    case 1: return byte(0);
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

}  // namespace

const FontFamily& reportFamily(ReportLanguage lang) { return familyOf(lang).family; }

std::u32string missingGlyphs(ReportLanguage lang, std::string_view utf8) {
  const LoadedFamily& family = familyOf(lang);
  std::u32string missing;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = base::utf8SequenceLength(utf8, i);
    // A byte that starts no valid sequence is reported as U+FFFD and skipped alone, so the loop
    // still moves on.
    if (n == 0) {
      missing.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = decodeAt(utf8, i, n);
    // Glyph index 0 is FreeType's answer for a character the face lacks. A character that occurs
    // twice is reported twice.
    if (FT_Get_Char_Index(family.regular.ft, c) == 0 || FT_Get_Char_Index(family.bold.ft, c) == 0) {
      missing.push_back(c);
    }
    i += n;
  }
  return missing;
}

std::string uncoveredReportText(ReportLanguage lang, const ReportLocales& locales) {
  // Numbers, the date, the version labels and the fixed Latin texts are printable ASCII.
  std::string ascii;
  for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  if (!missingGlyphs(lang, ascii).empty()) return ascii;
  for (const Label& label : kLabels) {
    std::string_view text = locales.translate(label, lang);
    if (!missingGlyphs(lang, text).empty()) return std::string(text);
  }
  for (const Finding& finding : kFindings) {
    for (std::string_view text : {locales.findingName(finding, lang), locales.nextCheck(finding, lang)}) {
      if (!missingGlyphs(lang, text).empty()) return std::string(text);
    }
  }
  return {};
}

}  // namespace ohmbrook::desktop
