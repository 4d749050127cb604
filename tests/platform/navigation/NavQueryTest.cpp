// Queries on the baked mesh: nearest point, surface ray, path, random point;
// and bad surface input that must be skipped with a log line.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavSurface.h"
#include "tests/platform/navigation/NavTown.h"
#include "tests/support/TestWorld.h"

using platform::Vec3;
using platform::core::GameObject;
using platform::navigation::NavArea;
using platform::navigation::NavHit;
using platform::navigation::NavMeshSystem;
using platform::navigation::NavPath;
using platform::navigation::NavSurface;

namespace {

class NavQueryTest : public testing_support::TestWorld {
 protected:
  // Registering comes first because LoadScene finds the scene by its number. The tests query
  // straight after this returns, without a Step(), so the bake has to be finished within
  // LoadScene.
  NavMeshSystem& Town() {
    nav_test::RegisterTown(engine());
    engine().LoadScene(nav_test::kTownScene);
    return engine().System<NavMeshSystem>();
  }
};

TEST_F(NavQueryTest, SamplePositionFindsTheNearestUsablePoint) {
  NavMeshSystem& nav = Town();
  struct Case {
    const char* name;
    Vec3 point;
    int mask;
    float maxDistance;
    bool found;
    int area;
  };
  // The west road ends at x = -14 where the sidewalk begins, so a road point at x = -15 is about 1
  // m from sidewalk. With this mask the query has to pass over the road under the point and still
  // succeed within its 2 m.
  const int sidewalk = NavArea::Mask(NavArea::kSidewalk);
  // The misses differ in cause: the origin is 10 m from each wall of the building, out of reach of
  // a 2 m search; (100, 100) lies far beyond the slabs; and bit 20 stands for no area used in the
  // town, although there is road right at the point.
  const Case cases[] = {
      {"on the road", Vec3(0, 1, -15), NavArea::kAllAreas, 2.0f, true, NavArea::kRoad},
      {"on the sidewalk", Vec3(-12, 0.5f, 0), NavArea::kAllAreas, 2.0f, true, NavArea::kSidewalk},
      {"on the crossing", Vec3(0, 0, 18), NavArea::kAllAreas, 2.0f, true, NavArea::kCrossing},
      {"road point, sidewalk mask", Vec3(-15, 0, 0), sidewalk, 2.0f, true, NavArea::kSidewalk},
      {"deep in the building", Vec3(0, 0, 0), NavArea::kAllAreas, 2.0f, false, -1},
      {"far outside the town", Vec3(100, 0, 100), NavArea::kAllAreas, 5.0f, false, -1},
      {"no area in the mask", Vec3(0, 0, -15), 1 << 20, 2.0f, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavHit hit;
    ASSERT_EQ(nav.SamplePosition(c.point, c.maxDistance, c.mask, &hit), c.found);
    // On a miss just the return value counts, so the -1 in those rows is never compared.
    if (!c.found) continue;
    EXPECT_EQ(hit.area, c.area);
    // The slabs have their tops at y = 0; the 0.15 leaves room for the baked surface lying
    // slightly off them.
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_FALSE(nav_test::InsideBuilding(hit.position));
  }
}

TEST_F(NavQueryTest, RaycastStopsAtTheBuildingAndAtForbiddenAreas) {
  NavMeshSystem& nav = Town();
  NavHit hit;
  // Straight at the building's west wall from the west sidewalk.
  EXPECT_TRUE(nav.Raycast(Vec3(-12, 0, 0), Vec3(12, 0, 0), NavArea::kAllAreas, &hit));
  EXPECT_NEAR(hit.position.x, -10.5f, 0.3f);  // the wall less the walker's radius
  // Along the south road, nothing in the way.
  EXPECT_FALSE(nav.Raycast(Vec3(-20, 0, -15), Vec3(20, 0, -15), NavArea::kAllAreas, &hit));
  // Off the west sidewalk onto the road, when the road is not allowed.
  EXPECT_TRUE(nav.Raycast(Vec3(-12, 0, 0), Vec3(-20, 0, 0), NavArea::Mask(NavArea::kSidewalk), &hit));
  // The west sidewalk meets the road at x = -14. The mesh goes on beyond that line, so it is the
  // mask that stops this ray, not a wall.
  EXPECT_NEAR(hit.position.x, -14.0f, 0.3f);
}

TEST_F(NavQueryTest, CalculatePathGoesRoundTheBuilding) {
  NavMeshSystem& nav = Town();
  NavPath road, sidewalk;
  // Round the south corners, taken about 0.5 m off the walls, the way is 5.7 + 21 + 5.7 = 32.4 m.
  // The sidewalk mask forces the north side: 15.6 + 21 + 15.6, about 52 m. The length limits below
  // tell the two routes apart.
  ASSERT_TRUE(nav.CalculatePath(Vec3(-12, 0, -5), Vec3(12, 0, -5), NavArea::kAllAreas, &road));
  ASSERT_TRUE(nav.CalculatePath(Vec3(-12, 0, -5), Vec3(12, 0, -5), NavArea::Mask(NavArea::kSidewalk), &sidewalk));
  EXPECT_TRUE(road.complete);
  EXPECT_TRUE(sidewalk.complete);
  EXPECT_GT(road.Length(), 29.0f);
  EXPECT_LT(road.Length(), 34.0f);
  EXPECT_GT(sidewalk.Length(), 50.0f);
  for (const Vec3& c : road.corners) EXPECT_FALSE(nav_test::InsideBuilding(c));
  // The last corner has to be the requested target itself, to within a centimetre.
  EXPECT_NEAR(road.corners.back().x, 12.0f, 0.01f);
  // Same query, same answer.
  NavPath again;
  ASSERT_TRUE(nav.CalculatePath(Vec3(-12, 0, -5), Vec3(12, 0, -5), NavArea::kAllAreas, &again));
  // Corners are compared exactly, without a tolerance, so any change in polygon order or rounding
  // between two equal queries shows up here.
  EXPECT_EQ(again.corners, road.corners);
}

TEST_F(NavQueryTest, RandomPointsKeepToTheMaskAndFollowTheSeed) {
  NavMeshSystem& nav = Town();
  const int mask = NavArea::Mask(NavArea::kCrossing);
  std::vector<Vec3> first;
  for (int i = 0; i < 40; ++i) {
    Vec3 p;
    ASSERT_TRUE(nav.RandomPoint(mask, &p));
    NavHit hit;
    // The 0.1 m search asks which area really lies under the random point; kAllAreas is used so
    // that the mask under test can't hide a wrong one.
    ASSERT_TRUE(nav.SamplePosition(p, 0.1f, NavArea::kAllAreas, &hit));
    EXPECT_EQ(hit.area, NavArea::kCrossing);
    // The crossing spans x -2..2, and 0.3 is allowed for the baked border.
    EXPECT_LE(std::fabs(p.x), 2.3f);
    first.push_back(p);
  }
  // The second run draws points without the SamplePosition calls between them, so equal results
  // also need those calls to take nothing from the engine's generator.
  engine().random().Seed(kSeed);
  for (int i = 0; i < 40; ++i) {
    Vec3 p;
    ASSERT_TRUE(nav.RandomPoint(mask, &p));
    EXPECT_EQ(p, first[static_cast<size_t>(i)]);
  }
  Vec3 none;
  // No slab of the town has area 9, so there is nothing to choose from.
  EXPECT_FALSE(nav.RandomPoint(1 << 9, &none));
}

TEST_F(NavQueryTest, BadSurfacesAreSkippedWithALogLine) {
  engine().RegisterScene(nav_test::kTownScene, "Broken", [] {
    // One good slab stays in the scene so that a mesh can still be baked around the bad surfaces.
    nav_test::Slab("Ground", NavArea::kWalkable, -10, 10, -10, 10);
    auto& badIndex = GameObject::Create("BadIndex").AddComponent<NavSurface>();
    // Index 7 points past the three vertices.
    badIndex.SetTriangles({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {0, 1, 7});
    auto& badCount = GameObject::Create("BadCount").AddComponent<NavSurface>();
    // Two indices don't make up a whole triangle.
    badCount.SetTriangles({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {0, 1});
    auto& badArea = GameObject::Create("BadArea").AddComponent<NavSurface>();
    // An int mask has 32 bits, so area 40 could have no bit of its own.
    badArea.area = 40;
    badArea.SetBox(Vec3(0), Vec3(1));
    auto& nan = GameObject::Create("NotANumber").AddComponent<NavSurface>();
    nan.SetTriangles({Vec3(0), Vec3(std::nanf(""), 0, 0), Vec3(0, 0, 1)}, {0, 1, 2});
  });
  engine().LoadScene(nav_test::kTownScene);
  NavMeshSystem& nav = engine().System<NavMeshSystem>();
  for (const char* name : {"BadIndex", "BadCount", "BadArea", "NotANumber"})
    EXPECT_TRUE(log.Contains(std::string("NavSurface on ") + name + " ignored")) << name;
  EXPECT_TRUE(nav.hasMesh());
  // Success here shows that the good slab was baked, and that the hit pointer may be null when
  // just the yes or no is wanted.
  EXPECT_TRUE(nav.SamplePosition(Vec3(0, 0, 0), 1.0f, NavArea::kAllAreas, nullptr));
}

TEST_F(NavQueryTest, NothingWalkableGivesNoMeshAndALogLine) {
  engine().RegisterScene(nav_test::kTownScene, "OnlyWalls",
                         [] { nav_test::Slab("Wall", NavArea::kNotWalkable, -5, 5, -5, 5); });
  engine().LoadScene(nav_test::kTownScene);
  NavMeshSystem& nav = engine().System<NavMeshSystem>();
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_TRUE(log.Contains("nothing walkable"));
  // Without a mesh the queries have to answer false, even with a wide radius and no mask
  // restriction.
  EXPECT_FALSE(nav.SamplePosition(Vec3(0), 5.0f, NavArea::kAllAreas, nullptr));
  Vec3 p;
  EXPECT_FALSE(nav.RandomPoint(NavArea::kAllAreas, &p));
  Step(3);  // a frame without a mesh is harmless
}

}  // namespace
