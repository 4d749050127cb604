/*
 * Builds the town's geometry from box surfaces and gives the navigation tests their walkers and
 * flat measurements. RegisterTown hands BuildTown to the engine as a scene callback, so the
 * objects come into being when that scene is loaded, not when it is registered. Slab places each
 * walkable strip with its top at y = 0, while the building is a single unwalkable block standing
 * on that level.
 */
#include "tests/platform/navigation/NavTown.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavSurface.h"

using platform::Vec3;
using platform::core::GameObject;
using platform::navigation::NavAgent;
using platform::navigation::NavArea;
using platform::navigation::NavSurface;

namespace nav_test {

// The box is centred on its object, so a centre at -0.1 with a thickness of 0.2 puts the top at 0.
// For x -14..-10 and z -10..10 the centre is (-12, -0.1, 0) and the size (4, 0.2, 20). Callers
// need x0 < x1 and z0 < z1 for a positive size.
GameObject& Slab(const std::string& name, int area, float x0, float x1, float z0, float z1) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetPosition(Vec3((x0 + x1) * 0.5f, -0.1f, (z0 + z1) * 0.5f));
  auto& s = o.AddComponent<NavSurface>();
  s.area = area;
  s.SetBox(Vec3(0.0f), Vec3(x1 - x0, 0.2f, z1 - z0));
  return o;
}

void BuildTown() {
  GameObject& building = GameObject::Create("Building");
  building.transform().SetPosition(Vec3(0, 5, 0));
  auto& block = building.AddComponent<NavSurface>();
  block.area = NavArea::kNotWalkable;
  block.SetBox(Vec3(0.0f), Vec3(20, 10, 20));

  // The slabs share edges but don't overlap, so a point inside one has a single area.
  Slab("SidewalkWest", NavArea::kSidewalk, -14, -10, -10, 10);
  Slab("SidewalkNorth", NavArea::kSidewalk, -14, 14, 10, 14);
  Slab("SidewalkEast", NavArea::kSidewalk, 10, 14, -10, 10);
  Slab("RoadSouth", NavArea::kRoad, -24, 24, -24, -10);
  Slab("RoadWest", NavArea::kRoad, -24, -14, -10, 14);
  Slab("RoadEast", NavArea::kRoad, 14, 24, -10, 14);
  Slab("RoadNorthWest", NavArea::kRoad, -24, -2, 14, 24);
  Slab("RoadNorthEast", NavArea::kRoad, 2, 24, 14, 24);
  Slab("Crossing", NavArea::kCrossing, -2, 2, 14, 24);
  Slab("SidewalkFar", NavArea::kSidewalk, -24, 24, 24, 28);
}

void RegisterTown(platform::core::Engine& engine) {
  engine.RegisterScene(kTownScene, "NavTown", BuildTown);
}

NavAgent& MakeWalker(const std::string& name, const Vec3& position, int areaMask, float radius) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetPosition(position);
  auto& agent = o.AddComponent<NavAgent>();
  agent.areaMask = areaMask;
  agent.radius = radius;
  return agent;
}

// Strict comparison: a point exactly on a wall counts as outside. Height is ignored.
bool InsideBuilding(const Vec3& p) {
  return std::fabs(p.x) < kBuildingHalf && std::fabs(p.z) < kBuildingHalf;
}

float FlatDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace nav_test
