/*
 * Runs one Bullet ray-cast vehicle: wheel settings and commands go in, wheel contacts come out.
 * Each step first checks that the body, world and wheel count are the ones it was built on and
 * rebuilds if not, then applies the commands, updates Bullet and reads the results back. Index i
 * ties together a wheel, its command and Bullet's wheel, so the list must keep its order until the
 * next Reset.
 */
#include "platform/vehicle/internal/VehicleRig.h"

#include <cmath>
#include <limits>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/internal/WheelRays.h"

namespace platform::vehicle::internal {

namespace ph = physics::internal;

namespace {

// A mark for each build, never 0 or -1 (a fresh Bullet object's user index).
int NextMark() {
  // One counter serves all rigs, so a body marked by another rig is not mistaken for this one's.
  // After the largest int it restarts at 1.
  static int last = 0;
  last = last == std::numeric_limits<int>::max() ? 1 : last + 1;
  return last;
}

}  // namespace

VehicleRig::VehicleRig() = default;
VehicleRig::~VehicleRig() = default;

// The vehicle points at the ray caster, so it is released first. The old body may already be gone,
// so its pointer is dropped without touching the body.
void VehicleRig::Reset() {
  vehicle_.reset();
  raycaster_.reset();
  body_ = nullptr;
  world_ = nullptr;
  wheelCount_ = 0;
}

void VehicleRig::Build(btDiscreteDynamicsWorld& world, btRigidBody& body, physics::Rigidbody& chassis,
                       const std::vector<VehicleWheel*>& wheels, int layerMask) {
  Reset();
  raycaster_ = std::make_unique<WheelRays>(world, &body, static_cast<uint32_t>(layerMask));
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, &body, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // +x right, +y up, +z forward
  for (VehicleWheel* w : wheels) {
    // The axle points left so that Bullet's rolling direction (up x axle) is +z.
    vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), w->suspensionDistance,
                       w->effectiveRadius(), tuning_, w->steered);
    w->settingsDirty = true;
  }
  // The wheels were added with a zero connection point; the real one is filled in here, before any
  // update casts a ray from it.
  for (size_t i = 0; i < wheels.size(); ++i) CopySettings(static_cast<int>(i), *wheels[i], chassis.centerOfMass());
  vehicle_->resetSuspension();
  mark_ = NextMark();
  body.setUserIndex3(mark_);
  body_ = &body;
  world_ = &world;
  wheelCount_ = wheels.size();
}

void VehicleRig::CopySettings(int index, const VehicleWheel& wheel, const Vec3& centerOfMass) {
  btWheelInfo& info = vehicle_->getWheelInfo(index);
  float rest = std::max(wheel.suspensionDistance, 0.01f);
  // The top of the spring, measured from the centre of mass, which is the origin of Bullet's
  // chassis frame. With rest height -0.1, spring 0.3 and centre of mass at -0.2, y is -0.1 + 0.3 +
  // 0.2 = 0.4.
  Vec3 hardPoint = wheel.restPosition() + Vec3(0, rest, 0) - centerOfMass;
  info.m_chassisConnectionPointCS = ph::ToBt(hardPoint);
  info.m_suspensionRestLength1 = rest;
  // Travel equals the full spring length, so the spring may compress to zero: 0.3 m gives 30 cm.
  info.m_maxSuspensionTravelCm = rest * 100.0f;
  info.m_wheelsRadius = std::max(wheel.effectiveRadius(), 0.02f);
  info.m_suspensionStiffness = wheel.suspensionSpring;
  info.m_wheelsDampingCompression = wheel.suspensionDamper;
  info.m_wheelsDampingRelaxation = wheel.suspensionRebound;
  info.m_frictionSlip = wheel.effectiveGrip();
  info.m_rollInfluence = wheel.rollInfluence;
  float invMass = vehicle_->getRigidBody()->getInvMass();
  // Zero inverse mass counts as 1 kg, which avoids a division by zero. The cap below is eight
  // times the chassis weight for each wheel: 1200 kg gives 94176 N.
  float mass = invMass > 0.0f ? 1.0f / invMass : 1.0f;
  info.m_maxSuspensionForce = mass * 9.81f * 8.0f;
}

bool VehicleRig::Step(StepContext& ctx, physics::Rigidbody& chassis, const std::vector<VehicleWheel*>& wheels,
                      int layerMask) {
  // The world was synced once for all vehicles; read the body directly.
  const ph::BodyEntry* entry = ph::WorldImpl::EntryOf(chassis);
  btRigidBody* body = entry && entry->inWorld && entry->dynamic ? entry->body.get() : nullptr;
  if (!body || wheels.empty()) {
    Reset();
    // Without this the wheels would go on reporting ground from a step before the body left the
    // world.
    for (VehicleWheel* w : wheels) w->mutableContact().grounded = false;
    return false;
  }
  // Addresses alone are not enough: a replacement body (or world) may be
  // allocated where the old one was.
  if (body != body_ || body->getUserIndex3() != mark_ || &ctx.world != world_ || wheels.size() != wheelCount_ ||
      !vehicle_)
    Build(ctx.world, *body, chassis, wheels, layerMask);

  bool wake = false;
  for (size_t i = 0; i < wheels.size(); ++i) {
    VehicleWheel& w = *wheels[i];
    if (w.settingsDirty) {
      CopySettings(static_cast<int>(i), w, chassis.centerOfMass());
      w.settingsDirty = false;
    }
    btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
    WheelCommand cmd = i < commands.size() ? commands[i] : WheelCommand{};
    // Compared before m_steering is overwritten below. Brakes do not wake the body, so a vehicle
    // held by its handbrake can stay asleep.
    if (cmd.driveForce != 0.0f || std::fabs(cmd.steerAngle - info.m_steering) > 1e-4f) wake = true;
    info.m_engineForce = cmd.driveForce;
    // Bullet brakes by an impulse cap per step, and only wheels without drive.
    info.m_brake = cmd.driveForce != 0.0f ? 0.0f : std::max(cmd.brakeForce, 0.0f) * ctx.dt;
    info.m_steering = cmd.steerAngle;
    // Starts from the wheel's own grip each step, so the factor never compounds: 1.6 * 0.35 =
    // 0.56, and 1.6 again once the factor is back to 1.
    info.m_frictionSlip = w.effectiveGrip() * cmd.gripFactor;
  }
  if (wake) body->activate(true);
  if (!body->isActive()) return true;  // resting: the contacts of the last step stand

  // The update casts the wheel rays through this ray caster, so the shared broadphase look-up has
  // to be done before it.
  raycaster_->Gather(*vehicle_);
  vehicle_->updateVehicle(ctx.dt);
  raycaster_->Clear();

  const btTransform& chassisPose = body->getWorldTransform();
  const btMatrix3x3& basis = chassisPose.getBasis();
  for (size_t i = 0; i < wheels.size(); ++i) {
    btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
    // Wraps to within half a turn either way, so 7.0 becomes about 0.717; it is an angle, not a
    // distance rolled.
    info.m_rotation = std::remainder(info.m_rotation, 6.2831853f);  // keeps its precision on long drives
    WheelContact& c = wheels[i]->mutableContact();
    c.grounded = info.m_raycastInfo.m_isInContact;
    c.point = ph::FromBt(info.m_raycastInfo.m_contactPointWS);
    c.normal = ph::FromBt(info.m_raycastInfo.m_contactNormalWS);
    c.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    c.suspensionForce = c.grounded ? info.m_wheelsSuspensionForce : 0.0f;
    c.rotation = info.m_rotation;
    c.steerAngle = info.m_steering;
    if (c.grounded) {
      // At zero steer, heading is the chassis' +z and right its +x; a positive angle swings
      // heading towards +x. The velocity is taken at the contact point, so the body's spin counts
      // towards slip too.
      float s = info.m_steering;
      btVector3 heading = basis * btVector3(std::sin(s), 0, std::cos(s));
      btVector3 right = basis * btVector3(std::cos(s), 0, -std::sin(s));
      btVector3 v =
          body->getVelocityInLocalPoint(info.m_raycastInfo.m_contactPointWS - body->getCenterOfMassPosition());
      c.sidewaysSlip = v.dot(right);
      c.forwardSpeed = v.dot(heading);
      // Bullet reports 1 for full grip, so the value is flipped: 0.7 becomes a skid of 0.3.
      c.skid = std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f);
    } else {
      c.sidewaysSlip = 0.0f;
      c.forwardSpeed = 0.0f;
      c.skid = 0.0f;
    }
  }
  return true;
}

}  // namespace platform::vehicle::internal
