/*
 * Turns the scene's surfaces into navigation mesh tiles. Gathering puts world-space triangles into
 * one input, walkable ones before obstacles, and the later steps rely on that order. Input and
 * settings can be hashed into a cache key, or baked: the bake lays a grid over the walkable
 * ground, hands triangles to the tiles they touch and runs Recast on each tile separately, on
 * several threads where possible. The result is Detour tile data in grid order, or nothing and an
 * error text.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavSurface.h"

namespace platform::navigation {

// A browser build without shared-memory threads bakes on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int kMaxBakeThreads = 1;
#else
constexpr int kMaxBakeThreads = 64;
#endif

namespace {

// Bumped whenever the bake or the tile layout changes, so old cache files
// stop matching.
constexpr uint32_t kBakeVersion = 1;
// Detour's 32-bit polygon references: salt 10 bits, tile + polygon 22 bits.
constexpr int kRefBits = 22;
// At this limit 8 of the 22 bits are left for polygons: 16384 tiles of at most 256 polygons each.
constexpr int kMaxTileBits = 14;

// Collects Recast's complaints about one tile; they are logged on the
// calling thread, in tile order, once every tile is done.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::vector<std::string> messages;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR || category == RC_LOG_WARNING)
      messages.push_back("NavMesh bake: " + std::string(msg, static_cast<size_t>(std::max(len, 0))));
  }
};

// One tile's work order and its result. triangles points into the buckets of BakeNavMesh, which
// must outlive the job. ok with empty data means the tile adds nothing to the mesh, which is no
// failure.
struct TileJob {
  int tx = 0, ty = 0;
  const std::vector<int>* triangles = nullptr;
  std::vector<unsigned char> data;
  int polys = 0;
  bool ok = false;
  std::vector<std::string> messages;
};

// Folds bytes into a 64-bit number one at a time, so their order matters. Value takes an object's
// raw memory and suits only types without padding, whose stray bytes would change the result.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// Recast objects must go back through their own free functions; with these deleters each early
// return in BuildTile releases what it holds.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The smallest number of bits whose power of two reaches v: 1 gives 0, 6 and 8 both give 3.
int CeilLog2(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// Picks the area byte with which a triangle is rasterised. Obstacles, triangles without surface
// and those too steep get the null area; they still go to the rasteriser, so they can block.
unsigned char RecastArea(const NavBuildInput& in, int tri, float minNormalY) {
  int area = in.areas[static_cast<size_t>(tri)];
  if (area < 0) return RC_NULL_AREA;
  const float* v0 = &in.vertices[static_cast<size_t>(in.triangles[tri * 3 + 0]) * 3];
  const float* v1 = &in.vertices[static_cast<size_t>(in.triangles[tri * 3 + 1]) * 3];
  const float* v2 = &in.vertices[static_cast<size_t>(in.triangles[tri * 3 + 2]) * 3];
  float e0[3], e1[3], n[3];
  rcVsub(e0, v1, v0);
  rcVsub(e1, v2, v0);
  rcVcross(n, e0, e1);
  // The cross product isn't of unit length, so it is divided by len below. |n.y| / len is the
  // cosine of the slope: with a limit of 45 degrees it has to reach about 0.707.
  float len = std::sqrt(rcVdot(n, n));
  if (len <= 0.0f) return RC_NULL_AREA;
  // Either winding: a surface is walkable when it is flat enough.
  if (std::fabs(n[1]) / len < minNormalY) return RC_NULL_AREA;
  return static_cast<unsigned char>(area + 1);  // Recast keeps 0 for "not walkable"
}

// One tile: rasterise its triangles, filter, partition and build polygons.
// Returns false on a Recast failure; an empty tile gives true and no data.
bool BuildTile(BakeContext& ctx, const NavBuildInput& in, const std::vector<int>& tris, rcConfig cfg, int tx, int ty,
               int maxPolys, std::vector<unsigned char>* out, int* polys) {
  // cfg is this tile's own copy. With 64 cells of 0.2 m and a border of 5 cells, tile 1 spans 12.8
  // to 25.6 m from the grid's corner and is rasterised from 11.8 to 26.6 m.
  const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  float baseX = cfg.bmin[0], baseZ = cfg.bmin[2];
  cfg.bmin[0] = baseX + static_cast<float>(tx) * tcs - pad;
  cfg.bmin[2] = baseZ + static_cast<float>(ty) * tcs - pad;
  cfg.bmax[0] = baseX + static_cast<float>(tx + 1) * tcs + pad;
  cfg.bmax[2] = baseZ + static_cast<float>(ty + 1) * tcs + pad;

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;

  const float minNormalY = std::cos(cfg.walkableSlopeAngle * kDegToRad);
  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  tileTris.reserve(tris.size() * 3);
  tileAreas.reserve(tris.size());
  for (int t : tris) {
    tileTris.insert(tileTris.end(), &in.triangles[static_cast<size_t>(t) * 3],
                    &in.triangles[static_cast<size_t>(t) * 3] + 3);
    tileAreas.push_back(RecastArea(in, t, minNormalY));
  }
  const int nv = static_cast<int>(in.vertices.size() / 3);
  // Walkable triangles come before obstacles, so an obstacle's top always
  // wins the merge with the ground it stands on.
  if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nv, tileTris.data(), tileAreas.data(),
                            static_cast<int>(tileAreas.size()), *hf, cfg.walkableClimb))
    return false;
  // A blocked span whose top is within the climb height of the walkable span below it becomes
  // walkable, so low obstacles can be stepped on. This runs first because it could undo what the
  // ledge filter takes away.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
  hf.reset();
  if (chf->spanCount == 0) return true;
  // Pulls the walkable area back from walls by the agent's radius, because the mesh describes
  // where an agent's centre may go, not its whole body.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  // rcBuildRegions reads these distances, so they have to be built before it.
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  if (cset->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return false;
  if (pmesh->npolys == 0) return true;
  // Polygon numbers past maxPolys don't fit the reference bits. Returning true with no data lets
  // the rest of the bake go on, with a hole in the mesh here.
  if (pmesh->npolys > maxPolys) {
    ctx.messages.push_back("NavMesh bake: tile " + std::to_string(tx) + "," + std::to_string(ty) + " has " +
                           std::to_string(pmesh->npolys) + " polygons, more than " + std::to_string(maxPolys) +
                           "; tile skipped");
    return true;
  }
  // Recast area n + 1 becomes Detour area n with mask bit n.
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Recast area 3 becomes area 2 with flag 4. A null area turns into area 0 but gets no flag, so
    // a filter that asks for area flags doesn't admit it.
    int area = pmesh->areas[i] == RC_NULL_AREA ? -1 : pmesh->areas[i] - 1;
    pmesh->areas[i] = static_cast<unsigned char>(std::max(area, 0));
    pmesh->flags[i] = static_cast<unsigned short>(area >= 0 ? (1u << area) : 0u);
  }

  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof p);
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  // Cells are turned back into metres, so the tile carries the rounded values the bake used: a
  // radius of 0.3 m is stored as 2 * 0.2 = 0.4.
  p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return false;
  // The buffer comes from Detour's allocator, so it is copied and then given back with dtFree.
  out->assign(data, data + size);
  dtFree(data);
  *polys = pmesh->npolys;
  return true;
}

}  // namespace

NavBuildInput GatherNavInput(core::Engine& engine) {
  NavBuildInput walk, block;
  for (NavSurface* s : engine.FindObjectsOfType<NavSurface>()) {
    if (!s->enabled() || s->indices.empty()) continue;
    std::string why = s->Validate();
    if (!why.empty()) {
      core::Log::Line("NavSurface on " + s->gameObject().name() + " ignored: " + why);
      continue;
    }
    NavBuildInput& dst = s->walkable() ? walk : block;
    const Mat4& m = s->transform().localToWorldMatrix();
    // Taken before this surface's vertices go in: with 8 vertices present, its index 2 becomes 10.
    const int base = static_cast<int>(dst.vertices.size() / 3);
    for (const Vec3& v : s->vertices) {
      Vec4 w = m * Vec4(v, 1.0f);
      dst.vertices.insert(dst.vertices.end(), {w.x, w.y, w.z});
    }
    for (int i : s->indices) dst.triangles.push_back(base + i);
    dst.areas.insert(dst.areas.end(), s->indices.size() / 3, static_cast<signed char>(s->area));
    ++dst.surfaceCount;
  }
  NavBuildInput out = std::move(walk);
  // Counted before the obstacles are appended, so triangles below this number come from walkable
  // surfaces and the rest block.
  out.walkableTriangles = static_cast<int>(out.areas.size());
  const int base = static_cast<int>(out.vertices.size() / 3);
  out.vertices.insert(out.vertices.end(), block.vertices.begin(), block.vertices.end());
  for (int i : block.triangles) out.triangles.push_back(base + i);
  out.areas.insert(out.areas.end(), block.areas.begin(), block.areas.end());
  out.surfaceCount += block.surfaceCount;
  return out;
}

uint64_t HashNavInput(const NavBuildInput& in, const NavBakeSettings& s) {
  Fnv f;
  f.Value(kBakeVersion);
  // A new setting that changes the bake has to join the lists below, or a cache made with another
  // value would still match.
  for (float v : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                  s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    f.Value(v);
  for (int v : {s.tileSize, s.regionMinSize, s.regionMergeSize}) f.Value(v);
  // The lengths fix where each array ends, so values shifted from one array to the next still
  // change the key.
  uint64_t counts[3] = {in.vertices.size(), in.triangles.size(), in.areas.size()};
  f.Value(counts);
  f.Bytes(in.vertices.data(), in.vertices.size() * sizeof(float));
  f.Bytes(in.triangles.data(), in.triangles.size() * sizeof(int));
  f.Bytes(in.areas.data(), in.areas.size());
  return f.h;
}

// On failure it returns nothing and writes the reason to error, which must not be null; on success
// error is left alone.
std::optional<NavMeshData> BakeNavMesh(const NavBuildInput& in, const NavBakeSettings& s, std::string* error) {
  if (in.empty()) {
    *error = "no walkable geometry";
    return std::nullopt;
  }
  // Written as !(x > 0) so that NaN is refused as well.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || s.tileSize < 8 || !(s.agentHeight > 0.0f)) {
    *error = "bake settings out of range";
    return std::nullopt;
  }
  // Horizontal extent from the walkable surfaces, vertical from everything
  // (an obstacle clipped at the top of the field would no longer carve).
  const int nv = static_cast<int>(in.vertices.size() / 3);
  float all[2][3];
  rcCalcBounds(in.vertices.data(), nv, all[0], all[1]);
  float bmin[3] = {1e30f, all[0][1], 1e30f}, bmax[3] = {-1e30f, all[1][1] + s.agentHeight, -1e30f};
  for (int t = 0; t < in.walkableTriangles; ++t)
    for (int k = 0; k < 3; ++k) {
      const float* v = &in.vertices[static_cast<size_t>(in.triangles[t * 3 + k]) * 3];
      rcVmin(bmin, v);
      rcVmax(bmax, v);
    }
  bmin[1] = all[0][1];
  bmax[1] = all[1][1] + s.agentHeight;

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding leans to the strict side, height and radius up and climb down: 1.8 / 0.1 gives 18
  // cells, 0.3 / 0.2 gives 2 and 0.4 / 0.1 gives 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // Wider than the agent's radius, so that walls just outside a tile still push its walkable area
  // back and neighbouring tiles agree along their shared edge.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);

  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  const int tw = std::max(1, (gw + s.tileSize - 1) / s.tileSize);
  const int th = std::max(1, (gh + s.tileSize - 1) / s.tileSize);
  // Tiles and polygons share the reference bits. A grid of 6 tiles needs 3 bits, so maxTiles
  // becomes 8 and the other 19 bits allow 524288 polygons a tile.
  const int tileBits = CeilLog2(static_cast<unsigned>(tw * th));
  if (tileBits > kMaxTileBits) {
    *error =
        "the walkable area needs " + std::to_string(tw * th) + " tiles, more than " + std::to_string(1 << kMaxTileBits);
    return std::nullopt;
  }
  NavMeshData data;
  rcVcopy(data.origin, bmin);
  data.tileWidth = data.tileHeight = static_cast<float>(s.tileSize) * s.cellSize;
  data.maxTiles = 1 << tileBits;
  data.maxPolys = 1 << (kRefBits - tileBits);

  // Each triangle goes to every tile its bounds (plus the border) touch.
  const float tcs = data.tileWidth;
  const float pad = static_cast<float>(cfg.borderSize) * s.cellSize;
  std::vector<std::vector<int>> buckets(static_cast<size_t>(tw * th));
  const int ntris = static_cast<int>(in.areas.size());
  for (int t = 0; t < ntris; ++t) {
    float tmin[3] = {1e30f, 1e30f, 1e30f}, tmax[3] = {-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &in.vertices[static_cast<size_t>(in.triangles[t * 3 + k]) * 3];
      rcVmin(tmin, v);
      rcVmax(tmax, v);
    }
    // floor is needed because a cast alone would pull -0.3 to tile 0. With a 1 m pad and 12.8 m
    // tiles, a triangle from 12.0 to 12.5 goes to tiles 0 and 1.
    int x0 = static_cast<int>(std::floor((tmin[0] - pad - bmin[0]) / tcs));
    int x1 = static_cast<int>(std::floor((tmax[0] + pad - bmin[0]) / tcs));
    int z0 = static_cast<int>(std::floor((tmin[2] - pad - bmin[2]) / tcs));
    int z1 = static_cast<int>(std::floor((tmax[2] + pad - bmin[2]) / tcs));
    // For a triangle wholly outside the grid the first tile ends up past the last, so the loops
    // skip it.
    x0 = std::max(x0, 0), z0 = std::max(z0, 0), x1 = std::min(x1, tw - 1), z1 = std::min(z1, th - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * tw + x)].push_back(t);
  }

  // Tiles are independent: bake them on a few threads, then keep them in
  // grid order so the result does not depend on the thread count.
  std::vector<TileJob> jobs;
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      const auto& bucket = buckets[static_cast<size_t>(ty * tw + tx)];
      // Buckets are in triangle order and walkable triangles come first.
      if (bucket.empty() || bucket.front() >= in.walkableTriangles) continue;
      TileJob job;
      job.tx = tx;
      job.ty = ty;
      job.triangles = &bucket;
      jobs.push_back(std::move(job));
    }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Each index is drawn once, so a job is worked on by one thread only. jobs must not grow while
    // this runs, since that could move its elements.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      TileJob& job = jobs[i];
      BakeContext ctx;
      job.ok = BuildTile(ctx, in, *job.triangles, cfg, job.tx, job.ty, data.maxPolys, &job.data, &job.polys);
      job.messages = std::move(ctx.messages);
    }
  };
  // The calling thread works too, so the count is at least 1 and there is one helper fewer. With 2
  // jobs, a setting of 4 becomes 2.
  const int threads =
      std::clamp(std::min(s.bakeThreads, kMaxBakeThreads), 1, std::max(1, static_cast<int>(jobs.size())));
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
  // Runs after the joins, when the results are complete. One failed tile gives up the whole bake,
  // but its messages are logged first.
  for (TileJob& job : jobs) {
    for (const std::string& line : job.messages) core::Log::Line(line);
    if (!job.ok) {
      *error = "Recast failed on tile " + std::to_string(job.tx) + "," + std::to_string(job.ty);
      return std::nullopt;
    }
    if (job.data.empty()) continue;
    data.tiles.push_back(std::move(job.data));
    data.polygonCount += job.polys;
  }
  if (data.tiles.empty()) {
    *error = "no walkable polygon came out of the bake";
    return std::nullopt;
  }
  return data;
}

}  // namespace platform::navigation
