/*
 * Turns rectangles, kerb lines and boxes into quads appended to meshes the caller owns. Pieces on
 * the ground are first cut into short steps by Breaks, then each corner takes its own height from
 * the plan, so long pieces bend with the terrain. Everything ends in Quad, which keeps the vertex
 * arrays equally long and derives the normal from the corner order; that order alone decides which
 * way a piece faces. Nothing is kept between calls.
 */
#include "content/city/CityMeshKit.h"

#include <algorithm>
#include <cmath>

namespace content::city {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// Break points of [a, b]: both ends, every street line inside, and no step
// longer than maxStep.
std::vector<float> Breaks(float a, float b, float maxStep) {
  // A junction from -5 to 5 gives -5, 0, 5, as a street line runs through it. A road from 8.5 to
  // 66.5 crosses no line: 58 / 6 rounds up to 10 steps of 5.8 m.
  std::vector<float> out{a};
  for (int k = 0; k < kLines; ++k) {
    float l = LineCoord(k);
    // The 1 mm margin keeps an end that lies on a street line from being listed twice, which would
    // make a piece of no width.
    if (l > a + 1e-3f && l < b - 1e-3f) out.push_back(l);
  }
  out.push_back(b);
  std::sort(out.begin(), out.end());
  std::vector<float> fine{out[0]};
  for (size_t i = 1; i < out.size(); ++i) {
    float from = out[i - 1], to = out[i];
    int n = std::max(1, static_cast<int>(std::ceil((to - from) / maxStep)));
    for (int s = 1; s <= n; ++s) fine.push_back(from + (to - from) * static_cast<float>(s) / static_cast<float>(n));
  }
  return fine;
}

}  // namespace

void CityMeshKit::Quad(platform::render::Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec2& ua, const Vec2& ub, const Vec2& uc, const Vec2& ud, const Vec4& color) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // Corners in one line or on one spot have no normal; pointing up avoids a division by zero.
  n = len > 0 ? n / len : Vec3(0, 1, 0);
  // Must be read before the corners are added, as it is the index of the first one. Quads share no
  // vertices, which gives each its own flat normal.
  auto base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uvs.insert(m.uvs.end(), {ua, ub, uc, ud});
  m.colors.insert(m.colors.end(), {color, color, color, color});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CityMeshKit::GroundRect(platform::render::Mesh& m, const CityPlan& plan, const Rect& r, float lift, const UvFn& uv,
                             const Vec4& color, float maxStep) {
  // An empty or inverted rectangle adds nothing, and BuildGround skips meshes left without
  // indices.
  if (r.width() <= 0 || r.depth() <= 0) return;
  std::vector<float> xs = Breaks(r.x0, r.x1, maxStep);
  std::vector<float> zs = Breaks(r.z0, r.z1, maxStep);
  auto at = [&](float x, float z) { return Vec3(x, plan.Height(x, z) + lift, z); };
  for (size_t a = 0; a + 1 < xs.size(); ++a)
    for (size_t d = 0; d + 1 < zs.size(); ++d) {
      float x0 = xs[a], x1 = xs[a + 1], z0 = zs[d], z1 = zs[d + 1];
      // (x0,z0) (x0,z1) (x1,z1) (x1,z0): facing up.
      Quad(m, at(x0, z0), at(x0, z1), at(x1, z1), at(x1, z0), uv(x0, z0), uv(x0, z1), uv(x1, z1), uv(x1, z0), color);
    }
}

void CityMeshKit::GroundWall(platform::render::Mesh& m, const CityPlan& plan, Vec2 p, Vec2 q, float lowLift,
                             float highLift, const Vec4& color) {
  // Only walls parallel to an axis are supported: the longer span picks the axis, and the other
  // coordinate is taken from p throughout.
  bool alongX = std::fabs(q.x - p.x) > std::fabs(q.y - p.y);
  float a = alongX ? std::min(p.x, q.x) : std::min(p.y, q.y);
  float b = alongX ? std::max(p.x, q.x) : std::max(p.y, q.y);
  std::vector<float> ts = Breaks(a, b, 6.0f);
  bool forward = alongX ? q.x > p.x : q.y > p.y;
  // Breaks returns ascending values, so they are turned round when q lies before p; otherwise the
  // wall would face the wrong way.
  if (!forward) std::reverse(ts.begin(), ts.end());
  auto point = [&](float t) { return alongX ? Vec2(t, p.y) : Vec2(p.x, t); };
  for (size_t k = 0; k + 1 < ts.size(); ++k) {
    Vec2 s = point(ts[k]), e = point(ts[k + 1]);
    float hs = plan.Height(s.x, s.y), he = plan.Height(e.x, e.y);
    Vec3 sb(s.x, hs + lowLift, s.y), st(s.x, hs + highLift, s.y);
    Vec3 eb(e.x, he + lowLift, e.y), et(e.x, he + highLift, e.y);
    // u comes from the world coordinate, one unit per 2 m, so the texture runs on from one step to
    // the next.
    float u0 = ts[k] * 0.5f, u1 = ts[k + 1] * 0.5f;
    Quad(m, sb, st, et, eb, {u0, 0}, {u0, 0.1f}, {u1, 0.1f}, {u1, 0}, color);
  }
}

void CityMeshKit::Box(platform::render::Mesh& walls, platform::render::Mesh* roof, const Vec3& lo, const Vec3& hi,
                      const Vec2& tile, float vStart, float roofTile, const Vec4& color) {
  const Vec2 ring[4] = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
  // v is 0 at vStart above the base and negative below it. A shop front 4 m high with vStart 0.6
  // and tile 3.4 runs from -0.18 to 1, so its picture fits once above the plinth.
  float v0 = (lo.y - (lo.y + vStart)) / tile.y, v1 = (hi.y - (lo.y + vStart)) / tile.y;
  // The ring order makes all four walls face outwards. No bottom face is made.
  for (int k = 0; k < 4; ++k) {
    Vec2 p = ring[k], q = ring[(k + 1) % 4];
    float len = glm::length(q - p);
    // Whole window columns: start each wall on a tile edge.
    float u0 = 0.0f, u1 = len / tile.x;
    Quad(walls, {p.x, lo.y, p.y}, {p.x, hi.y, p.y}, {q.x, hi.y, q.y}, {q.x, lo.y, q.y}, {u0, v0}, {u0, v1}, {u1, v1},
         {u1, v0}, color);
  }
  if (roof) {
    // Roof coordinates come from world x and z, so the pattern doesn't start at the building's
    // corner as it does on the walls.
    auto uv = [&](float x, float z) { return Vec2(x / roofTile, z / roofTile); };
    Quad(*roof, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, uv(lo.x, lo.z),
         uv(lo.x, hi.z), uv(hi.x, hi.z), uv(hi.x, lo.z), color);
  }
}

std::vector<int> CityMeshKit::IntIndices(const platform::render::Mesh& m) {
  return std::vector<int>(m.indices.begin(), m.indices.end());
}

}  // namespace content::city
