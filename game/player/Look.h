#pragma once
// The first-person look on the main camera, a child of the player's body.
// Drags on the right two thirds of the screen turn the view: vertical drags
// tilt the camera (pitch, held to -70..70 degrees, negative looks up),
// horizontal drags turn the body (yaw, unwrapped). Both follow their targets
// through two smoothing stages: the smoothed angle follows the target
// (factor frame time x 30), the rotation follows the smoothed angle
// (normalised blend, factor frame time x 20). The shooter's recoil is taken
// off the pitch after the clamp, so a kick may pass -70 for one frame.
//
// Hooks: OnFirstFrame (the body's yaw and the player's sensitivity setting),
// OnAfterFrame (LookAround). Execution order -50, so that every component
// reading the sensitivity on its own first frame (the effects manager's slow
// motion) sees the player's setting. Expects to sit under the body; without a
// parent only the camera tilts.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::player {

class Look : public platform::core::Component {
 public:
  static constexpr int kExecutionOrder = -50;
  static constexpr float kPitchLimit = 70.0f;
  static constexpr float kAngleFollow = 30.0f;     // smoothed angle, per second
  static constexpr float kRotationFollow = 20.0f;  // rotation, per second
  static void Describe(platform::core::TypeBuilder<Look>& t);

  // Degrees per pixel of drag per second of frame time.
  float sensitivity = 10.0f;
  // A drag up looks down (the stored "INVY" choice, read on the first frame).
  bool invertY = false;

  void OnFirstFrame() override;
  void OnAfterFrame() override { LookAround(); }

  // Target body yaw (a player leaving a car faces the car's heading).
  void SetYaw(float v) { yaw = v; }
  // Degrees taken off the pitch at the next after-frame step.
  void SetRecoil(float r) { recoil = r; }
  void ResetSensitivity() { sensitivity = iniSensitivity; }
  // The camera's world rotation from the device's gyroscope attitude.
  void GyroLook();

  void LookAround();
  void ApplyCamRotation();
  void ApplyBodyRotation();

  float pitchTarget() const { return pitch; }
  float yawTarget() const { return yaw; }
  float smoothedPitch() const { return fPitch; }
  float smoothedYaw() const { return fYaw; }
  float recoilNow() const { return recoil; }
  float startSensitivity() const { return iniSensitivity; }

 private:
  float pitch = 0.0f;
  float yaw = 0.0f;
  float iniSensitivity = 10.0f;
  float recoil = 0.0f;
  float fPitch = 0.0f;
  float fYaw = 0.0f;
};

}  // namespace game::player
