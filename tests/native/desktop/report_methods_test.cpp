#include "desktop/report_methods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include <unistd.h>

#include "answer.h"
#include "desktop/desk.h"
#include "desktop/save_document.h"

namespace ohmbrook::desktop {
namespace {

namespace fs = std::filesystem;
using base::parseJson;

Answer callDesk(const Desk& desk, const char* method, const std::string& args) {
  return seen(desk.call(base::Context::background(), method, parseJson(args)));
}

TEST(ReportMethods, ReportListsEveryEntryInOrder) {
  auto desk = newDesk({});
  Answer text = callDesk(*desk, "Desk.Report", R"([[4, 4, 9], ["No reply in capture", "Reply over 5 s", "Station fault"]])");
  ASSERT_EQ(text.error, "");
  EXPECT_EQ(text.result, "Ohmbrook · OCPP · Review findings\nLine 4 · No reply in capture\nLine 4 · Reply over 5 s\n"
                         "Line 9 · Station fault\n");
  // Empty lists are valid and leave just the heading.
  EXPECT_EQ(callDesk(*desk, "Desk.Report", "[[], []]").result, "Ohmbrook · OCPP · Review findings\n");
}

// The same checks guard the preview and the export, and the export runs them before anything else.
TEST(ReportMethods, BadListsAreRefusedBeforeAnyPdfOrDialog) {
  struct Case {
    const char* why;
    // Holds the two lists without the outer brackets, so the same text can be closed for the
    // preview or followed by the export's further arguments.
    std::string lists;
    const char* error;
  };
  // Builds 40,001 entries, one over the limit, with a valid line and name in each, so nothing but
  // their number is wrong. The outer brackets are cut off again where the text goes into the
  // cases.
  std::string tooMany = "[[";
  std::string names = "[";
  for (int i = 0; i < 40'001; ++i) {
    tooMany += (i ? ",1" : "1");
    names += (i ? ",\"Station fault\"" : "\"Station fault\"");
  }
  tooMany += "], " + names + "]]";
  const std::vector<Case> cases = {
      {"lists of different length", R"([1, 2], ["Station fault"])", "invalid report"},
      {"more than 40,000 entries", tooMany.substr(1, tooMany.size() - 2), "invalid report"},
      {"line 0", R"([0], ["Station fault"])", "invalid line"},
      {"line 20,001", R"([20001], ["Station fault"])", "invalid line"},
      {"a session issue is no frame finding", R"([1], ["Missing start"])", "invalid finding"},
      {"the first bad entry decides", R"([1, 0], ["Missing start", "Station fault"])", "invalid finding"},
      {"line before name within an entry", R"([0], ["Missing start"])", "invalid line"},
  };
  int dialogs = 0;
  auto desk = newDesk({});
  // Would report success, so an export that got this far would show up both in the count and as a
  // missing error.
  desk->save = [&](std::string_view) -> Saved {
    ++dialogs;
    return true;
  };
  for (const auto& c : cases) {
    EXPECT_EQ(callDesk(*desk, "Desk.Report", "[" + c.lists + "]").error, c.error) << c.why;
    EXPECT_EQ(callDesk(*desk, "Desk.ExportPDF", "[" + c.lists + R"(, "en", 5, "2.0.1"])").error, c.error) << c.why;
  }
  EXPECT_EQ(dialogs, 0);
  // The lists are valid here, so the checks that belong to the export alone get their turn.
  EXPECT_EQ(callDesk(*desk, "Desk.ExportPDF", R"([[1], ["Station fault"], "fr", 5, "2.0.1"])").error,
            "invalid report metadata");
  EXPECT_EQ(callDesk(*desk, "Desk.ExportPDF", R"([[1, 2], ["Station fault", "Station fault"], "en", 1, "2.0.1"])").error,
            "too many flagged lines");
  EXPECT_EQ(dialogs, 0);
}

TEST(ReportMethods, ExportWithoutASaveDialogFails) {
  auto desk = newDesk({});
  // The arguments are valid, so the missing dialog is the sole reason to fail.
  EXPECT_EQ(callDesk(*desk, "Desk.ExportPDF", R"([[1], ["Station fault"], "en", 5, "2.0.1"])").error, "no save dialog");
}

TEST(ReportMethods, ASecondExportWhileTheDialogIsOpenIsBusy) {
  // dialogOpen tells the test that the first export is inside the dialog, and answer lets that
  // dialog return.
  std::promise<void> dialogOpen;
  std::promise<void> answer;
  // Stays ready once answered, so the dialog of the later export returns at once.
  std::shared_future<void> answered = answer.get_future().share();
  auto desk = newDesk({});
  desk->save = [&](std::string_view bytes) -> Saved {
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    dialogOpen.set_value();
    answered.wait();
    return false;
  };
  const std::string args = R"([[3], ["Request declined"], "ja", 5, "2.1"])";
  auto first = std::async(std::launch::async, [&] { return callDesk(*desk, "Desk.ExportPDF", args); });
  // Without this wait the second export could come first and take the permit itself.
  dialogOpen.get_future().wait();
  EXPECT_EQ(callDesk(*desk, "Desk.ExportPDF", args).error, "export busy");
  answer.set_value();
  Answer cancelled = first.get();
  EXPECT_EQ(cancelled.error, "");
  EXPECT_EQ(cancelled.result, false);
  // The permit is back once the dialog answered, also after a cancel.
  std::promise<void> again;
  // A promise can be set just once, and the save function sets it on each call. It holds
  // dialogOpen by reference, so it uses the new promise from here on.
  dialogOpen = std::move(again);
  auto next = std::async(std::launch::async, [&] { return callDesk(*desk, "Desk.ExportPDF", args); });
  EXPECT_EQ(next.get().result, false);
}

class ReportSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ohmbrook-report-save-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ReportSaveTest, SavedThroughTheDocumentRoutineOrCancelledLeavingNothing) {
  auto desk = newDesk({});
  std::string answer;
  // The chooser reads `answer` at the time of the call, so assigning to it steers the next export.
  // An empty answer is a cancel.
  desk->save = makeSaveDialog(".pdf", [&](const SaveRequest&) { return Chosen(answer); });
  const std::string args = R"([[2, 2], ["No reply in capture", "Reply over 5 s"], "de", 14, "1.6J"])";

  // Has no extension, so the file is expected as trace.pdf.
  answer = (dir / "trace").string();
  Answer saved = callDesk(*desk, "Desk.ExportPDF", args);
  ASSERT_EQ(saved.error, "");
  EXPECT_EQ(saved.result, true);
  std::ifstream in(dir / "trace.pdf", std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");

  answer = "";
  // Takes the first export's file away, so that an empty folder proves the cancelled one wrote
  // nothing.
  fs::remove(dir / "trace.pdf");
  Answer cancelled = callDesk(*desk, "Desk.ExportPDF", args);
  EXPECT_EQ(cancelled.error, "");
  EXPECT_EQ(cancelled.result, false);
  EXPECT_TRUE(fs::is_empty(dir));

  // The save routine's own error comes through: a name it extended never replaces a file.
  std::ofstream(dir / "kept.pdf") << "mine";
  // Becomes kept.pdf, which already exists. The user confirmed "kept" and not that file, so the
  // export has to fail and leave its content alone.
  answer = (dir / "kept").string();
  Answer refused = callDesk(*desk, "Desk.ExportPDF", args);
  EXPECT_NE(refused.error, "");
  std::ifstream kept(dir / "kept.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
}

}  // namespace
}  // namespace ohmbrook::desktop
