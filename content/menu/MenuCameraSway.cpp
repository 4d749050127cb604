/*
 * Adds sine offsets to a stored rest pose on each frame, instead of to the current pose, so no
 * drift builds up.
 */
#include "content/menu/MenuCameraSway.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace content::menu {

void MenuCameraSway::OnFirstFrame() {
  restPosition_ = transform().localPosition();
  restEuler_ = transform().localEulerAngles();
}

void MenuCameraSway::OnFrame() {
  clock_ += platform::core::Time::unscaledDeltaTime();
  float phase = static_cast<float>(clock_ / period) * 6.2831853f;
  transform().SetLocalEulerAngles(restEuler_ + platform::Vec3(0.0f, yawDegrees * std::sin(phase), 0.0f));
  // Height runs at twice the yaw's rate: it peaks after 3 seconds, the yaw after 6.
  transform().SetLocalPosition(restPosition_ + platform::Vec3(0.0f, lift * std::sin(phase * 2.0f), 0.0f));
}

}  // namespace content::menu
