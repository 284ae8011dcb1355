#include "desktop/archive_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace ohmbrook::desktop {
namespace {

// Removals shift runs back; a wrong shift loses or strands a key that only a long run of
// colliding keys, wrapped around the end of the slots, brings out.
TEST(ArchiveKeyTable, AgreesWithAMapThroughInsertsAndRemovalsInAnyOrder) {
  ArchiveKeyTable table;
  std::map<std::string, std::uint32_t> want;
  std::mt19937 random(7);
  // Few distinct keys of every length up to 40 bytes, so that a key comes and goes many times.
  auto key = [&] {
    std::string text(1 + random() % 40, 'm');
    text.back() = static_cast<char>('0' + random() % 10);
    text.front() = static_cast<char>('a' + random() % 6);
    return text;
  };
  for (std::uint32_t step = 0; step < 20'000; ++step) {
    std::string k = key();
    std::uint64_t hash = archiveKeyHash(k);
    auto found = want.find(k);
    if (found == want.end()) {
      ASSERT_EQ(table.find(k), ArchiveKeyTable::kNone) << k;
      table.insert(k, hash, step);
      want[k] = step;
    } else {
      ASSERT_EQ(table.remove(k, hash), found->second) << k;
      want.erase(found);
      ASSERT_EQ(table.remove(k, hash), ArchiveKeyTable::kNone) << k;
    }
    ASSERT_EQ(table.size(), want.size());
  }
  for (const auto& [k, value] : want) EXPECT_EQ(table.find(k), value) << k;
}

// Every key in the last home slot: one run, wrapped around the end of the slots.
TEST(ArchiveKeyTable, KeysOfOneHashInOneRun) {
  constexpr std::uint64_t kLast = ~std::uint64_t{0};
  ArchiveKeyTable table;
  for (std::uint32_t i = 0; i < 40; ++i) table.insert("k" + std::to_string(i), kLast, i);
  for (std::uint32_t i = 0; i < 40; i += 3) EXPECT_EQ(table.remove("k" + std::to_string(i), kLast), i);
  for (std::uint32_t i = 0; i < 40; ++i)
    EXPECT_EQ(table.find("k" + std::to_string(i), kLast), i % 3 == 0 ? ArchiveKeyTable::kNone : i);
}

}  // namespace
}  // namespace ohmbrook::desktop
