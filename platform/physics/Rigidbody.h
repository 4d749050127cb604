#pragma once
// A body moved by the simulation (or, when kinematic, by its transform).
// The colliders on its object and below it (down to the next Rigidbody)
// form its shape. While enabled and active it lives in the scene's world:
// a dynamic body writes its pose back to its transform after every physics
// step; setting the transform (or `SetPosition`) teleports it and keeps its
// velocity; a kinematic body follows its transform and pushes dynamic ones.
// Hooks: OnEnable / OnDisable / OnDestroyed add and remove it.
//
// Values may be set before the body enters the world; they are kept while
// it is out of the world. The centre of mass is the transform origin plus
// `centerOfMass` (local axes), not derived from the colliders.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::physics {

namespace internal {
struct BodyEntry;
class WorldImpl;
}  // namespace internal

enum class ForceMode {
  Force,           // continuous, mass dependent: applied over the next step
  Impulse,         // instant, mass dependent
  VelocityChange,  // instant, mass independent
  Acceleration,    // continuous, mass independent
};

// Bit values of the axes a body may not move along or turn about.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public core::Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Off: the body's colliders neither touch nor report nor block queries.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  Vec3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& local);
  // Angular speed cap in radians per second (7 by default).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  // Radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // World pose of the body (its transform's pose while out of the world).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports the body and its transform now; velocity is kept.
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Moves the body to the pose during the next physics step (a kinematic
  // body gets the matching velocity, so it pushes what it meets).
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  // Forces and torques in world axes; the relative forms take local axes.
  // Everything added is applied at the next physics step.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Grows whenever any body is handed a move, force or torque to apply.
  static uint64_t PendingChanges();

  // A body falls asleep once its speed and its angular speed have stayed
  // below these for two seconds; any move, force or torque handed to it
  // restarts that clock.
  static constexpr float kSleepSpeed = 0.1f;         // m/s
  static constexpr float kSleepAngularSpeed = 0.1f;  // rad/s
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  // Creation order of bodies (deterministic iteration).
  uint64_t creationSequence() const { return sequence_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  friend class internal::WorldImpl;
  void Changed();  // a body value changed: rebuilt at the next sync

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  bool useGravity_ = true;
  uint32_t constraints_ = kFreezeNone;
  Vec3 centerOfMass_{0.0f};
  float maxAngularVelocity_ = 7.0f;

  // Kept while out of the world; the Bullet body holds the live values.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  bool sleeping_ = false;
  // Added since the last step (world axes).
  Vec3 pendingForce_{0.0f};
  Vec3 pendingTorque_{0.0f};
  Vec3 pendingDeltaV_{0.0f};
  Vec3 pendingDeltaW_{0.0f};
  Vec3 pendingAngularImpulse_{0.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0.0f};
  Quat moveRotation_{1, 0, 0, 0};

  uint64_t sequence_ = 0;
  internal::BodyEntry* entry_ = nullptr;
};

}  // namespace platform::physics
