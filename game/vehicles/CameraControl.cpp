#include "game/vehicles/CameraControl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/DriftMonitor.h"
#include "platform/vehicle/DriveAssist.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleSystem.h"

#include <cmath>

namespace game::vehicles {

using platform::Quat;
using platform::Vec3;
using platform::core::RefTo;
using platform::physics::Physics;

namespace {

constexpr float kTiny = 1e-6f;

bool IsZero(const Vec3& v) {
  return glm::dot(v, v) < kTiny * kTiny;
}

// Spherical interpolation of vectors: the direction turns along the great
// circle and the length moves linearly; from or to a zero vector it is a
// straight interpolation. The factor is clamped to 0..1.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t) {
  t = platform::Clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < kTiny || lb < kTiny) return platform::Lerp(a, b, t);
  const Vec3 ua = a / la, ub = b / lb;
  const float cosAngle = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  const float len = la + (lb - la) * t;
  if (angle < 1e-5f) return glm::normalize(platform::Lerp(ua, ub, t)) * len;
  Vec3 axis = glm::cross(ua, ub);
  if (IsZero(axis)) {  // opposite: turn about any axis at right angles
    axis = glm::cross(ua, Vec3(0, 1, 0));
    if (IsZero(axis)) axis = glm::cross(ua, Vec3(1, 0, 0));
  }
  axis = glm::normalize(axis);
  const Vec3 dir = glm::angleAxis(angle * t, axis) * ua;
  return dir * len;
}

Quat Roll(float degrees) {
  return glm::angleAxis(degrees * platform::kDegToRad, Vec3(0, 0, 1));
}

Quat SlerpClamped(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, platform::Clamp01(t));
}

}  // namespace

void CameraControl::Describe(platform::core::TypeBuilder<CameraControl>& t) {
  t.Name("CameraControl");
  t.Method("SetBumpRotation", &CameraControl::SetBumpRotation);
}

void CameraControl::OnFirstFrame() {
  tr = RefTo(&transform());
  cam = RefTo(gameObject().GetComponentInChildren<platform::render::Camera>(true));
  Initialize();
  InvokeRepeating("SetBumpRotation", kBumpFirstDelay, kBumpPeriod);
}

void CameraControl::SetTarget(platform::core::Transform* car) {
  target = RefTo(car);
  motor = RefTo(car ? car->gameObject().GetComponentInChildren<platform::vehicle::EngineMotor>() : nullptr);
  assist = RefTo(car ? car->gameObject().GetComponent<platform::vehicle::DriveAssist>() : nullptr);
  stunt = RefTo(car ? car->gameObject().GetComponent<platform::vehicle::DriftMonitor>() : nullptr);
  Initialize();
}

void CameraControl::Initialize() {
  height = iniHeight;
  distance = iniDist;
  if (!lookObj) lookObj = RefTo(&platform::core::GameObject::Create("Camera Looker").transform());
  if (auto* t = target.get()) {
    vp = RefTo(t->gameObject().GetComponent<platform::vehicle::VehicleBody>());
    if (auto* v = vp.get()) {
      distance += v->cameraDistanceAdjust;
      height += v->cameraHeightAdjust;
    }
    forwardLook = t->forward();
    upLook = t->up();
    targetBody = RefTo(t->gameObject().GetComponent<platform::physics::Rigidbody>());
    // The looker starts from the vehicle's pose, so a vehicle entered in the
    // air (no wheel on the ground yet) is not followed toward a zero heading.
    targetForward = forwardLook;
    if (stayFlat) targetForward.y = 0.0f;
    targetUp = stayFlat ? platform::vehicle::VehicleSystem::WorldUp() : upLook;
  }
  // Audio listeners of this engine take their velocity from the transform
  // every frame; there is no per-step mode to switch to.
}

void CameraControl::SetInput(float x, float y) {
  xInput = x;
  yInput = y;
}

void CameraControl::OnPhysicsStep() {
  auto* t = target.get();
  auto* body = targetBody.get();
  auto* look = lookObj.get();
  if (!t || !body || !look) return;
  const float k = platform::vehicle::VehicleSystem::TimeCompensation();
  const Vec3 targetPos = t->position();

  // 1-2: the heading and up the looker moves toward.
  auto* v = vp.get();
  platform::core::Transform* frame = v ? &v->orientationFrame() : nullptr;
  const Vec3 frameUp = frame ? frame->up() : t->forward();       // the heading
  const Vec3 frameForward = frame ? frame->forward() : t->up();  // the vehicle's up
  const bool grounded = v ? v->groundedWheels() > 0 : true;
  if (grounded) {
    targetForward = frameUp;
    if (stayFlat) targetForward.y = 0.0f;
  }
  targetUp = stayFlat ? platform::vehicle::VehicleSystem::WorldUp() : frameForward;

  // 3: orbit.
  const Vec3 wantedDir =
      (xInput == 0.0f && yInput == 0.0f) ? Vec3(0, 0, 1) : glm::normalize(Vec3(xInput, 0.0f, yInput));
  lookDir = SlerpVector(lookDir, wantedDir, 0.1f * k);

  // 4: the vehicle's yaw rate (+ turning right).
  smoothYRot = platform::Lerp(smoothYRot, body->angularVelocity().y, 0.02f * k);

  // 5: up from the surface under the vehicle.
  Vec3 wantedUp = targetUp;
  if (!stayFlat && !IsZero(targetUp)) {
    if (auto hit = Physics::Raycast(targetPos, -targetUp, 1.0f, castMask))
      if (glm::dot(hit->normal, targetUp) > 0.5f) wantedUp = hit->normal;
  }
  upLook = platform::Lerp(upLook, wantedUp, 0.05f * k);

  // 6-7: the looker.
  forwardLook = platform::Lerp(forwardLook, targetForward, 0.05f * k);
  if (!IsZero(forwardLook))
    look->SetRotation(platform::LookRotation(forwardLook, IsZero(upLook) ? Vec3(0, 1, 0) : upLook));
  look->SetPosition(targetPos);

  // 8-10: the wanted place, shifted in turns and pulled back with speed.
  const float s = smoothYRot;
  Vec3 d = lookDir - Vec3(std::sin(s), 0.0f, std::cos(s)) * std::fabs(s) * 0.2f;
  d = IsZero(d) ? Vec3(0, 0, 1) : glm::normalize(d);
  const Vec3 viewDir = look->TransformDirection(d);
  const float speed = glm::length(body->velocity());
  const Vec3 local = -d * distance - d * std::min(speed * kPullBackPerSpeed, kMaxPullBack) + Vec3(0.0f, height, 0.0f);
  const Vec3 wanted = look->TransformPoint(local);

  // 11: in front of walls, never behind them.
  auto* rig = tr.get();
  if (!rig) rig = &transform();
  Vec3 place = wanted;
  if (auto hit = Physics::Linecast(targetPos, wanted, castMask)) {
    const Vec3 back = targetPos - hit->point;
    const float nearClip = cam ? cam->nearClipPlane : 0.0f;
    place = IsZero(back) ? hit->point : hit->point + glm::normalize(back) * (nearClip + kWallMargin);
  }
  rig->SetPosition(place);

  // 12: look along the view direction with the looker's up.
  rig->SetRotation(platform::LookRotation(viewDir, look->up()));
}

void CameraControl::OnAfterFrame() {
  const float dt = platform::core::Time::deltaTime();
  if (motor) {
    if (auto* c = cam.get()) {
      const bool boosting = motor->boosting();
      platform::core::Transform& ct = c->transform();
      c->fieldOfView = platform::Lerp(c->fieldOfView, boosting ? kBoostFieldOfView : kRestFieldOfView, 2.0f * dt);
      ct.SetLocalPosition(platform::Lerp(ct.localPosition(), boosting ? tarPos : Vec3(0.0f), 20.0f * dt));
      ct.SetLocalRotation(SlerpClamped(ct.localRotation(), Roll(boosting ? tarZRot : 0.0f), 30.0f * dt));
    }
  }
  if (stunt && assist) {
    if (auto* anchor = camAnchor.get()) {
      auto* body = assist->rigidbody();
      if (stunt->drifting() && body) {
        const float roll = -5.0f * body->angularVelocity().y;
        anchor->SetLocalRotation(SlerpClamped(anchor->localRotation(), Roll(roll), 2.0f * dt));
      } else {
        anchor->SetLocalRotation(SlerpClamped(anchor->localRotation(), Quat(1, 0, 0, 0), 3.0f * dt));
      }
    }
  }
}

void CameraControl::SetBumpRotation() {
  tarZRot = static_cast<float>(platform::core::Random::Range(-1, 1));
  const platform::Vec2 p = platform::core::Random::InsideUnitCircle() / 20.0f;
  tarPos = Vec3(p.x, p.y, 0.0f);
}

void CameraControl::OnDestroyed() {
  if (auto* look = lookObj.get()) platform::core::Engine::Current().Destroy(look->gameObject());
}

}  // namespace game::vehicles
