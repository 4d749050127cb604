#pragma once
// A camera that shows the city until the player rig supplies the main
// camera: it sits on the same object as a Camera that the city builds
// disabled. On its first frame, if no other camera is enabled, it enables
// its camera; while `orbit` is set it then circles slowly over the city,
// looking at `center`. Hooks: OnFirstFrame, OnFrame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace content::city {

class OverviewCamera : public platform::core::Component {
 public:
  bool orbit = true;
  platform::Vec3 center{0.0f};
  float radius = 170.0f;
  float height = 70.0f;
  float degreesPerSecond = 4.0f;
  float angle = 210.0f;  // degrees round `center`, 0 = south of it

  // Puts the camera at `angle` on its circle, looking at `center`.
  void Place();

  void OnFirstFrame() override;
  void OnFrame() override;

  static void Describe(platform::core::TypeBuilder<OverviewCamera>& t);
};

}  // namespace content::city
