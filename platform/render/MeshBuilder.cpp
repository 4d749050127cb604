/*
 * Generates meshes for basic solids, extruded outlines and simple human figures. The shape
 * functions push vertices and triangles through a small Builder, which turns each triangle towards
 * a given outward direction. Spheres and capsules share one revolved profile, while outlines are
 * cleaned, made counter-clockwise and ear-clipped before walls and caps are added. Builder only
 * fills the arrays, so a shape function must call MarkChanged once its geometry is complete. The
 * standing figure is put together from the single body parts.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/core/Log.h"

#include <cmath>

namespace platform::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds vertices and triangles, orienting each triangle so that its front
// face looks along the intended outward direction.
struct Builder {
  Mesh& m;
  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
    Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The length of n is twice the triangle's area, so this drops areas below about 5e-8. Quads
    // that collapse at a sphere's pole, or in a capsule without a straight part, rely on it.
    if (glm::dot(n, n) < 1e-14f) return;  // degenerate
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // The corners must follow the perimeter, in either sense, since the split runs along a-c; each
  // half is oriented on its own.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
};

// A surface of revolution about y: rows of (radius factor direction, y).
// Each row gives the unit direction of the normal's profile (cos, sin) and a
// vertical offset, so spheres and capsules share the code.
MeshPtr Revolve(const char* name, float radius, int segments, const std::vector<std::pair<float, float>>& rows) {
  auto mesh = Mesh::Make(name);
  Builder b{*mesh};
  // One column more than segments: the last repeats the first position with u = 0 instead of 1, so
  // the texture does not run backwards across the final strip.
  int cols = segments + 1;
  for (size_t r = 0; r < rows.size(); ++r) {
    float theta = rows[r].first;  // 0 at the top pole, pi at the bottom
    float yOffset = rows[r].second;
    for (int s = 0; s < cols; ++s) {
      float phi = 2.0f * kPi * static_cast<float>(s) / segments;
      Vec3 dir(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
      if (s == segments) dir = Vec3(0.0f, std::cos(theta), std::sin(theta));  // exact seam
      b.Vertex(dir * radius + Vec3(0, yOffset, 0), dir,
               Vec2(1.0f - static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / (rows.size() - 1)));
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      auto i0 = static_cast<uint32_t>(r * cols + s);
      uint32_t i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i0 + cols;
      Vec3 out = mesh->normals[i0] + mesh->normals[i1] + mesh->normals[i2] + mesh->normals[i3];
      b.Quad(i0, i1, i2, i3, out);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// Shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one. The square
// (0,0), (1,0), (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1.
float SignedArea(const std::vector<Vec2>& poly) {
  float a = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2& p = poly[i];
    const Vec2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Twice the signed area of a, b, c: positive when c lies left of a->b, zero when the three are in
// line.
float Cross2(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that touches a
// candidate ear blocks it.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise polygon; returns index triples.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& poly) {
  // A polygon of n corners needs n - 2 triangles. For a square, the first pass clips corner 0 as
  // (3, 0, 1) and leaves (1, 2, 3), six indices in all.
  std::vector<uint32_t> out;
  std::vector<uint32_t> idx(poly.size());
  for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      if (Cross2(poly[a], poly[b], poly[c]) <= 0.0f) continue;  // reflex
      bool ear = true;
      for (uint32_t k : idx) {
        if (k == a || k == b || k == c) continue;
        if (InTriangle(poly[k], poly[a], poly[b], poly[c])) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // Without an ear the next pass would see the same polygon and fail too. The result is then
    // short, which ExtrudedOutline detects from its length.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

MeshPtr MeshBuilder::Box(const Vec3& size) {
  auto mesh = Mesh::Make("Box");
  Builder b{*mesh};
  Vec3 h = size * 0.5f;
  // Each face gets four vertices of its own, 24 in all, so normals and uvs are not shared across
  // the edges.
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vec3 n(0.0f);
      n[axis] = static_cast<float>(sign);
      // Texture axes as seen from outside: v up the wall (north on the roof), u to the right.
      Vec3 up = axis == 1 ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      Vec3 right = glm::cross(up, -n);
      uint32_t first = 0;
      for (int k = 0; k < 4; ++k) {
        // k visits the corners as (-,-), (+,-), (+,+), (-,+), the perimeter order that Quad needs.
        float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
        float sv = (k >= 2) ? 1.0f : -1.0f;
        Vec3 p = n * h + right * h * su + up * h * sv;
        uint32_t i = b.Vertex(p, n, Vec2(su * 0.5f + 0.5f, sv * 0.5f + 0.5f));
        if (k == 0) first = i;
      }
      b.Quad(first, first + 1, first + 2, first + 3, n);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto mesh = Mesh::Make("Cylinder");
  Builder b{*mesh};
  float hy = height * 0.5f;
  int cols = segments + 1;
  for (int row = 0; row < 2; ++row) {
    for (int s = 0; s < cols; ++s) {
      float phi = 2.0f * kPi * static_cast<float>(s % segments) / segments;
      Vec3 dir(std::sin(phi), 0.0f, std::cos(phi));
      b.Vertex(dir * radius + Vec3(0, row == 0 ? -hy : hy, 0), dir, Vec2(1.0f - static_cast<float>(s) / segments, row));
    }
  }
  for (int s = 0; s < segments; ++s) {
    auto i0 = static_cast<uint32_t>(s);
    b.Quad(i0, i0 + 1, i0 + cols + 1, i0 + cols, mesh->normals[i0] + mesh->normals[i0 + 1]);
  }
  // The caps need their own vertices because their normals point along y while those of the side
  // are radial. Their ring can wrap by modulo, as the planar uvs have no seam.
  for (int cap = 0; cap < 2; ++cap) {
    Vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
    uint32_t centre = b.Vertex(n * hy, n, Vec2(0.5f));
    uint32_t ring = 0;
    for (int s = 0; s < segments; ++s) {
      float phi = 2.0f * kPi * static_cast<float>(s) / segments;
      Vec3 dir(std::sin(phi), 0.0f, std::cos(phi));
      uint32_t i = b.Vertex(dir * radius + n * hy, n, Vec2(dir.x, dir.z) * 0.5f + Vec2(0.5f));
      if (s == 0) ring = i;
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, ring + s, ring + (s + 1) % segments, n);
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshBuilder::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= rings; ++r) rows.emplace_back(kPi * static_cast<float>(r) / rings, 0.0f);
  return Revolve("Sphere", radius, segments, rows);
}

MeshPtr MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings + (rings & 1), 2);  // even: the equator splits the two caps
  // Distance from the middle to each cap's centre. Height 2 and radius 0.5 give 0.5, so the top is
  // at 0.5 + 0.5 = 1; a height below the diameter gives 0 and the shape becomes a sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= rings / 2; ++r) rows.emplace_back(kPi * static_cast<float>(r) / rings, half);
  // The equator row is added a second time, now at -half; the strip between the two copies is the
  // straight wall.
  for (int r = rings / 2; r <= rings; ++r) rows.emplace_back(kPi * static_cast<float>(r) / rings, -half);
  auto mesh = Revolve("Capsule", radius, segments, rows);
  return mesh;
}

MeshPtr MeshBuilder::Plane(float width, float depth, int cellsX, int cellsZ) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  auto mesh = Mesh::Make("Plane");
  Builder b{*mesh};
  Vec3 up(0, 1, 0);
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
      b.Vertex(Vec3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), up, Vec2(u, v));
    }
  }
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      // Rows are cellsX + 1 vertices long. With cellsX = 2, cell (1, 1) starts at 1 * 3 + 1 = 4
      // and uses vertices 4, 5, 8, 7.
      auto i0 = static_cast<uint32_t>(z * (cellsX + 1) + x);
      b.Quad(i0, i0 + 1, i0 + cellsX + 2, i0 + cellsX + 1, up);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshBuilder::ExtrudedOutline(const std::vector<Vec2>& outline, float height) {
  // Repeated points, including a closing copy of the first, are left out because a zero-length
  // edge has no direction from which to get a wall normal.
  std::vector<Vec2> poly;
  for (const Vec2& p : outline)
    if (poly.empty() || glm::distance(poly.back(), p) > 1e-5f) poly.push_back(p);
  if (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= 1e-5f) poly.pop_back();
  float area = poly.size() >= 3 ? SignedArea(poly) : 0.0f;
  if (std::fabs(area) < 1e-6f || height <= 0.0f) {
    core::Log::Line("ExtrudedOutline: degenerate outline (" + std::to_string(outline.size()) + " points, height " +
                    std::to_string(height) + ")");
    return nullptr;
  }
  // Triangulate and the wall normals below both depend on the counter-clockwise sense.
  if (area < 0.0f) std::reverse(poly.begin(), poly.end());
  std::vector<uint32_t> tris = Triangulate(poly);
  if (tris.size() != (poly.size() - 2) * 3) {
    core::Log::Line("ExtrudedOutline: outline crosses itself, cannot fill it");
    return nullptr;
  }
  auto mesh = Mesh::Make("Extrusion");
  Builder b{*mesh};
  // Walls: one quad per edge with its own flat normal. In this polygon's
  // sense (counter-clockwise in x/z), the outside of edge p->q is to its right.
  float perimeter = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    Vec2 d = glm::normalize(q - p);
    // For the edge (0,0)->(1,0) of a square lying at positive z, d = (1, 0) gives n = (0, 0, -1),
    // away from the interior.
    Vec3 n(d.y, 0.0f, -d.x);
    float len = glm::distance(p, q);
    uint32_t a = b.Vertex(Vec3(p.x, 0, p.y), n, Vec2(perimeter, 0));
    uint32_t bb = b.Vertex(Vec3(q.x, 0, q.y), n, Vec2(perimeter + len, 0));
    uint32_t c = b.Vertex(Vec3(q.x, height, q.y), n, Vec2(perimeter + len, height));
    uint32_t e = b.Vertex(Vec3(p.x, height, p.y), n, Vec2(perimeter, height));
    b.Quad(a, bb, c, e, n);
    perimeter += len;
  }
  for (int cap = 0; cap < 2; ++cap) {
    Vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
    float y = cap == 0 ? 0.0f : height;
    auto base = static_cast<uint32_t>(mesh->positions.size());
    for (const Vec2& p : poly) b.Vertex(Vec3(p.x, y, p.y), n, p);
    // The same triples serve both caps; Triangle reverses them for the cap whose normal they do
    // not face.
    for (size_t i = 0; i < tris.size(); i += 3) b.Triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], n);
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshBuilder::Humanoid(HumanoidPart part, float scale) {
  // Capsule returns a centred shape, so moving it down by half its length puts its top at the
  // joint: UpperArm at scale 1 spans y = 0 to -0.32. MarkChanged runs again because the bounds
  // were computed before the move.
  auto hanging = [&](const char* name, float radius, float length) {
    auto m = Capsule(radius * scale, length * scale, 10, 6);
    for (Vec3& p : m->positions) p.y -= length * scale * 0.5f;
    m->name = name;
    m->MarkChanged();
    return m;
  };
  auto standing = [&](MeshPtr m, const char* name, float lift) {
    for (Vec3& p : m->positions) p.y += lift;
    m->name = name;
    m->MarkChanged();
    return m;
  };
  switch (part) {
    case HumanoidPart::Head:
      return standing(Sphere(0.12f * scale, 12, 8), "Head", 0.13f * scale);
    case HumanoidPart::Torso:
      return standing(Box(Vec3(0.40f, 0.60f, 0.22f) * scale), "Torso", 0.30f * scale);
    case HumanoidPart::UpperArm:
      return hanging("UpperArm", 0.055f, 0.32f);
    case HumanoidPart::LowerArm:
      return hanging("LowerArm", 0.045f, 0.30f);
    case HumanoidPart::UpperLeg:
      return hanging("UpperLeg", 0.075f, 0.45f);
    case HumanoidPart::LowerLeg:
      return hanging("LowerLeg", 0.06f, 0.43f);
    case HumanoidPart::Hand:
      return hanging("Hand", 0.04f, 0.10f);
    case HumanoidPart::Foot:
      return standing(Box(Vec3(0.10f, 0.08f, 0.24f) * scale), "Foot", -0.04f * scale);  // hangs from the ankle
  }
  return Box(Vec3(scale));
}

MeshPtr MeshBuilder::HumanoidFigure(float height) {
  // The joint positions below are for a 1.8 m figure; s scales both the parts and their places.
  float s = height / 1.8f;
  auto figure = Mesh::Make("HumanoidFigure");
  auto at = [&](HumanoidPart part, Vec3 pos) {
    figure->Append(*Humanoid(part, s), glm::translate(Mat4(1.0f), pos * s));
  };
  // The upper leg is 0.45 long and runs from 0.92 down to 0.47, where the lower leg starts. The
  // foot hangs 0.08 below its ankle at 0.08, so the sole is at y = 0.
  at(HumanoidPart::UpperLeg, {-0.1f, 0.92f, 0});
  at(HumanoidPart::UpperLeg, {0.1f, 0.92f, 0});
  at(HumanoidPart::LowerLeg, {-0.1f, 0.47f, 0});
  at(HumanoidPart::LowerLeg, {0.1f, 0.47f, 0});
  at(HumanoidPart::Foot, {-0.1f, 0.08f, 0.05f});
  at(HumanoidPart::Foot, {0.1f, 0.08f, 0.05f});
  at(HumanoidPart::Torso, {0, 0.92f, 0});
  at(HumanoidPart::Head, {0, 1.53f, 0});
  at(HumanoidPart::UpperArm, {-0.26f, 1.48f, 0});
  at(HumanoidPart::UpperArm, {0.26f, 1.48f, 0});
  at(HumanoidPart::LowerArm, {-0.26f, 1.16f, 0});
  at(HumanoidPart::LowerArm, {0.26f, 1.16f, 0});
  figure->colors.clear();  // all white: the material colours it
  return figure;
}

}  // namespace platform::render
