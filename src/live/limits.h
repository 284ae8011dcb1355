// The live hub's hard limits in one place, each with the reason for its value.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace ohmbrook::live {

// Stations one session admits: a bench of chargers, not a fleet.
inline constexpr std::size_t maxStations = 8;
// Runs one session records and connections open at once: a few reconnects of every station.
inline constexpr std::size_t maxRuns = 24;
// Upgrade requests per counting window: a station retrying every half second still fits.
inline constexpr std::int64_t maxRequestsPerWindow = 120;

// One hub session: long enough for a commissioning visit, short enough that a forgotten hub closes.
inline constexpr auto sessionLimit = std::chrono::hours(1);
// Silence from an admitted station: OCPP's usual heartbeat (120 s) plus slack.
inline constexpr auto stationReadTimeout = std::chrono::seconds(150);
// The window in which upgrade requests are counted.
inline constexpr auto requestCountWindow = std::chrono::minutes(1);
// Writing one reply: a station that does not read for this long is gone.
inline constexpr auto frameWriteTimeout = std::chrono::seconds(5);

// The heartbeat interval the hub's boot reply asks for, and the one a booted station keeps when
// its central system names none in 1 to 3600 s: OCPP's common default.
inline constexpr std::int64_t bootInterval = 30;
inline constexpr std::int64_t maxHeartbeatInterval = 3600;

// The program's own station. Dialling (lookup, TCP, TLS, upgrade): a reachable central system
// answers well within it.
inline constexpr auto clientDialLimit = std::chrono::seconds(10);
// Every reply the station waits for (boot, heartbeat): a central system slower than this is broken.
inline constexpr auto clientReplyWait = std::chrono::seconds(20);
// The station's reader: one hub session, since its heartbeats keep the central system talking.
inline constexpr auto clientReadTimeout = std::chrono::hours(1);
// Reconnecting after a drop waits 1 s, 2 s, 4 s: quick for a restart, gentle for a struggling server.
inline constexpr auto firstReconnectDelay = std::chrono::seconds(1);
inline constexpr std::size_t maxReconnects = 3;
// A central system's address: long enough for any real endpoint, short enough to show.
inline constexpr std::size_t maxClientUrlBytes = 1024;

// The virtual lab's passwords: 26 base-32 characters carry 130 random bits.
inline constexpr std::size_t virtualPasswordLength = 26;

// The upgrade request: one small request head from a station, read and answered quickly.
inline constexpr auto upgradeHeaderTimeout = std::chrono::seconds(5);
inline constexpr auto upgradeWriteTimeout = std::chrono::seconds(8);
inline constexpr std::size_t maxUpgradeHeaderBytes = 8192;

// One OCPP-J message: OCPP's largest usual payloads (firmware and certificate lists) fit.
inline constexpr std::size_t maxMessageBytes = 60000;
// Nesting of a frame: a value at this depth refuses it, as the capture reader does.
inline constexpr std::size_t maxFrameDepth = 32;
// Message ids: OCPP's identifier strings hold 36 characters.
inline constexpr std::size_t maxMessageIdLength = 36;

// One run's recording, so that a session's memory stays bounded (24 runs of 2 MiB).
inline constexpr std::size_t maxLines = 10000;
inline constexpr std::size_t maxLineBytes = 65536;
inline constexpr std::size_t maxRecordingBytes = 2'097'152;
// The activity list of a run: what fits its panel in the page.
inline constexpr std::size_t maxRecent = 12;
// Connectors a run tracks: far beyond any real station, small enough to bound the health report.
inline constexpr std::size_t maxPorts = 128;

// A PEM file chosen by the user: certificate bundles are kilobytes; a megabyte is plainly wrong.
inline constexpr std::size_t maxPemBytes = 1'048'576;
// Roots of one CA bundle: a private PKI has a handful.
inline constexpr std::size_t maxCACertificates = 32;
// The session's test certificates: valid from a little before now, to absorb clock skew, for two hours.
inline constexpr auto testCertificateBackdate = std::chrono::minutes(5);
inline constexpr auto testCertificateLifetime = std::chrono::hours(2);

}  // namespace ohmbrook::live
