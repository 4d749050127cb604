/*
 * Polls the device's quality level each frame and writes the matching shadow and multisampling
 * values into the renderer, with `applied_` sparing the frames in which nothing changed.
 */
#include "content/menu/QualityLevels.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace content::menu {

QualityLevels::QualityLevels(platform::core::Engine& engine) : engine_(engine) {
  engine.device().qualityNames = {"Level 0", "Level 1", "Level 2", "Level 3", "Level 4",
                                  "Level 5", "Low",     "Medium",  "High"};
}

QualityLevelLook QualityLevels::LookFor(int level) {
  switch (level) {
    case 8:
      return {4096, 1.5f, 4};
    case 7:
      return {2048, 1.0f, 2};
    default:
      return {1024, 0.6f, 0};
  }
}

void QualityLevels::BeginFrame(float) {
  int level = engine_.device().qualityLevel;
  auto* render = engine_.FindSystem<platform::render::RenderSystem>();
  if (!render || level == applied_) return;
  auto& settings = render->settings();
  // Taken once per scene, before scaling: from a base of 100, level 8 gives 150 and a later change
  // to level 6 gives 60, not 90.
  if (baseShadowDistance_ <= 0.0f) baseShadowDistance_ = settings.shadowDistance;
  QualityLevelLook look = LookFor(level);
  settings.shadowResolution = look.shadowResolution;
  settings.shadowDistance = baseShadowDistance_ * look.shadowReach;
  settings.antiAliasing = look.antiAliasing;
  applied_ = level;
}

void QualityLevels::SceneUnloading(int) {
  auto* render = engine_.FindSystem<platform::render::RenderSystem>();
  if (render && baseShadowDistance_ > 0.0f) render->settings().shadowDistance = baseShadowDistance_;
  baseShadowDistance_ = 0.0f;
  // -1 differs from the levels 0 to 8, so the next BeginFrame applies its level even if the number
  // is the one used before.
  applied_ = -1;
}

void QualityLevels::SceneLoaded(int) {
  baseShadowDistance_ = 0.0f;  // the next BeginFrame takes the new scene's value
  applied_ = -1;
}

}  // namespace content::menu
