/*
 * Builds PDF reports from small requests and reads them back with outside tools to check page
 * count, texts, positions, fonts and pixel colours. Most tests go from flagged, which makes a
 * request, through built, which turns it into bytes, to a PdfFile, which keeps those bytes on disk
 * while the tools read them. Positions are in millimetres from the top left corner, so the numbers
 * here follow the page layout and have to change with it. The remaining tests cover refused
 * requests, the translations file and the time text.
 */
#include "desktop/pdf_report.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "desktop/report_fonts.h"
#include "pdf_tools.h"

namespace ohmbrook::desktop {
namespace {

namespace fs = std::filesystem;

// `count` findings, each on its own line.
ReportRequest flagged(std::size_t count, std::string lang = "en") {
  // 20,000 messages is the most a report accepts, so the message count does not get in the way of
  // any row count used here.
  ReportRequest r{{}, {}, std::move(lang), 20'000, "2.0.1"};
  for (std::size_t i = 0; i < count; ++i) {
    r.lines.push_back(static_cast<std::int64_t>(i + 1));
    // The names repeat once kFindings runs out, so count may be larger than that list.
    r.findings.emplace_back(kFindings[i % kFindings.size()].name);
  }
  return r;
}

std::string built(const ReportRequest& r) {
  auto pdf = pdfReport(r);
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
  // that returns a string. On failure the caller goes on with empty bytes.
  EXPECT_TRUE(pdf.ok()) << pdf.error();
  return pdf ? pdf.value() : std::string();
}

// The word `text` among the finding rows (below the column heads' rule at 94 mm).
const PdfFile::Word* findRowWord(const std::vector<PdfFile::Word>& words, const std::string& text) {
  // The result points into `words`, so that vector has to be kept in a variable for as long as the
  // pointer is used. The lower limit of 265 mm still takes in the last row, whose baseline is at
  // 254.7 mm.
  for (const auto& w : words)
    if (w.text == text && w.yMin > 94 && w.yMax < 265) return &w;
  return nullptr;
}

// pdftotext keeps one space of the page number's "%d  /  %d".
bool hasPageNumber(const std::string& text, int page, int pages) {
  return std::regex_search(text, std::regex(std::to_string(page) + " +/ +" + std::to_string(pages)));
}

TEST(PdfReport, RefusesBadInputInTheOrderOfItsChecks) {
  struct Case {
    const char* why;
    ReportRequest request;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"no messages", {{1}, {"Station fault"}, "en", 0, "2.0.1"}, "invalid report metadata"},
      {"more messages than a capture holds", {{1}, {"Station fault"}, "en", 20'001, "2.0.1"}, "invalid report metadata"},
      {"lists of different length", {{1, 2}, {"Station fault"}, "en", 5, "2.0.1"}, "invalid report metadata"},
      {"a language the report lacks", {{1}, {"Station fault"}, "fr", 5, "2.0.1"}, "invalid report metadata"},
      {"an unknown version label", {{1}, {"Station fault"}, "en", 5, "1.5"}, "invalid report metadata"},
      {"metadata is checked before entries", {{0}, {"Station fault"}, "fr", 5, "2.0.1"}, "invalid report metadata"},
      {"line 0", {{0}, {"Station fault"}, "en", 5, "2.0.1"}, "invalid finding"},
      {"a session issue is no frame finding", {{1}, {"Missing start"}, "en", 5, "2.0.1"}, "invalid finding"},
      {"four lines flagged in three messages",
       {{1, 2, 3, 4}, {"Station fault", "Station fault", "Station fault", "Station fault"}, "en", 3, "2.0.1"},
       "too many flagged lines"},
  };
  for (const auto& c : cases) {
    auto pdf = pdfReport(c.request);
    // Stops here on success, because there would be no error to read on the next line.
    ASSERT_FALSE(pdf.ok()) << c.why;
    EXPECT_EQ(pdf.error(), c.error) << c.why;
  }
}

TEST(PdfReport, NoFindingsIsOnePageWithTheEmptyNote) {
  PdfFile pdf(built(flagged(0)), "empty");
  EXPECT_EQ(pdf.info("Pages"), "1");
  EXPECT_EQ(pdf.info("Title"), "Ohmbrook | OCPP 2.0.1");
  EXPECT_EQ(pdf.info("Author"), "Ohmbrook");
  std::string text = pdf.text();
  EXPECT_NE(text.find("No findings under the current checks."), std::string::npos);
  EXPECT_TRUE(hasPageNumber(text, 1, 1));
  auto words = pdf.words(1);
  // The stat values: 20000 messages, then 0 flagged lines and 0 findings at x 80 and 141 mm.
  int zeros = 0;
  // Both the height band and the x position are tested, so a 0 elsewhere on the page is not
  // counted. "20000" is a single word and does not equal "0".
  for (const auto& w : words)
    if (w.text == "0" && w.yMin > 65 && w.yMax < 77 && (std::abs(w.xMin - 80) < 1 || std::abs(w.xMin - 141) < 1)) ++zeros;
  EXPECT_EQ(zeros, 2);
}

TEST(PdfReport, NineteenRowsFillAPageAndTheTwentiethStartsTheNext) {
  // The two counts stand on either side of the page break: 19 rows still fit, and one more opens
  // page two.
  for (std::size_t count : {19u, 20u}) {
    PdfFile pdf(built(flagged(count)), "rows" + std::to_string(count));
    EXPECT_EQ(pdf.info("Pages"), count == 19 ? "1" : "2");
    EXPECT_EQ(pdf.text(1).find("No findings"), std::string::npos);
  }
  PdfFile pdf(built(flagged(20)), "rows");
  // Row 19 (index 18) is the last of page one: top 96 + 18 × 8.5 = 249 mm, baseline 254.7 mm.
  auto firstPage = pdf.words(1);
  // The row at index 18 shows line number 19.
  const auto* last = findRowWord(firstPage, "19");
  ASSERT_NE(last, nullptr);
  EXPECT_NEAR(last->xMin, 17, 0.5);
  // Together the two limits make the word's box reach into the row's text area without fixing its
  // exact height, which depends on the font.
  EXPECT_GT(last->yMax, 251);
  EXPECT_LT(last->yMin, 254.7);
  EXPECT_EQ(findRowWord(firstPage, "20"), nullptr);
  // Index 19 stands on page two at the first row position, baseline 101.7 mm.
  auto second = pdf.words(2);
  const auto* first = findRowWord(second, "20");
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->xMin, 17, 0.5);
  EXPECT_GT(first->yMax, 98);
  EXPECT_LT(first->yMin, 101.7);
  EXPECT_TRUE(hasPageNumber(pdf.text(2), 2, 2));
  // Its index is odd, so no stripe: the row's background stays white, while page one's last
  // row (even index 18) sits on the paper stripe.
  fs::path stem = fs::temp_directory_path() / ("ohmbrook-stripe-" + std::to_string(::getpid()));
  // Renders the page at 72 dpi, where one pixel is one point, and returns the colour at a place
  // given in millimetres. For x = 190 that is 190 / 25.4 × 72 = 538.6, cut to pixel 538.
  auto pixelAt = [&](int page, double xMm, double yMm) {
    fs::path png = pdf.render(page, 72, stem);
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    int stride = cairo_image_surface_get_stride(image);
    auto* data = cairo_image_surface_get_data(image);
    int x = static_cast<int>(xMm / 25.4 * 72), y = static_cast<int>(yMm / 25.4 * 72);
    // Rows are stride bytes apart and a pixel takes 4 bytes. The value is copied out before the
    // surface is destroyed, since the surface owns the data.
    std::uint32_t argb = *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
    cairo_surface_destroy(image);
    fs::remove(png);
    // Drops the top byte, which holds alpha or is unused, and leaves red, green and blue.
    return argb & 0xFFFFFF;
  };
  // The first row covers 96 to 104.5 mm, so 97 mm falls in it on both pages; 250 mm falls in row
  // index 18, which starts at 249 mm. Indexes 0 and 18 are even and striped, while index 19 is
  // not.
  EXPECT_EQ(pixelAt(1, 190, 250), 0xF0F4F9u);
  EXPECT_EQ(pixelAt(2, 190, 97), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(1, 190, 97), 0xF0F4F9u);
}

TEST(PdfReport, ALineWithTwoFindingsCountsOnce) {
  ReportRequest r{{7, 7}, {"No reply in capture", "Reply over 5 s"}, "en", 12, "1.6J"};
  PdfFile pdf(built(r), "once");
  auto words = pdf.words(1);
  // Gives the word in the stat band that starts within 1 mm of x, or an empty text, which then
  // fails the comparison.
  auto statAt = [&](double x) {
    for (const auto& w : words)
      if (w.yMin > 65 && w.yMax < 77 && std::abs(w.xMin - x) < 1) return w.text;
    return std::string();
  };
  EXPECT_EQ(statAt(19), "12");
  EXPECT_EQ(statAt(80), "1");
  EXPECT_EQ(statAt(141), "2");
  EXPECT_EQ(pdf.info("Title"), "Ohmbrook | OCPP 1.6J");
}

// Every language: the fonts cover every text it can draw, and the page reads back in it.
TEST(PdfReport, EachLanguageDrawsItsOwnTextsWithItsOwnFonts) {
  struct Case {
    std::string lang;
    std::vector<std::string> expected;  // title, a column head, a finding and its next check
    std::string font;                   // the embedded face's name
  };
  const std::vector<Case> cases = {
      {"en", {"Charging log review", "OBSERVATION", "Sequence gap", "Compare both transaction logs"}, "DejaVuSans"},
      {"ru", {"Анализ журнала зарядки", "НАБЛЮДЕНИЕ", "Пропуск номера", "Сверить оба журнала транзакции"}, "DejaVuSans"},
      {"de", {"Ladeprotokoll", "BEFUND", "Sequenzlücke", "Beide Transaktionsprotokolle vergleichen"}, "DejaVuSans"},
      {"es", {"Informe de carga", "OBSERVACIÓN", "Salto de secuencia", "Compara ambos registros de transacción"}, "DejaVuSans"},
      {"ja", {"充電ログの分析", "検出内容", "連番の欠落", "両側の取引ログを比較"}, "NotoSansCJKjp"},
      {"zh", {"充电日志分析", "检查结果", "序号缺失", "比较两端交易日志"}, "NotoSansCJKsc"},
  };
  fs::path artifacts = fs::path(OHMBROOK_SOURCE_DIR) / "test-artifacts";
  fs::create_directories(artifacts);
  for (const auto& c : cases) {
    auto lang = reportLanguage(c.lang);
    ASSERT_TRUE(lang);
    // An empty result means no text lacks a glyph; otherwise the text returned is printed with the
    // failure.
    EXPECT_EQ(uncoveredReportText(*lang, ReportLocales::builtIn()), "") << c.lang;
    // The finding and next check expected above have to belong to one of the first twelve names in
    // kFindings, since no others are drawn.
    PdfFile pdf(built(flagged(12, c.lang)), c.lang);
    std::string text = pdf.text();
    for (const auto& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << c.lang << ": " << e;
    std::string fonts = pdf.fonts();
    EXPECT_NE(fonts.find(c.font), std::string::npos) << c.lang << "\n" << fonts;
    // The chosen family replaces the default for every text: no other face is embedded.
    EXPECT_EQ(fonts.find(c.font == "DejaVuSans" ? "Noto" : "DejaVu"), std::string::npos) << c.lang << "\n" << fonts;
    // Nothing is asserted on this image. It stays in test-artifacts after the run, so the page can
    // be looked at.
    pdf.render(1, 110, artifacts / ("report-" + c.lang));
  }
}

TEST(PdfReport, AnEmptyTranslationFallsBackToEnglishForThatTextOnly) {
  // Each key holds one text per translated language, and the first is the German one: "Befunde" is
  // drawn for "de", while the empty first text of "Messages" leaves the English word.
  auto locales = ReportLocales::parse(R"({"Messages": ["", "", "", ""], "Findings": ["Befunde", "", "", ""]})");
  ASSERT_TRUE(locales.ok()) << locales.error();
  PdfFile pdf(pdfReport(flagged(1, "de"), *locales, std::chrono::system_clock::now()).value(), "fallback");
  std::string text = pdf.text();
  EXPECT_NE(text.find("Messages"), std::string::npos);
  EXPECT_NE(text.find("Befunde"), std::string::npos);
  // Missing keys fall back too.
  EXPECT_NE(text.find("Charging log review"), std::string::npos);
}

TEST(PdfReport, TheTranslationsFileMustBeObjectsOfFourTexts) {
  // In turn: no JSON at all, a list at the top, three texts, a number among the texts, and a
  // single text in place of the list.
  for (const char* bad : {"", "[]", R"({"Messages": ["a", "b", "c"]})", R"({"Messages": ["a", "b", "c", 4]})",
                          R"({"Messages": "Nachrichten"})"}) {
    EXPECT_FALSE(ReportLocales::parse(bad).ok()) << bad;
  }
}

TEST(PdfReport, TheTimeTextIsUtcWithThreeSpaces) {
  // 2025-03-07 14:05:59 UTC
  auto t = std::chrono::system_clock::time_point(std::chrono::seconds(1741356359));
  // The seconds are cut and not rounded: 14:05:59 stays 14:05.
  EXPECT_EQ(reportTime(t), "2025-03-07   14:05 UTC");
}

}  // namespace
}  // namespace ohmbrook::desktop
