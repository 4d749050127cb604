// Streets, sidewalks, crossings and block grounds of the city in chunked
// meshes: each chunk and kind of surface is one object with a renderer, a
// static mesh collider tagged "Ground" and a navigation surface of its area.
#include "content/city/CityBuild.h"
#include "content/city/CityMeshKit.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace content::city {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::core::GameObject;
using platform::navigation::NavArea;
using platform::render::Mesh;

namespace {

// The values index both Chunks::meshes and kSurfaces, so the order here must match the rows of
// that table, and kSurfaceCount has to stay last because it sizes both.
enum Surface { kRoad, kJunction, kCrossingSurf, kSidewalk, kCourtyard, kPark, kLotSurf, kVerge, kSurfaceCount };

struct SurfaceInfo {
  const char* name;
  int area;
};
// A new Surface needs a row here. The array takes its size from kSurfaceCount, so a missing row
// still compiles but leaves a null name, which BuildGround would hand to std::string.
constexpr SurfaceInfo kSurfaces[kSurfaceCount] = {
    {"Road", NavArea::kRoad},         {"Junction", NavArea::kRoad},      {"Crossing", NavArea::kCrossing},
    {"Sidewalk", NavArea::kSidewalk}, {"Courtyard", NavArea::kWalkable}, {"Park", NavArea::kWalkable},
    {"Lot", NavArea::kWalkable},      {"Verge", NavArea::kWalkable},
};

// Scratch meshes that Streets and Blocks append to, one per chunk and surface. BuildGround empties
// them into objects afterwards.
struct Chunks {
  Mesh meshes[kChunks][kChunks][kSurfaceCount];
  Mesh& At(float x, float z, Surface s) {
    // Chunks are 150 m wide (600 / 4): x = 80 gives 380 / 150 = 2.53, cell 2. The clamp takes in
    // what lies beyond the outer street lines, such as the verge: 315.5 gives 4.1 and falls back
    // to cell 3.
    auto cell = [](float v) {
      return std::clamp(static_cast<int>((v + kHalfSize) / (2.0f * kHalfSize / kChunks)), 0, kChunks - 1);
    };
    return meshes[cell(x)][cell(z)][s];
  }
  // A rectangle goes whole into the chunk of its centre and is never cut at a chunk border, so a
  // chunk's mesh may reach past its 150 m square.
  Mesh& At(const Rect& r, Surface s) { return At(r.center().x, r.center().y, s); }
};

void AddRect(CityBuild& b, Chunks& ch, const Rect& r, Surface s, float lift, const UvFn& uv,
             const Vec4& color = Vec4(1.0f)) {
  CityMeshKit::GroundRect(ch.At(r, s), b.plan, r, lift, uv, color);
}

// Both street directions come out of one pass: L is the line a street follows and M to N the
// stretch along it, used once with L as x and once with L as z.
void Streets(CityBuild& b, Chunks& ch) {
  const float R = kRoadHalf, W = kCrossing;
  for (int i = 0; i < kLines; ++i) {
    float L = LineCoord(i);
    for (int j = 0; j < kLines; ++j) {
      float M = LineCoord(j);
      // The junction square.
      AddRect(b, ch, {L - R, M - R, L + R, M + R}, kJunction, 0, [](float x, float z) { return Vec2(x / 8, z / 8); });
      // The last line still gets its junction above, but no street starts from it.
      if (j + 1 == kLines) continue;
      float N = LineCoord(j + 1);
      // Street along z at x = L from junction (i, j) to (i, j + 1), then
      // the same along x at z = L (the roles of the axes swapped).
      auto uvAlongZ = [L](float x, float z) { return Vec2((x - L + 5.0f) / 10.0f, z / 10.0f); };
      // Across the street the texture runs once from kerb to kerb (L - 5 gives 0, L + 5 gives 1);
      // along it the texture repeats every 10 m.
      auto uvAlongX = [L](float x, float z) { return Vec2((z - L + 5.0f) / 10.0f, x / 10.0f); };
      // The road stops short of the junction square and the zebra band at both ends: from M + 8.5
      // to N - 8.5, which leaves 58 m of the 75 m pitch. Surfaces therefore abut and don't
      // overlap.
      AddRect(b, ch, {L - R, M + R + W, L + R, N - R - W}, kRoad, 0, uvAlongZ);
      AddRect(b, ch, {M + R + W, L - R, N - R - W, L + R}, kRoad, 0, uvAlongX);
      // Zebra crossings at both ends of each street.
      for (float z0 : {M + R, N - R - W}) {
        AddRect(b, ch, {L - R, z0, L + R, z0 + W}, kCrossingSurf, 0,
                [L, z0](float x, float z) { return Vec2((x - L + 5.0f) / 4.0f, (z - z0) / kCrossing); });
        AddRect(b, ch, {z0, L - R, z0 + W, L + R}, kCrossingSurf, 0,
                [L, z0](float x, float z) { return Vec2((z - L + 5.0f) / 4.0f, (x - z0) / kCrossing); });
      }
      // Road samples on the centre line, every 5 m (junctions included).
      for (float t = M; t < N; t += 5.0f) {
        // t stops before N because the next street begins with that point. Inner junctions are
        // listed twice, once by each street through them, which does no harm to the height range
        // BuildGround takes from the list.
        b.layout.roadSamples.push_back(Vec3(L, b.plan.Height(L, t), t));
        b.layout.roadSamples.push_back(Vec3(t, b.plan.Height(t, L), L));
      }
    }
  }
}

// A ring of sidewalk around `outer` (kerb on the outside unless inward).
void SidewalkRing(CityBuild& b, Chunks& ch, const Rect& outer, float width, bool kerbOutside) {
  auto uv = [](float x, float z) { return Vec2(x / 2, z / 2); };
  Rect in = outer.Grown(-width);
  // The first two strips run the full width and own the corners; the side strips fit between them,
  // so no corner is covered twice.
  AddRect(b, ch, {outer.x0, outer.z0, outer.x1, in.z0}, kSidewalk, kKerb, uv);
  AddRect(b, ch, {outer.x0, in.z1, outer.x1, outer.z1}, kSidewalk, kKerb, uv);
  AddRect(b, ch, {outer.x0, in.z0, in.x0, in.z1}, kSidewalk, kKerb, uv);
  AddRect(b, ch, {in.x1, in.z0, outer.x1, in.z1}, kSidewalk, kKerb, uv);
  // Kerb faces: outward from the ring (or inward, for the city's outer ring).
  const Rect& k = kerbOutside ? outer : in;
  // Going round in this order, GroundWall's facing rule (up x (q - p)) turns each face away from
  // the rectangle: the first edge runs along +x and faces -z.
  Vec2 c[4] = {{k.x0, k.z0}, {k.x1, k.z0}, {k.x1, k.z1}, {k.x0, k.z1}};
  const Vec4 kerbColor(0.82f, 0.82f, 0.80f, 1);
  for (int s = 0; s < 4; ++s) {
    Vec2 p = c[s], q = c[(s + 1) % 4];
    // Reversing the edge flips the face towards the middle, where the road lies for the city's
    // outer ring.
    if (!kerbOutside) std::swap(p, q);
    Rect where{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    // The face starts 5 cm below the road surface, so no gap shows at its foot. It goes into the
    // sidewalk mesh and shares that surface's material, collider and navigation area.
    CityMeshKit::GroundWall(ch.At(where, kSidewalk), b.plan, p, q, -0.05f, kKerb, kerbColor);
  }
}

void Blocks(CityBuild& b, Chunks& ch) {
  for (const Block& blk : b.plan.blocks) {
    SidewalkRing(b, ch, blk.outer, kWalkWidth, true);
    // A BlockKind without a case here would get its sidewalk but no ground inside it.
    switch (blk.kind) {
      case BlockKind::Park:
        AddRect(b, ch, blk.inner, kPark, kKerb, [](float x, float z) { return Vec2(x / 6, z / 6); });
        break;
      case BlockKind::StuntLot:
      case BlockKind::ParkingLot:
        AddRect(b, ch, blk.inner, kLotSurf, kKerb, [](float x, float z) { return Vec2(x / 10, z / 10); });
        break;
      case BlockKind::Buildings:
        // Courtyards share the "Paving" material with the sidewalks, so this vertex colour is what
        // sets them apart.
        AddRect(
            b, ch, blk.inner, kCourtyard, kKerb, [](float x, float z) { return Vec2(x / 2, z / 2); },
            Vec4(0.78f, 0.76f, 0.72f, 1));
        break;
    }
  }
  // The city's outer sidewalk and a grass verge up to the fence.
  Rect ring{-kBorder, -kBorder, kBorder, kBorder};
  // The ring's inner edge is at 308.5 - 3.5 = 305 m, just where the carriageway of the outermost
  // streets ends.
  SidewalkRing(b, ch, ring, kWalkWidth, false);
  auto grass = [](float x, float z) { return Vec2(x / 6, z / 6); };
  const float F = kFence + 2.0f;
  // Four strips frame the city from 308.5 m to 322.5 m, 2 m past the fence. The two along x
  // include the corners, and the kerb lift keeps the grass level with the sidewalk.
  AddRect(b, ch, {-F, -F, F, -kBorder}, kVerge, kKerb, grass);
  AddRect(b, ch, {-F, kBorder, F, F}, kVerge, kKerb, grass);
  AddRect(b, ch, {-F, -kBorder, -kBorder, kBorder}, kVerge, kKerb, grass);
  AddRect(b, ch, {kBorder, -kBorder, F, kBorder}, kVerge, kKerb, grass);
}

}  // namespace

// Outside the unnamed namespace because BuildBuildings uses it too. Treat src as used up
// afterwards: callers test its indices for emptiness first and then read only the returned mesh.
platform::render::MeshPtr TakeMesh(platform::render::Mesh& src, const std::string& name) {
  auto mesh = platform::render::Mesh::Make(name);
  mesh->positions = std::move(src.positions);
  mesh->normals = std::move(src.normals);
  mesh->uvs = std::move(src.uvs);
  mesh->colors = std::move(src.colors);
  mesh->indices = std::move(src.indices);
  mesh->MarkChanged();
  return mesh;
}

namespace {

// Park and verge both ask for "Grass", and sidewalk and courtyard both for "Paving", so the eight
// surfaces need only six materials.
platform::render::MaterialPtr SurfaceMaterial(CityBuild& b, Surface s) {
  const auto& t = b.tex;
  switch (s) {
    case kRoad:
      return b.Material("Road", Vec4(1), t.road);
    case kJunction:
      return b.Material("Asphalt", Vec4(1), t.asphalt);
    case kCrossingSurf:
      return b.Material("Crossing", Vec4(1), t.crossing);
    case kSidewalk:
      return b.Material("Paving", Vec4(1), t.paving);
    case kCourtyard:
      return b.Material("Paving", Vec4(1), t.paving);
    case kPark:
      return b.Material("Grass", Vec4(1), t.grass);
    case kLotSurf:
      return b.Material("Lot", Vec4(1), t.lot);
    default:
      return b.Material("Grass", Vec4(1), t.grass);
  }
}

}  // namespace

// Streets and Blocks must both finish before the loop, since each scratch mesh is turned into an
// object just once. The scratch set holds 4 x 4 x 8 = 128 meshes and is kept on the heap.
void BuildGround(CityBuild& b) {
  auto ch = std::make_unique<Chunks>();
  Streets(b, *ch);
  Blocks(b, *ch);
  auto& group = b.Group("Ground");
  for (int cx = 0; cx < kChunks; ++cx)
    for (int cz = 0; cz < kChunks; ++cz)
      for (int s = 0; s < kSurfaceCount; ++s) {
        Mesh& src = ch->meshes[cx][cz][s];
        if (src.indices.empty()) continue;
        auto mesh = TakeMesh(src, std::string(kSurfaces[s].name) + " " + std::to_string(cx) + "," + std::to_string(cz));
        GameObject& o = GameObject::Create(mesh->name, &group);
        o.SetTag("Ground");
        o.SetLayer(kLayerGround);
        auto& r = o.AddComponent<platform::render::MeshRenderer>(mesh, SurfaceMaterial(b, static_cast<Surface>(s)));
        r.castShadows = false;
        // Collider and navigation surface take their triangles from the new mesh, because src has
        // already been moved from.
        o.AddComponent<platform::physics::MeshCollider>().SetMesh(mesh->positions, mesh->indices);
        auto& nav = o.AddComponent<platform::navigation::NavSurface>();
        nav.area = kSurfaces[s].area;
        nav.SetTriangles(mesh->positions, CityMeshKit::IntIndices(*mesh));
      }

  // A safety net below the whole world, and the countryside round the city.
  GameObject& net = GameObject::Create("GroundNet", &group);
  net.SetTag("Ground");
  net.transform().SetPosition(Vec3(0, -3.0f, 0));
  net.AddComponent<platform::physics::PlaneCollider>();
  GameObject& land = GameObject::Create("Countryside", &group);
  // The countryside is only drawn: it gets no collider and no navigation surface here, and the
  // plane collider of GroundNet lies 2.6 m further down.
  land.transform().SetPosition(Vec3(0, -0.4f, 0));
  auto& lr = land.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Plane(3000, 3000, 1, 1),
                                                               b.Material("Fields", Vec4(0.45f, 0.55f, 0.30f, 1)));
  lr.castShadows = false;

  // The extremes start out of range so that the first sample replaces both. This relies on Streets
  // having filled roadSamples.
  float lo = 1e9f, hi = -1e9f;
  for (const Vec3& p : b.layout.roadSamples) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  b.layout.lowestStreetHeight = lo;
  b.layout.highestStreetHeight = hi;
}

}  // namespace content::city
