// A station archive of a given size, line count and number of stations, made with its expected
// totals counted as it is written: the scan of the result must arrive at the same figures.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ohmbrook::testing {

// Expected totals for one station. `complete` and `partial` count sessions, and `energy` is in
// kWh, summed over completed sessions only.
struct GeneratedStation {
  std::int64_t complete = 0, partial = 0, faults = 0, retries = 0, alerts = 0;
  double energy = 0;
};

// The archive text with the figures a scan of it must reach. `frames` is lower than `lines` when
// blank lines were written, and `sessions` equals the complete and partial sessions of all
// stations together.
struct GeneratedArchive {
  std::string text;
  std::size_t lines = 0;
  std::int64_t frames = 0;
  std::size_t sessions = 0;
  std::vector<GeneratedStation> stations;
};

namespace detail {

// A linear congruential generator on wrapping 64-bit arithmetic. It keeps the upper 31 bits
// because the low bits of such a state repeat after short periods.
struct Rng {
  std::uint64_t state;
  std::uint64_t next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  }
  // True about once in `inN` draws; `inN` must not be zero.
  bool chance(unsigned inN) { return next() % inN == 0; }
};

// Months are taken as 28 days long, so the day is valid in any month: second 2419200 is day 28 and
// gives 2026-02-01. After 336 days the dates start again in January.
inline std::string stamp(std::int64_t seconds) {
  std::int64_t day = seconds / 86400, rest = seconds % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "2026-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(1 + day / 28 % 12),
                static_cast<long long>(1 + day % 28), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return text;
}

}  // namespace detail

// `bytes` and `lines` are met exactly; throws when they cannot be (too few bytes for the lines).
inline GeneratedArchive generateArchive(std::size_t bytes, std::size_t lines, int stationCount) {
  // What a station is doing at the moment. `time` is its own clock and carries over from one
  // session to the next; `samples` is the number of readings still to come.
  struct Open {
    bool open = false;
    std::int64_t tx = 0, meter = 0, meterStart = 0, samples = 0, time = 0;
    double power = 0;
    bool drop = false;
  };
  GeneratedArchive out;
  // At least one station is needed, since stations are picked by a remainder of their number.
  out.stations.resize(static_cast<std::size_t>(stationCount));
  std::vector<Open> state(out.stations.size());
  std::vector<std::string> names;
  for (int i = 0; i < stationCount; ++i) names.push_back("CP-" + std::to_string(1000 + i * 7) + "-east");
  for (std::size_t i = 0; i < state.size(); ++i) state[i].time = static_cast<std::int64_t>(i) * 3600;
  // The fixed seed makes equal arguments give the same archive, so a failing scan can be repeated.
  detail::Rng rng{42};
  std::vector<std::string> body;       // lines, heartbeats without their padding
  std::vector<std::size_t> heartbeats;  // their positions in `body`
  std::int64_t nextId = 0, nextTx = 100;
  // Lines that are frames go through here so that the count stays right; blank lines are added to
  // `body` directly.
  auto frame = [&](std::size_t station, const std::string& text) {
    body.push_back(names[station] + ": " + text);
    ++out.frames;
  };
  // A retry repeats the whole line with the same message id and is counted as it is written. The
  // id is returned so that the reply can carry it.
  auto call = [&](std::size_t station, const std::string& action, const std::string& payload, bool retry) {
    std::string id = "m" + std::to_string(nextId++);
    std::string text = "[2,\"" + id + "\",\"" + action + "\"," + payload + "]";
    frame(station, text);
    if (retry) {
      frame(station, text);
      ++out.stations[station].retries;
    }
    return id;
  };
  std::size_t turn = 0;
  // A turn adds at most four lines: a blank one, then a repeated call with its reply or a fault
  // with its reply and recovery. Stopping four short keeps the total from passing `lines`.
  while (body.size() + 4 < lines) {
    // The first turns visit the stations in order, so that each appears if there are lines enough;
    // later turns pick at random.
    std::size_t s = turn < state.size() ? turn : rng.next() % state.size();
    ++turn;
    Open& st = state[s];
    GeneratedStation& want = out.stations[s];
    if (body.size() % 997 == 0) body.emplace_back(body.size() % 2 ? "" : "   ");
    if (turn % 9 == 0) {
      // The position is noted before the call adds the line, because the padding is put in there
      // at the end.
      heartbeats.push_back(body.size());
      call(s, "Heartbeat", "{}", false);
      continue;
    }
    st.time += 60;
    if (!st.open) {
      if (rng.chance(15)) {
        std::string connector = "{\"connectorId\":1,\"errorCode\":\"GroundFailure\",\"status\":\"Faulted\"}";
        std::string id = call(s, "StatusNotification", connector, false);
        frame(s, "[3,\"" + id + "\",{}]");
        ++want.faults;
        call(s, "StatusNotification", "{\"connectorId\":1,\"errorCode\":\"NoError\",\"status\":\"Available\"}", false);
        continue;
      }
      // The meter starts at a random reading, so energy has to come from a difference and not from
      // the last value. The clock is passed on, and one session in eight or so gets a power drop.
      st = Open{true, nextTx++, static_cast<std::int64_t>(rng.next() % 100000), 0, 0, st.time, 0, rng.chance(8)};
      st.meterStart = st.meter;
      // With 20 to 39 readings a session always passes the point where 10 remain, where the drop
      // is placed.
      st.samples = 20 + static_cast<std::int64_t>(rng.next() % 20);
      std::string id = call(s, "StartTransaction",
                            "{\"connectorId\":1,\"idTag\":\"TAG" + std::to_string(s) + "\",\"meterStart\":" +
                                std::to_string(st.meter) + ",\"timestamp\":\"" + detail::stamp(st.time) + "\"}",
                            false);
      frame(s, "[3,\"" + id + "\",{\"idTagInfo\":{\"status\":\"Accepted\"},\"transactionId\":" +
                   std::to_string(st.tx) + "}]");
      ++out.sessions;
      continue;
    }
    if (st.samples > 0) {
      --st.samples;
      // One reading falls to 2500 W with at least nine readings of 7000 W or more before it and
      // ten after it.
      bool falls = st.drop && st.samples == 10;
      st.power = falls ? 2500 : 7000 + static_cast<double>(rng.next() % 4000);
      // A station's turn is one minute, so watts divided by 60 are the watt-hours gained, cut to
      // whole ones: 7250 W adds 120.
      st.meter += static_cast<std::int64_t>(st.power / 60);
      std::string watts = std::to_string(static_cast<std::int64_t>(st.power));
      std::string payload =
          "{\"connectorId\":1,\"transactionId\":" + std::to_string(st.tx) + ",\"meterValue\":[{\"timestamp\":\"" +
          detail::stamp(st.time) + "\",\"sampledValue\":[{\"value\":\"" + std::to_string(st.meter) +
          "\",\"measurand\":\"Energy.Active.Import.Register\",\"unit\":\"Wh\"},{\"value\":\"" + watts +
          "\",\"measurand\":\"Power.Active.Import\",\"unit\":\"W\",\"context\":\"Sample.Periodic\"},"
          "{\"value\":\"230.1\",\"measurand\":\"Voltage\",\"phase\":\"L1-N\",\"unit\":\"V\"}]}]}";
      std::string id = call(s, "MeterValues", payload, rng.chance(40));
      frame(s, "[3,\"" + id + "\",{}]");
      continue;
    }
    std::string id = call(s, "StopTransaction",
                          "{\"transactionId\":" + std::to_string(st.tx) + ",\"meterStop\":" + std::to_string(st.meter) +
                              ",\"timestamp\":\"" + detail::stamp(st.time) + "\",\"reason\":\"Local\"}",
                          false);
    frame(s, "[3,\"" + id + "\",{\"idTagInfo\":{\"status\":\"Accepted\"}}]");
    ++want.complete;
    want.energy += static_cast<double>(st.meter - st.meterStart) / 1000;
    if (st.drop) ++want.alerts;
    st.open = false;
  }
  // The remaining lines become heartbeats, which change no session. This leaves at least one
  // heartbeat to carry the padding whenever `lines` is not zero.
  while (body.size() < lines) {
    heartbeats.push_back(body.size());
    call(body.size() % state.size(), "Heartbeat", "{}", false);
  }
  // Sessions still open have no stop frame, so they count as partial and add no energy.
  for (std::size_t s = 0; s < state.size(); ++s)
    if (state[s].open) {
      ++out.stations[s].partial;
      // A session cut off after its drop counts its alert all the same.
      if (state[s].drop && state[s].samples <= 10) ++out.stations[s].alerts;
    }

  std::size_t natural = 0;
  for (const auto& line : body) natural += line.size() + 1;
  // Each heartbeat carries an equal share of the padding in a member the scan does not read.
  const std::size_t padMember = std::string("{\"vendor\":\"\"}").size() - 2;
  // The check must precede the subtraction below: the sizes are unsigned, and a negative padding
  // would wrap to a huge number.
  if (heartbeats.empty() || natural + heartbeats.size() * padMember > bytes)
    throw std::invalid_argument("archive too small for its lines");
  std::size_t padding = bytes - natural - heartbeats.size() * padMember;
  out.text.reserve(bytes);
  std::size_t next = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const std::string& line = body[i];
    if (next < heartbeats.size() && heartbeats[next] == i) {
      // The first heartbeats take the remainder: 10 bytes over 4 heartbeats are shared as 3, 3, 2
      // and 2.
      std::size_t share = padding / heartbeats.size() + (next < padding % heartbeats.size() ? 1 : 0);
      ++next;
      // The empty payload is followed only by the closing bracket, so the text up to the brace is
      // kept and the rest written anew.
      std::size_t brace = line.rfind("{}");
      out.text.append(line, 0, brace).append("{\"vendor\":\"").append(share, 'x').append("\"}]");
    } else {
      out.text.append(line);
    }
    out.text.push_back('\n');
  }
  out.lines = body.size();
  if (out.text.size() != bytes) throw std::logic_error("archive size missed");
  return out;
}

}  // namespace ohmbrook::testing
