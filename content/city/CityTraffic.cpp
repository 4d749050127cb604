// The city's points for people and traffic: pedestrian target points on the
// sidewalks, the "CarNav" waypoint chain round the blocks, lane loops with
// their CarSpawner markers, kerbside parking spots, idle-extra spots and
// the player's spawn.
#include "content/city/CityBuild.h"
#include "content/city/CityRandom.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace content::city {

using platform::Vec2;
using platform::Vec3;
using platform::core::GameObject;
using platform::core::RefTo;
using platform::core::Transform;

namespace {

// A traffic spawn marker on every third lane point (about 56 m apart).
constexpr size_t kPointsPerSpawner = 3;
constexpr float kSpawnerSpacing = 12.0f;  // metres kept between two markers

float Yaw(Vec2 dir) {
  return std::atan2(dir.x, dir.y) * platform::kRadToDeg;
}
Vec2 RightOf(Vec2 d) {
  return {d.y, -d.x};
}

// A closed lane loop round the rectangle of street lines i0..i1 (x) and
// j0..j1 (z), driven clockwise seen from above (north is +z), on the
// right-hand lane, with `perSide` points on every block side.
std::vector<Vec2> LaneLoop(int i0, int j0, int i1, int j1, int perSide, bool reverse) {
  std::vector<Vec2> corners = {{LineCoord(i0), LineCoord(j0)},
                               {LineCoord(i0), LineCoord(j1)},
                               {LineCoord(i1), LineCoord(j1)},
                               {LineCoord(i1), LineCoord(j0)}};
  if (reverse) std::reverse(corners.begin(), corners.end());
  std::vector<Vec2> pts;
  for (size_t c = 0; c < corners.size(); ++c) {
    Vec2 a = corners[c], b = corners[(c + 1) % corners.size()];
    Vec2 prev = corners[(c + corners.size() - 1) % corners.size()];
    Vec2 dIn = glm::normalize(a - prev), dOut = glm::normalize(b - a);
    pts.push_back(a + kLaneOffset * (RightOf(dIn) + RightOf(dOut)));
    int steps = static_cast<int>(std::round(glm::length(b - a) / kPitch)) * perSide;
    for (int s = 1; s < steps; ++s) {
      Vec2 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
      pts.push_back(p + kLaneOffset * RightOf(dOut));
    }
  }
  return pts;
}

Vec3 OnRoad(const CityPlan& plan, Vec2 p, float lift = 0.0f) {
  return {p.x, plan.Height(p.x, p.y) + lift, p.y};
}

void ManTargets(CityBuild& b, Transform& g, CityRandom& rng) {
  std::vector<Vec2> pts;
  const float mid = kWalkWidth * 0.5f;
  for (const Block& blk : b.plan.blocks) {
    Rect r = blk.outer.Grown(-mid);
    Vec2 sides[4] = {{r.center().x, r.z0}, {r.x1, r.center().y}, {r.center().x, r.z1}, {r.x0, r.center().y}};
    pts.push_back(sides[rng.Range(0, 4)]);
    if ((blk.i + blk.j) % 2 == 0) {
      Vec2 corners[4] = {{r.x0, r.z0}, {r.x1, r.z0}, {r.x1, r.z1}, {r.x0, r.z1}};
      pts.push_back(corners[rng.Range(0, 4)]);
    }
  }
  const Rect park = b.plan.BlockAt(2, 4).inner;
  pts.push_back({park.center().x, park.z0 + 2});
  pts.push_back({park.center().x, park.z1 - 2});
  pts.push_back({park.x0 + 2, park.center().y});
  pts.push_back({park.x1 - 2, park.center().y});
  int n = 0;
  for (Vec2 p : pts) {
    GameObject& o = GameObject::Create("ManTarget " + std::to_string(n++), &g);
    Vec3 w = OnRoad(b.plan, p, kKerb);
    o.transform().SetPosition(w);
    b.layout.manTargets.push_back(RefTo(&o.transform()));
    b.layout.manTargetPoints.push_back(w);
  }
}

void CarChain(CityBuild& b, Transform& g) {
  std::vector<Vec2> loop = LaneLoop(1, 1, 7, 7, 2, false);
  int n = 0;
  for (Vec2 p : loop) {
    GameObject& o = GameObject::Create("CarNav " + std::to_string(n++), &g);
    o.SetTag("CarNav");
    o.SetLayer(kLayerTriggers);
    Vec3 w = OnRoad(b.plan, p);
    o.transform().SetPosition(w + Vec3(0, 1.5f, 0));
    auto& box = o.AddComponent<platform::physics::BoxCollider>();
    box.SetSize({4.0f, 3.0f, 4.0f});
    box.SetIsTrigger(true);
    b.layout.carTargets.push_back(RefTo(&o.transform()));
    b.layout.carTargetPoints.push_back(w);
  }
  // The chain closes on its first point (the same object, so no second volume).
  b.layout.carTargets.push_back(b.layout.carTargets.front());
  b.layout.carTargetPoints.push_back(b.layout.carTargetPoints.front());
}

void Routes(CityBuild& b, Transform& g) {
  struct Loop {
    int i0, j0, i1, j1;
    bool reverse;
  };
  // Every street but a few carries traffic; loops that share a street in the
  // same direction share its lane and queue on it.
  const Loop loops[] = {{1, 1, 7, 7, false}, {3, 3, 5, 5, true},  {0, 0, 8, 8, true},
                        {2, 1, 6, 4, false}, {4, 2, 7, 6, false}, {1, 4, 4, 8, true}};
  int n = 0;
  for (const Loop& l : loops) {
    CarRoute route;
    for (Vec2 p : LaneLoop(l.i0, l.j0, l.i1, l.j1, 4, l.reverse)) route.points.push_back(OnRoad(b.plan, p));
    int routeIndex = static_cast<int>(b.layout.carRoutes.size());
    size_t count = route.points.size();
    const size_t spawners = count / kPointsPerSpawner;
    for (size_t s = 0; s < spawners; ++s) {
      size_t at = (count * s) / spawners + 2;
      at %= count;
      Vec3 p = route.points[at], q = route.points[(at + 1) % count];
      // Loops that share a lane may put markers on the same spot: one car there.
      bool taken = false;
      for (const CarSpawnSpot& other : b.layout.carSpawners)
        taken = taken || glm::distance(other.pose.position, p + Vec3(0, 0.6f, 0)) < kSpawnerSpacing;
      if (taken) continue;
      CarSpawnSpot spot;
      spot.pose = {p + Vec3(0, 0.6f, 0), Yaw(Vec2(q.x - p.x, q.z - p.z))};
      spot.route = routeIndex;
      spot.routeIndex = static_cast<int>(at);
      GameObject& o = GameObject::Create("CarSpawner " + std::to_string(n++), &g);
      o.transform().SetPosition(spot.pose.position);
      o.transform().SetEulerAngles({0, spot.pose.yaw, 0});
      spot.marker = RefTo(&o);
      b.layout.carSpawners.push_back(spot);
    }
    b.layout.carRoutes.push_back(std::move(route));
  }
}

void Parking(CityBuild& b, CityRandom& rng) {
  for (int i = 0; i < kLines; ++i)
    for (int j = 0; j + 1 < kLines; ++j) {
      if (!rng.Chance(0.3f)) continue;
      float L = LineCoord(i), M = LineCoord(j);
      float t = M + rng.Range(20.0f, 55.0f);
      bool alongZ = rng.Chance(0.5f);
      // Kerbside, on the right of the direction the car faces.
      Vec2 dir = alongZ ? Vec2(0, 1) : Vec2(1, 0);
      if (rng.Chance(0.5f)) dir = -dir;
      Vec2 centre = alongZ ? Vec2(L, t) : Vec2(t, L);
      Vec2 p = centre + kParkOffset * RightOf(dir);
      b.layout.parkedCars.push_back({OnRoad(b.plan, p, 0.6f), Yaw(dir)});
    }
  // Bays along the north edge of every parking lot.
  for (const Block& blk : b.plan.blocks) {
    if (blk.kind != BlockKind::ParkingLot) continue;
    for (int k = 0; k < 8; ++k) {
      Vec2 p(blk.inner.x0 + 6.0f + 3.2f * static_cast<float>(k), blk.inner.z1 - 5.0f);
      b.layout.parkedCars.push_back({OnRoad(b.plan, p, kKerb + 0.6f), 180.0f});
    }
  }
}

void IdleSpots(CityBuild& b, CityRandom& rng) {
  const Rect park = b.plan.BlockAt(2, 4).inner;
  const Rect shop = b.plan.shopRect;
  const Rect stunt = b.plan.BlockAt(4, 2).inner;
  struct Spot {
    Vec2 p;
    float yaw;
    IdlePose kind;
    int dance;
  };
  const Spot spots[] = {
      {{park.center().x + 5, park.center().y + 5}, 225, IdlePose::Dance, 1},
      {{park.center().x - 5, park.center().y + 5}, 135, IdlePose::Dance, 5},
      {{park.center().x + 6, park.center().y - 4}, 300, IdlePose::Phone, 0},
      {{park.x0 + 5, park.z1 - 6}, 90, IdlePose::Phone, 0},
      {{park.x1 - 6, park.z0 + 8}, 270, IdlePose::Angry, 0},
      {{shop.x0 - 2.5f, shop.z0 - 1.5f}, 180, IdlePose::Angry, 0},
      {{shop.x1 + 2.0f, shop.z0 - 1.5f}, 200, IdlePose::Phone, 0},
      {{stunt.x0 + 3, stunt.z0 + 3}, 45, IdlePose::SitAim, 0},
      {{stunt.x1 - 3, stunt.z0 + 3}, 315, IdlePose::Dance, 3},
      {{stunt.center().x, stunt.z0 + 2}, 0, IdlePose::Phone, 0},
  };
  for (const Spot& s : spots) b.layout.idleSpots.push_back({{OnRoad(b.plan, s.p, kKerb), s.yaw}, s.kind, s.dance});
  // A few on sidewalk corners across the city.
  for (int k = 0; k < 8; ++k) {
    const int i = rng.Range(0, kBlocks);
    const int j = rng.Range(0, kBlocks);
    const Block& blk = b.plan.BlockAt(i, j);
    Rect r = blk.outer.Grown(-kWalkWidth * 0.5f);
    Vec2 p = k % 2 ? Vec2(r.x0, r.z1) : Vec2(r.x1, r.z0);
    b.layout.idleSpots.push_back(
        {{OnRoad(b.plan, p, kKerb), rng.Range(0.0f, 360.0f)}, k % 3 ? IdlePose::Phone : IdlePose::Angry, 0});
  }
}

}  // namespace

void BuildTraffic(CityBuild& b) {
  CityRandom rng(b.plan.seed ^ 0x7EAF1C);
  ManTargets(b, b.Group("ManTargets"), rng);
  CarChain(b, b.Group("CarNav"));
  Routes(b, b.Group("CarSpawners"));
  Parking(b, rng);
  IdleSpots(b, rng);
  // The player starts on the sidewalk across the street from the gun shop,
  // facing it.
  Vec2 spawn(b.plan.shopRect.center().x, LineCoord(4) - kRoadHalf - kWalkWidth * 0.5f);
  b.layout.playerSpawn = OnRoad(b.plan, spawn, kKerb + 0.05f);
  b.layout.playerSpawnYaw = 0.0f;
}

}  // namespace content::city
