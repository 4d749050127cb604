// The traffic in the real city scene (city, world managers, player rig):
// every marker gets its spawner, moving cars drive their lane loops on the
// city's streets, waypoint cars work along the CarNav chain, parked cars
// far from the player are switched off by their proxies.
#include "content/scenes/CityParts.h"
#include "content/traffic/Traffic.h"
#include "game/population/AIManager.h"
#include "game/population/CarCuller.h"
#include "game/population/Car_AI.h"
#include "game/population/TrafficLinks.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>

namespace {

using game::population::TrafficLinks;
using platform::Vec3;

class TrafficRealCityTest : public testing_support::TestWorld {
 protected:
  void TearDown() override {
    platform::vehicle::VehicleBody::onCullProxy = nullptr;
    TestWorld::TearDown();
  }
};

TEST_F(TrafficRealCityTest, TrafficCirculatesInTheCity) {
  static content::traffic::TrafficCounts counts;
  engine().RegisterScene(3, "City", [] {
    const content::CityLayout& city = content::BuildCity();
    content::BuildWorldManagers(city);
    content::BuildPlayerRig(city);
    // A stand-in for the player at the spawn point (the rig may not carry one yet).
    if (!platform::core::Engine::Current().FindWithTag("Player")) {
      auto& stand = platform::core::GameObject::Create("Player Stand-in");
      stand.SetTag("Player");
      stand.transform().SetPosition(city.playerSpawn);
    }
    counts = content::traffic::PlaceTraffic(city);
  });
  engine().LoadScene(3);
  Step(2);
  const content::CityLayout& city = content::CurrentCityLayout();
  EXPECT_EQ(counts.spawnMarkers, static_cast<int>(city.carSpawners.size()));
  EXPECT_EQ(counts.parkedMarkers, static_cast<int>(city.parkedCars.size()));
  EXPECT_GT(counts.waypointCars, 0);
  auto* aiCars = TrafficLinks::AiCars();
  ASSERT_NE(aiCars, nullptr);
  // Keep every moving car switched on (the manager's pass would turn off
  // those beyond its range of the player), so all of them can be watched.
  game::population::AIManager::Instance()->aiCarDist = 100000;
  ASSERT_GT(aiCars->size(), city.carSpawners.size() / 3);

  std::vector<Vec3> start;
  for (auto& c : *aiCars) start.push_back(c->position());
  std::vector<int> firstTarget;
  const auto waypointCars = engine().FindObjectsOfType<game::population::Car_AI>();
  for (auto* ai : waypointCars) firstTarget.push_back(ai->currentTarget());
  StepSeconds(25.0);

  int moved = 0;
  for (size_t i = 0; i < aiCars->size(); ++i) {
    const Vec3 p = (*aiCars)[i]->position();
    EXPECT_GT(p.y, city.lowestStreetHeight - 1.0f) << "car " << i << " fell through";
    moved += glm::distance(p, start[i]) > 40.0f;
  }
  EXPECT_GE(moved * 4, static_cast<int>(aiCars->size()) * 3) << "most moving cars drive on";
  int advanced = 0;
  for (size_t i = 0; i < waypointCars.size(); ++i) advanced += waypointCars[i]->currentTarget() != firstTarget[i];
  EXPECT_GE(advanced * 4, static_cast<int>(waypointCars.size()) * 3) << "most waypoint cars move on";

  // Parked cars beyond the range from the player are off.
  Vec3 playerAt;
  ASSERT_TRUE(TrafficLinks::PlayerPosition(playerAt));
  int guarded = 0;
  for (auto* v : engine().FindObjectsOfType<platform::vehicle::VehicleBody>(true)) {
    if (!v->Cull) continue;
    ++guarded;
    if (glm::distance(v->transform().position(), playerAt) > TrafficLinks::DrivablesDist() + 5.0f) {
      EXPECT_FALSE(v->gameObject().activeSelf()) << v->gameObject().name();
    }
  }
  EXPECT_GT(guarded, 0);
}

}  // namespace
