#pragma once
// A small walkable town for navigation tests, all surfaces with their top at
// y = 0 (slabs 0.2 thick), seen from above (+x right, +z up the page):
//
//   z 24..28  far sidewalk, the whole width
//   z 14..24  road, except the crossing at x -2..2
//   z 10..14  north sidewalk, x -14..14
//   z -10..10 building (x -10..10, 10 high) with a sidewalk strip 4 wide on
//             its west and east sides and road beyond them (to x = +-24)
//   z -24..-10 road, the whole width: south of the building there is no sidewalk
//
// So a walker that may use the road goes round the building's south side,
// while a sidewalk-only walker has to go round the north.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavAgent.h"

namespace nav_test {

constexpr int kTownScene = 7;
constexpr float kBuildingHalf = 10.0f;

// Builds the town's objects into the current engine.
void BuildTown();
// Registers BuildTown as scene kTownScene ("NavTown").
void RegisterTown(platform::core::Engine& engine);
// A walkable slab object with its top at y = 0 over [x0, x1] x [z0, z1].
platform::core::GameObject& Slab(const std::string& name, int area, float x0, float x1, float z0, float z1);
// A walker object standing at `position`.
platform::navigation::NavAgent& MakeWalker(const std::string& name, const platform::Vec3& position,
                                           int areaMask = platform::navigation::NavArea::kAllAreas,
                                           float radius = 0.3f);
bool InsideBuilding(const platform::Vec3& p);
float FlatDistance(const platform::Vec3& a, const platform::Vec3& b);

}  // namespace nav_test
