#include "platform/navigation/NavMeshSystem.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSystemImpl.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavTileCheck.h"
#include "platform/navigation/detail/NavNative.h"

namespace platform::navigation {

namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr float kEndpointExtent[3] = {2.0f, 4.0f, 2.0f};

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool BakeFrom(NavMeshSystem::Impl& m, const NavBuildInput& input) {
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
    BeginNavCacheTrial(file);
    if (m.Install(cached.data, &error)) {
      ++m.cacheLoads;
      m.cacheFile = file;
      m.trialFile = file;
      core::Log::Line("NavMesh loaded from cache: " + std::to_string(m.tiles) + " tiles, " +
                      std::to_string(m.polygons) + " polygons (" + FileName(file) + ")");
      m.PlaceAllAgents();
      return true;
    }
    m.DropMesh();
    cached.status = NavCacheRead::Status::kDamaged;
    cached.reason = error;
  }
  if (cached.status == NavCacheRead::Status::kDamaged) {
    core::Log::Line("NavMesh cache " + FileName(file) + " is damaged (" + cached.reason + "); baking again");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    EndNavCacheTrial(file);
  }
  std::optional<NavMeshData> data = BakeNavMesh(input, m.bake, &error);
  if (!data || !m.Install(*data, &error)) {
    m.DropMesh();
    core::Log::Line("NavMesh bake failed: " + error);
    return false;
  }
  ++m.bakes;
  core::Log::Line("NavMesh baked: " + std::to_string(m.tiles) + " tiles, " + std::to_string(m.polygons) +
                  " polygons (" + FileName(file) + ")");
  if (WriteNavCache(file, hash, *data, &error))
    m.cacheFile = file;
  else
    core::Log::Line("NavMesh cache not written: " + error);
  m.PlaceAllAgents();
  return true;
}

}  // namespace

float NavPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
  return total;
}

// ---------------------------------------------------------------- Impl: mesh

NavMeshSystem::Impl::~Impl() {
  DropMesh();
}

bool NavMeshSystem::Impl::Install(const NavMeshData& data, std::string* error) {
  mesh = dtAllocNavMesh();
  if (!mesh) {
    *error = "out of memory";
    return false;
  }
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  dtVcopy(params.orig, data.origin);
  params.tileWidth = data.tileWidth;
  params.tileHeight = data.tileHeight;
  params.maxTiles = data.maxTiles;
  params.maxPolys = data.maxPolys;
  if (dtStatusFailed(mesh->init(&params))) {
    *error = "mesh parameters rejected";
    return false;
  }
  for (size_t i = 0; i < data.tiles.size(); ++i) {
    const auto& tile = data.tiles[i];
    std::string why;
    if (!CheckNavTile(tile.data(), tile.size(), data.maxPolys, &why)) {
      *error = "tile " + std::to_string(i) + ": " + why;
      return false;
    }
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!copy) {
      *error = "out of memory";
      return false;
    }
    std::memcpy(copy, tile.data(), tile.size());
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      *error = "tile " + std::to_string(i) + " rejected";
      return false;
    }
  }
  query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) {
    *error = "query init failed";
    return false;
  }
  tiles = 0;
  polygons = 0;
  const dtNavMesh* constMesh = mesh;
  for (int i = 0; i < constMesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = constMesh->getTile(i);
    if (!t || !t->header) continue;
    ++tiles;
    polygons += t->header->polyCount;
  }
  return CreateCrowd(std::max(crowdSettings.initialCapacity, 1));
}

void NavMeshSystem::Impl::EndTrial() {
  if (trialFile.empty()) return;
  EndNavCacheTrial(trialFile);
  trialFile.clear();
}

void NavMeshSystem::Impl::DropMesh() {
  EndTrial();
  DestroyCrowd();
  if (query) dtFreeNavMeshQuery(query);
  if (mesh) dtFreeNavMesh(mesh);
  query = nullptr;
  mesh = nullptr;
  tiles = 0;
  polygons = 0;
  cacheFile.clear();
}

void NavMeshSystem::Impl::FillFilter(int areaMask, dtQueryFilter* filter) const {
  filter->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
  filter->setExcludeFlags(0);
}

// ---------------------------------------------------------------- system

NavMeshSystem::NavMeshSystem(core::Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
NavMeshSystem::~NavMeshSystem() = default;

NavBakeSettings& NavMeshSystem::bakeSettings() {
  return impl_->bake;
}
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
  return impl_->mesh != nullptr;
}
int NavMeshSystem::bakeCount() const {
  return impl_->bakes;
}
int NavMeshSystem::cacheLoadCount() const {
  return impl_->cacheLoads;
}
int NavMeshSystem::tileCount() const {
  return impl_->tiles;
}
int NavMeshSystem::polygonCount() const {
  return impl_->polygons;
}
const std::string& NavMeshSystem::cacheFile() const {
  return impl_->cacheFile;
}
int NavMeshSystem::crowdCapacity() const {
  return impl_->capacity;
}

int NavMeshSystem::crowdAgentCount() const {
  int n = 0;
  for (const AgentSlot& s : impl_->slots)
    if (s.inUse && s.crowdIndex >= 0) ++n;
  return n;
}

bool NavMeshSystem::SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit* hit) const {
  const Impl& m = *impl_;
  if (!m.query || !(maxDistance > 0.0f)) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m.query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
  Vec3 p(nearest[0], nearest[1], nearest[2]);
  float d = glm::length(p - point);
  if (d > maxDistance) return false;
  if (hit) {
    unsigned char area = 0;
    m.mesh->getPolyArea(ref, &area);
    *hit = {p, d, area};
  }
  return true;
}

bool NavMeshSystem::Raycast(const Vec3& from, const Vec3& to, int areaMask, NavHit* hit) const {
  const Impl& m = *impl_;
  if (!m.query) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);
  dtPolyRef start = 0;
  float startPos[3];
  if (dtStatusFailed(m.query->findNearestPoly(&from.x, kEndpointExtent, &filter, &start, startPos)) || !start) {
    if (hit) *hit = {from, 0.0f, -1};
    return true;
  }
  float t = FLT_MAX;
  float normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int nvisited = 0;
  m.query->raycast(start, startPos, &to.x, &filter, &t, normal, visited, &nvisited, kMaxPathPolys);
  const Vec3 s(startPos[0], startPos[1], startPos[2]);
  const bool blocked = t <= 1.0f;
  const Vec3 end = blocked ? s + (to - s) * t : to;
  if (hit) {
    unsigned char area = 0;
    if (nvisited > 0) m.mesh->getPolyArea(visited[nvisited - 1], &area);
    *hit = {end, glm::length(Vec2(end.x - s.x, end.z - s.z)), nvisited > 0 ? area : -1};
  }
  return blocked;
}

bool NavMeshSystem::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavPath* path) const {
  const Impl& m = *impl_;
  if (path) *path = {};
  if (!m.query) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);
  const float e = m.crowdSettings.destinationSearchExtent;
  const float endExt[3] = {e, e, e};
  dtPolyRef startRef = 0, endRef = 0;
  float startPos[3], endPos[3];
  if (dtStatusFailed(m.query->findNearestPoly(&from.x, kEndpointExtent, &filter, &startRef, startPos)) || !startRef)
    return false;
  if (dtStatusFailed(m.query->findNearestPoly(&to.x, endExt, &filter, &endRef, endPos)) || !endRef) return false;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  m.query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &npolys, kMaxPathPolys);
  if (npolys == 0) return false;
  const bool complete = polys[static_cast<size_t>(npolys - 1)] == endRef;
  if (!complete) m.query->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], endPos, endPos, nullptr);
  std::vector<float> corners(static_cast<size_t>(kMaxPathPolys) * 3);
  int ncorners = 0;
  m.query->findStraightPath(startPos, endPos, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners,
                            kMaxPathPolys);
  if (ncorners == 0) return false;
  if (path) {
    path->complete = complete;
    for (int i = 0; i < ncorners; ++i)
      path->corners.emplace_back(corners[static_cast<size_t>(i) * 3], corners[static_cast<size_t>(i) * 3 + 1],
                                 corners[static_cast<size_t>(i) * 3 + 2]);
  }
  return true;
}

bool NavMeshSystem::RandomPoint(int areaMask, Vec3* point) {
  // Detour's own draw picks a tile first and fails when that tile has no
  // polygon the mask allows; this one weighs every allowed polygon by area.
  Impl& m = *impl_;
  if (!m.query) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);  // the filter's exclude flags are always 0
  core::RandomGenerator& random = m.engine.random();
  auto draw = [&random] {
    const float v = random.Value();  // [0, 1]; Detour wants [0, 1)
    return v >= 1.0f ? 0.99999994f : v;
  };
  const dtNavMesh* mesh = m.mesh;
  const dtMeshTile* chosenTile = nullptr;
  const dtPoly* chosen = nullptr;
  dtPolyRef chosenRef = 0;
  float areaSum = 0.0f;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh->getPolyRefBase(tile);
    for (int j = 0; j < tile->header->polyCount; ++j) {
      const dtPoly* poly = &tile->polys[j];
      const dtPolyRef ref = base | static_cast<dtPolyRef>(j);
      if (poly->getType() != DT_POLYTYPE_GROUND || !(poly->flags & filter.getIncludeFlags())) continue;
      float area = 0.0f;
      const float* va = &tile->verts[poly->verts[0] * 3];
      for (int k = 2; k < poly->vertCount; ++k)
        area += dtTriArea2D(va, &tile->verts[poly->verts[k - 1] * 3], &tile->verts[poly->verts[k] * 3]);
      area = std::fabs(area) * 0.5f;
      if (area <= 0.0f) continue;
      areaSum += area;
      if (draw() * areaSum <= area) {
        chosenTile = tile;
        chosen = poly;
        chosenRef = ref;
      }
    }
  }
  if (!chosen) return false;
  float verts[DT_VERTS_PER_POLYGON * 3];
  float weights[DT_VERTS_PER_POLYGON];
  for (int k = 0; k < chosen->vertCount; ++k) dtVcopy(&verts[k * 3], &chosenTile->verts[chosen->verts[k] * 3]);
  const float s = draw();
  const float t = draw();
  float p[3];
  dtRandomPointInConvexPoly(verts, chosen->vertCount, weights, s, t, p);
  float h = p[1];
  if (dtStatusSucceed(m.query->getPolyHeight(chosenRef, p, &h))) p[1] = h;
  if (point) *point = Vec3(p[0], p[1], p[2]);
  return true;
}

void NavMeshSystem::AfterFrameSteps(float deltaTime) {
  impl_->Update(deltaTime);
}

void NavMeshSystem::EndFrame() {
  // A whole frame ran on the mesh from the cache: the file is trusted again.
  impl_->EndTrial();
}

void NavMeshSystem::SceneUnloading(int) {
  impl_->DropMesh();
  for (AgentSlot& s : impl_->slots) {
    s.hasDestination = false;
    s.arrived = false;
  }
}

void NavMeshSystem::SceneLoaded(int) {
  NavBuildInput input = GatherNavInput(impl_->engine);
  if (input.surfaceCount > 0) BakeFrom(*impl_, input);
}

// ---------------------------------------------------------------- native access

namespace detail {

dtNavMesh* NativeNavMesh(NavMeshSystem& system) {
  return system.impl().mesh;
}

}  // namespace detail

}  // namespace platform::navigation
