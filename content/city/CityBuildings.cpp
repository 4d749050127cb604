// The buildings of the plan: their walls and roofs merged into one mesh per
// ground chunk and facade (one batch each), and one static box collider per
// building on the buildings layer that also carves the navigation mesh.
// The shadow pass needs no textures, so each chunk's walls, shop fronts and
// roofs cast through one stand-in mesh of all of them ("Shadows c", drawn
// into the shadow map only): one shadow draw per chunk instead of six.
#include "content/city/CityBuild.h"
#include "content/city/CityMeshKit.h"
#include "content/city/CityRandom.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace content::city {

using platform::Vec3;
using platform::Vec4;
using platform::core::GameObject;
using platform::render::Mesh;

void BuildBuildings(CityBuild& b) {
  constexpr int kFacades = static_cast<int>(Facade::kCount);
  struct ChunkMeshes {
    Mesh walls[kFacades];
    Mesh roof;
    Mesh shops;
  };
  std::vector<ChunkMeshes> chunks(kChunks * kChunks);
  auto& group = b.Group("Buildings");
  CityRandom tint(b.plan.seed ^ 0xB01D);
  int n = 0;
  for (const Building& bld : b.plan.buildings) {
    const Rect& f = bld.foot;
    int cx = std::clamp(static_cast<int>((f.center().x + kHalfSize) / (2 * kHalfSize / kChunks)), 0, kChunks - 1);
    int cz = std::clamp(static_cast<int>((f.center().y + kHalfSize) / (2 * kHalfSize / kChunks)), 0, kChunks - 1);
    ChunkMeshes& cm = chunks[static_cast<size_t>(cx * kChunks + cz)];
    float k = tint.Range(0.82f, 1.0f);
    const float red = tint.Range(0.94f, 1.0f);
    const float green = tint.Range(0.94f, 1.0f);
    const float blue = tint.Range(0.92f, 1.0f);
    Vec4 color(k * red, k * green, k * blue, 1);
    Vec3 lo(f.x0, bld.base, f.z0), hi(f.x1, bld.top, f.z1);
    CityMeshKit::Box(cm.walls[static_cast<int>(bld.facade)], &cm.roof, lo, hi, {12.0f, 9.0f}, 0.6f, 4.0f, color);
    // A ground floor of shops, a little proud of the wall, on most buildings.
    if (tint.Chance(0.7f)) {
      static const Vec4 kSigns[5] = {{1.0f, 0.92f, 0.85f, 1},
                                     {0.85f, 0.95f, 1.0f, 1},
                                     {1.0f, 1.0f, 0.85f, 1},
                                     {0.95f, 0.88f, 1.0f, 1},
                                     {0.9f, 1.0f, 0.9f, 1}};
      Vec3 slo(f.x0 - 0.12f, bld.base, f.z0 - 0.12f), shi(f.x1 + 0.12f, bld.base + 0.6f + 3.4f, f.z1 + 0.12f);
      CityMeshKit::Box(cm.shops, &cm.roof, slo, shi, {6.0f, 3.4f}, 0.6f, 4.0f, kSigns[tint.Range(0, 5)]);
    }

    GameObject& o = GameObject::Create("Building " + std::to_string(n++), &group);
    o.SetLayer(kLayerBuildings);
    o.transform().SetPosition(0.5f * (lo + hi));
    o.AddComponent<platform::physics::BoxCollider>().SetSize(hi - lo);
    auto& nav = o.AddComponent<platform::navigation::NavSurface>();
    nav.area = platform::navigation::NavArea::kNotWalkable;
    nav.SetBox(Vec3(0), hi - lo);
  }
  static const char* kFacadeNames[kFacades] = {"Concrete", "Brick", "Glass", "Stucco"};
  for (int c = 0; c < kChunks * kChunks; ++c) {
    ChunkMeshes& cm = chunks[static_cast<size_t>(c)];
    Mesh shadow;
    for (const Mesh* part : {&cm.walls[0], &cm.walls[1], &cm.walls[2], &cm.walls[3], &cm.shops, &cm.roof})
      shadow.Append(*part, platform::Mat4(1.0f));
    static_assert(kFacades == 4, "every facade's walls go into the shadow stand-in");
    if (!shadow.indices.empty()) {
      auto mesh = TakeMesh(shadow, "Shadows " + std::to_string(c));
      GameObject& o = GameObject::Create(mesh->name, &group);
      o.SetLayer(kLayerBuildings);
      o.AddComponent<platform::render::MeshRenderer>(mesh, nullptr).shadowsOnly = true;
    }
    for (int fi = 0; fi < kFacades; ++fi) {
      Mesh& src = chunks[static_cast<size_t>(c)].walls[fi];
      if (src.indices.empty()) continue;
      auto mesh = TakeMesh(src, std::string("Walls ") + kFacadeNames[fi] + " " + std::to_string(c));
      GameObject& o = GameObject::Create(mesh->name, &group);
      o.SetLayer(kLayerBuildings);
      o.AddComponent<platform::render::MeshRenderer>(
           mesh, b.Material(std::string("Facade") + kFacadeNames[fi], Vec4(1), b.tex.facades[static_cast<size_t>(fi)]))
          .castShadows = false;
    }
    Mesh& shopSrc = chunks[static_cast<size_t>(c)].shops;
    if (!shopSrc.indices.empty()) {
      auto mesh = TakeMesh(shopSrc, "Shops " + std::to_string(c));
      GameObject& o = GameObject::Create(mesh->name, &group);
      o.SetLayer(kLayerBuildings);
      o.AddComponent<platform::render::MeshRenderer>(mesh, b.Material("Storefront", Vec4(1), b.tex.storefront))
          .castShadows = false;
    }
    Mesh& roofSrc = chunks[static_cast<size_t>(c)].roof;
    if (roofSrc.indices.empty()) continue;
    auto roof = TakeMesh(roofSrc, "Roofs " + std::to_string(c));
    GameObject& o = GameObject::Create(roof->name, &group);
    o.SetLayer(kLayerBuildings);
    o.AddComponent<platform::render::MeshRenderer>(roof, b.Material("Roof", Vec4(1), b.tex.roof)).castShadows = false;
  }
}

}  // namespace content::city
