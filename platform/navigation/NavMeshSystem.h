#pragma once
// The navigation service of the current scene: bakes the walkable geometry
// (every NavSurface) into a tiled Detour mesh, answers queries on it, and
// runs the one shared crowd that moves every NavAgent.
//
// Joins the frame through `engine.System<NavMeshSystem>()`:
// - SceneLoaded: bakes the new scene's surfaces, or loads the mesh from
//   <engine cache folder>/navcache/<hash>.bin when the hash of the input geometry
//   and bake settings matches (and the file was written by a build with the
//   same tile layout). A damaged file is logged, ignored and rebuilt; so is
//   one whose last load never reached the end of a frame (a marker file
//   beside it, "<hash>.bin.trial", lives from the load to the end of the
//   first frame or a clean shutdown). Bake() does the same on demand.
// - SceneUnloading: drops the mesh and the crowd; surviving agents wait for
//   the next mesh.
// - AfterFrameSteps: pushes changed agent settings into the crowd, takes
//   over objects that code moved (a warp), advances the crowd by the frame's
//   scaled time and writes each agent's position and heading back.
// - EndFrame: clears the trial marker of a mesh loaded from the cache.
//
// Log lines: "NavMesh baked: ...", "NavMesh loaded from cache: ...",
// "NavMesh cache ... is damaged (...); baking again". bakeCount() and
// cacheLoadCount() count the two outcomes.
//
// Area masks: bit n = NavArea n, -1 = every area (see NavArea.h).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavBakeSettings.h"

namespace platform::core {
class Engine;
}

namespace platform::navigation {

struct NavHit {
  Vec3 position{0.0f};
  float distance = 0.0f;
  int area = -1;
};

struct NavPath {
  std::vector<Vec3> corners;  // start, turns, end
  bool complete = false;      // false: ends at the nearest reachable point
  float Length() const;
};

class NavMeshSystem : public core::EngineSystem {
 public:
  explicit NavMeshSystem(core::Engine& engine);
  ~NavMeshSystem() override;
  NavMeshSystem(const NavMeshSystem&) = delete;
  NavMeshSystem& operator=(const NavMeshSystem&) = delete;

  // After animation (which may drive speeds), before audio.
  int priority() const override { return 100; }

  // Change before the bake; the settings are part of the cache key.
  NavBakeSettings& bakeSettings();
  NavCrowdSettings& crowdSettings();

  // Gathers the surfaces and builds (or loads) the mesh, then puts every
  // waiting agent on it. False, with a log line, when nothing walkable.
  bool Bake();
  void Clear();
  bool hasMesh() const;
  int bakeCount() const;
  int cacheLoadCount() const;
  int tileCount() const;
  int polygonCount() const;
  // The cache file of the current mesh ("" without one).
  const std::string& cacheFile() const;

  // Queries. `maxDistance` bounds the search box around `point`.
  bool SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit* hit) const;
  // Walks the mesh surface from `from` toward `to`; true when an edge of the
  // usable mesh stops it first (`hit` then holds where).
  bool Raycast(const Vec3& from, const Vec3& to, int areaMask, NavHit* hit) const;
  bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavPath* path) const;
  // A point drawn with the engine's generator, uniform by polygon area.
  bool RandomPoint(int areaMask, Vec3* point);

  // Agents currently moving on the mesh (enabled, on active objects, placed).
  int crowdAgentCount() const;
  int crowdCapacity() const;

  void AfterFrameSteps(float deltaTime) override;
  void EndFrame() override;
  void SceneUnloading(int buildIndex) override;
  void SceneLoaded(int buildIndex) override;

  // The hidden state (Detour objects and agent slots), for NavAgent and the
  // navigation folder's own code only.
  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::navigation
