#pragma once
// The physics world's record of each object it holds (platform code only;
// includes Bullet): a BodyEntry per Bullet object, a ColliderSlot per
// collider, a JointSlot per joint, and the creation sequence they share.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform::core {
class Transform;
}
namespace platform::physics {
class Collider;
class Joint;
class Rigidbody;
}  // namespace platform::physics

namespace platform::physics::internal {

enum class BodyKind { Rigid, Static, Trigger, Mover };

struct ColliderSlot;

class WorldImpl;
// Creation order shared by colliders and bodies.
uint64_t NextSequence();

struct BodyEntry {
  WorldImpl* world = nullptr;
  BodyKind kind = BodyKind::Static;
  uint64_t sequence = 0;
  Rigidbody* rigidbody = nullptr;                         // Rigid: its body; others: the attached body, if any
  Collider* collider = nullptr;                           // Static, Trigger, Mover: the one collider
  std::vector<ColliderSlot*> children;                    // Rigid: compound children in index order
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // owned shapes (compound last)
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<btVector3>> meshVertices;
  std::vector<std::vector<int>> meshIndices;
  std::unique_ptr<btRigidBody> body;
  btCollisionShape* shape = nullptr;
  bool compound = false;  // Rigid: shape is a btCompoundShape (else its one child's shape)
  uint64_t stamp = 0;     // transform stamp last pushed or written
  Vec3 builtScale{1.0f};
  int layer = 0;
  bool inWorld = false;
  bool needsBuild = true;   // shape (re)build pending
  bool needsReadd = false;  // attributes changed: remove and add again
  bool moving = false;      // moves by transform (kinematic flag in Bullet)
  bool dynamic = false;     // simulated by Bullet
  bool trigger = false;
  bool collides = true;  // detectCollisions of the body
  bool dead = false;
  bool wasActive = false;
  bool meshWarned = false;
  uint64_t staleBoundsAt = 0;  // a trigger's bounds were left to the step of this number
  float dampingDt = -1.0f, dampingDrag = -1.0f, dampingAngular = -1.0f;
  Vec3 preVelocity{0.0f};
};

// A volume or kinematic body that follows its transform but touches nothing
// and is found by no query (a ragdoll carried while its person lives): Bullet
// keeps it asleep, its bounds are left where they are and it pairs with
// nothing; it enters the world in full when it starts to collide.
inline bool Inert(const BodyEntry& e) {
  return !e.collides && !e.dynamic;
}

// Broadphase filter groups (Bullet's group / mask test runs before the
// pairing rules): solid volumes that never moved, and the rest. Inert
// objects have neither group and no mask.
constexpr int kGroupMoving = 1;
constexpr int kGroupStaticSolid = 2;

struct ColliderSlot {
  WorldImpl* world = nullptr;
  Collider* collider = nullptr;
  BodyEntry* entry = nullptr;
  int child = -1;                 // index in a Rigid compound
  Rigidbody* attached = nullptr;  // resolved attached body
  bool needsResolve = true;
  uint64_t stamp = 0;
  btTransform local;  // Rigid child: pose in the body's frame
  // The collider's transform and its parents when it was last resolved: while
  // they are the same, its attached body is too (bodies added or removed
  // above it mark it for resolving themselves). A deeper chain than it holds
  // never counts as the same.
  static constexpr size_t kAncestryDepth = 16;
  const core::Transform* ancestry[kAncestryDepth] = {};
  size_t ancestryDepth = 0;
  bool SameAncestry() const;
  void NoteAncestry();
};

struct JointSlot {
  WorldImpl* world = nullptr;
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
  bool warned = false;
  // Frames in each body, taken at the first build and kept across rebuilds
  // (a ragdoll that leaves and re-enters the world keeps its rest pose).
  bool framed = false;
  btTransform frameA, frameB;
};

}  // namespace platform::physics::internal
