/*
 * Drives the archive calls of a Desk with a scripted file dialog and real files in a scratch
 * directory. ArchiveOpen asks the dialog for a path and holds the report of that file; ArchiveRead
 * returns the frames of one session from the held report; ArchiveClear drops it. The tests follow
 * that state: a cancelled or failed open must leave the earlier report readable. One test calls
 * archiveOpen and archiveRead on a bare ArchiveState, to overlap them from several threads.
 */
#include "desktop/archive_methods.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "answer.h"
#include "desktop/desk.h"

namespace ohmbrook::desktop {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed with everything in it.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "ohmbrook-archive-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  // Removal does not follow symbolic links: a link made by a test goes, not what it points to
  // through the link.
  ~ScratchDir() { fs::remove_all(path); }
  std::string file(const std::string& name, const std::string& text) const {
    // Binary mode keeps line ends as given. The unnamed stream closes at the end of the statement,
    // so the text is written before the path is handed out.
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
};

// Listing the directory opens a descriptor that is counted too. That adds the same amount each
// time, so the number serves for comparing two calls.
std::size_t openFiles() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Five frames from two stations with one session of 2500 Wh. One line ends in a carriage return
// and line feed, which must not show up in the frames read back.
const std::string kArchive =
    "cp-1: [2,\"a\",\"StartTransaction\",{\"connectorId\":1,\"meterStart\":0,\"timestamp\":\"2026-03-01T10:00:00Z\"}]\n"
    "cp-1: [3,\"a\",{\"transactionId\":4}]\n"
    "cp-2: [2,\"h\",\"Heartbeat\",{}]\n"
    "cp-1: [2,\"b\",\"StopTransaction\",{\"transactionId\":4,\"meterStop\":2500,\"timestamp\":\"2026-03-01T11:00:00Z\"}]\r\n"
    "cp-1: [3,\"b\",{}]\n";

// A desk whose archive dialog answers with the next of `answers`.
struct PickingDesk {
  std::vector<Chosen> answers;
  std::vector<std::string> titles;
  // Declared last so that it is destroyed first, while the answers and titles its dialog uses
  // still exist.
  std::unique_ptr<Desk> desk;
  PickingDesk() {
    Dialogs dialogs;
    // The dialog keeps `this`, so a PickingDesk has to stay where it was built. An answer must be
    // queued before each call, since taking the front of an empty vector is undefined.
    dialogs.pick = [this](const std::string& title) {
      titles.push_back(title);
      Chosen next = answers.front();
      answers.erase(answers.begin());
      return next;
    };
    desk = newDesk(std::move(dialogs));
  }
  Answer call(const std::string& method, const std::string& args = "[]") {
    return seen(desk->call(base::Context::background(), "Desk." + method, base::parseJson(args)));
  }
  // Queues one answer and uses it up at once, so no answer is left over for the next open.
  Answer open(Chosen answer) {
    answers.push_back(std::move(answer));
    return call("ArchiveOpen");
  }
};

TEST(ArchiveMethods, OpenReadAndClearAHeldReport) {
  ScratchDir dir;
  PickingDesk desk;
  Answer opened = desk.open(dir.file("archive.txt", kArchive));
  ASSERT_EQ(opened.error, "");
  EXPECT_EQ(desk.titles, std::vector<std::string>{"Ohmbrook · OCPP 1.6 · TXT"});
  EXPECT_EQ(opened.result["frames"], 5);
  EXPECT_EQ(opened.result["stations"].size(), 2u);
  // The meter runs from 0 to 2500 Wh, reported as 2.5 kWh.
  EXPECT_EQ(opened.result["sessions"][0]["energy"], 2.5);
  // The session's own frames, one a line, without the station names and without a last line feed.
  Answer frames = desk.call("ArchiveRead", "[0]");
  EXPECT_EQ(frames.result,
            "[2,\"a\",\"StartTransaction\",{\"connectorId\":1,\"meterStart\":0,\"timestamp\":\"2026-03-01T10:00:00Z\"}]\n"
            "[3,\"a\",{\"transactionId\":4}]\n"
            "[2,\"b\",\"StopTransaction\",{\"transactionId\":4,\"meterStop\":2500,\"timestamp\":\"2026-03-01T11:00:00Z\"}]\n"
            "[3,\"b\",{}]");
  EXPECT_EQ(desk.call("ArchiveRead", "[1]").error, "no such archive session");
  EXPECT_EQ(desk.call("ArchiveRead", "[-1]").error, "no such archive session");
  // An index of the wrong type is an error as well; its text is left open here.
  EXPECT_NE(desk.call("ArchiveRead", "[\"0\"]").error, "");
  EXPECT_EQ(desk.call("ArchiveClear").error, "");
  EXPECT_EQ(desk.call("ArchiveRead", "[0]").error, "no archive open");

  // Cancelling or a failing dialog is no error and keeps what is held.
  ASSERT_EQ(desk.open(dir.file("archive.txt", kArchive)).error, "");
  // An empty path stands for a cancelled dialog. Both answers give a null result without an error,
  // and the read shows the earlier report is still there.
  for (Chosen answer : {Chosen(std::string()), Chosen(base::unexpected("dialog broke"))}) {
    Answer cancelled = desk.open(answer);
    EXPECT_EQ(cancelled.error, "");
    EXPECT_TRUE(cancelled.result.is_null());
    EXPECT_EQ(desk.call("ArchiveRead", "[0]").error, "");
  }
}

TEST(ArchiveMethods, BadFilesFailAndLeaveThePreviousReportAndNoFileOpen) {
  ScratchDir dir;
  PickingDesk desk;
  ASSERT_EQ(desk.open(dir.file("good.txt", kArchive)).error, "");
  // Kept as the reference: after each failed open the same session must read back unchanged.
  const std::string good = desk.call("ArchiveRead", "[0]").result;

  fs::create_symlink(dir.path / "good.txt", dir.path / "link.txt");
  fs::create_directory(dir.path / "folder.txt");
  std::string large = dir.file("large.txt", "");
  fs::resize_file(large, (64u << 20) + 1);  // sparse: costs no disk
  // The length is given because the text contains zero bytes. The literal is split after \x7f
  // since the E that follows would otherwise be read as another hex digit.
  std::string binary("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24);
  const std::pair<const char*, std::string> bad[] = {
      {"a symbolic link to a good archive", (dir.path / "link.txt").string()},
      {"a directory", (dir.path / "folder.txt").string()},
      {"a file over 64 MiB", large},
      {"a binary file", dir.file("binary.bin", binary)},
      {"every line malformed", dir.file("malformed.txt", "no frame here\ncp: [2,\ncp: {}\n")},
      {"a missing file", (dir.path / "gone.txt").string()},
  };
  // Taken once the files are made and one open has succeeded, so a descriptor left behind by a
  // single failing open shows up.
  const std::size_t filesBefore = openFiles();
  for (const auto& [why, path] : bad) {
    EXPECT_EQ(desk.open(path).error, "invalid analysis data") << why;
    EXPECT_EQ(desk.call("ArchiveRead", "[0]").result, good) << why;
    EXPECT_EQ(openFiles(), filesBefore) << why;
  }
}

// Having no dialog at all is an error, unlike a dialog that fails, which counts as a cancel.
TEST(ArchiveMethods, WithoutADialogOpenFails) {
  auto desk = newDesk({});
  EXPECT_EQ(seen(desk->call(base::Context::background(), "Desk.ArchiveOpen", base::Json::array())).error,
            "invalid analysis data");
}

TEST(ArchiveMethods, ASecondOpenWhileTheFirstRunsFailsAtOnce) {
  ArchiveState archive;
  // `inDialog` tells the test that the first open has reached the dialog, and `release` lets it go
  // on. A promise can be set once, so a second open that got as far as the dialog would throw.
  std::promise<void> inDialog, release;
  std::shared_future<void> released = release.get_future().share();
  archive.pick = [&](const std::string&) -> Chosen {
    inDialog.set_value();
    released.wait();
    return std::string();
  };
  auto first = std::async(std::launch::async, [&] { return archiveOpen(archive); });
  // Without this wait the second open could run before the first one and enter the dialog itself.
  inDialog.get_future().wait();
  auto second = archiveOpen(archive);
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), "invalid analysis data");
  // A read waits for the open to end instead of failing.
  auto read = std::async(std::launch::async, [&] { return archiveRead(archive, 0); });
  // Still waiting after 50 ms shows that the read is held back by the running open.
  EXPECT_EQ(read.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Must come before the results are fetched, or both threads would wait forever.
  release.set_value();
  EXPECT_TRUE(first.get().ok());
  // The dialog returned an empty path, so the first open ends as cancelled and the waiting read
  // finds nothing held.
  EXPECT_EQ(read.get().error(), "no archive open");
}

TEST(ArchiveMethods, ReadRefusesSessionsBeyondWhatTheInspectorTakes) {
  ScratchDir dir;
  PickingDesk desk;
  // One session of 20,000 frames, then one of 20,001.
  auto session = [](int tx, int frames) {
    std::string text;
    // The ids contain the transaction and the position, so no frame looks like a repeat of
    // another.
    for (int i = 0; i < frames; ++i)
      text += "cp: [2,\"m" + std::to_string(tx) + "-" + std::to_string(i) + "\",\"MeterValues\",{\"transactionId\":" +
              std::to_string(tx) + "}]\n";
    return text;
  };
  // The file opens although its second session is too long; the limit applies when a session is
  // read.
  ASSERT_EQ(desk.open(dir.file("big.txt", session(1, 20'000) + session(2, 20'001))).error, "");
  EXPECT_EQ(desk.call("ArchiveRead", "[0]").error, "");
  EXPECT_EQ(desk.call("ArchiveRead", "[1]").error, "invalid analysis data");

  // 8 MiB of text: frames of 65,000 bytes, 129 of them just fit and 130 do not.
  auto wide = [](int tx, int frames) {
    std::string text;
    for (int i = 0; i < frames; ++i) {
      std::string head = "cp: [2,\"w" + std::to_string(tx) + "-" + std::to_string(i) +
                         "\",\"MeterValues\",{\"transactionId\":" + std::to_string(tx) + ",\"pad\":\"";
      // Leaves out the "cp: " prefix, which is not part of the frame. With the filler and the
      // three closing characters a frame comes to 65,000 bytes.
      std::size_t frameHead = head.size() - 4;
      text += head + std::string(65'000 - frameHead - 3, 'x') + "\"}]\n";
    }
    return text;
  };
  ASSERT_EQ(desk.open(dir.file("wide.txt", wide(1, 129) + wide(2, 130))).error, "");
  Answer fits = desk.call("ArchiveRead", "[0]");
  ASSERT_EQ(fits.error, "");
  // A line feed follows each frame but the last: 129 times 65,001 less one is 8,385,128, under the
  // 8,388,608 of 8 MiB. One more frame makes 8,450,129.
  EXPECT_EQ(fits.result.get<std::string>().size(), 129u * 65'001 - 1);
  EXPECT_EQ(desk.call("ArchiveRead", "[1]").error, "invalid analysis data");
}

}  // namespace
}  // namespace ohmbrook::desktop
