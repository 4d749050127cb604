// Places the traffic of the city: a CarSpawner with a RouteLeader target on
// every traffic marker, a target-less CarSpawner (a parked car, `Cull` set)
// on every parking spot, waypoint cars spread along the CarNav chain, and
// the chain itself handed to the population manager.
#include "content/scenes/CityParts.h"
#include "content/traffic/RouteLeader.h"
#include "content/traffic/Traffic.h"
#include "game/population/AIManager.h"
#include "game/population/CarCuller.h"
#include "game/population/CarSpawner.h"
#include "game/population/Car_AI.h"
#include "game/population/TrafficLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace content::traffic {

using namespace platform::core;
using game::population::TrafficLinks;
using platform::Vec3;

namespace {

constexpr int kWaypointCars = 8;

}  // namespace

TrafficCounts PlaceTraffic(const CityLayout& city) {
  Engine& engine = Engine::Current();
  RegisterTrafficTemplates(engine);
  game::population::CarCuller::InstallProxyHook();
  TrafficCounts counts;

  GameObject& group = GameObject::Create("Traffic");
  const auto moving = MovingCarTemplates();
  for (const CarSpawnSpot& spot : city.carSpawners) {
    GameObject* marker = spot.marker.get();
    if (!marker || spot.route < 0 || spot.route >= static_cast<int>(city.carRoutes.size())) continue;
    GameObject& target = GameObject::Create(marker->name() + " Target", &group.transform());
    auto& leader = target.AddComponent<RouteLeader>();
    leader.points = city.carRoutes[static_cast<size_t>(spot.route)].points;
    leader.PlaceAt(spot.routeIndex + 1);
    auto& spawner = marker->AddComponent<game::population::CarSpawner>();
    spawner.cars = moving;
    spawner.aiTarget = RefTo(&target.transform());
    leader.FollowCarOf(spawner);
    ++counts.spawnMarkers;
  }

  const auto parked = ParkedCarTemplates();
  int n = 0;
  for (const CityPose& spot : city.parkedCars) {
    GameObject& marker = GameObject::Create("ParkedCarSpawner " + std::to_string(n++), &group.transform());
    marker.transform().SetPosition(spot.position);
    marker.transform().SetEulerAngles(Vec3(0, spot.yaw, 0));
    marker.AddComponent<game::population::CarSpawner>().cars = parked;
    ++counts.parkedMarkers;
  }

  // The chain for the waypoint cars (kept if the scene already set one).
  // While the scene is being built the manager has not run its creation
  // step, so it is looked up directly.
  auto* manager = game::population::AIManager::Instance();
  if (!manager) manager = engine.FindObjectOfType<game::population::AIManager>(true);
  if (auto* chain = manager ? TrafficLinks::CarTargets(manager) : nullptr) {
    if (chain->empty()) *chain = city.carTargets;
    const int points = static_cast<int>(chain->size());
    const Template* car = engine.FindTemplate(kWaypointCarTemplate);
    for (int k = 0; car && points > 1 && k < kWaypointCars; ++k) {
      const int at = (k * (points - 1)) / kWaypointCars;
      Transform* from = (*chain)[static_cast<size_t>(at)].get();
      Transform* to = (*chain)[static_cast<size_t>(at + 1 < points - 1 ? at + 1 : 0)].get();
      if (!from || !to) continue;
      // Halfway to the next point, clear of the volume it stands on.
      const Vec3 p = (from->position() + to->position()) * 0.5f - Vec3(0, 1.5f, 0);
      GameObject* copy = Instantiate(car, p, platform::LookRotation(glm::normalize(to->position() - from->position())));
      if (!copy) continue;
      copy->SetName("Waypoint Car " + std::to_string(k));
      copy->transform().SetParent(&group.transform());
      if (auto* ai = copy->GetComponent<game::population::Car_AI>()) ai->StartAfter(at);
      ++counts.waypointCars;
    }
  } else {
    Log::Line("Traffic: no population manager; no waypoint cars");
  }
  return counts;
}

}  // namespace content::traffic
