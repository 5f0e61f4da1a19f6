/*
 * Pins the two flag checks and the random choice of an enum value. One table runs each pair of
 * flags through both checks, while the random test scripts the shared generator with indices, so
 * the picks are known in advance.
 */
#include <gtest/gtest.h>

#include "core/Extensions/EnumExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace {

namespace E = vexa::EnumExtension;

// All is -1, which has every bit set, so it overlaps any flag except None.
enum class Flags : int32_t { None = 0, A = 1, B = 2, All = -1 };
constexpr Flags operator|(Flags a, Flags b) {
  return static_cast<Flags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

TEST(EnumExtension, FlagTests) {
  struct Case {
    Flags state, checked;
    bool matches, contains;
  };
  // In these rows MatchesFlag is true where checked has a bit that state lacks, as with A against
  // B. ContainsFlag needs just one shared bit, so A against A | B is true, and None gives false on
  // either side.
  const Case cases[] = {
      {Flags::A | Flags::B, Flags::A, false, true}, {Flags::A, Flags::A | Flags::B, true, true},
      {Flags::A | Flags::B, Flags::B, false, true}, {Flags::A, Flags::B, true, false},
      {Flags::A, Flags::None, false, false},        {Flags::None, Flags::None, false, false},
      {Flags::All, Flags::B, false, true},          {Flags::B, Flags::All, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(E::MatchesFlag(c.state, c.checked), c.matches)
        << static_cast<int>(c.state) << " / " << static_cast<int>(c.checked);
    EXPECT_EQ(E::ContainsFlag(c.state, c.checked), c.contains)
        << static_cast<int>(c.state) << " / " << static_cast<int>(c.checked);
  }
}

}  // namespace

namespace enumtest {
// Taken as an unsigned number, -2 is 4294967294, which puts Low after High.
enum class Sparse : int32_t { Low = -2, Zero = 0, High = 7 };
ENG_ENUM(Sparse, "Tests.Sparse", Low, Zero, High)
}  // namespace enumtest

namespace {

TEST(EnumExtension, RandomEnumDrawsAnIndexIntoTheDeclaredValues) {
  // Drops whatever state an earlier test left in the shared generator.
  eng::Random::ResetShared();
  using enumtest::Sparse;
  // The runtime lists values by their unsigned number: Zero, High, then Low.
  eng::Random::Shared().Script({0, 1, 2});
  EXPECT_EQ(E::RandomEnum<Sparse>(), Sparse::Zero);
  EXPECT_EQ(E::RandomEnum<Sparse>(), Sparse::High);
  EXPECT_EQ(E::RandomEnum<Sparse>(), Sparse::Low);
  eng::Random::Shared().Script({3});
  EXPECT_THROW((void)E::RandomEnum<Sparse>(), eng::InvalidOperation);  // only three to draw from
}

}  // namespace
