#include "desktop/incident.h"

#include <array>

#include "desktop/limits.h"

namespace ohmbrook::desktop {
namespace {

struct Step {
  std::string_view finding;
  std::string_view answer;
};

constexpr std::string_view kCoverageFirst = "Check capture coverage first.";

// Every finding but the missing reply has one answer, whatever the capture around it.
constexpr std::array<Step, 11> kSteps{{
    {"Sequence gap", kCoverageFirst},
    {"Repeated sequence number", kCoverageFirst},
    {"Invalid transaction event", kCoverageFirst},
    {"Duplicate request ID", kCoverageFirst},
    {"No request in capture", kCoverageFirst},
    {"Ambiguous reply", kCoverageFirst},
    {"Station fault", "Inspect the station fault code."},
    {"Protocol error", "Inspect the response and rejection reason."},
    {"Request declined", "Inspect the response and rejection reason."},
    {"Reply over 5 s", "Compare response times on each side."},
    {"Check clock order", "Check clock order"},
}};

}  // namespace

base::Expected<std::string> incidentStep(std::string_view finding, std::int64_t coverage, bool replyB) {
  if (finding == "No reply in capture") {
    // Too little capture after the request (or none known) says nothing about the reply yet.
    if (coverage < kIncidentCoverageMs) return std::string(kCoverageFirst);
    if (replyB) return std::string("Reply recorded in B. Check the connection and completeness of A.");
    return std::string("Compare the request with the other log.");
  }
  for (const Step& step : kSteps) {
    if (step.finding == finding) return std::string(step.answer);
  }
  return base::unexpected("invalid finding");
}

}  // namespace ohmbrook::desktop
