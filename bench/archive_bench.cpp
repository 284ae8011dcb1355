// The archive scan against its references, in one run over a generated 64 MiB, 250,000-line,
// 128-station archive in a temporary directory:
//   - scan time over parsing the same frames with the same parser (simdjson) and nothing else;
//   - the scan over reading, splitting and parsing the lines the same way, and nothing else;
//   - the scan's MB/s beside a bare read of the file;
//   - the base JSON reader (nlohmann) parsing the same frames, the measured alternative;
//   - peak memory of a fresh process scanning the file, beyond the file's size.
// Times are medians of nine rounds, the rounds of the different kinds interleaved; a ratio is the
// median of the rounds' own ratios, with the middle half of them beside it, so that drift of a
// shared machine between rounds does not move it.
//
//   cmake --build build --target archive_bench && ./build/archive_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <simdjson.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/json.h"
#include "desktop/archive_generator.h"
#include "desktop/archive_scan.h"
#include "desktop/limits.h"

namespace {

using namespace ohmbrook;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBytes = 64u << 20;
constexpr int kRounds = 9;

double seconds(const std::function<void()>& work) {
  auto begin = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// "median (lowest–highest of the middle half)" of the per-round ratios of `measured` to `reference`.
std::string ratio(const std::vector<double>& measured, const std::vector<double>& reference, int decimals) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < measured.size(); ++i) ratios.push_back(measured[i] / reference[i]);
  std::sort(ratios.begin(), ratios.end());
  char text[96];
  std::snprintf(text, sizeof text, "%.*f (middle half %.*f-%.*f)", decimals, ratios[ratios.size() / 2], decimals,
                ratios[ratios.size() / 4], decimals, ratios[ratios.size() * 3 / 4]);
  return text;
}

// The file through the same read calls and chunk size as the scan, and nothing else.
std::size_t bareRead(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> chunk(desktop::kArchiveReadChunk);
  std::size_t total = 0;
  for (ssize_t got; (got = ::read(fd, chunk.data(), chunk.size())) > 0;) total += static_cast<std::size_t>(got);
  ::close(fd);
  return total;
}

// The file's lines read and split as the scan does, each frame parsed, and nothing else.
std::size_t readAndParse(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const std::size_t room = desktop::kArchiveReadChunk + desktop::kArchiveMaxLineBytes + 1;
  std::vector<char> buffer(room + simdjson::SIMDJSON_PADDING);
  simdjson::dom::parser parser;
  std::size_t held = 0, parsed = 0;
  for (ssize_t got; (got = ::read(fd, buffer.data() + held, room - held)) > 0;) {
    held += static_cast<std::size_t>(got);
    std::size_t from = 0;
    while (const void* feed = std::memchr(buffer.data() + from, '\n', held - from)) {
      std::size_t end = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer.data());
      std::string_view line(buffer.data() + from, end - from);
      from = end + 1;
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view frame = line.substr(colon + 2);
      simdjson::dom::element root;
      if (parser.parse(frame.data(), frame.size(), false).get(root) != simdjson::SUCCESS) std::exit(1);
      ++parsed;
    }
    std::memmove(buffer.data(), buffer.data() + from, held - from);
    held -= from;
  }
  ::close(fd);
  return parsed;
}

desktop::ArchiveReport scanFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  auto report = desktop::scanArchive([fd](char* into, std::size_t size) { return ::read(fd, into, size); });
  ::close(fd);
  if (!report) {
    std::fprintf(stderr, "scan failed: %s\n", report.error().c_str());
    std::exit(1);
  }
  return std::move(*report);
}

// The temporary directory goes however the run ends, a failed check's exit included.
std::filesystem::path scratch;
void removeScratch() {
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
}

long highWaterKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// A fresh process scans the file; its peak resident memory beyond what it held before, in KiB.
long scanPeakKiB(const char* self, const std::string& path) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::execl(self, self, "--peak", path.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(pipeEnds[1]);
  char text[64] = {};
  ssize_t got = ::read(pipeEnds[0], text, sizeof text - 1);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(text) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--peak") {
    long before = highWaterKiB();
    desktop::ArchiveReport report = scanFile(argv[2]);
    std::printf("%ld\n", highWaterKiB() - before);
    return report.frames > 0 ? 0 : 1;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "ohmbrook-archive-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  scratch = dir;
  std::atexit(removeScratch);
  const std::string path = (dir / "archive.txt").string();
  std::vector<std::string> frames;
  std::size_t frameBytes = 0;
  {
    testing::GeneratedArchive archive = testing::generateArchive(kBytes, 250'000, 128);
    std::ofstream(path, std::ios::binary) << archive.text;
    std::string_view text = archive.text;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      std::string_view line = text.substr(at, end - at);
      at = end + 1;
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view frame = line.substr(colon + 1);
      while (!frame.empty() && frame.front() == ' ') frame.remove_prefix(1);
      frames.emplace_back(frame);
      frameBytes += frame.size();
    }
  }
  // Each frame with the parser's padding behind it, as the scan's buffer gives it.
  std::vector<std::string> padded;
  for (const auto& frame : frames) padded.push_back(frame + std::string(simdjson::SIMDJSON_PADDING, ' '));

  std::vector<double> scan, parse, nlohmann, read, readParse;
  std::size_t sessions = 0;
  for (int round = 0; round < kRounds; ++round) {
    read.push_back(seconds([&] {
      if (bareRead(path) != kBytes) std::exit(1);
    }));
    parse.push_back(seconds([&] {
      simdjson::dom::parser parser;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        simdjson::dom::element root;
        if (parser.parse(padded[i].data(), frames[i].size(), false).get(root) != simdjson::SUCCESS) std::exit(1);
      }
    }));
    scan.push_back(seconds([&] { sessions = scanFile(path).sessions.size(); }));
    readParse.push_back(seconds([&] {
      if (readAndParse(path) != frames.size()) std::exit(1);
    }));
    nlohmann.push_back(seconds([&] {
      for (const auto& frame : frames) base::parseJson(frame);
    }));
  }
  const long peak = scanPeakKiB(argv[0], path);

  const double mb = static_cast<double>(kBytes) / 1e6;
  std::printf("archive: %zu bytes, 250000 lines, 128 stations, %zu frames (%zu bytes of frames), %zu sessions\n",
              kBytes, frames.size(), frameBytes, sessions);
  std::printf("scan              %8.1f ms  %7.0f MB/s\n", median(scan) * 1e3, mb / median(scan));
  std::printf("bare read         %8.1f ms  %7.0f MB/s\n", median(read) * 1e3, mb / median(read));
  std::printf("simdjson parse    %8.1f ms  (the frames alone)\n", median(parse) * 1e3);
  std::printf("read, split, parse %7.1f ms  (the file's lines as the scan reads them, each frame parsed)\n",
              median(readParse) * 1e3);
  std::printf("nlohmann parse    %8.1f ms  (the frames alone, base JSON reader)\n", median(nlohmann) * 1e3);
  std::printf("scan / simdjson parse = %s (target at most 1.5)\n", ratio(scan, parse, 2).c_str());
  std::printf("scan / (read, split, parse) = %s\n", ratio(scan, readParse, 2).c_str());
  std::printf("nlohmann / simdjson parse = %s\n", ratio(nlohmann, parse, 1).c_str());
  std::printf("peak memory of the scan: %.1f MiB, %+.1f MiB beyond the file's 64 MiB\n", peak / 1024.0,
              (peak - 65536) / 1024.0);
  return 0;
}
