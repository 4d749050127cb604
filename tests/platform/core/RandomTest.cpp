/*
 * Checks number ranges, repeatable seeds and unit shapes. The static Random calls are tested by
 * bounds over many draws, while whole sequences are compared only between RandomGenerator objects
 * seeded here.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;

namespace {

class Randomness : public testing_support::TestWorld {};

TEST_F(Randomness, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 4));
  // With 2000 draws from two values, missing one is practically impossible, so the set proves that
  // 2 and 3 both occur and 4 does not.
  EXPECT_EQ(seen, (std::set<int>{2, 3}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range gives its first argument, just as the empty range (5, 5) does.
  EXPECT_EQ(Random::Range(5, 1), 5);
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(-1.1f, 1.1f);
    EXPECT_GE(f, -1.1f);
    EXPECT_LE(f, 1.1f);
  }
  RandomGenerator edge(1);
  EXPECT_EQ(edge.Range(3.0f, 3.0f), 3.0f);
}

TEST_F(Randomness, TheSameSeedGivesTheSameDraws) {
  RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST_F(Randomness, UnitShapesStayInside) {
  for (int i = 0; i < 500; ++i) {
    EXPECT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
    EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
  }
}

// A point's coordinates are drawn x first, then y (and z), whichever
// compiler built the game: the same seed is the same point everywhere.
TEST_F(Randomness, UnitShapesDrawTheirCoordinatesInOrder) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    RandomGenerator shapes(seed), draws(seed);
    const Vec2 p = shapes.InsideUnitCircle();
    Vec2 expected;
    // Points outside the circle are thrown away and both coordinates drawn again. Both generators
    // must use up the same number of draws, or the sphere comparison below would start out of
    // step.
    do {
      expected.x = draws.Range(-1.0f, 1.0f);
      expected.y = draws.Range(-1.0f, 1.0f);
    } while (glm::dot(expected, expected) > 1.0f);
    EXPECT_EQ(p, expected) << "seed " << seed;

    const Vec3 q = shapes.InsideUnitSphere();
    Vec3 expected3;
    do {
      expected3.x = draws.Range(-1.0f, 1.0f);
      expected3.y = draws.Range(-1.0f, 1.0f);
      expected3.z = draws.Range(-1.0f, 1.0f);
    } while (glm::dot(expected3, expected3) > 1.0f);
    EXPECT_EQ(q, expected3) << "seed " << seed;
  }
}

}  // namespace
