/*
 * Saves short texts through saveDocument into a temporary folder and checks the result, the file's
 * content and permissions, and that no other file is left behind. In most tests the chooser from
 * answering stands in for the dialog: it returns a fixed path and notes the request it was given.
 * seen splits the outcome into a flag and an error, which tells a cancel from a failure. Errors
 * start with the name of the step that failed, such as open, link or rename, and the tests rely on
 * that to know how far a save got.
 */
#include "desktop/save_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ohmbrook::desktop {
namespace {

namespace fs = std::filesystem;

// A save seen as two fields, so a test can check either one.
struct SaveSeen {
  bool saved = false;
  std::string error;  // empty when saved or cancelled
};

// A cancel gives false with no error, a failure gives false with its text.
SaveSeen seen(const Saved& save) {
  if (save) return {*save, ""};
  return {false, save.error()};
}

// Gives each test an empty folder of its own, named after the process and the test, so that tests
// running side by side do not meet.
class SaveDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ohmbrook-save-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // A test may have taken rights away from the folder, and without them the owner could not
    // delete what is in it.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }

  // A chooser that answers with `answer` and remembers what it was asked.
  SaveChooser answering(std::string answer) {
    // `answer` is copied because the chooser outlives this call; `asked` is reached through the
    // fixture.
    return [this, answer](const SaveRequest& r) {
      asked = r;
      return Chosen(answer);
    };
  }

  // A missing file reads as an empty text.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Goes into subfolders and sorts, since the directory order is not fixed. A leftover temporary
  // file would show up here.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  SaveRequest asked;
};

TEST_F(SaveDocumentTest, ProposesTheNameAndFilterOfEachExtension) {
  // The first entry is written out as a pair so that the braced ones after it take its type. The
  // empty answer cancels, so the request is recorded and nothing is saved.
  for (auto [ext, label] : {std::pair{".pdf", "PDF"}, {".json", "JSON"}, {".pem", "PEM"}, {".jsonl", "JSONL"}}) {
    (void)saveDocument("x", ext, answering(""));
    EXPECT_EQ(asked.proposedName, std::string("Ohmbrook-report") + ext);
    EXPECT_EQ(asked.filterLabel, label);
    EXPECT_EQ(asked.filterPattern, std::string("*") + ext);
  }
}

TEST_F(SaveDocumentTest, AppendsTheExtensionAndNeverReplacesThroughAnExtendedName) {
  auto first = seen(saveDocument("%PDF-1", ".pdf", answering((dir / "trace").string())));
  EXPECT_TRUE(first.saved);
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(read(dir / "trace.pdf"), "%PDF-1");

  // The same answer again now meets trace.pdf. The user never saw that full name, so the save is
  // refused and the first content stays.
  auto second = seen(saveDocument("%PDF-2", ".pdf", answering((dir / "trace").string())));
  EXPECT_FALSE(second.saved);
  // rfind with position 0 tests whether the text starts with "link ".
  EXPECT_EQ(second.error.rfind("link ", 0), 0u) << second.error;
  EXPECT_NE(second.error.find((dir / "trace.pdf").string()), std::string::npos);
  EXPECT_EQ(read(dir / "trace.pdf"), "%PDF-1");
  EXPECT_EQ(listing(), std::vector<std::string>{"trace.pdf"});
}

TEST_F(SaveDocumentTest, ConfirmedNameReplacesTheFileIgnoringExtensionCase) {
  // .PDF counts as .pdf, so nothing is appended and the chosen name is the file's own name, which
  // permits the replacement.
  std::ofstream(dir / "Trace.PDF") << "old";
  auto r = seen(saveDocument("new", ".pdf", answering((dir / "Trace.PDF").string())));
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(read(dir / "Trace.PDF"), "new");
  EXPECT_EQ(listing(), std::vector<std::string>{"Trace.PDF"});
}

TEST_F(SaveDocumentTest, ReplacedFileKeepsItsPermissionBitsAndNewFilesFollowTheUmask) {
  // The umask belongs to the whole process, so it is fixed here to make the result predictable and
  // put back at the end.
  const mode_t previous = ::umask(022);
  struct Case {
    fs::perms before;
    fs::perms after;
    const char* why;
  };
  using P = fs::perms;
  const Case cases[] = {
      {P::owner_read | P::owner_write, P::owner_read | P::owner_write, "a private document stays private"},
      {P::owner_read | P::owner_write | P::group_read, P::owner_read | P::owner_write | P::group_read, "0640 stays"},
      {P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec,
       P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec, "0755 stays"},
      {P::owner_read | P::owner_write | P::set_gid, P::owner_read | P::owner_write, "set-id bits are not carried over"},
  };
  for (const auto& c : cases) {
    const fs::path target = dir / "secret.pem";
    // Starts each case with a new file, so that the bits of the one before cannot carry over.
    fs::remove(target);
    std::ofstream(target) << "old";
    // Set explicitly after creation, because the umask would otherwise have a say in the starting
    // bits.
    fs::permissions(target, c.before);
    EXPECT_TRUE(seen(saveDocument("new", ".pem", answering(target.string()))).saved) << c.why;
    EXPECT_EQ(read(target), "new") << c.why;
    EXPECT_EQ(fs::status(target).permissions(), c.after) << c.why;
  }
  EXPECT_TRUE(seen(saveDocument("new", ".pem", answering((dir / "fresh.pem").string()))).saved);
  // 0666 without the bits of 022 is 0644.
  EXPECT_EQ(fs::status(dir / "fresh.pem").permissions(), P::owner_read | P::owner_write | P::group_read | P::others_read);
  EXPECT_EQ(listing(), (std::vector<std::string>{"fresh.pem", "secret.pem"}));
  ::umask(previous);
}

TEST_F(SaveDocumentTest, OtherExtensionsAndDottedFoldersGetTheExtensionAppended) {
  // .json is not .jsonl, so the extension is added after it.
  EXPECT_TRUE(seen(saveDocument("{}", ".jsonl", answering((dir / "run.json").string()))).saved);
  EXPECT_EQ(read(dir / "run.json.jsonl"), "{}");
  fs::create_directories(dir / "logs.2026");
  // The dot in the folder's name is not taken for an extension of "trace".
  EXPECT_TRUE(seen(saveDocument("pdf", ".pdf", answering((dir / "logs.2026" / "trace").string()))).saved);
  EXPECT_EQ(read(dir / "logs.2026" / "trace.pdf"), "pdf");
  EXPECT_EQ(listing(), (std::vector<std::string>{"logs.2026", "logs.2026/trace.pdf", "run.json.jsonl"}));
}

// Runs `save` as an unprivileged user when the tests run as root, since root writes anywhere.
SaveSeen saveAsUser(const std::function<Saved()>& save) {
  if (::geteuid() != 0) return seen(save());
  int fds[2];
  // Trouble in the helper is reported as saved, so a test that expects a refusal fails and does
  // not pass by accident.
  if (::pipe(fds) != 0) return {true, "pipe failed"};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The group goes first, since a process that has given up root may no longer change it. The
    // child leaves through _exit, so it runs none of the parent's cleanup or remaining tests.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    SaveSeen r = seen(save());
    // One digit for the flag, then the error text: "0open ..." is a failed save.
    std::string msg = (r.saved ? "1" : "0") + r.error;
    if (::write(fds[1], msg.data(), msg.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string msg;
  char buf[512];
  // Reads until the child's end closes. The parent's own write end had to be closed before this,
  // or the loop would never see the end.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) msg.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that left with 3 or 4 has sent nothing.
  if (msg.empty()) return {true, "child failed"};
  return {msg[0] == '1', msg.substr(1)};
}

TEST_F(SaveDocumentTest, ReadOnlyFolderFailsWithNothingWritten) {
  fs::create_directories(dir / "locked");
  // Other users need the execute bit here to get through to the locked folder; without it the save
  // would fail one level too early.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  std::string target = (dir / "locked" / "trace.pdf").string();
  auto r = saveAsUser([&] { return saveDocument("x", ".pdf", answering(target)); });
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error.rfind("open ", 0), 0u) << r.error;
  // Gives the owner full rights again, so that TearDown can delete the folder with whatever is in
  // it.
  fs::permissions(dir / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

TEST_F(SaveDocumentTest, MissingFolderFailsAndWritesNothing) {
  auto r = seen(saveDocument("x", ".pdf", answering((dir / "absent" / "trace.pdf").string())));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error.rfind("open ", 0), 0u) << r.error;
  EXPECT_TRUE(listing().empty());
}

TEST_F(SaveDocumentTest, FailedWriteRemovesTheTemporaryFile) {
  // A rename target that is a directory makes the last step fail after the write.
  fs::create_directories(dir / "taken.pdf" / "inside");
  // The target is a folder with something in it, which a file cannot replace. The listing then
  // shows that the temporary file is gone and the folder untouched.
  auto r = seen(saveDocument("x", ".pdf", answering((dir / "taken.pdf").string())));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error.rfind("rename ", 0), 0u) << r.error;
  EXPECT_EQ(listing(), (std::vector<std::string>{"taken.pdf", "taken.pdf/inside"}));
}

TEST_F(SaveDocumentTest, CancelAndDialogErrorsWriteNothing) {
  auto cancelled = seen(saveDocument("x", ".pdf", answering("")));
  EXPECT_FALSE(cancelled.saved);
  EXPECT_EQ(cancelled.error, "");
  // The dialog's own error comes through unchanged, unlike a cancel, which has none.
  auto broken = seen(saveDocument("x", ".pdf", [](const SaveRequest&) { return Chosen(base::unexpected("dialog failed")); }));
  EXPECT_FALSE(broken.saved);
  EXPECT_EQ(broken.error, "dialog failed");
  // Without a chooser the result is empty, so a caller can test for it before calling.
  EXPECT_FALSE(makeSaveDialog(".pdf", nullptr));
  EXPECT_TRUE(listing().empty());
}

}  // namespace
}  // namespace ohmbrook::desktop
