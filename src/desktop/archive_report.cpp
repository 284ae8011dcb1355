#include "desktop/archive_report.h"

namespace ohmbrook::desktop {

namespace {

template <class T>
base::Json orNull(const std::optional<T>& value) {
  return value ? base::Json(*value) : base::Json(nullptr);
}

}  // namespace

base::Json encodeValue(const StationStats& stats) {
  base::Json out = base::Json::object();
  out["retries"] = stats.Retries;
  out["label"] = stats.Label;
  out["complete"] = stats.Complete;
  out["partial"] = stats.Partial;
  out["faults"] = stats.Faults;
  out["energy"] = stats.Energy;
  out["alerts"] = stats.Alerts;
  return out;
}

base::Json encodeValue(const ArchiveSession& session) {
  base::Json out = base::Json::object();
  out["label"] = session.Label;
  out["start"] = session.Start;
  out["line"] = session.Line;
  out["connector"] = session.Connector;
  out["energy"] = orNull(session.Energy);
  out["duration"] = orNull(session.Duration);
  out["peak"] = session.Peak;
  out["samples"] = session.Samples;
  out["drops"] = session.Drops;
  out["compared"] = session.Compared;
  out["above"] = session.Above;
  out["interrupted"] = session.Interrupted;
  return out;
}

base::Json encodeValue(const ArchiveReport& report) {
  base::Json out = base::Json::object();
  out["stations"] = base::encodeEach(report.stations);
  out["sessions"] = base::encodeEach(report.sessions);
  out["frames"] = report.frames;
  return out;
}

}  // namespace ohmbrook::desktop
