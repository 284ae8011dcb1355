/*
 * Lays out a findings report with cairo and returns the PDF as a string of bytes. pdfReport checks
 * the whole request before drawing, reduces it to a Frame of totals, and then builds each page in
 * order: frame, stripes, three text columns, footer. Canvas draws in millimetres on a context that
 * Document has scaled, while Document owns the surface and collects its output. A text that fails
 * only sets a flag in Canvas, so that flag is read once after the last page, before
 * Document::finish closes the stream.
 */
#include "desktop/pdf_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>
#include <string_view>

#include <cairo-pdf.h>
#include <cairo.h>

#include "desktop/findings.h"
#include "desktop/limits.h"
#include "desktop/report_fonts.h"

namespace ohmbrook::desktop {
namespace {

constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72;
constexpr double kRowPitchMm = 8.5;
constexpr double kFirstRowMm = 96;

// The version must match one of these exactly; the accepted text is then printed in the page head
// and the document title.
constexpr std::array<std::string_view, 4> kVersions{"1.6J", "2.0.1", "2.1", "JSON"};

struct Rgb {
  int r, g, b;
};
constexpr Rgb kInk{28, 41, 60};
constexpr Rgb kSlate{71, 91, 117};
constexpr Rgb kEmber{164, 67, 9};
constexpr Rgb kAccent{255, 147, 53};
constexpr Rgb kPaper{240, 244, 249};
constexpr Rgb kWhite{255, 255, 255};

enum class Style { Regular, Bold };

// One page canvas in millimetres with the family of the report's language.
class Canvas {
 public:
  Canvas(cairo_t* cr, const FontFamily& family) : cr_(cr), family_(family) {}

  // False once a text could not be turned into glyphs: the document would miss it.
  bool ok() const { return !failed_; }

  // `x`, `y` is the top left corner and y grows downwards. Changes the context's colour, so it
  // must not be called while a TextRun is still collecting.
  void fill(double x, double y, double w, double h, Rgb colour) {
    setColour(colour);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }

  // `x`, `y` is the text's baseline start; `points` its size in points.
  void text(double x, double y, std::string_view utf8, double points, Style style, Rgb colour) {
    // The text reaches the page when `run` goes out of scope.
    TextRun run(*this, points, style, colour);
    run.add(x, y, utf8);
  }

  // Texts of one size, style and colour drawn as one text operation: a page's rows cost three
  // operations instead of three per row, which is what the PDF surface spends its time on.
  class TextRun {
   public:
    // Colour and font are set on the shared context here but used only in the destructor. Any
    // other drawing on the same canvas in between would change how this run looks.
    TextRun(Canvas& canvas, double points, Style style, Rgb colour) : canvas_(canvas) {
      canvas_.setColour(colour);
      cairo_set_font_face(canvas_.cr_, style == Style::Bold ? canvas_.family_.bold : canvas_.family_.regular);
      // The context's unit is the millimetre, so points are converted: 9 points become 9 * 25.4 /
      // 72 = 3.175 mm.
      cairo_set_font_size(canvas_.cr_, points * kMmPerInch / kPointsPerInch);
      // Fetched after face and size are set, since it reflects both. The context keeps ownership,
      // so the run does not release it.
      font_ = cairo_get_scaled_font(canvas_.cr_);
    }
    // Draws everything collected in one call; a run without glyphs draws nothing.
    ~TextRun() {
      if (glyphs_.empty()) return;
      cairo_show_text_glyphs(canvas_.cr_, utf8_.data(), static_cast<int>(utf8_.size()), glyphs_.data(),
                             static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                             cairo_text_cluster_flags_t{});
    }
    // A copy would draw the same glyphs again from its own destructor.
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

    void add(double x, double y, std::string_view utf8) {
      // Null pointers make cairo allocate both arrays, which is why they are freed after copying.
      cairo_glyph_t* glyphs = nullptr;
      int glyphCount = 0;
      cairo_text_cluster_t* clusters = nullptr;
      int clusterCount = 0;
      cairo_text_cluster_flags_t flags{};
      if (cairo_scaled_font_text_to_glyphs(font_, x, y, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                           &glyphCount, &clusters, &clusterCount, &flags) != CAIRO_STATUS_SUCCESS) {
        // The flag is never reset. This text is left out and drawing goes on, so the caller has to
        // ask ok() at the end.
        canvas_.failed_ = true;
        return;
      }
      glyphs_.insert(glyphs_.end(), glyphs, glyphs + glyphCount);
      clusters_.insert(clusters_.end(), clusters, clusters + clusterCount);
      // Clusters hold byte and glyph counts, not offsets. Text, glyphs and clusters therefore stay
      // aligned as long as all three are appended in the same order.
      utf8_.append(utf8);
      cairo_glyph_free(glyphs);
      cairo_text_cluster_free(clusters);
    }

   private:
    Canvas& canvas_;
    cairo_scaled_font_t* font_;
    std::string utf8_;
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
  };

 private:
  void setColour(Rgb c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

  cairo_t* cr_;
  const FontFamily& family_;
  bool failed_ = false;
};

struct Frame {
  std::string version;
  std::string time;
  std::int64_t total = 0;
  std::size_t flaggedLines = 0;
  std::size_t findings = 0;
  std::size_t pages = 1;
};

struct Texts {
  const ReportLocales& locales;
  ReportLanguage lang;
  std::string_view operator()(const Label& label) const { return locales.translate(label, lang); }
};

void drawFrame(Canvas& page, const Frame& frame, const Texts& t) {
  page.fill(0, 0, 210, 25, kInk);
  page.fill(15, 8, 2, 9, kAccent);
  page.text(21, 16, "Ohmbrook", 17, Style::Bold, kWhite);
  page.text(151, 15, "OCPP   /   " + frame.version, 10, Style::Bold, kWhite);
  page.text(15, 41, t(kTitle), 21, Style::Bold, kInk);
  page.text(15, 49, frame.time + "     /     " + std::string(t(kSubtitle)), 9, Style::Regular, kSlate);
  const std::array<std::string_view, 3> labels{t(kMessages), t(kFlaggedLines), t(kFindingsLabel)};
  const std::array<std::string, 3> values{std::to_string(frame.total), std::to_string(frame.flaggedLines),
                                          std::to_string(frame.findings)};
  const std::array<Rgb, 3> valueColours{kInk, kSlate, kEmber};
  for (std::size_t k = 0; k < 3; ++k) {
    // Three boxes 58 mm wide with 3 mm gaps start at 15, 76 and 137 mm; the last ends at 195 mm,
    // level with the rules.
    double x = 61.0 * static_cast<double>(k);
    page.fill(15 + x, 56, 58, 23, kPaper);
    page.text(19 + x, 64, labels[k], 9, Style::Regular, kSlate);
    page.text(19 + x, 75, values[k], 18, Style::Bold, valueColours[k]);
  }
  page.text(15, 91, t(kLineHead), 9, Style::Bold, kSlate);
  page.text(39, 91, t(kObservationHead), 9, Style::Bold, kSlate);
  page.text(111, 91, t(kNextCheckHead), 9, Style::Bold, kSlate);
  page.fill(15, 94, 180, 0.45, kSlate);
  // Takes the place of the rows, which is why a report without findings still gets one page.
  if (frame.findings == 0) page.text(15, 108, t(kEmptyNote), 11, Style::Regular, kInk);
}

void drawFooter(Canvas& page, const Frame& frame, const Texts& t, std::size_t pageNumber) {
  page.fill(15, 265, 180, 0.35, kSlate);
  page.text(15, 273, t(kFooterNote), 9, Style::Regular, kSlate);
  page.text(15, 282, t(kFooterMark), 8, Style::Bold, kSlate);
  page.text(170, 282, std::to_string(pageNumber) + "  /  " + std::to_string(frame.pages), 9, Style::Bold, kInk);
}

// Cairo hands over the file in pieces, some of them only during cairo_surface_finish, so the
// string is incomplete until then.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct Document {
  // The surface writes to this string through its address. It is declared first so that it is
  // destroyed last, and a Document must not be moved once built.
  std::string bytes;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr{nullptr, cairo_destroy};

  explicit Document(const std::string& title) {
    // 72 / 25.4 is about 2.835 points per millimetre, which makes the page about 595.3 by 841.9
    // points.
    constexpr double scale = kPointsPerInch / kMmPerInch;
    surface.reset(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidthMm * scale, kPageHeightMm * scale));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, "Ohmbrook");
    cr.reset(cairo_create(surface.get()));
    // From here on coordinates are millimetres; the scale stays in force across pages.
    cairo_scale(cr.get(), scale, scale);
  }

  // Can be used once: it releases the context, ends the stream and moves the bytes out. The status
  // is read after finishing so that errors from the final writes count too.
  base::Expected<std::string> finish() {
    cr.reset();
    cairo_surface_finish(surface.get());
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) return base::unexpected(std::string("pdf: ") + cairo_status_to_string(status));
    return std::move(bytes);
  }
};

}  // namespace

std::string reportTime(std::chrono::system_clock::time_point now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  // Converts to UTC, so the text does not depend on the machine's time zone.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d   %H:%M UTC", &utc);
  return text;
}

base::Expected<std::string> pdfReport(const ReportRequest& request, const ReportLocales& locales,
                                      std::chrono::system_clock::time_point now) {
  auto lang = reportLanguage(request.lang);
  bool knownVersion = std::find(kVersions.begin(), kVersions.end(), request.version) != kVersions.end();
  // Equal list lengths let the loop below index both by `i`, and `lang` is tested here before it
  // is dereferenced. Empty lists are valid.
  if (request.total < 1 || request.total > kMaxReportLine || request.lines.size() != request.findings.size() ||
      request.lines.size() > kMaxReportEntries || !lang || !knownVersion) {
    return base::unexpected("invalid report metadata");
  }
  std::vector<const Finding*> entries;
  entries.reserve(request.findings.size());
  std::set<std::int64_t> distinctLines;
  for (std::size_t i = 0; i < request.lines.size(); ++i) {
    const Finding* finding = findFinding(request.findings[i]);
    if (request.lines[i] < 1 || request.lines[i] > kMaxReportLine || !finding) {
      return base::unexpected("invalid finding");
    }
    entries.push_back(finding);
    distinctLines.insert(request.lines[i]);
  }
  if (static_cast<std::size_t>(request.total) < distinctLines.size()) return base::unexpected("too many flagged lines");

  // Rounds up: with 19 rows a page, 19 entries give 37 / 19 = 1 page and 20 give 38 / 19 = 2. No
  // entries would give 0, which max lifts to 1.
  Frame frame{request.version, reportTime(now), request.total, distinctLines.size(), entries.size(),
              std::max<std::size_t>(1, (entries.size() + kReportRowsPerPage - 1) / kReportRowsPerPage)};
  Texts t{locales, *lang};
  Document doc("Ohmbrook | OCPP " + request.version);
  // Borrows the document's context, so nothing may be drawn through it after finish().
  Canvas page(doc.cr.get(), reportFamily(*lang));
  for (std::size_t p = 0; p < frame.pages; ++p) {
    drawFrame(page, frame, t);
    std::size_t end = std::min(entries.size(), (p + 1) * kReportRowsPerPage);
    // With 19 rows the second page starts at entry 19, an odd index, so its first stripe lies
    // behind entry 20, the second row.
    std::size_t first = p * kReportRowsPerPage;
    // Entry 20 is row 20 % 19 = 1 of its page, with its top at 96 + 8.5 = 104.5 mm.
    auto rowTop = [](std::size_t i) { return kFirstRowMm + static_cast<double>(i % kReportRowsPerPage) * kRowPitchMm; };
    // Stripes behind the rows of even index over the whole report.
    for (std::size_t i = first + first % 2; i < end; i += 2) page.fill(15, rowTop(i), 180, kRowPitchMm, kPaper);
    {
      // Each column has its own block so that its run is drawn before the next one changes font
      // and colour. The stripes come first, as later drawing covers earlier.
      Canvas::TextRun numbers(page, 9, Style::Bold, kEmber);
      for (std::size_t i = first; i < end; ++i) numbers.add(17, rowTop(i) + 5.7, std::to_string(request.lines[i]));
    }
    {
      Canvas::TextRun names(page, 9, Style::Bold, kInk);
      for (std::size_t i = first; i < end; ++i) names.add(39, rowTop(i) + 5.7, locales.findingName(*entries[i], *lang));
    }
    {
      Canvas::TextRun checks(page, 9, Style::Regular, kInk);
      for (std::size_t i = first; i < end; ++i) checks.add(111, rowTop(i) + 5.7, locales.nextCheck(*entries[i], *lang));
    }
    drawFooter(page, frame, t, p + 1);
    // Emits the page and leaves a blank one for the next round.
    cairo_show_page(doc.cr.get());
  }
  if (!page.ok()) return base::unexpected("pdf: a text could not be drawn");
  return doc.finish();
}

base::Expected<std::string> pdfReport(const ReportRequest& request) {
  return pdfReport(request, ReportLocales::builtIn(), std::chrono::system_clock::now());
}

std::string pdfFrameOnly(std::size_t pages) {
  const ReportLocales& locales = ReportLocales::builtIn();
  // The non-zero finding count keeps the empty note off the pages; `pages` is taken as given, not
  // worked out from the counts.
  Frame frame{"2.0.1", reportTime(std::chrono::system_clock::now()), 20'000, 20'000, 20'000, pages};
  Texts t{locales, ReportLanguage::En};
  Document doc("Ohmbrook | OCPP 2.0.1");
  Canvas page(doc.cr.get(), reportFamily(ReportLanguage::En));
  for (std::size_t p = 0; p < pages; ++p) {
    drawFrame(page, frame, t);
    drawFooter(page, frame, t, p + 1);
    cairo_show_page(doc.cr.get());
  }
  auto bytes = doc.finish();
  // A failed finish is reported as an empty string.
  return bytes ? std::move(bytes).value() : std::string();
}

}  // namespace ohmbrook::desktop
