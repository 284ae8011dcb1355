/*
 * Calls the phase, vehicle and limit methods by name through Desk::call with JSON arguments, so
 * argument reading, error text and result shape are checked together. Files for the open methods
 * are written to a scratch directory, and a pick dialog that needs no user hands their path to the
 * desk. An empty path from that dialog means the user cancelled and gives a null result, while a
 * file that cannot be used gives an error. The table at the end covers methods that take their
 * data directly in the arguments.
 */
#include "desktop/charging_methods.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "answer.h"
#include "desktop/desk.h"

namespace ohmbrook::desktop {
namespace {

namespace fs = std::filesystem;
using base::parseJson;

// Only the L1 columns change: voltage rises from 230 to 231 and current falls from 16 to 15. The
// zero columns are ties, which lets the tests pin which sample a tie reports.
const std::string kCsv = "time_s,U_L1_V,U_L2_V,U_L3_V,I_L1_A,I_L2_A,I_L3_A\n0,230,0,0,16,0,0\n1,231,0,0,15,0,0\n";

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "ohmbrook-phases-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the writable buffer of a non-const
    // string.
    path = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() { fs::remove_all(path); }
  std::string file(const std::string& name, const std::string& text) const {
    // The stream is a temporary and closes at the end of this statement, so the bytes are on file
    // before the path is handed out.
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
};

// A Desk whose open dialog answers `path` and remembers the title it was shown with.
struct PickingDesk {
  std::string title;
  std::unique_ptr<Desk> desk;
  explicit PickingDesk(std::string path) {
    Dialogs dialogs;
    // The lambda writes through `this`, so a PickingDesk must stay where it was built; after a
    // move the dialog would still write to the old object.
    dialogs.pick = [this, path](const std::string& shown) -> Chosen {
      title = shown;
      return path;
    };
    desk = newDesk(std::move(dialogs));
  }
  Answer open() {
    base::Context ctx;
    return seen(desk->call(ctx, "Desk.PhaseOpen", parseJson("[]")));
  }
};

TEST(PhaseOpen, ReadsTheChosenCsvAndNullWhenCancelled) {
  ScratchDir dir;
  PickingDesk picking(dir.file("phases.csv", kCsv));
  Answer a = picking.open();
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(picking.title, "AC · RMS CSV");
  EXPECT_EQ(a.result["samples"].size(), 2u);
  // Each entry is a sample index, not a value: 231 V is in sample 1, 16 A in sample 0, and the
  // columns of equal zeros report the first sample.
  EXPECT_EQ(a.result["max"], parseJson("[1,0,0,0,0,0]"));
  EXPECT_EQ(PickingDesk("").open().result, nullptr);
}

TEST(PhaseOpen, RefusesWhatIsNotASmallRegularCsvFile) {
  ScratchDir dir;
  std::string good = dir.file("good.csv", kCsv);
  // The link's target is a valid CSV, so this refusal can only come from the path being a link.
  fs::create_symlink(good, dir.path / "link.csv");
  ::mkfifo((dir.path / "pipe.csv").c_str(), 0600);
  struct Case {
    const char* why;
    std::string path;
  };
  const Case cases[] = {
      {"empty file", dir.file("empty.csv", "")},
      {"over 8 MiB", dir.file("big.csv", kCsv + std::string(8u << 20, '\n'))},
      {"symbolic link", (dir.path / "link.csv").string()},
      {"named pipe, which must not block", (dir.path / "pipe.csv").string()},
      {"directory", dir.path.string()},
      {"missing", (dir.path / "nothing.csv").string()},
      {"wrong header", dir.file("header.csv", "t,U,U,U,I,I,I\n0,1,1,1,1,1,1\n1,1,1,1,1,1,1\n")},
  };
  for (const auto& c : cases) EXPECT_EQ(PickingDesk(c.path).open().error, "invalid analysis data") << c.why;
  base::Context ctx;
  EXPECT_EQ(newDesk({})->call(ctx, "Desk.PhaseOpen", parseJson("[]")).error(), "invalid analysis data")
      << "no open dialog";
}

// The vehicle page reads its files through the same dialog; sizes decide on the page, so a file
// over the limit is named with its size but never read.
TEST(VehicleOpen, HandsOverThePickedFileAsBase64) {
  ScratchDir dir;
  base::Context ctx;
  // The fifth byte, 0xff, is not valid UTF-8, so it could not travel in a JSON string as it is.
  PickingDesk picking(dir.file("eventlog.html", "<tr>\xff"));
  Answer a = seen(picking.desk->call(ctx, "Desk.VehicleOpen", parseJson("[]")));
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(picking.title, "V2G · DC");
  EXPECT_EQ(a.result, parseJson(R"({"name":"eventlog.html","size":5,"data":"PHRyPv8="})"));
  // 8 << 20 is 8388608, so this file is exactly one byte over the limit.
  std::string big = dir.file("big.pcap", std::string((8u << 20) + 1, '\0'));
  EXPECT_EQ(seen(PickingDesk(big).desk->call(ctx, "Desk.VehicleOpen", parseJson("[]"))).result,
            parseJson(R"({"name":"big.pcap","size":8388609,"data":""})"));
  EXPECT_EQ(seen(PickingDesk("").desk->call(ctx, "Desk.VehicleOpen", parseJson("[]"))).result, nullptr);
  fs::create_symlink(dir.path / "eventlog.html", dir.path / "link.html");
  for (const std::string& path : {(dir.path / "link.html").string(), dir.path.string(), (dir.path / "no.pcap").string()})
    EXPECT_EQ(seen(PickingDesk(path).desk->call(ctx, "Desk.VehicleOpen", parseJson("[]"))).error, "invalid analysis data")
        << path;
}

TEST(ChargingMethods, AnswerOverTheMethodTable) {
  auto desk = newDesk({});
  base::Context ctx;
  struct Case {
    const char* method;
    std::string args;
    std::string answer;
  };
  // In the first row 7400.0001 equals the limit 7400 once rounded to thousandths, so nothing
  // counts as above, yet the peak is reported unrounded. The samples at 600000 and 700000 fall in
  // the second period, where only 3800 exceeds 3700, hence [2,3800,1,1]. Argument numbers in error
  // texts count from 1.
  const Case cases[] = {
      {"Desk.InspectLimits", "[3600000, [0, 600000], [7400, 3700], [0, 600000, 700000], [7400.0001, 3800, 3600]]",
       R"({"result":[[1,7400.0001,0,0],[2,3800,1,1]]})"},
      {"Desk.InspectLimits", "[1000, [0, 0], [1, 1], [], []]", R"({"error":"invalid analysis data"})"},
      {"Desk.InspectLimits", "[1000, [0], [1], [1.5], [1]]",
       R"({"error":"Desk.InspectLimits: argument 4: expected an integer"})"},
      {"Desk.PhaseTrace", "[" + base::writeJson(kCsv) + "]",
       R"({"result":{"samples":[[0,230,0,0,16,0,0],[1,231,0,0,15,0,0]],"min":[0,0,0,1,0,0],"max":[1,0,0,0,0,0]}})"},
      {"Desk.PhaseTrace", R"(["time_s\r0,1,1,1,1,1,1\r"])", R"({"error":"invalid analysis data"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(answerText(desk->call(ctx, c.method, parseJson(c.args))), c.answer) << c.args;
}

}  // namespace
}  // namespace ohmbrook::desktop
