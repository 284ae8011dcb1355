#include "process_memory.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/encoding.h"

namespace ohmbrook::testing {
namespace {

TEST(ProcessMemory, FindsAHeapCopyUntilItIsWiped) {
  // Made at run time from random bytes, so no other copy exists.
  std::string needle = "secret-" + base::hexEncode(base::randomBytes(12));
  auto copy = std::make_unique<std::string>(needle);
  EXPECT_GE(copiesInMemory(needle, needle.data()), 1u);
  base::wipe(*copy);
  EXPECT_EQ(copiesInMemory(needle, needle.data()), 0u);
}

}  // namespace
}  // namespace ohmbrook::testing
