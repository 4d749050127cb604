#pragma once
// Inside of PhysicsWorld (platform code only; includes Bullet). Entries:
//   Rigid   - one per Rigidbody in the world: a btRigidBody whose compound
//             shape holds the body's solid (non-trigger, convex) colliders;
//   Static  - one per solid collider without a body, and per mesh or plane;
//   Trigger - one per trigger collider (follows its transform);
//   Mover   - one per CharacterMover.
// Every Bullet object's user pointer is its BodyEntry. Structure changes
// (enable, disable, re-parent, shape edits) are queued and applied by Sync.
// Files (all in internal/):
//   WorldImpl.h, WorldImpl.cpp  this class: the Bullet world's life, the
//                               registration of components, counts, scene
//                               loads
//   WorldRecords.h              the records: BodyEntry, ColliderSlot,
//                               JointSlot, the creation sequence
//   BulletMath.h                conversions to and from Bullet's math
//   WorldShapes.h, .cpp         Bullet shapes of the collider kinds
//   WorldBodies.cpp             entries: which body a collider belongs to,
//                               building Bullet bodies, the pairing rules,
//                               contact surfaces, collider poses
//   WorldSync.cpp               bringing Bullet in line with the transforms,
//                               the step, the write-back of poses
//   WorldJoints.cpp             joint slots and their Bullet constraints
//   WorldReports.cpp,           trigger and collision reports after a step
//   ReportList.h                and the records they are made from
//   BulletAccess.h              what other platform packages may reach
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ReportList.h"
#include "platform/physics/internal/WorldRecords.h"
#include "platform/physics/internal/WorldShapes.h"

namespace platform::core {
class Engine;
class GameObject;
class Component;
}  // namespace platform::core

namespace platform::physics {
class Joint;
class MeshCollider;
class CharacterMover;
struct Collision;
}  // namespace platform::physics

namespace platform::physics::internal {

using StepAction = std::function<void(btDiscreteDynamicsWorld&, float)>;

class WorldImpl {
 public:
  explicit WorldImpl(core::Engine& engine);
  ~WorldImpl();

  // ---- registration (from the components' hooks) ----
  void AddCollider(Collider& c);
  // `report` false: no exit reports (the collider is being freed).
  void RemoveCollider(Collider& c, bool report = true);
  void ColliderShapeChanged(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  void RigidbodyChanged(Rigidbody& rb);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void JointChanged(Joint& j);

  // ---- stepping ----
  void Sync();
  // Queries skip trigger volumes unless asked, so a query's sync leaves the
  // bounds of the triggers it moves to the next step; this brings them up to
  // date for a query that may find triggers (and for SyncTransforms).
  void RefreshTriggerBounds();
  void Step(float dt);
  void SceneUnloading();
  void SceneLoaded();

  // ---- queries ----
  bool QueryAccepts(const BodyEntry& e, const Collider& c, uint32_t mask, bool triggers) const;
  Collider* ColliderOf(const BodyEntry& e, int childIndex) const;
  static BodyEntry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
  }
  static BodyEntry* EntryOf(const Rigidbody& rb) { return rb.entry_; }
  static ColliderSlot* SlotOf(const Collider& c) { return c.slot_; }
  // Nearest Rigidbody in the world on the collider's object or above.
  static Rigidbody* FindBody(const Collider& c);
  bool ShouldPair(const BodyEntry& a, const BodyEntry& b) const;
  bool LayersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }

  Vec3 WorldUp() const;
  PhysicsCounts Counts() const;
  // Every object leaves and re-enters the world (the pairing rules changed).
  void RefilterAll();

  // ---- values ----
  core::Engine& engine;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  std::string layerNames[32];
  uint32_t layerMatrix[32];
  uint32_t ignoresStaticSolids = 0;  // layers whose trigger volumes skip solids that never moved
  uint64_t generation = 0;
  bool unloading = false;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btActionInterface> actionAdapter;

  std::map<int, StepAction> stepActions;
  int nextActionId = 1;
  // A kept list of the colliders at and under a body (AddRigidbody, a body's
  // collision switch), filled and read with no hook between.
  std::vector<Collider*> collidersBelow;

 private:
  friend class ReportBuilder;
  void CreateWorld();
  void DestroyWorld();
  void ResolveCollider(ColliderSlot& s);
  void Detach(ColliderSlot& s);
  BodyEntry* NewEntry(BodyKind kind, uint64_t sequence);
  void KillEntry(BodyEntry* e);
  void BuildEntry(BodyEntry& e);
  void ConfigureBody(BodyEntry& e);
  void AddToWorld(BodyEntry& e);
  void RemoveFromWorld(BodyEntry& e);
  void PushPoses();
  // Between structure changes a query's sync visits only what may have
  // moved: resting entries (solid or trigger volumes that never moved) only
  // when one of their transforms or any layer changed, the others only when
  // one of theirs changed or a body was handed a move or a force. A step's
  // sync likewise skips the resting entries when none of them changed.
  bool RestingUnchanged() const;
  bool AwakeUnchanged() const;
  void NoteWatched();
  void NoteAwakeSeen();
  // Watches `t` for the awake entry at `awakeIndex` (Transform watch keys:
  // one key per transform, which leads to every awake entry that follows it).
  void WatchFor(core::Transform& t, uint32_t awakeIndex);
  // Pushes the awake entries whose transforms moved since the last visit
  // (Transform::WatchedMoves) and, with `allBodies`, every awake body, in
  // the order of `awakeEntries`.
  void PushMovedAwake(bool allBodies);
  void PushRigid(BodyEntry& e);
  void PushSingle(BodyEntry& e);
  // The object's broadphase bounds after a move; left to the step for the
  // objects it updates itself (awake ones), never for inert ones.
  // A moving trigger's bounds wait for the step too when a query's sync
  // moves it (see RefreshTriggerBounds).
  void UpdateBounds(btRigidBody& b, BodyEntry& e);
  // The kinematic velocity Bullet gives awake kinematic bodies at the start
  // of a step, for the inert ones it keeps asleep (a ragdoll made live keeps
  // the motion it was carried with).
  void SaveInertMotion(float dt);
  void FilterOf(const BodyEntry& e, int& group, int& mask) const;
  void WriteBack();
  void BuildJoints();
  void DestroyJointsOf(BodyEntry* e);
  void DestroyJoint(JointSlot& j);
  void CompactEntries();
  btTransform BodyPose(const BodyEntry& e) const;
  void Report();
  void QueueExitsFor(Collider& c);
  void Deliver(ReportList& reports);
  void MakePending(PendingReport& r, PendingReport::Kind kind, Collider* a, Collider* b);

  std::vector<std::unique_ptr<ColliderSlot>> colliderSlots;
  std::vector<std::unique_ptr<JointSlot>> jointSlots;
  std::vector<std::unique_ptr<BodyEntry>> entries;  // creation order of entries
  // Records given up, kept for the next object switched on (with the lists'
  // storage of the entries), so the cullers' switching takes no memory.
  std::vector<std::unique_ptr<ColliderSlot>> spareColliderSlots;
  std::vector<std::unique_ptr<JointSlot>> spareJointSlots;
  std::vector<std::unique_ptr<BodyEntry>> spareEntries;
  // BuildEntry's hold of an entry's old shapes while it builds the new ones.
  struct BuildLists {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
    std::vector<std::vector<btVector3>> meshVertices;
    std::vector<std::vector<int>> meshIndices;
  } oldBuild;
  bool entriesDirty = false;
  bool structureDirty = false;
  bool jointsDirty = false;
  bool inSync = false;
  bool inStep = false;
  std::vector<BodyEntry*> awakeEntries;     // in the world and not resting, in `entries` order
  std::vector<BodyEntry*> inertEntries;     // in the world and inert (their transforms are not watched)
  std::vector<BodyEntry*> dynamicEntries;    // the simulated ones among the awake, in `entries` order
  std::vector<uint32_t> awakeBodies;        // indices in awakeEntries of the Rigid ones
  // Watch key -> the awake entries that follow the transform with that key:
  // keyFirst[key] is the first link, each link names one entry and the next.
  static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
  struct KeyLink {
    uint32_t awakeIndex;
    uint32_t next;
  };
  std::vector<uint32_t> keyFirst;
  std::vector<KeyLink> keyLinks;
  uint64_t watchEpoch = 0;                  // Transform watch epoch of the entries' transforms
  uint64_t restingChanges = 0;              // Transform::WatchedChanges(kRestingGroup) when last visited
  uint64_t awakeChanges = 0;                // Transform::WatchedChanges(kAwakeGroup) when last visited
  uint64_t layerChanges = 0;                // GameObject::LayerChanges() then
  uint64_t pendingChanges = 0;              // Rigidbody::PendingChanges() then
  float syncDt = 0.0f;                      // step length while syncing for a step; 0 for queries
  uint64_t stepNumber = 1;                  // grows after every Bullet step
  bool staleTriggerBounds = false;          // some trigger's bounds wait for the step
  std::vector<PairRecord> triggerPairs;     // overlapping now (sorted)
  std::vector<ContactRecord> contactPairs;  // touching now (sorted)
  ReportList queuedExits;
  // Report's and WriteBack's working lists, kept from step to step so a step
  // allocates nothing for them.
  struct StepScratch {
    std::vector<PairRecord> triggers, gone, came;
    std::vector<ContactRecord> contacts, merged, hits;
    std::vector<uint32_t> order;
    std::vector<uint32_t> movedKeys;  // PushMovedAwake's
    std::vector<uint64_t> visit;
    std::vector<std::pair<std::pair<int, size_t>, BodyEntry*>> moved;
    ReportList reports, more;
    // Each receiver object's components as they were when delivery began,
    // one list per nesting level of delivery.
    std::vector<std::vector<std::shared_ptr<core::Component>>> receivers;
    size_t deliveryDepth = 0;
  } scratch;
};

}  // namespace platform::physics::internal
