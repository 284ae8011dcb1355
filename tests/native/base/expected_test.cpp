/*
 * Exercises Expected as a function result: a value or an error, a move-only value, an error type
 * of the caller's choosing, and void.
 */
#include "base/expected.h"

#include <gtest/gtest.h>

#include <memory>

namespace ohmbrook::base {
namespace {

Expected<int> half(int n) {
  // unexpected marks the text as an error, so the return converts to a failed Expected<int>.
  if (n % 2) return unexpected("odd");
  return n / 2;
}

TEST(Expected, HoldsTheValueOrTheError) {
  auto even = half(8);
  ASSERT_TRUE(even.ok());
  EXPECT_EQ(*even, 4);
  auto odd = half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error(), "odd");
}

TEST(Expected, MovesOnlyValuesAndTypedErrors) {
  struct Why {
    int code;
  };
  Expected<std::unique_ptr<int>, Why> made = std::make_unique<int>(3);
  // value() on an rvalue lets the unique_ptr be moved out; it cannot be copied.
  std::unique_ptr<int> taken = std::move(made).value();
  EXPECT_EQ(*taken, 3);
  Expected<std::unique_ptr<int>, Why> refused = unexpected(Why{7});
  EXPECT_EQ(refused.error().code, 7);
}

TEST(Expected, VoidCarriesOnlyTheError) {
  Expected<void> done;
  EXPECT_TRUE(done.ok());
  Expected<void> failed = unexpected(std::string("busy"));
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "busy");
}

}  // namespace
}  // namespace ohmbrook::base
