/*
 * Gathers pad, tilt and settings into one set of vehicle controls per physics step. The first
 * frame looks up the body, the pad and the settings that the steps then rely on; a step without a
 * pad does nothing, and one without a body still drives the figure's animation.
 */
#include "game/vehicles/MobileInputGet.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/VehicleBody.h"

namespace game::vehicles {

using platform::Vec3;
using platform::core::RefTo;

void MobileInputGet::Describe(platform::core::TypeBuilder<MobileInputGet>& t) {
  t.Name("MobileInputGet");
}

void MobileInputGet::OnFirstFrame() {
  vp = RefTo(GetComponent<platform::vehicle::VehicleBody>());
  // The first pad in the scene; an inactive one (the driving controls are
  // hidden while the player walks) counts too.
  auto* pad = platform::vehicle::DrivePad::Find();
  if (!pad) pad = platform::core::Engine::Current().FindObjectOfType<platform::vehicle::DrivePad>(true);
  setter = RefTo(pad);
  // A copy taken once: a later Store() does not change it.
  comfort = DrivingSettings::Stored();
  useAccelerometer = comfort.SteersByTilt();
}

void MobileInputGet::OnPhysicsStep() {
  auto* pad = setter.get();
  if (!pad) return;
  const Vec3 a = platform::input::Input::acceleration();
  accelerationDelta = a - accelerationPrev;
  accelerationPrev = a;
  const float forwardTilt = a.z - comfort.rest.y;

  const float padSteer = pad->steer();
  if (auto* body = vp.get()) {
    platform::vehicle::VehicleControls c;
    const bool braking = pad->brake() > 0.0f;
    c.throttle = comfort.autoAccelerate && !braking ? 1.0f : pad->throttle();
    c.brake = pad->brake();
    c.handbrake = pad->handbrake();
    c.boost = pad->boost();
    // A player holding a game controller steers with its stick, not by tilt.
    if (useAccelerometer && !platform::input::Input::padIsLastDevice()) {
      // The change term makes quick tilts bite early: with factors 1 and 10, sensitivity 1, and no
      // rest angle or zone, going from 0.18 to 0.2 steers 0.2 + 0.2 = 0.4.
      c.steer = steerFactor * (comfort.SteerFromTilt(a.x) + deltaFactor * accelerationDelta.x);
      // Yaw takes the tilt from the rest angle only, without neutral zone or sensitivity.
      c.yaw = (a.x - comfort.rest.x) * flipFactor;
    } else {
      c.steer = padSteer;
      c.yaw = flipFactor * padSteer;
    }
    c.pitch = -forwardTilt * flipFactor;
    body->Write(*this, c);
  }

  if (auto* anim = manAnim.get()) {
    anim->SetFloat("speed", pad->throttle(), kDriverDampTime, kDriverDampStep);
    anim->SetFloat("steer", padSteer, kDriverDampTime, kDriverDampStep);
  }
}

void MobileInputGet::ShowDriver(bool show) {
  auto* figure = man.get();
  if (!figure) return;
  figure->SetActive(show);
  // The step's animation part is skipped until this has found an Animator.
  manAnim = RefTo(figure->GetComponent<platform::animation::Animator>());
}

}  // namespace game::vehicles
