// The components' block pool: blocks freed in any order come back each once, lowest address
// first, so components made one after another lie one after another again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/scene/detail/ComponentPool.h"

namespace eng::test {
namespace {

#if ENG_COMPONENT_POOL

// A size no component of the other tests has, so their frees do not mix in.
constexpr std::size_t kSize = 1000;

std::vector<void*> Take(std::size_t n) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < n; ++i) blocks.push_back(detail::AllocateComponent(kSize));
  return blocks;
}

void GiveBack(std::vector<void*> blocks, uint32_t seed) {
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(seed));
  for (void* b : blocks) detail::FreeComponent(b, kSize);
}

TEST(ComponentPool, BlocksFreedInAnyOrderComeBackEachOnceLowestAddressFirst) {
  // The second round takes part of the blocks the first gave back, and gives back enough of
  // them for the list to be put in order again.
  for (const std::size_t n : {std::size_t{700}, std::size_t{300}}) {
    SCOPED_TRACE(n);
    const std::vector<void*> first = Take(n);
    GiveBack(first, static_cast<uint32_t>(n));
    const std::vector<void*> again = Take(n);
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), std::less<void*>()));
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(first.begin(), first.end()));
    for (void* b : again) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
    GiveBack(again, 1);
  }
}

TEST(ComponentPool, FewFreesAreTakenBackLastFreedFirst) {
  // Below the ordering's threshold the list is used as it stands: the newest free first.
  std::vector<void*> blocks = Take(8);
  for (void* b : blocks) detail::FreeComponent(b, kSize);
  std::vector<void*> again = Take(8);
  std::reverse(again.begin(), again.end());
  EXPECT_EQ(again, blocks);
  for (void* b : again) detail::FreeComponent(b, kSize);
}

#else

TEST(ComponentPool, OffUnderAddressSanitizer) { GTEST_SKIP() << "components use the global heap"; }

#endif

}  // namespace
}  // namespace eng::test
