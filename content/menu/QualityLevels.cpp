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
      return {4096, 110.0f, 4};
    case 7:
      return {2048, 70.0f, 2};
    default:
      return {1024, 45.0f, 0};
  }
}

void QualityLevels::BeginFrame(float) {
  int level = engine_.device().qualityLevel;
  auto* render = engine_.FindSystem<platform::render::RenderSystem>();
  if (!render || level == applied_) return;
  QualityLevelLook look = LookFor(level);
  auto& settings = render->settings();
  settings.shadowResolution = look.shadowResolution;
  settings.shadowDistance = look.shadowDistance;
  settings.antiAliasing = look.antiAliasing;
  applied_ = level;
}

}  // namespace content::menu
