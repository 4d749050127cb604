/*
 * Splits the camera's work between two steps: the physics step casts the view line and leaves its
 * result in viewBlocked and camTarPos, and the frame step turns the object and eases the camera
 * toward the place that result selects. The local position taken on the first frame is where it
 * returns.
 */
#include "game/vehicles/CarCam.h"

#include "platform//core/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace game::vehicles {

using platform::Vec2;
using platform::Vec3;

void CarCam::OnFirstFrame() {
  cam = platform::core::RefTo(transform().GetChild(0));
  if (auto* c = cam.get()) camStartPos = c->localPosition();
}

void CarCam::OnFrame() {
  using platform::input::Input;
  const float dt = platform::core::Time::deltaTime();
  Vec2 md(Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y"));
  // The gain makes up for the smoothing: with 5 and 2, an axis of 1 for one frame adds 5, 2.5,
  // 1.25 and so on, 10 in total.
  md *= sensitivity * smoothing;
  // A smoothing of 0 or less would divide by zero: it means no smoothing.
  const float follow = smoothing > 0.0f ? 1.0f / smoothing : 1.0f;
  smoothV.x = platform::Lerp(smoothV.x, md.x, follow);
  smoothV.y = platform::Lerp(smoothV.y, md.y, follow);
  mouseLook += smoothV;
  // Clamps the running sum itself, so pushing past a limit leaves nothing to unwind.
  mouseLook.y = std::clamp(mouseLook.y, -50.0f, 30.0f);
  transform().SetEulerAngles(Vec3(-mouseLook.y, mouseLook.x, 0.0f));

  auto* c = cam.get();
  if (!c) return;
  if (viewBlocked)
    c->SetPosition(platform::Lerp(c->position(), camTarPos, 20.0f * dt));
  else
    c->SetLocalPosition(platform::Lerp(c->localPosition(), camStartPos, 10.0f * dt));
}

void CarCam::OnPhysicsStep() {
  auto* c = cam.get();
  if (!c) return;
  if (auto hit = platform::physics::Physics::Linecast(transform().position(), c->position(), kViewBlockMask)) {
    camTarPos = hit->point;
    viewBlocked = true;
  } else {
    viewBlocked = false;
  }
}

}  // namespace game::vehicles
