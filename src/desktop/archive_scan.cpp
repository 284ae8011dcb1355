/*
 * Reads an archive in chunks, cuts it into lines and replays each station's message traffic into
 * sessions and totals. Scan::line parses one frame and hands it to request or reply. A request
 * that matters is kept as pending under its message id, and the reply with that id decides whether
 * its effect is applied. Sessions are found through the station's table of active transactions.
 * After the last line, close() adds the sessions up into their stations. A false result at any
 * step ends the whole scan with the current line number.
 */
#include "desktop/archive_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <simdjson.h>

#include "base/rfc3339.h"
#include "desktop/archive_bodies.h"
#include "desktop/archive_lines.h"
#include "desktop/archive_session_updates.h"
#include "desktop/archive_tables.h"
#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

constexpr const char* kInvalid = "invalid analysis data";

// Frames a new session's list starts with: about a short session's worth.
constexpr std::size_t kSessionFramesStart = 64;

// Stop reasons that name an abnormal end of a transaction.
constexpr std::array<std::string_view, 6> kAbnormalStops{"Other", "Reboot", "HardReset",
                                                          "PowerLoss", "SoftReset", "EmergencyStop"};

// A recorded request waiting for its reply, with what the reply needs to apply it. Whether
// `session` is set also decides which of the two text fields holds the frame.
struct Pending {
  std::string frame;       // the request's text when it has no session...
  ArchiveFrameSpan stored;  // ...else where the report's store keeps it
  std::optional<std::size_t> session;
  std::optional<ArchiveProfile> profile;
  std::optional<ArchiveClear> clear;
  bool start = false;

  // As new, member by member: assigning a fresh Pending would clear all of its few hundred bytes.
  void reset() {
    frame.clear();
    stored = {};
    session.reset();
    profile.reset();
    clear.reset();
    start = false;
  }
};

// Look-ups are kept per station, so two stations may use the same message, transaction or
// connector id without clashing.
struct StationScan {
  std::size_t stats = 0;   // its entry in the report's stations
  ArchiveKeyTable pending;  // message id to its entry in the scan's pending records
  ArchiveNumberTable active;  // transaction id to its session
  ArchiveNumberTable faults;  // connector id to 1 while it is faulted
};

// State carried from line to line for one archive. The caller raises lineNumber before each
// line(), and calls close() once at the end.
class Scan {
 public:
  // False ends the scan; the caller reports the current line.
  bool line(std::string_view raw);
  // Adds the sessions into the station totals, so a second call would count them twice. False when
  // no frame was read.
  bool close();
  std::size_t lineNumber = 0;
  ArchiveReport report;

 private:
  bool request(StationScan& station, std::string_view frame, std::string_view action, element payload);
  bool reply(StationScan& station, std::string_view frame, std::int64_t type, element payload);
  StationScan* stationNamed(std::string_view name);
  bool openSession(StationScan& station, std::int64_t connector, std::size_t& index);
  // The reference holds only until the next call, which may move the records.
  Pending& addPending(StationScan& station);

  simdjson::dom::parser parser_;
  std::vector<StationScan> stations_;  // in the order of the report's
  ArchiveKeyTable stationNames_;
  std::vector<Pending> pending_;        // the records of every station's pending table...
  std::vector<std::uint32_t> unused_;   // ...and those answered, to be refilled
  std::string_view id_;                 // message id of the current frame, in the parser's document
  std::uint64_t idHash_ = 0;
  // The current frame's parts, request body and reply payload: kept, since clearing new ones
  // takes a slow string store on every line.
  std::array<element, 5> parts_;
  ArchiveBody body_;
  ArchiveReplyPayload answer_;
};

// Finds a station by name or adds it; null once the station limit is reached. The pointer holds
// only until another station is added, since the vector may then move.
StationScan* Scan::stationNamed(std::string_view name) {
  const std::uint64_t hash = archiveKeyHash(name);
  std::uint32_t found = stationNames_.find(name, hash);
  if (found != ArchiveKeyTable::kNone) return &stations_[found];
  if (stations_.size() >= kArchiveMaxStations) return nullptr;
  // The index is taken before the append, so it names the entry made on the next line. Both
  // station lists grow together, and the third new station is labelled "S03" in place of its name.
  stationNames_.insert(name, hash, static_cast<std::uint32_t>(stations_.size()));
  StationScan& station = stations_.emplace_back();
  station.stats = report.stations.size();
  StationStats stats;
  std::array<char, 16> label{};
  std::snprintf(label.data(), label.size(), "S%02zu", report.stations.size() + 1);
  stats.Label = label.data();
  report.stations.push_back(std::move(stats));
  return &station;
}

bool Scan::line(std::string_view raw) {
  std::string_view name, frame;
  switch (splitArchiveLine(raw, name, frame)) {
    case ArchiveLine::blank: return true;
    case ArchiveLine::bad: return false;
    case ArchiveLine::split: break;
  }
  // Line numbers start at 1, so exactly kArchiveMaxLines lines are accepted. Blank lines have
  // already returned, but they do raise the number.
  if (lineNumber > kArchiveMaxLines) return false;
  StationScan* station = stationNamed(name);
  if (!station) return false;

  // The frame sits in the reader's buffer, which keeps the parser's padding readable after it.
  element root;
  // With false as the last argument the parser reads the frame in place instead of copying it. The
  // elements and id_ point into the parser's document and are valid only until the next parse.
  if (parser_.parse(frame.data(), frame.size(), false).get(root) != simdjson::SUCCESS) return false;
  if (root.type() != element_type::ARRAY) return false;
  std::array<element, 5>& parts = parts_;
  std::size_t count = 0;
  simdjson::dom::array array;
  if (root.get(array) != simdjson::SUCCESS) return false;
  for (element part : array) {
    if (count == parts.size()) return false;  // no frame has more than five elements
    parts[count++] = part;
  }
  std::int64_t type = 0;
  id_ = {};
  if (count < 3 || !readArchiveInteger(parts[0], type) || !readArchiveText(parts[1], id_)) return false;
  if (id_.empty() || id_.size() > kArchiveMaxMessageId) return false;
  idHash_ = archiveKeyHash(id_);
  // Repeated requests and replies to unknown ids count as frames too.
  ++report.frames;

  switch (type) {
    case 2: {
      std::string_view action;
      if (count != 4 || !readArchiveText(parts[2], action) || parts[3].type() != element_type::OBJECT) return false;
      // Only requests recorded by addPending are found here. A repeat of one that was ignored goes
      // through request() again.
      std::uint32_t pending = station->pending.find(id_, idHash_);
      if (pending != ArchiveKeyTable::kNone) {
        const Pending& first = pending_[pending];
        std::string_view before =
            first.session ? report.frameTexts.text(first.stored) : std::string_view(first.frame);
        // An id still waiting for its reply may come again only with the very same text, which
        // counts as a retry and changes nothing else. A different text under that id ends the
        // scan.
        if (before != frame) return false;
        ++report.stations[station->stats].Retries;
        return true;
      }
      return request(*station, frame, action, parts[3]);
    }
    case 3:
    case 4:
      // A result has three elements, with its payload third. An error has five, and reply()
      // returns before decoding what it is given for one.
      if (count != (type == 3 ? 3u : 5u)) return false;
      return reply(*station, frame, type, parts[2]);
    default:
      return false;
  }
}

// Appends a session for the station and returns its index instead of a reference, since a later
// append may move the sessions. False at the session limit.
bool Scan::openSession(StationScan& station, std::int64_t connector, std::size_t& index) {
  if (report.sessions.size() >= kArchiveMaxSessions) return false;
  ArchiveSession session;
  session.Label = report.stations[station.stats].Label;
  session.station = station.stats;
  session.Line = static_cast<std::int64_t>(lineNumber);
  session.Connector = connector;
  // Starting at a short session's worth spares the many small regrowth copies of every session.
  session.frames.reserve(kSessionFramesStart);
  index = report.sessions.size();
  report.sessions.push_back(std::move(session));
  return true;
}

// The current id is not pending on this station; most requests are answered, so an answered
// entry is refilled rather than a new one made.
Pending& Scan::addPending(StationScan& station) {
  std::uint32_t record = 0;
  if (unused_.empty()) {
    record = static_cast<std::uint32_t>(pending_.size());
    pending_.emplace_back();
  } else {
    record = unused_.back();
    unused_.pop_back();
    // The old contents last until here: reply() still reads a record after listing it as unused.
    pending_[record].reset();
  }
  station.pending.insert(id_, idHash_, record);
  return pending_[record];
}

bool Scan::request(StationScan& station, std::string_view frame, std::string_view action, element payload) {
  const bool start = action == "StartTransaction", stop = action == "StopTransaction",
             meterValues = action == "MeterValues", setProfile = action == "SetChargingProfile";
  const bool status = action == "StatusNotification", clear = action == "ClearChargingProfile";
  // Other actions are not recorded, so their replies later find nothing pending and are passed
  // over.
  if (!(start || stop || meterValues || setProfile || status || clear)) return true;
  ArchiveBody& body = body_;
  if (!decodeArchiveBody(payload, body)) return false;

  if (status) {
    const bool faulted = body.Status == "Faulted";
    // Counts changes into the faulted state, not messages: Faulted, Faulted, Available, Faulted
    // gives two. A connector not seen before counts as not faulted.
    if (faulted && station.faults.find(body.ConnectorId) != 1) ++report.stations[station.stats].Faults;
    station.faults.assign(body.ConnectorId, faulted ? 1 : 0);
    return true;
  }
  if (clear) {
    ArchiveClear request;
    if (!decodeArchiveClear(payload, request)) return false;
    Pending& entry = addPending(station);
    // No session keeps this frame, so the record holds its own copy for the comparison with a
    // repeat.
    entry.frame = frame;
    entry.clear = std::move(request);
    return true;
  }

  std::optional<std::int64_t> transaction = body.TransactionId;
  if (setProfile) {
    if (!body.CsChargingProfiles) return true;
    // The transaction is named inside the profile. A profile without one finds no session and is
    // ignored below.
    transaction = body.CsChargingProfiles->TransactionId;
  }
  std::optional<std::size_t> session;
  if (transaction) {
    std::uint32_t found = station.active.find(*transaction);
    if (found != ArchiveNumberTable::kNone) session = found;
  }
  // A start always opens a session. A stop or meter values for a transaction that is not active
  // opens one as well, as when the archive begins in the middle of a charge; such a session has no
  // start time and ends up partial.
  if (start || (!session && transaction && (stop || meterValues))) {
    std::size_t index = 0;
    if (!openSession(station, body.ConnectorId, index)) return false;
    session = index;
    ArchiveSession& opened = report.sessions[index];
    if (start) {
      base::Nanos at;
      if (parseArchiveTime(body.Timestamp, at)) {
        opened.startTime = at;
        opened.Start = base::formatRfc3339(at);
      }
      opened.meter = body.MeterStart;
    } else {
      // Without this entry, each further MeterValues of the transaction would open another
      // session. A started session is entered only by reply(), which learns its transaction id.
      station.active.assign(*transaction, static_cast<std::uint32_t>(index));
    }
  }
  if (!session) return true;
  ArchiveSession& current = report.sessions[*session];
  // A message for another connector is not counted to this session. Zero or less on either side
  // means the connectors are not compared.
  if (current.Connector > 0 && body.ConnectorId > 0 && current.Connector != body.ConnectorId) return true;

  Pending& entry = addPending(station);
  // The text is stored once, and its span serves both the retry check and the session's list. The
  // span must be set together with entry.session, which line() uses to choose where to look.
  entry.stored = report.frameTexts.add(frame);
  current.frames.push_back(entry.stored);
  entry.session = *session;
  if (body.CsChargingProfiles) entry.profile = body.CsChargingProfiles;
  entry.start = start;

  if (meterValues) measure(current, body);
  if (stop) {
    // The transaction ends with the request, without waiting for the reply. Later meter values
    // under the same id open a new session.
    if (transaction) station.active.remove(*transaction);
    base::Nanos stopped;
    // The order is checked first because archiveSpan is unsigned and would wrap for an earlier
    // stop. Whole seconds are kept: 10:00:00 to 10:30:00 gives 1800. Only here does a session
    // become complete.
    if (current.startTime && parseArchiveTime(body.Timestamp, stopped) && stopped >= *current.startTime) {
      current.Duration = static_cast<std::int64_t>(archiveSpan(*current.startTime, stopped) / 1'000'000'000u);
      current.complete = true;
    }
    // Readings of 1200 and 8700 give 7.5. With the start not negative and the stop not below it,
    // the subtraction cannot overflow.
    if (current.meter && *current.meter >= 0 && body.MeterStop && *body.MeterStop >= *current.meter)
      current.Energy = static_cast<double>(*body.MeterStop - *current.meter) / 1000;
    for (std::string_view reason : kAbnormalStops)
      if (body.Reason == reason) current.Interrupted = true;
  }
  return true;
}

bool Scan::reply(StationScan& station, std::string_view frame, std::int64_t type, element payload) {
  // Removing the id lets a later request use it again.
  const std::uint32_t record = station.pending.remove(id_, idHash_);
  if (record == ArchiveKeyTable::kNone) return true;
  // The record may be listed before it is read, because only a new request refills it and none can
  // come before this call returns.
  unused_.push_back(record);
  const Pending& entry = pending_[record];
  if (entry.session) {
    ArchiveSession& session = report.sessions[*entry.session];
    // An error reply belongs to the session's text too, so this comes before the check for type 4.
    session.frames.push_back(report.frameTexts.add(frame));
  }
  if (type == 4) return true;
  ArchiveReplyPayload& answer = answer_;
  // The payload object is reused, so the values of the previous reply are wiped before decoding.
  answer.TransactionId.reset();
  answer.Status = {};
  if (!decodeArchiveReply(payload, answer)) return false;
  const bool accepted = answer.Status == "Accepted";

  if (entry.clear && accepted) {
    const ArchiveClear& clear = *entry.clear;
    // Only sessions in the active table are reached; a stopped one keeps its limits.
    station.active.forEach([&](std::size_t index) {
      ArchiveSession& session = report.sessions[index];
      std::erase_if(session.limits, [&](const auto& level) {
        const auto& [stackLevel, limit] = level;
        // A profile id decides alone, and a limit without an id never matches it. Otherwise each
        // filter given must match: connector 2 with stack level 0 removes level 0 from sessions on
        // connector 2, and no filter at all removes every limit. schedule() stores only TxProfile
        // limits, so another purpose matches none.
        if (clear.Id) return limit.id && *limit.id == *clear.Id;
        return (!clear.ConnectorId || *clear.ConnectorId == session.Connector) &&
               (!clear.StackLevel || *clear.StackLevel == stackLevel) &&
               (clear.ChargingProfilePurpose.empty() || clear.ChargingProfilePurpose == "TxProfile");
      });
    });
  }
  if (!entry.session) return true;
  if (entry.profile) {
    if (accepted) schedule(report.sessions[*entry.session], *entry.profile);
  } else if (entry.start && answer.TransactionId) {
    // From here on, meter values, profiles and the stop find the session by this id. An earlier
    // session still active under the same id is replaced.
    station.active.assign(*answer.TransactionId, static_cast<std::uint32_t>(*entry.session));
  }
  return true;
}

bool Scan::close() {
  if (report.frames == 0) return false;
  for (const ArchiveSession& session : report.sessions) {
    StationStats& stats = report.stations[session.station];
    (session.complete ? stats.Complete : stats.Partial) += 1;
    if (session.Energy) stats.Energy += *session.Energy;
    // A session raises one alert however many of these reasons it has.
    if (session.Interrupted || session.Drops > 0 || session.Above > 0) ++stats.Alerts;
  }
  return true;
}

}  // namespace

base::Expected<ArchiveReport> scanArchive(const ArchiveReader& read) {
  auto scan = std::make_unique<Scan>();
  auto fail = [&scan] { return base::unexpected("line " + std::to_string(scan->lineNumber) + ": " + kInvalid); };
  // Room for a chunk behind the longest unfinished line, and the parser's padding behind both.
  const std::size_t room = kArchiveReadChunk + kArchiveMaxLineBytes + 1;
  // Cleared, as the line splitter and the parser may look a few bytes past a line.
  std::unique_ptr<char[]> buffer(new char[room + simdjson::SIMDJSON_PADDING]());
  std::size_t held = 0, total = 0;
  for (;;) {
    // At most kArchiveMaxLineBytes are held here, so the size asked for is never zero; a zero-byte
    // read would look like the end of the input.
    std::ptrdiff_t got = read(buffer.get() + held, room - held);
    if (got < 0) return fail();
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    if (total > kArchiveMaxBytes) return fail();
    held += static_cast<std::size_t>(got);
    std::size_t from = 0;
    while (const void* feed = std::memchr(buffer.get() + from, '\n', held - from)) {
      std::size_t end = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer.get());
      ++scan->lineNumber;
      // The line is a view into the buffer, which moves after the loop, so whatever must outlive
      // the call has to be copied by the scan.
      if (end - from > kArchiveMaxLineBytes || !scan->line({buffer.get() + from, end - from})) return fail();
      from = end + 1;
    }
    // An unfinished line already over the limit fails now, or it could fill the buffer. It is
    // counted first so that the error names it.
    if (held - from > kArchiveMaxLineBytes) {
      ++scan->lineNumber;
      return fail();
    }
    // The unfinished line moves to the front, where the next chunk continues it. The ranges may
    // overlap, which memcpy does not allow.
    std::memmove(buffer.get(), buffer.get() + from, held - from);
    held -= from;
  }
  // The last line may lack its line feed.
  if (held > 0) {
    ++scan->lineNumber;
    if (!scan->line({buffer.get(), held})) return fail();
  }
  if (!scan->close()) return fail();
  return std::move(scan->report);
}

base::Expected<ArchiveReport> scanArchive(std::string_view text) {
  std::size_t at = 0;
  // Hands out the text piece by piece; once it is used up, n is 0, which ends the scan.
  return scanArchive([&](char* into, std::size_t size) {
    std::size_t n = std::min(size, text.size() - at);
    std::memcpy(into, text.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  });
}

}  // namespace ohmbrook::desktop
