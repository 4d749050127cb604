/*
 * Turns the finished city scene into a benchmark load with a set number of pedestrians and
 * target-following cars. PopulateCity first adjusts what the city build left behind, its
 * population manager and its traffic markers, then passes the shortfall in cars to AddTraffic,
 * which adds markers with route leaders. RegisterPopulatedCity wraps the city build in a scene
 * callback that ends with PopulateCity, because the markers must exist before they can be counted.
 */
#include "bench/CityPopulation.h"

#include "content/people/People.h"
#include "content/scenes/CityParts.h"
#include "content/traffic/RouteLeader.h"
#include "content/traffic/Traffic.h"
#include "game/population/AIManager.h"
#include "game/population/CarSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace platform::core;

namespace bench {

namespace {

// `count` more traffic cars spread along the city's lane loops, each with a
// route leader to follow, as the city's own markers have.
void AddTraffic(const content::CityLayout& city, int count) {
  if (count <= 0 || city.carRoutes.empty()) return;
  const auto moving = content::traffic::MovingCarTemplates();
  const int routes = static_cast<int>(city.carRoutes.size());
  // Rounded up, with `made` cutting off the surplus: 10 cars over 4 routes give 3 to each of the
  // first three and 1 to the last.
  const int perRoute = (count + routes - 1) / routes;
  int made = 0;
  for (int r = 0; r < routes && made < count; ++r) {
    const auto& points = city.carRoutes[static_cast<size_t>(r)].points;
    const int n = static_cast<int>(points.size());
    if (n < 2) continue;
    // On a loop of 12 points with 3 cars, `at` comes out as 2, 6 and 10.
    for (int k = 0; k < perRoute && made < count; ++k, ++made) {
      // Half a spacing along, between the city's own markers.
      const int at = ((2 * k + 1) * n / (2 * perRoute)) % n;
      auto& leader = GameObject::Create("Bench Leader").AddComponent<content::traffic::RouteLeader>();
      leader.points = points;
      leader.PlaceAt(at + 1);
      GameObject& marker = GameObject::Create("Bench CarSpawner");
      marker.transform().SetPosition(points[static_cast<size_t>(at)] + platform::Vec3(0, 0.6f, 0));
      marker.transform().SetRotation(
          platform::LookRotation(points[static_cast<size_t>((at + 1) % n)] - points[static_cast<size_t>(at)]));
      auto& spawner = marker.AddComponent<game::population::CarSpawner>();
      spawner.cars = moving;
      spawner.spawnChance = 100;
      spawner.aiTarget = RefTo(&leader.transform());
      leader.FollowCarOf(spawner);
    }
  }
}

}  // namespace

void PopulateCity(GameObject& managers, const content::CityLayout& city, int people, int trafficCars) {
  if (auto* ai = managers.GetComponent<game::population::AIManager>()) {
    ai->manCount = people;
    ai->aiPeopleDist = 100000;  // everybody stays on
    ai->aiCarDist = 100000;
  }
  int kept = 0;
  for (auto* marker : Engine::Current().FindObjectsOfType<game::population::CarSpawner>()) {
    if (!marker->aiTarget) continue;                     // parked cars stay as the city has them
    marker->spawnChance = kept < trafficCars ? 100 : 0;  // a marker without a car still goes
    ++kept;
  }
  // With 50 cars wanted, 30 markers leave 20 to add; 60 markers give -10, which AddTraffic
  // ignores.
  AddTraffic(city, trafficCars - kept);
}

void RegisterPopulatedCity(Engine& engine, int people, int trafficCars) {
  // The counts are captured by value because the callback runs at scene load, after this function
  // has returned.
  engine.RegisterScene(3, "City", [people, trafficCars] {
    const content::CityLayout& city = content::BuildCity();
    auto& managers = content::BuildWorldManagers(city);
    content::traffic::PlaceTraffic(city);
    content::BuildPlayerRig(city);
    content::BuildCars(managers, city);
    content::BuildShop(managers, city);
    content::BuildPopulation(managers, city);
    content::BuildHud(managers);
    PopulateCity(managers, city, people, trafficCars);
  });
}

}  // namespace bench
