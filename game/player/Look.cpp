#include "game/player/Look.h"

#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/PadSettings.h"
#include "game/ui/TouchLayout.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace game::player {

using namespace platform::core;
using platform::Quat;
using platform::Vec3;

namespace {

// Normalised blend of two rotations along the shorter way; t held to 0..1.
Quat Nlerp(const Quat& a, Quat b, float t) {
  t = platform::Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}

}  // namespace

void Look::Describe(TypeBuilder<Look>& t) {
  t.Name("Look");
  t.ExecutionOrder(kExecutionOrder);
}

void Look::OnFirstFrame() {
  yaw = transform().eulerAngles().y;
  fYaw = yaw;
  if (auto* progress = world::ProgressManager::Instance()) sensitivity = progress->sensitivity;
  iniSensitivity = sensitivity;
  invertY = Prefs::GetInt(ui::MyPlayerPrefs::InvertLook, 0) == 1;
  leftHanded = ui::CheckedPrefs::GetInt(ui::TouchLayout::LeftHandedKey, 0, 0, 1) == 1;
  const auto pad = ui::PadSettings::Stored();
  padLookSpeed = pad.lookSpeed;
  padInvertY = pad.invertLook;
}

namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

// Degrees one touch turns the view by in one frame, held to what a hand can
// do: the drag to kMaxDragPixels, the turn to kMaxTurnPerFrame; zero for
// values no device reports (a damaged journal, a faulty driver).
float TurnOf(float pixels, float sensitivity, float t) {
  if (!Finite(pixels) || !Finite(sensitivity) || !Finite(t)) return 0.0f;
  pixels = std::clamp(pixels, -Look::kMaxDragPixels, Look::kMaxDragPixels);
  const float degrees = pixels * sensitivity * t;
  return Finite(degrees) ? std::clamp(degrees, -Look::kMaxTurnPerFrame, Look::kMaxTurnPerFrame) : 0.0f;
}

}  // namespace

void Look::SetYaw(float v) {
  if (Finite(v)) yaw = v;
}

void Look::SetRecoil(float r) {
  recoil = Finite(r) ? std::clamp(r, -kPitchLimit, kPitchLimit) : 0.0f;
}

void Look::LookAround() {
  const float t = Time::deltaTime();
  const int width = Screen::width();
  const float threshold = static_cast<float>(width / 3);
  for (const auto& touch : platform::input::Input::touches()) {
    // The look area is the two thirds away from the joystick's side; the
    // desktop mouse's look finger looks wherever it is (the back end keeps
    // it on the right, which is the joystick's side for the left hand).
    const bool mouse = touch.fingerId == platform::input::kMouseLookFingerId;
    const bool inLookArea =
        mouse || (leftHanded ? touch.position.x < static_cast<float>(width) - threshold : touch.position.x > threshold);
    if (!inLookArea) continue;
    if (touch.phase != platform::input::TouchPhase::Moved) continue;
    pitch -= (invertY ? -1.0f : 1.0f) * TurnOf(touch.deltaPosition.y, sensitivity, t);
    yaw += TurnOf(touch.deltaPosition.x, sensitivity, t);
  }
  PadLook(t);
  pitch = std::clamp(pitch, -kPitchLimit, kPitchLimit) - recoil;
  WrapYaw();
  ApplyCamRotation();
  ApplyBodyRotation();
}

void Look::PadLook(float t) {
  using platform::input::Input;
  using platform::input::PadAxis;
  if (!Input::padConnected() || Input::padNavigating()) return;
  const float x = Input::GetPadAxis(PadAxis::RightX), y = Input::GetPadAxis(PadAxis::RightY);
  if (x == 0.0f && y == 0.0f) return;
  const float aimScale =
      iniSensitivity > 0.0f && Finite(sensitivity / iniSensitivity) ? sensitivity / iniSensitivity : 1.0f;
  const float speed = Finite(padLookSpeed) ? padLookSpeed * aimScale : 0.0f;
  auto turn = [&](float push) {
    const float degrees = push * speed * t;
    return Finite(degrees) ? std::clamp(degrees, -kMaxTurnPerFrame, kMaxTurnPerFrame) : 0.0f;
  };
  yaw += turn(x);
  pitch -= (padInvertY ? -1.0f : 1.0f) * turn(y);  // pushed up looks up (pitch down)
}

void Look::WrapYaw() {
  // Whole turns are taken off the target and the smoothed yaw together, so
  // the smoothing sees the same gap and turns the same way; the yaw stays
  // within a turn or two of zero instead of growing until it overflows.
  if (std::abs(yaw) < 360.0f && std::abs(fYaw) < 720.0f) return;
  const float turns = std::floor(yaw / 360.0f) * 360.0f;
  yaw -= turns;
  fYaw -= turns;
  if (!Finite(fYaw)) fYaw = yaw;
}

void Look::ApplyCamRotation() {
  const float t = Time::deltaTime();
  fPitch = platform::Lerp(fPitch, pitch, t * kAngleFollow);
  const Quat target = platform::QuatFromEuler(Vec3(fPitch, 0.0f, 0.0f));
  transform().SetLocalRotation(Nlerp(transform().localRotation(), target, t * kRotationFollow));
}

void Look::ApplyBodyRotation() {
  Transform* body = transform().parent();
  if (!body) return;
  const float t = Time::deltaTime();
  fYaw = platform::Lerp(fYaw, yaw, t * kAngleFollow);
  const Quat target = platform::QuatFromEuler(Vec3(0.0f, fYaw, 0.0f));
  body->SetRotation(Nlerp(body->rotation(), target, t * kRotationFollow));
}

void Look::GyroLook() {
  const Quat a = platform::input::Input::gyro().attitude;
  // (x, y, 0, -w): the device's frame turned into the camera's.
  Quat q(-a.w, a.x, a.y, 0.0f);
  const float len = glm::length(q);
  if (len < 1e-6f) return;
  transform().SetRotation(q / len);
}

}  // namespace game::player
