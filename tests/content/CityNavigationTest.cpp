// Navigation of the city: baked on load, sidewalks and crossings connect the
// pedestrian target points, roads connect the car waypoints, and a walker
// crosses the city between two far target points.
#include "tests/content/CityWorld.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;
using namespace platform::navigation;
using city_test::CityWorld;

namespace {

// Records the names of the trigger volumes its object passes through.
class VolumeLog : public core::Component {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter(physics::Collider& other) override {
    if (other.gameObject().CompareTag("CarNav")) entered.push_back(other.gameObject().name());
  }
};

constexpr int kPedestrianMask = NavArea::Mask(NavArea::kSidewalk) | NavArea::Mask(NavArea::kCrossing);
constexpr int kCarMask = NavArea::Mask(NavArea::kRoad) | NavArea::Mask(NavArea::kCrossing);
}  // namespace

TEST_F(CityWorld, TargetPointsLieOnTheirAreas) {
  LoadCity();
  auto& nav = engine().System<NavMeshSystem>();
  ASSERT_TRUE(nav.hasMesh());
  EXPECT_EQ(nav.bakeCount() + nav.cacheLoadCount(), 1);
  int onSidewalk = 0;
  for (const Vec3& p : city().manTargetPoints) {
    NavHit hit;
    if (nav.SamplePosition(p, 1.0f, kPedestrianMask | NavArea::Mask(NavArea::kWalkable), &hit)) ++onSidewalk;
  }
  EXPECT_EQ(onSidewalk, static_cast<int>(city().manTargetPoints.size()));
  for (const Vec3& p : city().carTargetPoints) {
    NavHit hit;
    ASSERT_TRUE(nav.SamplePosition(p, 1.0f, kCarMask, &hit)) << p.x << "," << p.z;
    EXPECT_TRUE(hit.area == NavArea::kRoad || hit.area == NavArea::kCrossing);
  }
  // The car loop is one connected road network.
  NavPath path;
  const auto& chain = city().carTargetPoints;
  ASSERT_TRUE(nav.CalculatePath(chain[0], chain[chain.size() / 2], kCarMask, &path));
  EXPECT_TRUE(path.complete);
}

TEST_F(CityWorld, AWalkerCrossesTheCityOnSidewalksAndCrossings) {
  LoadCity();
  const auto& pts = city().manTargetPoints;
  // The two target points farthest apart along x + z.
  size_t a = 0, b = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (pts[i].x + pts[i].z < pts[a].x + pts[a].z) a = i;
    if (pts[i].x + pts[i].z > pts[b].x + pts[b].z) b = i;
  }
  ASSERT_GT(glm::length(pts[a] - pts[b]), 500.0f);
  auto& nav = engine().System<NavMeshSystem>();
  // The query's node budget may cut a plan this long short (the crowd
  // plans on as the walker goes), but it heads the right way.
  NavPath path;
  ASSERT_TRUE(nav.CalculatePath(pts[a], pts[b], kPedestrianMask, &path));
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_LT(glm::length(path.corners.back() - pts[b]), glm::length(pts[a] - pts[b]) - 100.0f);

  core::GameObject& walker = core::GameObject::Create("Walker");
  walker.transform().SetPosition(pts[a]);
  auto& agent = walker.AddComponent<NavAgent>();
  agent.areaMask = kPedestrianMask;
  agent.speed = 12.0f;
  agent.acceleration = 40.0f;
  Step(1);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(pts[b]));
  bool arrived = false;
  int off = 0;
  for (int frame = 0; frame < 30 * 150 && !arrived; ++frame) {
    Step(1, 1.0f / 30.0f);
    int area = agent.currentArea();
    if (area != NavArea::kSidewalk && area != NavArea::kCrossing) ++off;
    arrived = !agent.pathPending() && glm::length(walker.transform().position() - pts[b]) < 1.5f;
  }
  EXPECT_TRUE(arrived) << "stopped at " << walker.transform().position().x << "," << walker.transform().position().z;
  EXPECT_EQ(off, 0);
}

TEST_F(CityWorld, ACarSizedAgentOnTheRoadsPassesTheNextCarNavVolume) {
  LoadCity();
  const auto& chain = city().carTargetPoints;
  ASSERT_GE(chain.size(), 4u);
  core::GameObject& car = core::GameObject::Create("Car");
  car.transform().SetPosition(chain[0]);
  auto& agent = car.AddComponent<NavAgent>();
  agent.areaMask = kCarMask;
  agent.radius = 1.0f;
  agent.speed = 10.0f;
  agent.acceleration = 20.0f;
  auto& volume = car.AddComponent<physics::BoxCollider>();
  volume.SetSize({1.8f, 1.5f, 4.0f});
  volume.SetCenter({0, 0.9f, 0});
  volume.SetIsTrigger(true);
  auto& log = car.AddComponent<VolumeLog>();
  Step(1);
  ASSERT_TRUE(agent.SetDestination(chain[2]));
  for (int frame = 0; frame < 30 * 20; ++frame) Step(1, 1.0f / 30.0f);
  EXPECT_LT(glm::length(car.transform().position() - chain[2]), 3.0f);
  // It drove through the volume of point 1 on the way (and into point 2's).
  EXPECT_NE(std::find(log.entered.begin(), log.entered.end(), "CarNav 1"), log.entered.end());
}
