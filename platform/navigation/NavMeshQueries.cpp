/*
 * Answers point, ray, path and random-point queries on the mesh held by a NavMeshStore, without
 * keeping any state between calls. Each query turns the area mask into a Detour filter; the first
 * three then snap their input positions to a polygon, since Detour works from polygon references,
 * while the random point scans the tiles directly. Output pointers may be null when only the
 * result matters.
 */
#include "platform/navigation/NavMeshQueries.h"

#include <DetourCommon.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"

namespace platform::navigation {

namespace {
// Bounds the polygons of a path or ray and also the corners of a straightened path; a longer path
// is cut off here and comes back incomplete.
constexpr int kMaxPathPolys = 1024;
constexpr float kEndpointExtent[3] = {2.0f, 4.0f, 2.0f};
}  // namespace

bool NavMeshQueries::SamplePosition(const NavMeshStore& m, const Vec3& point, float maxDistance, int areaMask,
                                    NavHit* hit) {
  if (!m.query || !(maxDistance > 0.0f)) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m.query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
  Vec3 p(nearest[0], nearest[1], nearest[2]);
  float d = glm::length(p - point);
  // The search volume is a box, so its corners lie beyond maxDistance. With a limit of 2, a point
  // offset by 1.5 on each axis is found but is about 2.6 away, and is rejected.
  if (d > maxDistance) return false;
  if (hit) {
    unsigned char area = 0;
    m.mesh->getPolyArea(ref, &area);
    *hit = {p, d, area};
  }
  return true;
}

bool NavMeshQueries::Raycast(const NavMeshStore& m, const Vec3& from, const Vec3& to, int areaMask, NavHit* hit) {
  if (!m.query) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);
  dtPolyRef start = 0;
  float startPos[3];
  if (dtStatusFailed(m.query->findNearestPoly(&from.x, kEndpointExtent, &filter, &start, startPos)) || !start) {
    // A start with no allowed polygon nearby counts as blocked on the spot: distance 0 and area
    // -1.
    if (hit) *hit = {from, 0.0f, -1};
    return true;
  }
  float t = FLT_MAX;
  float normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int nvisited = 0;
  m.query->raycast(start, startPos, &to.x, &filter, &t, normal, visited, &nvisited, kMaxPathPolys);
  const Vec3 s(startPos[0], startPos[1], startPos[2]);
  // Detour leaves t at FLT_MAX when the ray reaches its end, otherwise t is the fraction
  // travelled. From x = 0 to x = 10 with t = 0.25, the end is at 2.5.
  const bool blocked = t <= 1.0f;
  const Vec3 end = blocked ? s + (to - s) * t : to;
  if (hit) {
    unsigned char area = 0;
    // The last visited polygon is the one the ray ended in, so its area is the one reported.
    if (nvisited > 0) m.mesh->getPolyArea(visited[nvisited - 1], &area);
    *hit = {end, glm::length(Vec2(end.x - s.x, end.z - s.z)), nvisited > 0 ? area : -1};
  }
  return blocked;
}

bool NavMeshQueries::CalculatePath(const NavMeshStore& m, float destinationSearchExtent, const Vec3& from,
                                   const Vec3& to, int areaMask, NavPath* path) {
  // Cleared before any early return, so a failed call cannot leave corners from an earlier one.
  if (path) *path = {};
  if (!m.query) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);
  const float e = destinationSearchExtent;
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
  // When the target cannot be reached, findPath returns a route to the polygon it found closest to
  // it. The end is then moved onto that last polygon, so the corners stop where the route does.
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

bool NavMeshQueries::RandomPoint(const NavMeshStore& m, core::RandomGenerator& random, int areaMask, Vec3* point) {
  // Detour's own draw picks a tile first and fails when that tile has no
  // polygon the mask allows; this one weighs every allowed polygon by area.
  if (!m.query) return false;
  dtQueryFilter filter;
  m.FillFilter(areaMask, &filter);  // the filter's exclude flags are always 0
  auto draw = [&random] {
    const float v = random.Value();  // [0, 1]; Detour wants [0, 1)
    return v >= 1.0f ? 0.99999994f : v;
  };
  // Detour's public getTile is the const overload, hence the pointer to const.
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
      // The polygon index occupies the low bits of a reference, so it can be merged into the
      // tile's base.
      const dtPolyRef ref = base | static_cast<dtPolyRef>(j);
      if (poly->getType() != DT_POLYTYPE_GROUND || !(poly->flags & filter.getIncludeFlags())) continue;
      float area = 0.0f;
      const float* va = &tile->verts[poly->verts[0] * 3];
      // Splits the convex polygon into a fan around its first vertex. dtTriArea2D gives twice the
      // signed area, which is why the sum is made positive and halved afterwards.
      for (int k = 2; k < poly->vertCount; ++k)
        area += dtTriArea2D(va, &tile->verts[poly->verts[k - 1] * 3], &tile->verts[poly->verts[k] * 3]);
      area = std::fabs(area) * 0.5f;
      if (area <= 0.0f) continue;
      areaSum += area;
      // Picks in a single pass, with no list of candidates: each polygon replaces the current
      // choice with probability area / areaSum. With areas 1 and 3, the first is taken at once and
      // the second replaces it when draw() * 4 <= 3, three times in four. One number is drawn per
      // candidate, so the generator advances by an amount that depends on the mesh.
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
  // Drawn in separate statements because the evaluation order of function arguments is
  // unspecified, and a seeded generator should give the same point again.
  const float s = draw();
  const float t = draw();
  float p[3];
  dtRandomPointInConvexPoly(verts, chosen->vertCount, weights, s, t, p);
  // Keeps the height from the flat polygon if the more detailed lookup fails.
  float h = p[1];
  if (dtStatusSucceed(m.query->getPolyHeight(chosenRef, p, &h))) p[1] = h;
  if (point) *point = Vec3(p[0], p[1], p[2]);
  return true;
}

}  // namespace platform::navigation
