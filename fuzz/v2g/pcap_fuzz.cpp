// Packet captures through the message reader, the conversation checks and the reading of a
// capture alone: hostile files end in the one error, and what is read keeps the bounds the later
// steps rely on.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "v2g/limits.h"
#include "v2g/read.h"
#include "v2g/streams.h"
#include "v2g/wire.h"

namespace {

using namespace ohmbrook;

void checkConversations(const std::vector<v2g::Record>& records) {
  auto conversations = v2g::splitStreams(records);
  if (!conversations) return;
  if (conversations->empty() || conversations->size() > v2g::kMaxConversations) std::abort();
  std::size_t kept = 0;
  for (const v2g::Conversation& c : *conversations) {
    if (c.rows.empty() || c.stream.messages != static_cast<std::int64_t>(c.rows.size())) std::abort();
    if (c.stream.first > c.stream.last || c.stream.spanMS < 0) std::abort();
    kept += c.rows.size() + static_cast<std::size_t>(c.stream.repeats);
  }
  if (kept > records.size()) std::abort();
}

// The demand pairs of the whole capture as one DIN conversation.
void checkPairs(std::span<const std::uint8_t> capture) {
  auto pairs = v2g::readSelected("", "DIN-PCAP", capture, -1);
  if (!pairs) return;
  if (pairs->empty()) std::abort();
  for (const v2g::Pair& p : *pairs) {
    if (!p.relative || p.outputLine <= p.line || p.response < p.request || p.response - p.request > 5000) std::abort();
    if (!p.target || *p.target < 0 || *p.target > 10'000 || p.present < 0 || p.present > 10'000) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> capture(data, size);
  for (std::uint32_t header : {v2g::kHeaderDinIso2, v2g::kHeaderIso20Dc}) {
    auto records = v2g::wire(capture, header);
    if (!records) continue;
    if (records->size() > v2g::kMaxRecords) std::abort();
    std::int64_t line = 0;
    for (const v2g::Record& r : *records) {
      if (r.payload.empty() || r.payload.size() > v2g::kMaxExiBytes || r.line <= line) std::abort();
      line = r.line;
    }
    checkConversations(*records);
    if (header == v2g::kHeaderDinIso2) checkPairs(capture);
  }
  return 0;
}
