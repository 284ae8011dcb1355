// The two updates a session takes from the traffic: a charging limit and power samples.
#pragma once

#include "desktop/archive_bodies.h"
#include "desktop/archive_report.h"

namespace ohmbrook::desktop {

// An accepted charging profile: replaces the limit at its stack level, with one only when the
// profile has the one narrow shape whose limit in watts and end time are known.
void schedule(ArchiveSession& session, const ArchiveProfile& profile);

// A MeterValues body: peak power, samples, drops and comparison with the limit in force.
void measure(ArchiveSession& session, const ArchiveBody& body);

// Nanoseconds from `from` to the later `to`; exact across the whole range of base::Nanos.
std::uint64_t archiveSpan(base::Nanos from, base::Nanos to);

// An RFC 3339 time; the plain "2026-03-01T10:00:00Z" form is read without the general parser.
bool parseArchiveTime(std::string_view text, base::Nanos& out);

// A sampled value's text as a finite real number.
bool parseArchiveReal(std::string_view text, double& out);

// Whether a sampled value counts as outlet power: active import power without a phase, at the
// outlet or nowhere named, not signed, in W or kW, a number of 0 to 100 MW; `watts` is then set.
bool archiveOutletPower(const ArchiveSampledValue& sample, double& watts);

}  // namespace ohmbrook::desktop
