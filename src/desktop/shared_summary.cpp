/*
 * Reads and writes the shared summary as JSON. Reading limits the text size, parses, limits the
 * event count, decodes the events and then checks the format and each event. One bad event refuses
 * the whole text, with the same error as any other refusal. Writing checks nothing and puts out
 * the record as it stands.
 */
#include "desktop/shared_summary.h"

#include <algorithm>

#include "base/json.h"
#include "desktop/findings.h"
#include "desktop/limits.h"

namespace ohmbrook::desktop {

using base::Json;

// Found by the list reader through argument-dependent look-up, so it lives beside the record.
void decodeValue(const Json& json, SummaryEvent& out) {
  base::requireObject(json);
  base::readMember(json, "line", out.line);
  base::readMember(json, "kind", out.kind);
  base::readMember(json, "source", out.source);
  base::readMember(json, "action", out.action);
  base::readMember(json, "pair", out.pair);
  base::readMember(json, "match", out.match);
  base::readMember(json, "replyB", out.replyB);
  base::readMember(json, "issues", out.issues);
}

namespace {

// An unlisted action is refused here, not turned into "Other", and the writer does not convert it
// either.
bool knownAction(std::string_view action) {
  return action == "Other" ||
         std::find(kSummaryActions.begin(), kSummaryActions.end(), action) != kSummaryActions.end();
}

// Zero is allowed for a link, while an event's own line starts at 1.
bool lineLink(std::int64_t line) { return line >= 0 && line <= kMaxSummaryLine; }

bool valid(const SummaryEvent& event) {
  if (event.line < 1 || event.line > kMaxSummaryLine) return false;
  if (event.kind < 2 || event.kind > 6) return false;
  if (event.source != "station" && event.source != "server" && event.source != "unknown") return false;
  if (!knownAction(event.action)) return false;
  if (!lineLink(event.pair) || !lineLink(event.match) || !lineLink(event.replyB)) return false;
  // Absent issues pass, and so does an empty list, but a listed name must be one that
  // `findFinding` knows.
  if (!event.issues) return true;
  if (event.issues->size() > kMaxSummaryIssues) return false;
  return std::all_of(event.issues->begin(), event.issues->end(),
                     [](const std::string& name) { return findFinding(name) != nullptr; });
}

Json encodeEvent(const SummaryEvent& event) {
  Json out = Json::object();
  out["line"] = event.line;
  out["kind"] = event.kind;
  out["source"] = event.source;
  out["action"] = event.action;
  out["pair"] = event.pair;
  out["match"] = event.match;
  out["replyB"] = event.replyB;
  // Absent issues and an empty list stay distinct: the first is written as null, the second as [].
  if (event.issues) {
    Json issues = Json::array();
    for (const auto& name : *event.issues) issues.push_back(name);
    out["issues"] = std::move(issues);
  } else {
    out["issues"] = nullptr;
  }
  return out;
}

}  // namespace

base::Expected<SharedSummary> decodeSummary(std::string_view text) {
  const auto invalid = base::unexpected("invalid summary");
  // Tested before parsing, so an oversized text costs no parse.
  if (text.size() > kMaxSummaryBytes) return invalid;
  SharedSummary summary;
  try {
    Json json = base::parseJson(text);
    base::requireObject(json);
    base::readMember(json, "format", summary.format);
    // The count is checked on the parsed array, before any event is decoded.
    if (const Json* events = base::findMember(json, "events");
        events && events->is_array() && events->size() > kMaxSummaryEvents) {
      return invalid;
    }
    base::readMember(json, "events", summary.events);
  } catch (const base::JsonError&) {
    return invalid;
  }
  // A format that was never filled in is still empty and fails here, whereas absent events are
  // accepted.
  if (summary.format != kSummaryFormat) return invalid;
  if (summary.events && !std::all_of(summary.events->begin(), summary.events->end(), valid)) return invalid;
  return summary;
}

std::string writeSummary(const SharedSummary& summary) {
  Json out = Json::object();
  out["format"] = summary.format;
  if (summary.events) {
    Json events = Json::array();
    for (const auto& event : *summary.events) events.push_back(encodeEvent(event));
    out["events"] = std::move(events);
  } else {
    out["events"] = nullptr;
  }
  return base::writeJson(out, true);
}

}  // namespace ohmbrook::desktop
