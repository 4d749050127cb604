#pragma once
// The project's quality levels. The menu's three quality choices use engine
// levels 6, 7 and 8 (low, medium, high); levels 0-5 exist so those numbers
// are valid and behave as the low level. Each level sets the renderer's
// shadow-map size and multisampling and scales the reach of the sun's
// shadows that the scene asked for (its `shadowDistance`); the shadow mode
// itself is the player's shadow setting and is left alone.
//
// An engine system: it applies the level in effect at the start of every
// frame in which the level or the scene changed (BeginFrame). Around a scene
// load it puts the scene's own shadow reach back (SceneUnloading) and takes
// the new scene's as the base (SceneLoaded), so scaling never compounds. The
// renderer's settings are only touched when a renderer exists.
#include "platform/core/EngineSystem.h"

namespace platform::core {
class Engine;
}

namespace content::menu {

struct QualityLevelLook {
  int shadowResolution;
  float shadowReach;  // factor on the scene's shadow distance
  int antiAliasing;
};

class QualityLevels : public platform::core::EngineSystem {
 public:
  static constexpr int kLevelCount = 9;

  explicit QualityLevels(platform::core::Engine& engine);
  int priority() const override { return -500; }
  void BeginFrame(float unscaledDeltaTime) override;
  void SceneUnloading(int buildIndex) override;
  void SceneLoaded(int buildIndex) override;

  static QualityLevelLook LookFor(int level);
  int appliedLevel() const { return applied_; }
  // The shadow distance the current scene asked for, before scaling (0: not
  // taken yet).
  float sceneShadowDistance() const { return baseShadowDistance_; }

 private:
  platform::core::Engine& engine_;
  int applied_ = -1;
  float baseShadowDistance_ = 0.0f;
};

}  // namespace content::menu
