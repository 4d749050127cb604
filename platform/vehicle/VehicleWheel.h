#pragma once
// One wheel of a VehicleBody: a ray-cast suspension and tyre. The object
// carrying it stands where the wheel's centre is with the spring fully
// extended, below its suspension object (a child of the vehicle root), with
// axes aligned to the root. Its visual, `rim` (its first child unless set),
// is moved by the wheel every frame: up and down with the spring, turned by
// the steering and spun by the rolling.
//
// Deflate() (a shot at the wheel's "Wheel" collider) shrinks the rolling
// radius, cuts the grip and flattens the wheel visibly: the wheel object's
// vertical scale drops to `flatScale`, so the rim looks squashed at the
// bottom while it spins. Every wheel carries a TireMarks component (added
// on creation when missing).
//
// Hooks: OnCreate (adds TireMarks), OnFirstFrame (finds the rim), OnFrame
// (poses the rim). The read-outs are written by the vehicle's simulation
// after every physics step.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}

namespace platform::vehicle {

class VehicleBody;

// The tyre's state after the last physics step (world axes).
struct WheelContact {
  bool grounded = false;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float suspensionLength = 0.0f;  // current spring length, metres
  float suspensionForce = 0.0f;   // newtons
  float sidewaysSlip = 0.0f;      // sideways speed of the contact, m/s (+ to the vehicle's right)
  float forwardSpeed = 0.0f;      // rolling speed of the contact, m/s
  float skid = 0.0f;              // 0 gripping .. 1 the tyre is past its friction limit
  float rotation = 0.0f;          // radians rolled
  float steerAngle = 0.0f;        // radians, + to the right
};

class VehicleWheel : public core::Component {
 public:
  static void Describe(core::TypeBuilder<VehicleWheel>& t) { t.Name("VehicleWheel"); }

  // ---- settings ----
  float radius = 0.35f;
  float width = 0.25f;
  float suspensionDistance = 0.3f;  // spring length at rest (fully extended), metres
  float suspensionSpring = 35.0f;   // stiffness per unit of vehicle mass, 1/s^2
  float suspensionDamper = 2.4f;    // damping while compressing, per unit of mass
  float suspensionRebound = 3.4f;   // damping while extending, per unit of mass
  float grip = 1.6f;                // friction coefficient of the tyre
  float rollInfluence = 0.1f;       // how much cornering forces roll the body (0..1)
  bool steered = false;
  bool powered = false;
  bool handbraked = false;  // the handbrake locks and loosens this wheel
  float deflatedRadiusFactor = 0.8f;
  float deflatedGripFactor = 0.5f;
  float flatScale = 0.8f;
  core::Ref<core::Transform> rim;

  // ---- deflation ----
  void Deflate();
  void Reinflate();
  bool deflated() const { return deflated_; }
  float effectiveRadius() const { return deflated_ ? radius * deflatedRadiusFactor : radius; }
  float effectiveGrip() const { return deflated_ ? grip * deflatedGripFactor : grip; }

  // ---- read-outs ----
  const WheelContact& contact() const { return contact_; }
  bool grounded() const { return contact_.grounded; }
  // How much the tyre slides, 0..1: sideways speed over 5 m/s, or the
  // friction limit reached, whichever is larger; 0 in the air.
  float slip() const;
  // True when the wheel sits behind the vehicle root (a rear wheel).
  bool isRear() const { return restPosition_.z < 0.0f; }
  // Centre with the spring fully extended, in the vehicle root's axes.
  Vec3 restPosition() const { return restPosition_; }
  VehicleBody* vehicle() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // ---- written by the vehicle ----
  WheelContact& mutableContact() { return contact_; }
  void SetRestPosition(const Vec3& p) { restPosition_ = p; }
  // Set when a setting that the simulation copies has changed.
  bool settingsDirty = true;

 private:
  void FindRim();

  WheelContact contact_;
  Vec3 restPosition_{0.0f};
  bool deflated_ = false;
  bool rimFound_ = false;
  Quat rimRestRotation_{1, 0, 0, 0};
  Vec3 rimRestPosition_{0.0f};
  Vec3 shown_{-1e9f};  // travel, steer and roll last put on the rim
};

}  // namespace platform::vehicle
