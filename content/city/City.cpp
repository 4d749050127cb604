// BuildCity: generates the plan from the city's own seed and builds the
// whole city part of the scene (see CityParts.h and README.md), then fills
// the layout that later parts read.
#include "content/city/CityBuild.h"
#include "content/city/OverviewCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace content {

using platform::Vec3;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::RefTo;

namespace {
CityLayout layout;
}

namespace city {

platform::render::MaterialPtr CityBuild::Material(const std::string& name, const Vec4& color,
                                                  platform::core::ImagePtr texture, bool unlit, const Vec3& emissive) {
  auto it = materials.find(name);
  if (it != materials.end()) return it->second;
  auto m = platform::render::Material::Make(name, color);
  if (texture) m->SetMainTexture(std::move(texture));
  m->unlit = unlit;
  m->emissive = emissive;
  materials[name] = m;
  return m;
}

platform::core::Transform& CityBuild::Group(const std::string& name) {
  return GameObject::Create(name, root).transform();
}

GameObject& CityBuild::Prop(const std::string& name, platform::core::Transform& parent,
                            const platform::render::MeshPtr& mesh, const platform::render::MaterialPtr& material,
                            const Vec3& position, float yaw, int layer) {
  GameObject& o = GameObject::Create(name, &parent);
  o.SetLayer(layer);
  o.transform().SetPosition(position);
  o.transform().SetEulerAngles({0, yaw, 0});
  o.AddComponent<platform::render::MeshRenderer>(mesh, material);
  return o;
}

namespace {

void NameLayers() {
  auto& world = platform::physics::PhysicsWorld::Current();
  world.SetLayerName(kLayerBuildings, "Buildings");
  world.SetLayerName(kLayerTriggers, "Triggers");
  world.SetLayerName(kLayerSmallProps, "SmallProps");
  world.SetLayerName(kLayerMediumProps, "MediumProps");
  world.SetLayerName(kLayerLargeProps, "LargeProps");
}

// A clear afternoon: warm sun, soft blue sky, haze that hides the far edge.
void Atmosphere() {
  auto& rs = platform::render::RenderSettings::Current();
  rs.ambientLight = {0.46f, 0.48f, 0.54f};
  rs.skyTopColor = {0.26f, 0.48f, 0.82f};
  rs.skyHorizonColor = {0.78f, 0.84f, 0.90f};
  rs.groundColor = {0.40f, 0.42f, 0.36f};
  rs.fog = true;
  rs.fogColor = {0.76f, 0.82f, 0.89f};
  rs.fogStartDistance = 90.0f;
  rs.fogEndDistance = 520.0f;
  rs.shadowDistance = 80.0f;
}

// Larger tiles and longer edges than the defaults: the city's walkways are
// long strips, and fewer polygons keep cross-city paths within the query's
// node budget.
void NavSettings() {
  auto& bake = platform::core::Engine::Current().System<platform::navigation::NavMeshSystem>().bakeSettings();
  bake.tileSize = 128;
  bake.edgeMaxLength = 40.0f;
  bake.regionMergeSize = 40;
}

// Draw distances: everything to 400 m, small props to 60 m, medium to
// 140 m, large to 260 m; the quality records shorten them.
void CullTable(CityLayout& l) {
  l.defaultCullDistance = 400.0f;
  l.layerCullDistances.fill(l.defaultCullDistance);
  l.layerCullDistances[kLayerSmallProps] = 60.0f;
  l.layerCullDistances[kLayerMediumProps] = 140.0f;
  l.layerCullDistances[kLayerLargeProps] = 260.0f;
  l.low = {220, 35, 80, 160};
  l.medium = {320, 50, 110, 220};
  l.high = {450, 70, 170, 320};
}

void Overview(CityBuild& b) {
  GameObject& o = GameObject::Create("OverviewCamera", b.root);
  auto& cam = o.AddComponent<platform::render::Camera>();
  cam.fieldOfView = 55.0f;
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 800.0f;
  cam.layerCullDistances = b.layout.layerCullDistances;
  cam.SetEnabled(false);
  auto& ov = o.AddComponent<OverviewCamera>();
  ov.center = Vec3(-20.0f, 5.0f, 10.0f);
  ov.Place();
  b.layout.overviewCamera = RefTo(&o);
}

}  // namespace
}  // namespace city

const CityLayout& BuildCity() {
  using namespace city;
  layout = CityLayout{};
  const CityPlan plan = CityPlan::Generate(kCitySeed);
  layout.seed = kCitySeed;
  layout.planHash = plan.Hash();
  layout.worldMin = {-kFence - 10.0f, -kFence - 10.0f};
  layout.worldMax = {kFence + 10.0f, kFence + 10.0f};
  NameLayers();
  Atmosphere();
  NavSettings();
  CityBuild b{plan, layout, CityTextures::Get(), {}, {}, nullptr};
  b.root = &GameObject::Create("City").transform();
  BuildGround(b);
  BuildBuildings(b);
  BuildProps(b);
  BuildPlaces(b);
  BuildTraffic(b);
  CullTable(layout);
  Overview(b);
  layout.mapImage = DrawCityMap(plan, layout);
  return layout;
}

const CityLayout& CurrentCityLayout() {
  return layout;
}

}  // namespace content
