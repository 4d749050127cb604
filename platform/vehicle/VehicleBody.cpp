#include "platform/vehicle/VehicleBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleSystem.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/internal/VehicleRig.h"

namespace platform::vehicle {

namespace {

float Clean(float v, float lo, float hi) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

}  // namespace

void VehicleBody::Describe(core::TypeBuilder<VehicleBody>& t) {
  t.Name("VehicleBody");
}

VehicleBody::VehicleBody() : rig_(std::make_unique<internal::VehicleRig>()) {}
VehicleBody::~VehicleBody() = default;

// ---------------------------------------------------------------- inputs

void VehicleBody::SetThrottle(float value) {
  throttle_ = Clean(value, -1.0f, 1.0f);
}
void VehicleBody::SetBrake(float value) {
  brake_ = Clean(value, 0.0f, 1.0f);
}
void VehicleBody::SetHandbrake(float value) {
  handbrake_ = Clean(value, 0.0f, 1.0f);
}
void VehicleBody::SetSteer(float value) {
  steer_ = Clean(value, -1.0f, 1.0f);
}
void VehicleBody::SetYaw(float value) {
  yaw_ = Clean(value, -1.0f, 1.0f);
}
void VehicleBody::SetPitch(float value) {
  pitch_ = Clean(value, -1.0f, 1.0f);
}

// ---------------------------------------------------------------- read-outs

int VehicleBody::groundedWheels() const {
  return grounded_;
}

bool VehicleBody::Idle() const {
  return throttle_ == 0.0f && brake_ == 0.0f && handbrake_ == 0.0f && !boostButton_ && steer_ == appliedSteer_;
}

physics::Rigidbody* VehicleBody::rigidbody() const {
  return GetComponent<physics::Rigidbody>();
}

Vec3 VehicleBody::velocity() const {
  physics::Rigidbody* rb = rigidbody();
  return rb ? rb->velocity() : Vec3(0.0f);
}

float VehicleBody::speed() const {
  return glm::length(velocity());
}

float VehicleBody::forwardSpeed() const {
  return glm::dot(velocity(), transform().forward());
}

const std::vector<VehicleWheel*>& VehicleBody::wheels() const {
  liveWheels_.clear();
  for (auto& w : wheels_)
    if (w) liveWheels_.push_back(w.get());
  return liveWheels_;
}

core::Transform& VehicleBody::orientationFrame() {
  if (core::Transform* f = frame_.get()) return *f;
  core::GameObject& o = core::GameObject::Create("Orientation Frame", &transform());
  // Half a turn about (0, 1, 1): local up becomes the vehicle's forward and
  // local forward the vehicle's up.
  o.transform().SetLocalRotation(Quat(0.0f, 0.0f, 0.70710678f, 0.70710678f));
  frame_ = core::RefTo(&o.transform());
  return o.transform();
}

// ---------------------------------------------------------------- hooks

void VehicleBody::OnCreate() {
  VehicleSystem::Current().Register(*this);
}

void VehicleBody::OnFirstFrame() {
  RebuildWheels();
  motor_ = core::RefTo(gameObject().GetComponentInChildren<EngineMotor>(true));
  orientationFrame();
  if (!rigidbody()) {
    core::Log::Line("VehicleBody on " + gameObject().name() + " has no Rigidbody; it will not drive");
    warnedNoBody_ = true;
  }
  if (wheels_.empty()) core::Log::Line("VehicleBody on " + gameObject().name() + " has no VehicleWheel below it");
  built_ = true;
  if (Cull && onCullProxy) onCullProxy(*this);
}

void VehicleBody::RebuildWheels() {
  wheels_.clear();
  core::Transform& root = transform();
  for (VehicleWheel* w : gameObject().GetComponentsInChildren<VehicleWheel>(true)) {
    if (!(w->radius > 0.02f) || !(w->suspensionDistance > 0.01f) || !(w->suspensionSpring > 0.0f)) {
      core::Log::Line("VehicleWheel " + w->gameObject().name() + " on " + gameObject().name() +
                      " has a radius, spring length or stiffness out of range; using the defaults");
      VehicleWheel defaults;
      w->radius = defaults.radius;
      w->suspensionDistance = defaults.suspensionDistance;
      w->suspensionSpring = defaults.suspensionSpring;
    }
    w->SetRestPosition(root.InverseTransformPoint(w->transform().position()));
    w->settingsDirty = true;
    wheels_.push_back(core::RefTo(w));
  }
  rig_->Reset();
  rig_->commands.assign(wheels_.size(), internal::WheelCommand{});
  grounded_ = 0;
}

void VehicleBody::ComputeWheelCommands(float dt) {
  const std::vector<VehicleWheel*>& list = wheels();
  auto& cmds = rig_->commands;
  cmds.assign(list.size(), internal::WheelCommand{});
  if (list.empty()) return;

  float fwd = forwardSpeed();
  appliedSteer_ = MoveTowards(appliedSteer_, steer_, std::max(steerRate, 0.0f) * dt);
  float fade = std::clamp(std::fabs(fwd) / std::max(steerFadeSpeed, 0.1f), 0.0f, 1.0f);
  float steerAngle = appliedSteer_ * (maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * fade) * kDegToRad;

  // Throttle drives; the brake brakes while rolling forward and reverses at
  // a standstill; pressing forward while rolling backwards brakes.
  float thr = throttle_;
  float brakeTotal = 0.0f;
  bool reverseByBrake = brake_ > 0.05f && thr <= 0.05f && fwd < 1.0f;
  if (reverseByBrake) thr = -brake_;
  float drive = 0.0f;
  if ((thr > 0.0f && fwd < -0.5f) || (thr < 0.0f && fwd > 0.5f)) {
    brakeTotal += brakeForce * std::fabs(thr);
  } else if (thr != 0.0f) {
    if (EngineMotor* m = motor_.get()) {
      drive = m->DriveForce(thr, fwd);
    } else {
      if (!fallbackMotor_) fallbackMotor_ = std::make_unique<EngineMotor>();
      drive = fallbackMotor_->DriveForce(thr, fwd);
    }
  }
  if (!reverseByBrake && brake_ > 0.0f) {
    brakeTotal += brakeForce * brake_;
    drive = 0.0f;
  }
  if (drive == 0.0f && brakeTotal == 0.0f) brakeTotal = rollingResistance;

  // Unflagged sets fall back to: all wheels driven, front wheels steered,
  // rear wheels on the handbrake.
  int powered = 0, handbraked = 0, steered = 0;
  for (VehicleWheel* w : list) {
    powered += w->powered ? 1 : 0;
    handbraked += w->handbraked ? 1 : 0;
    steered += w->steered ? 1 : 0;
  }
  auto steers = [&](const VehicleWheel& w) { return steered > 0 ? w.steered : !w.isRear(); };
  auto handbrakes = [&](const VehicleWheel& w) { return handbraked > 0 ? w.handbraked : w.isRear(); };
  if (handbraked == 0)
    for (VehicleWheel* w : list) handbraked += w->isRear() ? 1 : 0;
  bool allPowered = powered == 0;
  if (allPowered) powered = static_cast<int>(list.size());
  float n = static_cast<float>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    VehicleWheel& w = *list[i];
    internal::WheelCommand& c = cmds[i];
    if (allPowered || w.powered) c.driveForce = drive / static_cast<float>(powered);
    c.brakeForce = brakeTotal / n;
    if (steers(w)) c.steerAngle = steerAngle;
    if (handbrakes(w) && handbrake_ > 0.0f) {
      c.brakeForce += handbrakeForce * handbrake_ / static_cast<float>(std::max(handbraked, 1));
      c.gripFactor = 1.0f + (handbrakeGrip - 1.0f) * handbrake_;
      if (handbrake_ > 0.5f) c.driveForce = 0.0f;
    }
  }
}

void VehicleBody::ApplyAirControl() {
  if (groundedWheels() > 0 || (yaw_ == 0.0f && pitch_ == 0.0f)) return;
  physics::Rigidbody* rb = rigidbody();
  core::Transform& t = transform();
  // Positive yaw turns right; positive pitch lifts the nose.
  Vec3 w = t.up() * (yaw_ * airYawAcceleration) - t.right() * (pitch_ * airPitchAcceleration);
  rb->AddTorque(w, physics::ForceMode::Acceleration);
}

void VehicleBody::SimulateStep(internal::StepContext& ctx) {
  if (!built_ || !isActiveAndEnabled()) return;
  physics::Rigidbody* rb = rigidbody();
  if (!rb || rb->isKinematic()) return;
  // A resting vehicle with nothing to do stays asleep and costs nothing.
  if (Idle() && rb->IsSleeping()) return;
  if (wheels().size() != wheels_.size()) RebuildWheels();
  EngineMotor* m = motor_.get();
  if (m) m->StepBoost(boostButton_, ctx.dt);
  ComputeWheelCommands(ctx.dt);
  ApplyAirControl();
  if (m && m->boosting()) rb->AddForce(transform().forward() * m->boostForce);
  uint32_t mask = ctx.physics ? ctx.physics->LayerCollisionMask(gameObject().layer()) : 0xFFFFFFFFu;
  const std::vector<VehicleWheel*>& list = wheels();
  rig_->Step(ctx, *rb, list, static_cast<int>(mask));
  grounded_ = 0;
  for (VehicleWheel* w : list) grounded_ += w->grounded() ? 1 : 0;
}

void VehicleBody::OnDestroyed() {
  if (core::Engine::HasCurrent())
    if (auto* sys = core::Engine::Current().FindSystem<VehicleSystem>()) sys->Unregister(*this);
}

}  // namespace platform::vehicle
