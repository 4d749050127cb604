/*
 * Runs the life of a scene's navigation mesh: gather the input, load a matching cache file or
 * bake, install the result and place the agents on it. Loading a scene and an explicit bake share
 * one routine, which drops the old mesh before anything else. A mesh from the cache stays on
 * trial, with a marker on disk, until a frame ends or the mesh is dropped. Queries are passed on
 * to NavMeshQueries with the current store.
 */
#include "platform/navigation/NavMeshSystem.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshQueries.h"
#include "platform/navigation/NavMeshSystemImpl.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/detail/NavNative.h"

namespace platform::navigation {

namespace {

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool BakeFrom(NavMeshSystem::Impl& m, const NavBuildInput& input) {
  // The old mesh goes even if nothing replaces it, so a false result leaves the system without a
  // mesh.
  m.DropMesh();
  if (input.empty()) {
    core::Log::Line("NavMesh: nothing walkable among " + std::to_string(input.surfaceCount) + " surfaces");
    return false;
  }
  const uint64_t hash = HashNavInput(input, m.bake);
  const std::string file = NavCacheFile(m.engine.cacheDir(), hash);
  std::string error;
  NavCacheRead cached = ReadNavCache(file, hash);
  if (cached.status != NavCacheRead::Status::kMissing && NavCacheTrialPending(file)) {
    // The last start that loaded this file never reached its first frame.
    cached.status = NavCacheRead::Status::kDamaged;
    cached.reason = "a start that loaded it did not reach its first frame";
  }
  if (cached.status == NavCacheRead::Status::kLoaded) {
    // The marker must exist before Install, so that a crash while Detour takes the tiles is
    // noticed at the next start.
    BeginNavCacheTrial(file);
    if (m.Install(cached.data, &error)) {
      ++m.cacheLoads;
      m.cacheFile = file;
      m.trialFile = file;
      core::Log::Line("NavMesh loaded from cache: " + std::to_string(m.store.tiles) + " tiles, " +
                      std::to_string(m.store.polygons) + " polygons (" + FileName(file) + ")");
      m.agents.PlaceAllAgents();
      return true;
    }
    // Clears the half-installed mesh before baking. trialFile is not set yet, so this leaves the
    // marker in place; the damaged branch below removes it.
    m.DropMesh();
    cached.status = NavCacheRead::Status::kDamaged;
    cached.reason = error;
  }
  // Reached by an unreadable file, a leftover marker or a failed install alike. File and marker go
  // together, so the fresh file does not inherit the old suspicion.
  if (cached.status == NavCacheRead::Status::kDamaged) {
    core::Log::Line("NavMesh cache " + FileName(file) + " is damaged (" + cached.reason + "); baking again");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    EndNavCacheTrial(file);
  }
  std::optional<NavMeshData> data = BakeNavMesh(input, m.bake, &error);
  // A fresh bake is installed before it is written, so data that Detour rejects does not reach the
  // cache.
  if (!data || !m.Install(*data, &error)) {
    m.DropMesh();
    core::Log::Line("NavMesh bake failed: " + error);
    return false;
  }
  ++m.bakes;
  core::Log::Line("NavMesh baked: " + std::to_string(m.store.tiles) + " tiles, " + std::to_string(m.store.polygons) +
                  " polygons (" + FileName(file) + ")");
  // A failed write costs only the next start a new bake; the mesh is already in use, so the call
  // still succeeds and cacheFile stays empty.
  if (WriteNavCache(file, hash, *data, &error)) {
    m.cacheFile = file;
    auto& device = m.engine.device();
    if (device.onDataWritten) device.onDataWritten();
  } else {
    core::Log::Line("NavMesh cache not written: " + error);
  }
  m.agents.PlaceAllAgents();
  return true;
}

}  // namespace

// Starts at the second corner, so a path with no corner or one has length 0. Corners (0,0,0),
// (3,0,4) and (3,0,10) give 5 + 6 = 11.
float NavPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
  return total;
}

// ---------------------------------------------------------------- Impl: the mesh and the crowd together

NavMeshSystem::Impl::~Impl() {
  DropMesh();
}

bool NavMeshSystem::Impl::Install(const NavMeshData& data, std::string* error) {
  // The crowd is created only once the mesh stands, with room for at least one agent even if the
  // setting is 0 or negative.
  return store.Install(data, error) && agents.Create(std::max(crowdSettings.initialCapacity, 1));
}

void NavMeshSystem::Impl::EndTrial() {
  // Empty for a baked mesh and after the first finished frame, so calling this at the end of every
  // frame costs one check.
  if (trialFile.empty()) return;
  EndNavCacheTrial(trialFile);
  trialFile.clear();
}

void NavMeshSystem::Impl::DropMesh() {
  EndTrial();
  // Teardown runs against the order of Install: the crowd goes before the mesh it was created on.
  agents.Destroy();
  store.Drop();
  cacheFile.clear();
}

// ---------------------------------------------------------------- system

NavMeshSystem::NavMeshSystem(core::Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defaulted here because deleting Impl needs its full definition, which NavMeshSystemImpl.h brings
// in.
NavMeshSystem::~NavMeshSystem() = default;

// Changes take effect at the next bake, and they also enter the hash, so another cache file may be
// chosen.
NavBakeSettings& NavMeshSystem::bakeSettings() {
  return impl_->bake;
}
// The initial capacity is read when a mesh is installed, the destination search extent at each
// path query.
NavCrowdSettings& NavMeshSystem::crowdSettings() {
  return impl_->crowdSettings;
}

bool NavMeshSystem::Bake() {
  return BakeFrom(*impl_, GatherNavInput(impl_->engine));
}
void NavMeshSystem::Clear() {
  impl_->DropMesh();
}
bool NavMeshSystem::hasMesh() const {
  return impl_->store.mesh != nullptr;
}
int NavMeshSystem::bakeCount() const {
  return impl_->bakes;
}
int NavMeshSystem::cacheLoadCount() const {
  return impl_->cacheLoads;
}
int NavMeshSystem::tileCount() const {
  return impl_->store.tiles;
}
int NavMeshSystem::polygonCount() const {
  return impl_->store.polygons;
}
const std::string& NavMeshSystem::cacheFile() const {
  return impl_->cacheFile;
}
int NavMeshSystem::crowdCapacity() const {
  return impl_->agents.capacity;
}

int NavMeshSystem::crowdAgentCount() const {
  return impl_->agents.PlacedAgentCount();
}

bool NavMeshSystem::SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit* hit) const {
  return NavMeshQueries::SamplePosition(impl_->store, point, maxDistance, areaMask, hit);
}

bool NavMeshSystem::Raycast(const Vec3& from, const Vec3& to, int areaMask, NavHit* hit) const {
  return NavMeshQueries::Raycast(impl_->store, from, to, areaMask, hit);
}

bool NavMeshSystem::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavPath* path) const {
  return NavMeshQueries::CalculatePath(impl_->store, impl_->crowdSettings.destinationSearchExtent, from, to, areaMask,
                                       path);
}

bool NavMeshSystem::RandomPoint(int areaMask, Vec3* point) {
  // Draws from the engine's shared generator, so a call shifts the numbers that its other users
  // get next.
  return NavMeshQueries::RandomPoint(impl_->store, impl_->engine.random(), areaMask, point);
}

void NavMeshSystem::AfterFrameSteps(float deltaTime) {
  impl_->agents.Update(deltaTime);
}

void NavMeshSystem::EndFrame() {
  // A whole frame ran on the mesh from the cache: the file is trusted again.
  impl_->EndTrial();
}

void NavMeshSystem::SceneUnloading(int) {
  impl_->DropMesh();
  // The slots outlast the mesh, so destinations from the old scene are cleared to keep them from
  // carrying over to the next one.
  for (AgentSlot& s : impl_->agents.slots) {
    s.hasDestination = false;
    s.arrived = false;
  }
}

void NavMeshSystem::SceneLoaded(int) {
  NavBuildInput input = GatherNavInput(impl_->engine);
  // A scene without surfaces skips the routine and its log line. Surfaces with nothing walkable
  // still go in and are reported there.
  if (input.surfaceCount > 0) BakeFrom(*impl_, input);
}

// ---------------------------------------------------------------- native access

namespace detail {

// Null without a mesh. The pointer ends with the next bake, clear or scene unload, so callers
// should fetch it anew after those.
dtNavMesh* NativeNavMesh(NavMeshSystem& system) {
  return system.impl().store.mesh;
}

}  // namespace detail

}  // namespace platform::navigation
