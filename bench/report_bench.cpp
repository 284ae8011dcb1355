// The largest findings report (20,000 lines, every one flagged: 1,053 pages) against the same
// number of pages drawn by cairo with only the fixed page furniture. Prints the ratio of the two
// medians and the file size per page. Repetitions alternate, so the machine's load hits both alike.
//
//   cmake --build build --target report_bench && ./build/report_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/findings.h"
#include "desktop/limits.h"
#include "desktop/pdf_report.h"

namespace {

using namespace ohmbrook::desktop;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  if (rounds < 1) rounds = 1;
  ReportRequest request{{}, {}, "en", kMaxReportLine, "2.0.1"};
  for (std::int64_t line = 1; line <= kMaxReportLine; ++line) {
    request.lines.push_back(line);
    request.findings.emplace_back(kFindings[static_cast<std::size_t>(line) % kFindings.size()].name);
  }
  const std::size_t pages = (request.lines.size() + kReportRowsPerPage - 1) / kReportRowsPerPage;
  pdfFrameOnly(1);  // fonts loaded before anything is timed

  std::vector<double> report, frame;
  std::size_t reportBytes = 0, frameBytes = 0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    auto pdf = pdfReport(request);
    auto t1 = Clock::now();
    std::string bare = pdfFrameOnly(pages);
    auto t2 = Clock::now();
    if (!pdf) {
      std::fprintf(stderr, "report failed: %s\n", pdf.error().c_str());
      return 1;
    }
    reportBytes = pdf->size();
    frameBytes = bare.size();
    report.push_back(std::chrono::duration<double>(t1 - t0).count());
    frame.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  double ratio = median(report) / median(frame);
  std::printf("pages                   %zu\n", pages);
  std::printf("report (median)         %.3f s\n", median(report));
  std::printf("page furniture (median) %.3f s\n", median(frame));
  std::printf("ratio                   %.2f (aim: at most 2.0)\n", ratio);
  std::printf("bytes per page          %.0f (furniture only: %.0f)\n", static_cast<double>(reportBytes) / pages,
              static_cast<double>(frameBytes) / pages);
  return 0;
}
