// Status snapshots, the fleet report and the recordings.
#include <algorithm>
#include <cstdio>
#include <map>

#include "live/hub.h"

namespace ohmbrook::live {
namespace {

Health healthOf(const RunRecord& record, std::int64_t reconnects, base::Nanos now) {
  Health health;
  health.counts = record.counts;
  health.contract = record.contract;
  health.reconnects = reconnects;
  if (record.beat)
    health.secondsSinceHeartbeat = std::chrono::duration_cast<std::chrono::seconds>(now - *record.beat).count();
  for (const auto& [key, port] : record.ports) {  // the map's order: EVSE, then connector
    health.ports.push_back(port);
    if (port.state == "Faulted") ++health.faults;
  }
  return health;
}

std::string stationLabel(std::size_t ordinal) {
  char out[24];
  std::snprintf(out, sizeof out, "S%02zu", ordinal);
  return out;
}

}  // namespace

Status Hub::takeSnapshot(bool withHealth) const {
  base::Nanos now = base::nowUtc();
  std::lock_guard lock(mu_);
  Status status;
  status.address = address_;
  status.doctor = doctor_;
  if (session_) {
    auto left = std::chrono::duration<double>(deadline_ - std::chrono::steady_clock::now()).count();
    status.remaining = left > 0 ? static_cast<std::int64_t>(left) : 0;
  }
  std::map<std::string, std::int64_t> established;
  for (const auto& record : runs_) {
    Run run = record->run;
    if (withHealth) {
      std::int64_t reconnects = 0;
      if (record->established) reconnects = established[run.id]++;
      run.health = healthOf(*record, reconnects, now);
    }
    status.runs.push_back(std::move(run));
  }
  return status;
}

Status Hub::snapshot() const { return takeSnapshot(false); }
Status Hub::diagnostics() const { return takeSnapshot(true); }

std::optional<std::string> Hub::fleetJSON() const {
  Status status = diagnostics();
  if (status.runs.empty()) return std::nullopt;
  std::map<std::string, std::size_t> labels;
  base::Json rows = base::Json::array();
  for (const auto& run : status.runs) {
    auto label = labels.emplace(run.id, labels.size() + 1).first;
    const Health& health = *run.health;
    base::Json row = base::Json::object();
    putEventCounts(row, health.counts);
    row["station"] = stationLabel(label->second);
    row["protocol"] = run.protocol;
    row["state"] = run.state;
    row["frames"] = run.count;
    row["reconnects"] = health.reconnects;
    row["lastReportedFaults"] = health.faults;
    row["ports"] = encodePorts(health.ports);
    rows.push_back(std::move(row));
  }
  base::Json document = base::Json::object();
  document["format"] = "Ohmbrook-Fleet/1";
  document["runs"] = std::move(rows);
  document["stations"] = labels.size();
  return base::writeJson(document, true);
}

std::optional<std::string> Hub::recording(std::int64_t index) const {
  std::lock_guard lock(mu_);
  if (index < 0 || static_cast<std::size_t>(index) >= runs_.size()) return std::nullopt;
  const RunRecord& record = *runs_[static_cast<std::size_t>(index)];
  if (record.run.count == 0) return std::nullopt;
  return record.recording;
}

}  // namespace ohmbrook::live
