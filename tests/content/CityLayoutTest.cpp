// The generated city: same city every run, streets low and high, every road
// sample standing on "Ground", and the engine's generator left alone.
#include "tests/content/CityWorld.h"

#include "content/city/CityConfig.h"
#include "content/city/CityPlan.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;
using city_test::CityWorld;
using content::city::CityPlan;

TEST(CityPlanTest, SameSeedSamePlanOtherSeedOtherPlan) {
  // Two plans from one seed and a third from the next seed: the first pair must agree and the
  // third must differ.
  CityPlan a = CityPlan::Generate(content::city::kCitySeed);
  CityPlan b = CityPlan::Generate(content::city::kCitySeed);
  CityPlan c = CityPlan::Generate(content::city::kCitySeed + 1);
  EXPECT_EQ(a.Hash(), b.Hash());
  ASSERT_EQ(a.buildings.size(), b.buildings.size());
  EXPECT_NE(a.Hash(), c.Hash());
  EXPECT_GT(a.buildings.size(), 250u);
  EXPECT_EQ(a.blocks.size(), static_cast<size_t>(content::city::kBlocks * content::city::kBlocks));
  // Buildings stay clear of the shop and the garage, and of the streets.
  for (const auto& bld : a.buildings) {
    EXPECT_FALSE(bld.foot.Overlaps(a.shopRect));
    EXPECT_FALSE(bld.foot.Overlaps(a.garageRect));
    // Height is taken from the building's own base, since the ground is not level: a base of 10
    // and a top of 15 gives 5 and fails.
    EXPECT_GT(bld.top - bld.base, 6.0f);
  }
}

TEST_F(CityWorld, SameLayoutTwiceAndTheEngineGeneratorIsUntouched) {
  LoadCity();
  // Copied rather than referenced, because the restart below replaces the city it came from.
  const content::CityLayout first = city();
  size_t objectCount = engine().objects().size();
  // A fresh generator with the same seed gives the number the engine's generator should give next
  // if nothing has drawn from it.
  core::RandomGenerator fresh(kSeed);
  // Nothing but the first frame ran: the city drew nothing from the engine.
  EXPECT_EQ(engine().random().NextU32(), fresh.NextU32());

  RestartEngine();
  LoadCity();
  const content::CityLayout& second = city();
  EXPECT_EQ(first.planHash, second.planHash);
  EXPECT_EQ(objectCount, engine().objects().size());
  // The sizes must match before the loop uses one index for both lists.
  ASSERT_EQ(first.manTargetPoints.size(), second.manTargetPoints.size());
  for (size_t i = 0; i < first.manTargetPoints.size(); ++i)
    EXPECT_EQ(first.manTargetPoints[i], second.manTargetPoints[i]) << i;
  EXPECT_EQ(first.carTargetPoints, second.carTargetPoints);
  EXPECT_EQ(first.roadSamples, second.roadSamples);
  EXPECT_EQ(first.playerSpawn, second.playerSpawn);
  ASSERT_TRUE(first.mapImage && second.mapImage);
  EXPECT_EQ(first.mapImage->rgba, second.mapImage->rgba);
}

TEST_F(CityWorld, StreetsRunBelowAndAboveHeightTwo) {
  LoadCity();
  int low = 0, high = 0;
  // The conditional picks which counter is incremented; a sample at exactly 2.0 counts as high.
  for (const Vec3& p : city().roadSamples) (p.y < 2.0f ? low : high)++;
  EXPECT_GT(low, 100);
  EXPECT_GT(high, 100);
  EXPECT_LT(city().lowestStreetHeight, 2.0f);
  EXPECT_GT(city().highestStreetHeight, 2.0f);
}

TEST_F(CityWorld, ARayDownOnEveryRoadSampleHitsGround) {
  LoadCity();
  ASSERT_GT(city().roadSamples.size(), 1000u);
  int misses = 0;
  for (const Vec3& p : city().roadSamples) {
    // The ray starts 60 above the sample and reaches 60 below it: for a height of 3 it runs from
    // 63 down to -57. Anything hanging over the road is hit first and fails the tag check.
    auto hit = physics::Physics::Raycast(p + Vec3(0, 60, 0), Vec3(0, -1, 0), 120.0f);
    bool ok = hit && hit->collider->gameObject().CompareTag("Ground") && std::fabs(hit->point.y - p.y) < 0.05f;
    // Every miss is counted, because the increment runs whenever ok is false, but only the first
    // five are reported in detail.
    if (!ok && ++misses <= 5)
      ADD_FAILURE() << "no ground at " << p.x << "," << p.y << "," << p.z
                    << (hit ? " hit " + hit->collider->gameObject().name() : std::string(" nothing"));
  }
  EXPECT_EQ(misses, 0);
}

TEST_F(CityWorld, LayerNamesAndTheDrawDistanceTable) {
  LoadCity();
  EXPECT_EQ(physics::LayerMask::NameToLayer("Buildings"), content::city::kLayerBuildings);
  EXPECT_EQ(physics::LayerMask::NameToLayer("SmallProps"), 14);
  EXPECT_EQ(physics::LayerMask::NameToLayer("MediumProps"), 15);
  EXPECT_EQ(physics::LayerMask::NameToLayer("LargeProps"), 16);
  // The table is indexed by layer number, and layer 0 uses the default distance.
  const auto& d = city().layerCullDistances;
  EXPECT_LT(d[14], d[15]);
  EXPECT_LT(d[15], d[16]);
  EXPECT_LT(d[16], city().defaultCullDistance);
  EXPECT_EQ(d[0], city().defaultCullDistance);
  // Within each set the distances rise strictly from lowest to high, while the last step up to all
  // may be equal.
  for (const auto* r : {&city().low, &city().medium, &city().high}) {
    EXPECT_LT(r->lowest, r->medium);
    EXPECT_LT(r->medium, r->high);
    EXPECT_LE(r->high, r->all);
  }
  EXPECT_LT(city().low.all, city().high.all);
  // Objects sit on each of the three prop layers.
  int onLayer[32] = {};
  // The layer is used directly as an index, so it has to lie between 0 and 31.
  for (auto& o : engine().objects()) onLayer[o->layer()]++;
  EXPECT_GT(onLayer[14], 50);
  EXPECT_GT(onLayer[15], 100);
  EXPECT_GT(onLayer[16], 4);
}
