/*
 * Turns driver controls into per-wheel commands and hands them to the rig together with the
 * Rigidbody. One controller at a time may Write(); SimulateStep() copies the controls, steps the
 * boost, computes the commands, adds air torque and boost force, then runs the rig and counts the
 * grounded wheels. The commands match the live wheel list by index, so both must come from the
 * same set of wheels. OnFirstFrame() has to finish before a step does any work.
 */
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

void VehicleBody::Describe(core::TypeBuilder<VehicleBody>& t) {
  t.Name("VehicleBody");
}

VehicleBody::VehicleBody() : rig_(std::make_unique<internal::VehicleRig>()) {}
VehicleBody::~VehicleBody() = default;

// ---------------------------------------------------------------- controls

void VehicleBody::HandControlTo(core::Component* controller) {
  // Handing over to the current controller changes nothing, while null parks the controls even if
  // nobody was driving.
  if (controller && controller == controller_.get()) return;
  controller_ = core::RefTo(controller);
  if (!controller) controls_ = controls_.Parked();
}

bool VehicleBody::Write(const core::Component& from, const VehicleControls& controls) {
  // With no controller set the pointer is null, so every write is refused. Only the first refusal
  // is logged; a writer that tries each step would otherwise fill the log.
  if (&from != controller_.get()) {
    if (!warnedForeignWrite_) {
      warnedForeignWrite_ = true;
      core::Component* current = controller_.get();
      core::Log::Line("VehicleBody on " + gameObject().name() + ": controls from " + from.typeName() + " on " +
                      from.gameObject().name() + " refused; " +
                      (current ? current->typeName() + " on " + current->gameObject().name() : std::string("nobody")) +
                      " drives it");
    }
    return false;
  }
  controls_ = controls.Clamped();
  return true;
}

// ---------------------------------------------------------------- read-outs

int VehicleBody::groundedWheels() const {
  return grounded_;
}

bool VehicleBody::Idle() const {
  const VehicleControls& c = controls_;
  // Steering still on its way to the target counts as work, so the body is not left asleep with
  // half-turned wheels.
  return c.throttle == 0.0f && c.brake == 0.0f && c.handbrake == 0.0f && !c.boost && c.steer == appliedSteer_;
}

physics::Rigidbody* VehicleBody::rigidbody() const {
  if (physics::Rigidbody* rb = body_.get()) return rb;
  physics::Rigidbody* rb = GetComponent<physics::Rigidbody>();
  body_ = core::RefTo(rb);
  return rb;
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
  // The result is one shared buffer refilled by each call, so a reference kept from an earlier
  // call changes with it. Wheels that are gone drop out.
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
  // SimulateStep() does nothing until this is set, so the wheels and motor have been looked up
  // before the first command.
  built_ = true;
  if (Cull && onCullProxy) onCullProxy(*this);
}

void VehicleBody::RebuildWheels() {
  wheels_.clear();
  core::Transform& root = transform();
  for (VehicleWheel* w : gameObject().GetComponentsInChildren<VehicleWheel>(true)) {
    // Written as negated comparisons so that NaN fails too. One bad value resets all three
    // settings.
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
  const VehicleControls& in = stepControls_;
  auto& cmds = rig_->commands;
  cmds.assign(list.size(), internal::WheelCommand{});
  if (list.empty()) return;

  float fwd = forwardSpeed();
  appliedSteer_ = MoveTowards(appliedSteer_, in.steer, std::max(steerRate, 0.0f) * dt);
  // At half of steerFadeSpeed the limit lies midway: angles of 30 and 10 degrees would give 20 at
  // full steer.
  float fade = std::clamp(std::fabs(fwd) / std::max(steerFadeSpeed, 0.1f), 0.0f, 1.0f);
  float steerAngle = appliedSteer_ * (maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * fade) * kDegToRad;

  // Throttle drives; the brake brakes while rolling forward and reverses at
  // a standstill; pressing forward while rolling backwards brakes.
  float thr = in.throttle;
  float brakeTotal = 0.0f;
  // Holding the brake at 2 m/s takes the plain brake path below. Under 1 m/s it becomes negative
  // throttle, which still brakes above 0.5 m/s and drives backwards from there, so braking has no
  // gap at the handover.
  bool reverseByBrake = in.brake > 0.05f && thr <= 0.05f && fwd < 1.0f;
  if (reverseByBrake) thr = -in.brake;
  float drive = 0.0f;
  if ((thr > 0.0f && fwd < -0.5f) || (thr < 0.0f && fwd > 0.5f)) {
    brakeTotal += brakeForce * std::fabs(thr);
  } else if (thr != 0.0f) {
    if (EngineMotor* m = motor_.get()) {
      drive = m->DriveForce(thr, fwd);
    } else {
      // Stands in with default settings when there is no motor. Its boost is not stepped, so it
      // keeps the normal top speed.
      if (!fallbackMotor_) fallbackMotor_ = std::make_unique<EngineMotor>();
      drive = fallbackMotor_->DriveForce(thr, fwd);
    }
  }
  // The brake overrides the throttle: drive is dropped even though the motor may already have
  // updated its gear and rpm for it.
  if (!reverseByBrake && in.brake > 0.0f) {
    brakeTotal += brakeForce * in.brake;
    drive = 0.0f;
  }
  // The motor returns 0 at its top speed, so this applies there as well as when coasting.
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
    // The force is shared, not repeated: 6000 N over two powered wheels is 3000 N each.
    if (allPowered || w.powered) c.driveForce = drive / static_cast<float>(powered);
    c.brakeForce = brakeTotal / n;
    if (steers(w)) c.steerAngle = steerAngle;
    if (handbrakes(w) && in.handbrake > 0.0f) {
      c.brakeForce += handbrakeForce * in.handbrake / static_cast<float>(std::max(handbraked, 1));
      // Blends from full grip to handbrakeGrip: a setting of 0.4 at half handbrake gives 0.7.
      c.gripFactor = 1.0f + (handbrakeGrip - 1.0f) * in.handbrake;
      if (in.handbrake > 0.5f) c.driveForce = 0.0f;
    }
  }
}

void VehicleBody::ApplyAirControl() {
  const float yaw = stepControls_.yaw, pitch = stepControls_.pitch;
  // The count comes from the previous rig step, as this runs before the current one. The body is
  // not tested for null below because SimulateStep() has already done so.
  if (groundedWheels() > 0 || (yaw == 0.0f && pitch == 0.0f)) return;
  physics::Rigidbody* rb = rigidbody();
  core::Transform& t = transform();
  // Positive yaw turns right; positive pitch lifts the nose.
  Vec3 w = t.up() * (yaw * airYawAcceleration) - t.right() * (pitch * airPitchAcceleration);
  rb->AddTorque(w, physics::ForceMode::Acceleration);
}

void VehicleBody::SimulateStep(internal::StepContext& ctx) {
  // The one read of the controls this step; what follows works on the copy.
  stepControls_ = controls_;
  if (!built_ || !isActiveAndEnabled()) return;
  physics::Rigidbody* rb = rigidbody();
  if (!rb || rb->isKinematic()) return;
  // A resting vehicle with nothing to do stays asleep and costs nothing.
  if (Idle() && rb->IsSleeping()) return;
  // A size difference means that a wheel is gone; rebuilding drops the dead entry and resets the
  // rig to the new set.
  if (wheels().size() != wheels_.size()) RebuildWheels();
  EngineMotor* m = motor_.get();
  // Runs before the wheel commands because DriveForce() picks its top speed by the boost state set
  // here.
  if (m) m->StepBoost(stepControls_.boost, ctx.dt);
  ComputeWheelCommands(ctx.dt);
  ApplyAirControl();
  if (m && m->boosting()) rb->AddForce(transform().forward() * m->boostForce);
  // Without a physics world all 32 bits are set, so no layer is left out.
  uint32_t mask = ctx.physics ? ctx.physics->LayerCollisionMask(gameObject().layer()) : 0xFFFFFFFFu;
  const std::vector<VehicleWheel*>& list = wheels();
  rig_->Step(ctx, *rb, list, static_cast<int>(mask));
  grounded_ = 0;
  for (VehicleWheel* w : list) grounded_ += w->grounded() ? 1 : 0;
}

void VehicleBody::OnDestroyed() {
  // At shutdown the engine or the system may already be gone, so neither is assumed to exist.
  if (core::Engine::HasCurrent())
    if (auto* sys = core::Engine::Current().FindSystem<VehicleSystem>()) sys->Unregister(*this);
}

}  // namespace platform::vehicle
