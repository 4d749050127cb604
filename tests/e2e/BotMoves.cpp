// The bot on foot: walking by the joystick axes and looking by a finger
// dragged on the right of the screen, both closed loops on what the body and
// the camera really do.
#include <algorithm>
#include <cmath>

#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshSystem.h"
#include "tests/e2e/Bot.h"

namespace e2e {

using namespace platform;

namespace {

constexpr int kLookFinger = 7;
constexpr float kMaxDragPerFrame = 250.0f;  // pixels

float WrapDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

game::player::Look* FindLook(core::Engine& engine) { return engine.FindObjectOfType<game::player::Look>(true); }

}  // namespace

core::Transform* Bot::Body() {
  if (auto* gm = game::world::GameManager::Instance())
    if (auto* p = gm->player.get()) return &p->transform();
  auto* o = engine().FindWithTag("Player");
  return o ? &o->transform() : nullptr;
}

core::Transform* Bot::Eye() {
  auto* look = FindLook(engine());
  return look ? &look->transform() : nullptr;
}

Vec3 Bot::BodyPosition() {
  auto* b = Body();
  return b ? b->position() : Vec3(0.0f);
}

void Bot::StopWalking() {
  input_->SetAxis(input::kAxisHorizontal, 0.0f);
  input_->SetAxis(input::kAxisVertical, 0.0f);
  input_->SetPadAxis(input::PadAxis::LeftX, 0.0f);
  input_->SetPadAxis(input::PadAxis::LeftY, 0.0f);
}

Vec2 Bot::StickFor(Vec2 wanted) {
  const float length = glm::length(wanted);
  if (length < 1e-4f) return Vec2(0.0f);
  const float deadZone = engine().System<input::InputSystem>().padDeadZone();
  const float clamped = std::min(length, 1.0f);
  return wanted / length * (deadZone + clamped * (1.0f - deadZone));
}

// The right stick turns the view by its push times the look's pad speed per
// second of game time (scaled while aiming like a drag).
bool Bot::SteerLookByPad(float wantYaw, std::optional<float> wantPitch) {
  auto* look = FindLook(engine());
  if (!look) return false;
  const float aim = look->startSensitivity() > 0.0f ? look->sensitivity / look->startSensitivity() : 1.0f;
  const float perFrame = look->padLookSpeed * aim * kFrame * engine().time().timeScale;
  if (perFrame <= 1e-6f) return false;
  const float errYaw = WrapDegrees(wantYaw - look->yawTarget());
  const float errPitch = wantPitch ? *wantPitch - (look->pitchTarget() + look->recoilNow()) : 0.0f;
  const float sign = look->padInvertY ? -1.0f : 1.0f;
  const Vec2 stick =
      StickFor({std::clamp(errYaw / perFrame, -1.0f, 1.0f), std::clamp(-sign * errPitch / perFrame, -1.0f, 1.0f)});
  input_->SetPadAxis(input::PadAxis::RightX, stick.x);
  input_->SetPadAxis(input::PadAxis::RightY, stick.y);
  lookFinger_ = true;
  Step();
  return true;
}

bool Bot::WalkTo(const Vec3& target, float radius, double seconds) {
  // The body walks where it faces (the stick's push is its speed), so the
  // bot turns the view toward the target and pushes forward once it faces
  // roughly that way.
  const double end = engine().time().unscaledTime + seconds;
  bool reached = false;
  while (engine().time().unscaledTime < end) {
    core::Transform* body = Body();
    if (!body) break;
    Vec3 d = target - body->position();
    d.y = 0.0f;
    const float distance = glm::length(d);
    if (distance <= radius) {
      reached = true;
      break;
    }
    const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
    const Vec3 f = body->forward();
    const float faceError = std::fabs(WrapDegrees(wantYaw - glm::degrees(std::atan2(f.x, f.z))));
    input_->SetAxis(input::kAxisHorizontal, 0.0f);
    const float push = std::clamp(distance / 2.0f, 0.35f, 1.0f);  // slower near the target
    if (pad_)
      input_->SetPadAxis(input::PadAxis::LeftY, faceError < kWalkCone ? StickFor({0.0f, push}).y : 0.0f);
    else
      input_->SetAxis(input::kAxisVertical, faceError < kWalkCone ? push : 0.0f);
    if (!SteerLook(wantYaw, std::nullopt)) Step();
  }
  StopWalking();
  EndLookDrag();
  return reached;
}

bool Bot::WalkPathTo(const Vec3& target, float radius, double seconds) {
  const double end = engine().time().unscaledTime + seconds;
  auto* nav = engine().FindSystem<navigation::NavMeshSystem>();
  int detours = 0;
  while (engine().time().unscaledTime < end) {
    core::Transform* body = Body();
    if (!body) return false;
    navigation::NavPath path;
    if (!nav || !nav->hasMesh() ||
        !nav->CalculatePath(body->position(), target, navigation::NavArea::kAllAreas, &path) || path.corners.size() < 2)
      return WalkTo(target, radius, end - engine().time().unscaledTime);
    // Each leg gets time for its length at a slow walk; a leg that runs out
    // means the body is stuck (a bench, a person, a kerb corner): step aside
    // and plan again.
    bool stuck = false;
    for (size_t i = 1; i < path.corners.size() && !stuck; ++i) {
      const bool last = i + 1 == path.corners.size();
      const Vec3 corner = last ? target : path.corners[i];
      Vec3 leg = corner - BodyPosition();
      leg.y = 0.0f;
      const double budget = std::min(end - engine().time().unscaledTime, glm::length(leg) / 1.5 + 3.0);
      if (budget <= 0.0) return false;
      if (WalkTo(corner, last ? radius : kCornerRadius, budget)) {
        if (last) return true;
        continue;
      }
      stuck = true;
    }
    if (!stuck) return true;
    // Aside: a quarter turn, alternately left and right, and a few steps.
    const Vec3 f = Body()->forward();
    const float side = (detours++ % 2 == 0) ? 1.0f : -1.0f;
    const Vec3 aside = BodyPosition() + Vec3(f.z * side, 0.0f, -f.x * side) * 2.0f;
    WalkTo(aside, 0.5f, std::min(2.0, end - engine().time().unscaledTime));
  }
  return false;
}

float Bot::AngleTo(const Vec3& target) {
  core::Transform* eye = Eye();
  if (!eye) return 180.0f;
  Vec3 to = target - eye->position();
  if (glm::length(to) < 1e-4f) return 0.0f;
  const float c = std::clamp(glm::dot(glm::normalize(eye->forward()), glm::normalize(to)), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

void Bot::EndLookDrag() {
  if (!lookFinger_) return;
  if (pad_) {
    input_->SetPadAxis(input::PadAxis::RightX, 0.0f);
    input_->SetPadAxis(input::PadAxis::RightY, 0.0f);
    lookFinger_ = false;
    Step();
    return;
  }
  input_->TouchUp(kLookFinger, false);
  lookFinger_ = false;
  Step();
}

bool Bot::SteerLook(float wantYaw, std::optional<float> wantPitch) {
  if (pad_) return SteerLookByPad(wantYaw, wantPitch);
  auto* look = FindLook(engine());
  if (!look) return false;
  const auto& device = engine().device();
  // The look area is the two thirds away from the joystick (the left ones in
  // the left-handed layout).
  const float width = static_cast<float>(device.screenWidth);
  const Vec2 home(look->leftHanded ? width * 0.28f : width * 0.72f, static_cast<float>(device.screenHeight) * 0.5f);
  if (!lookFinger_) {
    input_->TouchDown(kLookFinger, home, false);
    lookFinger_ = true;
    Step();
    return true;
  }
  const float errYaw = WrapDegrees(wantYaw - look->yawTarget());
  const float errPitch = wantPitch ? *wantPitch - (look->pitchTarget() + look->recoilNow()) : 0.0f;
  // The look turns by drag * sensitivity * the frame's game time.
  const float perPixel = look->sensitivity * kFrame * engine().time().timeScale;
  if (perPixel <= 1e-6f) return false;
  Vec2 drag(std::clamp(errYaw / perPixel, -kMaxDragPerFrame, kMaxDragPerFrame),
            std::clamp(-errPitch / perPixel, -kMaxDragPerFrame, kMaxDragPerFrame));
  Vec2 next = input_->TouchPosition(kLookFinger) + drag;
  const bool outside =
      (look->leftHanded ? next.x > width * 0.6f || next.x < 2.0f : next.x < width * 0.4f || next.x > width - 2.0f) ||
      next.y < 2.0f || next.y > device.screenHeight - 2.0f;
  if (outside) {
    EndLookDrag();
    return true;
  }
  input_->TouchMove(kLookFinger, next, false);
  Step();
  return true;
}

bool Bot::LookAt(const Vec3& target, float toleranceDeg, double seconds) {
  const double end = engine().time().unscaledTime + seconds;
  while (engine().time().unscaledTime < end) {
    core::Transform* eye = Eye();
    if (!eye) break;
    if (AngleTo(target) <= toleranceDeg) {
      EndLookDrag();
      return true;
    }
    Vec3 to = target - eye->position();
    const float wantYaw = glm::degrees(std::atan2(to.x, to.z));
    const float wantPitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
    if (!SteerLook(wantYaw, wantPitch)) break;
  }
  EndLookDrag();
  return AngleTo(target) <= toleranceDeg;
}

}  // namespace e2e
