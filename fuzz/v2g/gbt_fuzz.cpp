// CAN log text through the GB/T reader: hostile text ends in the one error, and what is read
// holds the bounds and the shape every pair must have.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "v2g/error.h"
#include "v2g/gbt.h"
#include "v2g/limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ohmbrook;
  auto pairs = v2g::readGBT(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!pairs) {
    if (pairs.error() != v2g::kInvalidLog) std::abort();
    return 0;
  }
  if (pairs->empty() || pairs->size() > v2g::kMaxGbtPairs) std::abort();
  if (pairs->front().unpairedBCL < 0 || pairs->front().unpairedCCS < 0) std::abort();
  std::int64_t line = 0;
  for (const v2g::Pair& p : *pairs) {
    if (p.line <= line || p.outputLine <= p.line || p.response < p.request) std::abort();
    if (p.gbtMode != 1 && p.gbtMode != 2) std::abort();
    if (!p.target || *p.target < 0 || *p.target > 400 || p.present < 0 || p.present > 400) std::abort();
    if (p.targetV < 0 || p.targetV > 1000 || p.presentV < 0 || p.presentV > 1000) std::abort();
    if (p.bsm && (p.bsm->line >= p.outputLine || p.bsm->lag < 0 || p.bsm->lag > v2g::kGbtWindow ||
                  p.bsm->high < p.bsm->low || p.bsm->high > 200))
      std::abort();
    line = p.outputLine;
  }
  return 0;
}
