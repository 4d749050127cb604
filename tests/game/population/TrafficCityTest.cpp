// The traffic part on a small made-up city: a square lane loop with two
// spawn markers, three parking spots and a CarNav chain round a flat,
// baked square. Moving cars follow their route, parked cars get proxies
// and waypoint cars work their way along the chain.
#include "content/scenes/CityParts.h"
#include "content/traffic/RouteLeader.h"
#include "content/traffic/Traffic.h"
#include "game/population/CarCuller.h"
#include "game/population/Car_AI.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/game/population/TrafficFixture.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace {

using game::population::TrafficLinks;
using platform::Vec3;
using platform::core::GameObject;
using platform::core::RefTo;

class TrafficCityTest : public traffic_test::TrafficWorld {
 protected:
  void SetUp() override {
    TrafficWorld::SetUp();
    player->transform().SetPosition(Vec3(0, 0, 0));
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    ground.AddComponent<platform::physics::PlaneCollider>();
    auto& surface = ground.AddComponent<platform::navigation::NavSurface>();
    surface.area = platform::navigation::NavArea::kRoad;
    surface.SetBox(Vec3(0, -0.1f, 0), Vec3(160, 0.2f, 160));
    gm->cullerCube = &engine().AddTemplate("CullerCube", []() -> GameObject& {
      auto& root = GameObject::Create("CullerCube");
      root.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Box(Vec3(2.6f, 2.0f, 5.0f)),
                                                        platform::render::Material::Make("Proxy", platform::Vec4(0)));
      root.AddComponent<game::population::CarCuller>();
      return root;
    });

    // A 100 m square loop, driven anticlockwise seen from above, points every 12.5 m.
    content::CarRoute route;
    const Vec3 corners[] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    for (int c = 0; c < 4; ++c)
      for (int s = 0; s < 8; ++s)
        route.points.push_back(glm::mix(corners[c], corners[(c + 1) % 4], static_cast<float>(s) / 8.0f));
    city.carRoutes.push_back(route);
    for (int at : {2, 18}) {
      GameObject& m = GameObject::Create("CarSpawner " + std::to_string(at));
      const Vec3 p = route.points[static_cast<size_t>(at)] + Vec3(0, 0.6f, 0);
      const Vec3 q = route.points[static_cast<size_t>(at + 1)];
      m.transform().SetPosition(p);
      m.transform().SetRotation(platform::LookRotation(glm::normalize(q - route.points[static_cast<size_t>(at)])));
      content::CarSpawnSpot spot;
      spot.route = 0;
      spot.routeIndex = at;
      spot.marker = RefTo(&m);
      city.carSpawners.push_back(spot);
    }
    for (float x : {-10.0f, 0.0f, 10.0f}) city.parkedCars.push_back({Vec3(x, 0.6f, 20.0f), 90.0f});
    // The chain: an inner square of 4 points, closed on its first.
    const Vec3 chain[] = {{-25, 0, -25}, {25, 0, -25}, {25, 0, 25}, {-25, 0, 25}};
    for (const Vec3& p : chain) city.carTargets.push_back(RefTo(&AddWaypoint(p)));
    city.carTargets.push_back(city.carTargets.front());
    TrafficLinks::CarTargets()->clear();  // PlaceTraffic hands the city's chain over
    ASSERT_TRUE(engine().System<platform::navigation::NavMeshSystem>().Bake());
  }
  void TearDown() override {
    platform::vehicle::VehicleBody::onCullProxy = nullptr;
    TrafficWorld::TearDown();
  }

  content::CityLayout city;
};

TEST_F(TrafficCityTest, CarsSpawnFollowTheirLoopAndParkedCarsAreGuarded) {
  const content::traffic::TrafficCounts counts = content::traffic::PlaceTraffic(city);
  EXPECT_EQ(counts.spawnMarkers, 2);
  EXPECT_EQ(counts.parkedMarkers, 3);
  EXPECT_EQ(counts.waypointCars, 8);
  EXPECT_EQ(TrafficLinks::CarTargets()->size(), city.carTargets.size());
  Step(3);
  auto* aiCars = TrafficLinks::AiCars();
  ASSERT_NE(aiCars, nullptr);
  EXPECT_LE(aiCars->size(), 2u);
  ASSERT_GE(aiCars->size(), 1u) << "the seeded draws should make at least one moving car";
  // Every car object carries the parts the game relies on.
  for (auto* v : engine().FindObjectsOfType<platform::vehicle::VehicleBody>(true)) {
    GameObject& car = v->gameObject();
    EXPECT_NE(car.transform().Find("Door"), nullptr) << car.name();
    EXPECT_EQ(car.transform().Find("Door")->gameObject().tag(), "CDoor");
    EXPECT_EQ(car.transform().Find("Body")->gameObject().tag(), "Car");
    EXPECT_NE(v->id, 0);
    if (v->Cull) {
      EXPECT_NE(engine().Find(car.name() + "'s Cube"), nullptr) << car.name();
    }
  }
  // Moving cars go round: after 40 s each has covered a good part of the loop.
  std::vector<Vec3> start;
  for (auto& c : *aiCars) start.push_back(c->position());
  std::vector<float> travelled(aiCars->size(), 0.0f);
  std::vector<Vec3> last = start;
  for (int s = 0; s < 40; ++s) {
    StepSeconds(1.0);
    for (size_t i = 0; i < aiCars->size(); ++i) {
      const Vec3 p = (*aiCars)[i]->position();
      travelled[i] += glm::distance(p, last[i]);
      last[i] = p;
      EXPECT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), 62.0f) << "car " << i << " left its loop";
    }
  }
  for (size_t i = 0; i < travelled.size(); ++i) EXPECT_GT(travelled[i], 150.0f) << "car " << i;
  // Waypoint cars moved on along the chain.
  int advanced = 0;
  for (auto* ai : engine().FindObjectsOfType<game::population::Car_AI>()) advanced += ai->currentTarget() >= 0;
  EXPECT_EQ(advanced, 8);
}

}  // namespace

namespace {

// The follow target stands `lead` ahead of its car along the loop: past the
// next loop point and round corners on the lane, never cutting across.
TEST_F(TrafficCityTest, RouteLeaderRunsAheadAlongTheLane) {
  content::traffic::RouteLeader* leader = nullptr;
  {
    GameObject& target = GameObject::Create("Leader");
    leader = &target.AddComponent<content::traffic::RouteLeader>();
    leader->points = city.carRoutes[0].points;  // 32 points, 12.5 m apart
    leader->PlaceAt(1);
    GameObject& car = GameObject::Create("Follower");
    car.transform().SetPosition(leader->points[0]);
    car.AddComponent<platform::vehicle::AutoDriver>().SetTarget(&target.transform());
  }
  StepSeconds(0.6);
  ASSERT_NE(leader->follower(), nullptr);
  const auto& loop = leader->points;
  const int n = static_cast<int>(loop.size());
  auto onLane = [&](const Vec3& p) {
    float best = 1e9f;
    for (int k = 0; k < n; ++k) {
      const Vec3 a = loop[static_cast<size_t>(k)], b = loop[static_cast<size_t>((k + 1) % n)];
      const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      best = std::min(best, glm::distance(p, a + (b - a) * t));
    }
    return best;
  };
  for (int carAt : {0, 1, 7, 16, 31}) {
    const Vec3 car = loop[static_cast<size_t>(carAt)];
    leader->follower()->SetPosition(car);
    Step();
    EXPECT_EQ(leader->index, (carAt + 1) % n) << "car at " << carAt << ": the next point is the one after";
    const Vec3 target = leader->transform().position();
    EXPECT_LT(onLane(target), 0.01f) << "car at " << carAt << ": the target stands on the lane";
    EXPECT_LE(glm::distance(target, car), leader->lead + 0.01f);
    EXPECT_GT(glm::distance(target, car), leader->lead * 0.7f) << "car at " << carAt << ": a corner cuts a little";
  }
}

}  // namespace
