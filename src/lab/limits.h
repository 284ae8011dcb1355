// The lab's hard limits in one place, each with the reason for its value.
#pragma once

#include <chrono>
#include <cstddef>

namespace ohmbrook::lab {

// A whole run, from listening to the server's report: the longest tuned late reply (8 s) fits.
inline constexpr auto runLimit = std::chrono::seconds(15);
// A socket operation may outlast the run by this much, so the run's own deadline ends it first.
inline constexpr auto socketGrace = std::chrono::seconds(1);
// A socket operation outside any run deadline (tests driving an endpoint by hand).
inline constexpr auto socketFallback = std::chrono::hours(1);

// One WebSocket message either way: the largest lab frame is about 1 kB.
inline constexpr std::size_t messageLimit = 65536;
// Calls one connection may make: a station script makes at most 18.
inline constexpr int maxRequests = 64;
// Time and size of the upgrade request's head: one small request from our own station.
inline constexpr auto headerTimeout = std::chrono::seconds(2);
inline constexpr std::size_t maxHeaderBytes = 8192;
// Message and transaction ids: OCPP's identifier strings hold 36 characters.
inline constexpr std::size_t maxIdLength = 36;

// What a custom run may tune, inclusive.
struct Bounds {
  int min;
  int max;
  bool holds(int value) const { return value >= min && value <= max; }
};
// From a small single-phase load to a 22 kW three-phase AC station.
inline constexpr Bounds peakWBounds{1000, 22000};
// One second to ten minutes of simulated time between meter samples.
inline constexpr Bounds intervalBounds{1, 600};
// One of the session's ten meter samples.
inline constexpr Bounds sampleBounds{1, 10};
// From barely late to 8 s, which the 15 s run still holds.
inline constexpr Bounds delayMSBounds{100, 8000};

}  // namespace ohmbrook::lab
