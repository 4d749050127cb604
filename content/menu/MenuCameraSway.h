#pragma once
// A slow idle sway of the menu camera (a few degrees of yaw and a little
// height) so the backdrop feels alive. Counts real time: the menu looks the
// same whatever the time scale. Hooks: OnFirstFrame (takes the rest pose),
// OnFrame. Expects nothing but its Transform.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"

namespace content::menu {

class MenuCameraSway : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<MenuCameraSway>& t) { t.Name("MenuCameraSway"); }

  float yawDegrees = 2.5f;
  float lift = 0.06f;
  float period = 24.0f;  // seconds per full sway

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  platform::Vec3 restPosition_{0.0f};
  platform::Vec3 restEuler_{0.0f};
  double clock_ = 0.0;
};

}  // namespace content::menu
