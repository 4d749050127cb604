#pragma once
// Scene-wide look of the current engine's renderer: ambient light, sky
// gradient, fog and the shadow mode the quality settings choose. One per
// engine, held by the RenderSystem; `Current()` reaches it.
#include "platform/core/Math.h"

namespace platform::render {

enum class ShadowQuality { Disable, HardOnly, All };

struct RenderSettings {
  Vec3 ambientLight{0.42f, 0.45f, 0.52f};
  Vec3 skyTopColor{0.28f, 0.47f, 0.80f};
  Vec3 skyHorizonColor{0.72f, 0.80f, 0.90f};
  Vec3 groundColor{0.36f, 0.34f, 0.32f};  // sky below the horizon
  bool fog = true;
  Vec3 fogColor{0.72f, 0.80f, 0.90f};
  float fogStartDistance = 60.0f;
  float fogEndDistance = 450.0f;
  ShadowQuality shadows = ShadowQuality::HardOnly;
  float shadowDistance = 70.0f;  // metres around the camera that receive sun shadows
  int shadowResolution = 2048;
  int antiAliasing = 0;  // multisample count of the frame (0 or 1: off; 2, 4, 8)

  // The settings of the current engine (creating its RenderSystem if needed).
  static RenderSettings& Current();
};

}  // namespace platform::render
