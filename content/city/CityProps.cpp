// Street furniture and lot props, one shared mesh and material per kind so
// the renderer draws each kind in one instanced batch: lamps and trees on
// the medium-props layer, benches, bins and hydrants on the small-props
// layer, ramps (tagged "Ground") in the lots. Solid props carve the
// navigation mesh.
#include "content/city/CityBuild.h"
#include "content/city/CityMeshKit.h"
#include "content/city/CityRandom.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace content::city {

using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::Transform;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::render::MeshPtr;

namespace {

// The arm reaches out along +z, which Sidewalks turns to the road. With the post 0.45 behind the
// kerb and the head at 1.15, the light hangs 0.7 beyond the kerb.
MeshPtr LampMesh() {
  auto m = Mesh::Make("Lamp");
  const Vec4 metal(0.22f, 0.24f, 0.26f, 1), glow(1.0f, 0.95f, 0.75f, 1);
  m->Append(*MeshBuilder::Cylinder(0.09f, 6.0f, 8), At({0, 3.0f, 0}), metal);
  m->Append(*MeshBuilder::Box({0.08f, 0.08f, 1.3f}), At({0, 5.95f, 0.6f}), metal);
  m->Append(*MeshBuilder::Box({0.32f, 0.14f, 0.55f}), At({0, 5.86f, 1.15f}), glow);
  m->MarkChanged();
  return m;
}

// The size scales the crown alone; the trunk stays 2.8 high, so one collider fits both trees. The
// lower sphere starts at about 2.3 for sizes 1.0 and 0.85 and hides the trunk's top.
MeshPtr TreeMesh(const Vec4& leaves, float size) {
  auto m = Mesh::Make("Tree");
  m->Append(*MeshBuilder::Cylinder(0.18f, 2.8f, 8), At({0, 1.4f, 0}), Vec4(0.40f, 0.28f, 0.18f, 1));
  m->Append(*MeshBuilder::Sphere(1.9f * size, 10, 8), At({0, 2.6f + 1.6f * size, 0}), leaves);
  m->Append(*MeshBuilder::Sphere(1.35f * size, 10, 8), At({0.5f, 2.6f + 2.9f * size, 0.3f}), leaves * 1.08f);
  m->MarkChanged();
  return m;
}

MeshPtr BenchMesh() {
  auto m = Mesh::Make("Bench");
  const Vec4 wood(0.55f, 0.36f, 0.20f, 1), iron(0.15f, 0.15f, 0.16f, 1);
  m->Append(*MeshBuilder::Box({1.8f, 0.07f, 0.45f}), At({0, 0.45f, 0}), wood);
  // The backrest is on the -z side, so a bench looks along +z and its yaw is the direction it
  // faces.
  m->Append(*MeshBuilder::Box({1.8f, 0.4f, 0.06f}), At({0, 0.72f, -0.22f}), wood);
  for (float x : {-0.8f, 0.8f}) m->Append(*MeshBuilder::Box({0.06f, 0.45f, 0.45f}), At({x, 0.22f, 0}), iron);
  m->MarkChanged();
  return m;
}

MeshPtr BinMesh() {
  auto m = Mesh::Make("Bin");
  m->Append(*MeshBuilder::Cylinder(0.28f, 0.9f, 10), At({0, 0.45f, 0}), Vec4(0.16f, 0.36f, 0.22f, 1));
  m->MarkChanged();
  return m;
}

MeshPtr HydrantMesh() {
  auto m = Mesh::Make("Hydrant");
  const Vec4 red(0.80f, 0.12f, 0.08f, 1);
  m->Append(*MeshBuilder::Cylinder(0.14f, 0.65f, 10), At({0, 0.32f, 0}), red);
  m->Append(*MeshBuilder::Sphere(0.15f, 10, 6), At({0, 0.66f, 0}), red);
  m->Append(*MeshBuilder::Box({0.42f, 0.1f, 0.1f}), At({0, 0.45f, 0}), red * 0.85f);
  m->MarkChanged();
  return m;
}

// A wedge: `length` along +z rising from 0 to `height`, `width` across.
MeshPtr RampMesh(float length, float width, float height) {
  auto m = Mesh::Make("Ramp");
  float w = width / 2, l = length / 2;
  // The origin is the middle of the base. a and b form the low edge at -z, e and f the high edge
  // at +z, above d and c.
  Vec3 a(-w, 0, -l), b(w, 0, -l), c(w, 0, l), d(-w, 0, l), e(-w, height, l), f(w, height, l);
  const Vec4 col(1);
  auto uv = [](float u, float v) { return Vec2(u, v); };
  // Corner order matters in all five faces: the cross product of the edges from the first corner
  // to the second and third points out of the wedge.
  CityMeshKit::Quad(*m, a, e, f, b, uv(0, 0), uv(0, 2), uv(1, 2), uv(1, 0), col);        // slope
  CityMeshKit::Quad(*m, c, f, e, d, uv(0, 0), uv(0, 0.3f), uv(1, 0.3f), uv(1, 0), col);  // back
  // Sides (triangles as degenerate quads).
  CityMeshKit::Quad(*m, a, d, e, e, uv(0, 0), uv(1, 0), uv(1, 0.3f), uv(1, 0.3f), col);
  CityMeshKit::Quad(*m, b, f, c, c, uv(0, 0), uv(1, 0.3f), uv(1, 0), uv(1, 0), col);
  CityMeshKit::Quad(*m, a, b, c, d, uv(0, 0), uv(1, 0), uv(1, 1), uv(0, 1), col);  // bottom
  m->MarkChanged();
  return m;
}

MeshPtr RoofUnitMesh() {
  auto m = Mesh::Make("RoofUnit");
  m->Append(*MeshBuilder::Box({2.2f, 1.2f, 1.6f}), At({0, 0.6f, 0}), Vec4(0.72f, 0.73f, 0.74f, 1));
  m->Append(*MeshBuilder::Cylinder(0.5f, 0.15f, 12), At({0.4f, 1.25f, 0}), Vec4(0.35f, 0.36f, 0.38f, 1));
  m->MarkChanged();
  return m;
}

MeshPtr WaterTankMesh() {
  auto m = Mesh::Make("WaterTank");
  const Vec4 wood(0.50f, 0.36f, 0.24f, 1), iron(0.2f, 0.2f, 0.22f, 1);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) m->Append(*MeshBuilder::Box({0.15f, 2.0f, 0.15f}), At({x, 1.0f, z}), iron);
  m->Append(*MeshBuilder::Cylinder(1.5f, 2.6f, 14), At({0, 3.3f, 0}), wood);
  m->Append(*MeshBuilder::Cylinder(1.6f, 0.4f, 14), At({0, 4.8f, 0}), iron);
  m->MarkChanged();
  return m;
}

struct Kit {
  MeshPtr lamp, tree[2], bench, bin, hydrant, roofUnit, waterTank;
  platform::render::MaterialPtr plain;
};

// Collider and obstacle get the same box, in the prop's own space, so what stops a body also stops
// an agent's path.
void Solid(GameObject& o, const Vec3& center, const Vec3& size) {
  auto& box = o.AddComponent<platform::physics::BoxCollider>();
  box.SetCenter(center);
  box.SetSize(size);
  auto& nav = o.AddComponent<platform::navigation::NavSurface>();
  nav.area = platform::navigation::NavArea::kNotWalkable;
  nav.SetBox(center, size);
}

float Ground(const CityPlan& plan, float x, float z) {
  return plan.Height(x, z) + kKerb;
}

// Props along the four sides of a block's sidewalk; `yaw` turns local +z to
// the road.
void Sidewalks(CityBuild& b, Kit& kit, Transform& g, const Block& blk, CityRandom& rng, int& n) {
  const Rect& o = blk.outer;
  struct Side {
    Vec2 from, dir, toRoad;
  };
  // The sides run round the block, each starting at the corner where the one before ends. The
  // first goes from (x0, z0) along +x with the road towards -z.
  const Side sides[4] = {{{o.x0, o.z0}, {1, 0}, {0, -1}},
                         {{o.x1, o.z0}, {0, 1}, {1, 0}},
                         {{o.x1, o.z1}, {-1, 0}, {0, 1}},
                         {{o.x0, o.z1}, {0, -1}, {-1, 0}}};
  const bool leafy = (blk.i + blk.j) % 2 == 0 || blk.kind == BlockKind::Park;
  for (const Side& s : sides) {
    // Taking x before z measures the angle from +z: a road towards +x gives 90, one towards -z
    // gives 180.
    float yaw = std::atan2(s.toRoad.x, s.toRoad.y) * platform::kRadToDeg;
    auto spot = [&](float t, float fromKerb) {
      // Subtracting toRoad moves the spot inwards from the kerb. On the first side, t 12 and
      // fromKerb 0.45 give (x0 + 12, z0 + 0.45).
      Vec2 p = s.from + s.dir * t - s.toRoad * fromKerb;
      return Vec3(p.x, Ground(b.plan, p.x, p.y), p.y);
    };
    // The fixed distances keep the kinds apart: hydrant at 7, lamps at 12, 32.5 and 53, trees at
    // 22 and 43, bin at 27, bench at 38. A side must be longer than 53.
    for (float t : {12.0f, 32.5f, 53.0f}) {
      auto& l = b.Prop("Lamp " + std::to_string(n++), g, kit.lamp, kit.plain, spot(t, 0.45f), yaw, kLayerMediumProps);
      Solid(l, {0, 3, 0}, {0.25f, 6, 0.25f});
    }
    if (leafy)
      for (float t : {22.0f, 43.0f}) {
        // Both numbers are drawn in statements of their own, since C++ does not fix the order in
        // which arguments are evaluated. kit.tree has two entries, so the bound 2 must stay
        // excluded.
        const int kind = rng.Range(0, 2);
        const float treeYaw = rng.Range(0.0f, 360.0f);
        auto& tr = b.Prop("Tree " + std::to_string(n++), g, kit.tree[kind], kit.plain, spot(t, 1.0f), treeYaw,
                          kLayerMediumProps);
        Solid(tr, {0, 1.4f, 0}, {0.4f, 2.8f, 0.4f});
      }
    auto& h =
        b.Prop("Hydrant " + std::to_string(n++), g, kit.hydrant, kit.plain, spot(7.0f, 0.5f), yaw, kLayerSmallProps);
    Solid(h, {0, 0.35f, 0}, {0.3f, 0.7f, 0.3f});
    if (rng.Chance(0.5f)) {
      auto& bin = b.Prop("Bin " + std::to_string(n++), g, kit.bin, kit.plain, spot(27.0f, 0.6f), yaw, kLayerSmallProps);
      Solid(bin, {0, 0.45f, 0}, {0.56f, 0.9f, 0.56f});
    }
    if (leafy && rng.Chance(0.6f)) {
      // Faces the road, back to the buildings.
      auto& bench =
          b.Prop("Bench " + std::to_string(n++), g, kit.bench, kit.plain, spot(38.0f, 2.7f), yaw, kLayerSmallProps);
      Solid(bench, {0, 0.45f, -0.05f}, {1.8f, 0.9f, 0.5f});
    }
  }
}

void Park(CityBuild& b, Kit& kit, Transform& g, const Block& blk, CityRandom& rng, int& n) {
  const Rect& r = blk.inner;
  Vec2 c = r.center();
  for (int k = 0; k < 26; ++k) {
    float x = rng.Range(r.x0 + 3, r.x1 - 3), z = rng.Range(r.z0 + 3, r.z1 - 3);
    // A rejected spot is not tried again, so 26 is the upper limit of trees, not their number.
    if (glm::length(Vec2(x, z) - c) < 12.0f) continue;                     // the fountain square
    if (std::fabs(x - c.x) < 2.5f || std::fabs(z - c.y) < 2.5f) continue;  // the paths
    auto& tr = b.Prop("Tree " + std::to_string(n++), g, kit.tree[k % 2], kit.plain, {x, Ground(b.plan, x, z), z},
                      rng.Range(0.0f, 360.0f), kLayerMediumProps);
    Solid(tr, {0, 1.4f, 0}, {0.4f, 2.8f, 0.4f});
  }
  for (int k = 0; k < 4; ++k) {
    // The benches stand on the diagonals, off the paths and inside the treeless circle. The first
    // is about 6.4 from the centre on both axes, and adding 180 turns it inwards.
    float a = 45.0f + 90.0f * k;
    Vec2 p = c + 9.0f * Vec2(std::sin(a * platform::kDegToRad), std::cos(a * platform::kDegToRad));
    auto& bench = b.Prop("Bench " + std::to_string(n++), g, kit.bench, kit.plain, {p.x, Ground(b.plan, p.x, p.y), p.y},
                         a + 180.0f, kLayerSmallProps);
    Solid(bench, {0, 0.45f, -0.05f}, {1.8f, 0.9f, 0.5f});
  }
}

void Ramps(CityBuild& b, Transform& g) {
  auto mat = b.Material("Ramp", Vec4(0.85f, 0.62f, 0.20f, 1), b.tex.asphalt);
  struct RampSpot {
    int i, j;
    Vec2 offset;
    float yaw, length, height;
  };
  // The indices match the plan's stunt lot and one of its parking lots. Offsets count from the
  // lot's centre, and the yaw gives the uphill direction.
  const RampSpot spots[] = {{4, 2, {-12, -8}, 0, 10, 1.6f},
                            {4, 2, {12, 10}, 180, 8, 2.2f},
                            {4, 2, {0, 16}, 90, 12, 1.2f},
                            {6, 5, {14, -16}, 270, 10, 1.8f}};
  int n = 0;
  for (const RampSpot& s : spots) {
    Vec2 c = b.plan.BlockAt(s.i, s.j).inner.center() + s.offset;
    auto mesh = RampMesh(s.length, 4.5f, s.height);
    // Sinking the ramp by 0.02 keeps its bottom face from flickering against the ground.
    Vec3 pos(c.x, Ground(b.plan, c.x, c.y) - 0.02f, c.y);
    GameObject& o = b.Prop("Ramp " + std::to_string(n++), g, mesh, mat, pos, s.yaw, kLayerGround);
    o.SetTag("Ground");
    o.AddComponent<platform::physics::MeshCollider>().SetMesh(mesh->positions, mesh->indices);
    auto& nav = o.AddComponent<platform::navigation::NavSurface>();
    nav.area = platform::navigation::NavArea::kWalkable;
    nav.SetTriangles(mesh->positions, CityMeshKit::IntIndices(*mesh));
  }
}

// Air-conditioning units and the odd water tank on the roofs (seen from
// above and from the helicopter's height), without colliders.
void Roofs(CityBuild& b, Kit& kit, Transform& g, CityRandom& rng, int& n) {
  for (const Building& bld : b.plan.buildings) {
    const Rect& f = bld.foot;
    // Roofs of at least 10 keep 6 or more after the margin of 2 on both sides. A unit reaches 1.1
    // from its middle at most, so it does not hang over the edge.
    if (f.width() < 10.0f || f.depth() < 10.0f) continue;
    int units = rng.Range(0, 4);
    for (int k = 0; k < units; ++k) {
      float x = rng.Range(f.x0 + 2.0f, f.x1 - 2.0f), z = rng.Range(f.z0 + 2.0f, f.z1 - 2.0f);
      auto& unit = b.Prop("RoofUnit " + std::to_string(n++), g, kit.roofUnit, kit.plain, {x, bld.top, z},
                          rng.Chance(0.5f) ? 0.0f : 90.0f, kLayerSmallProps);
      unit.GetComponent<platform::render::MeshRenderer>()->castShadows = false;
    }
    if (bld.facade == Facade::Brick && rng.Chance(0.35f)) {
      Vec2 c = f.center();
      b.Prop("WaterTank " + std::to_string(n++), g, kit.waterTank, kit.plain, {c.x, bld.top, c.y}, 0.0f,
             kLayerMediumProps);
    }
  }
}

}  // namespace

void BuildProps(CityBuild& b) {
  Kit kit;
  kit.lamp = LampMesh();
  kit.tree[0] = TreeMesh(Vec4(0.25f, 0.50f, 0.20f, 1), 1.0f);
  kit.tree[1] = TreeMesh(Vec4(0.36f, 0.55f, 0.18f, 1), 0.85f);
  kit.bench = BenchMesh();
  kit.bin = BinMesh();
  kit.hydrant = HydrantMesh();
  kit.roofUnit = RoofUnitMesh();
  kit.waterTank = WaterTankMesh();
  kit.plain = b.Material("PropPlain", Vec4(1));
  auto& g = b.Group("Props");
  // A generator separate from the plan's, yet derived from its seed: draws made here leave the
  // buildings alone, and the same seed gives the same props.
  CityRandom rng(b.plan.seed ^ 0x9A05);
  int n = 0;
  // All props but the ramps share rng and n, so the order of blocks and calls is part of the
  // result. One more draw early on changes the random choices after it.
  for (const Block& blk : b.plan.blocks) {
    Sidewalks(b, kit, g, blk, rng, n);
    if (blk.kind == BlockKind::Park) Park(b, kit, g, blk, rng, n);
  }
  Roofs(b, kit, g, rng, n);
  Ramps(b, g);
}

}  // namespace content::city
