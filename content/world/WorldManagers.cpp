// The city's managers object: the world director, the bank, the HUD
// manager, the population manager, the effects and sound managers and the
// billboards, with their scene values; and the city camera's draw distances.
#include "content/city/CityConfig.h"
#include "content/scenes/CityParts.h"
#include "content/world/DrawDistanceHookup.h"
#include "content/world/WorldParts.h"
#include "game/economy/Bank.h"
#include "game/population/AIManager.h"
#include "game/ui/UIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/BillboardManager.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "game/world/LayerCullTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"

namespace content {

using namespace platform::core;

namespace {

// Draw distances used when the city gives none (metres).
constexpr float kDefaultDistance = 350.0f;
// Metres for the three prop layers of the fallback table; its other layers keep kDefaultDistance.
constexpr float kSmallProps = 80.0f, kMediumProps = 150.0f, kLargeProps = 250.0f;
// Values run in the order all, lowest, medium, high, the same order in which FromCity fills the
// struct.
constexpr game::world::CustomCulling kLow{150, 40, 60, 80};
constexpr game::world::CustomCulling kMedium{250, 60, 110, 160};
constexpr game::world::CustomCulling kHigh{400, 100, 180, 300};

// Takes the city's record whole or not at all, with `all` as the switch: a record with all = 0 and
// lowest = 40 still gives the fallback, while a zero in another field of an accepted record is
// passed on unchanged.
game::world::CustomCulling FromCity(const CullingRecord& r, const game::world::CustomCulling& fallback) {
  if (r.all <= 0) return fallback;
  return {r.all, r.lowest, r.medium, r.high};
}

}  // namespace

namespace world {

// Fills the table only when it adds it: a second call on the same camera returns the first table
// untouched, even when given another city.
game::world::LayerCullTable* AddDrawDistances(GameObject& camera, const CityLayout& city) {
  using game::world::LayerCullTable;
  if (!camera.GetComponent<platform::render::Camera>()) return nullptr;
  if (auto* existing = camera.GetComponent<LayerCullTable>()) return existing;
  auto& table = camera.AddComponent<LayerCullTable>();
  // The default distance also marks whether the city has a table at all: at zero or below,
  // layerCullDistances is not read.
  bool cityGivesTable = city.defaultCullDistance > 0.0f;
  table.defaultCullDistance = cityGivesTable ? city.defaultCullDistance : kDefaultDistance;
  for (int i = 0; i < LayerCullTable::kLayerCount; ++i) {
    float d = cityGivesTable ? city.layerCullDistances[static_cast<size_t>(i)] : kDefaultDistance;
    table.layerCullInfos[static_cast<size_t>(i)].layerName = "Layer " + std::to_string(i);
    table.layerCullInfos[static_cast<size_t>(i)].cullDistance = d;
  }
  // These three overwrite slots that the loop has just set to 350, so they must come after it.
  if (!cityGivesTable) {
    table.layerCullInfos[LayerCullTable::kLowestLayer].cullDistance = kSmallProps;
    table.layerCullInfos[LayerCullTable::kMediumLayer].cullDistance = kMediumProps;
    table.layerCullInfos[LayerCullTable::kHighLayer].cullDistance = kLargeProps;
  }
  // Each set falls back on its own, whatever cityGivesTable says, so a city may give only the high
  // one.
  table.low = FromCity(city.low, kLow);
  table.medium = FromCity(city.medium, kMedium);
  table.high = FromCity(city.high, kHigh);
  return &table;
}

}  // namespace world

GameObject& BuildWorldManagers(const CityLayout& city) {
  Engine& engine = Engine::Current();
  // Has to run before the FindTemplate calls below, which look up the names it registers.
  world::RegisterWorldTemplates(engine);

  auto& managers = GameObject::Create("GameManager");
  auto& gm = managers.AddComponent<game::world::GameManager>();
  gm.grenade = engine.FindTemplate(world::kGrenadeTemplate);
  gm.cash = engine.FindTemplate(world::kCashTemplate);
  gm.cullerCube = engine.FindTemplate(world::kCullerCubeTemplate);
  gm.scareMask = platform::physics::LayerMask::kDefaultRaycastLayers;
  // A bit mask holding one layer, not the layer's number.
  gm.exitGroundLayers = platform::physics::LayerMask::Bit(city::kLayerGround);  // streets, lots, ramps

  managers.AddComponent<game::economy::Bank>();
  managers.AddComponent<game::ui::UIManager>();

  auto& ai = managers.AddComponent<game::population::AIManager>();
  ai.manTargets = city.manTargets;

  auto& source = managers.AddComponent<platform::audio::AudioSource>();
  // Not positional, unlike the helicopter's rotor, which uses a blend of 1.
  source.spatialBlend = 0.0f;
  auto& audio = managers.AddComponent<game::world::AudioManager>();
  // The music has its own source on a child object, so its group and clip stay apart from those of
  // the source above.
  auto& music = GameObject::Create("Music", &managers.transform()).AddComponent<platform::audio::AudioSource>();
  music.spatialBlend = 0.0f;
  music.group = platform::audio::AudioGroup::Music;
  audio.musicSource = RefTo(&music);
  world::BuildWorldSounds(audio);

  auto& fx = managers.AddComponent<game::world::FxManager>();
  // The effects come first because they set fx.helicopter, which the next call reads; in the other
  // order the rotor would get no source.
  world::BuildWorldEffects(fx, city);
  world::BuildAmbience(fx.helicopter.get());

  auto& billboards = managers.AddComponent<game::world::BillboardManager>();
  billboards.billboards = city.billboards;

  managers.AddComponent<world::DrawDistanceHookup>();
  return managers;
}

}  // namespace content
