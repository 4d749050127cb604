// WorldImpl: bringing Bullet in line with the transforms, the step itself
// and writing poses back.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

namespace {

// Carries poses and forces to Bullet, steps it and brings the results back. Step runs Sync, the
// simulation, WriteBack and Report in that order; between steps Sync runs with syncDt at zero.
// While the change counters and dirty flags say the world's make-up is the same, Sync takes a
// short path over the lists NoteWatched made; otherwise it resolves, builds and pushes everything
// and has those lists made again. Change stamps link the two directions: WriteBack records the
// ones it causes, so PushRigid does not take a written pose for a move by hand.
bool NearlySame(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

bool IsZero(const Vec3& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Bullet damps by (1 - d)^dt; the bodies' drag slows by 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
  // Drag 1 at dt 0.02 keeps 1 / 1.02 = 0.9804 per step. To the power 50 that is about 0.3715, so d
  // is about 0.6285, and Bullet's 0.3715^0.02 gives 0.9804 again.
  float perStep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

int Depth(const core::Transform& t) {
  int d = 0;
  for (const core::Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

constexpr int kRestingGroup = 0;
constexpr int kAwakeGroup = 1;

// True until the volume's first move, when PushSingle sets moving and it joins the awake entries.
bool Resting(const BodyEntry& e) {
  return (e.kind == BodyKind::Static || e.kind == BodyKind::Trigger) && !e.moving && e.collider;
}

}  // namespace

// True when nothing asks for a full pass. A watchEpoch of 0 counts as changed.
bool WorldImpl::RestingUnchanged() const {
  return watchEpoch != 0 && watchEpoch == core::Transform::WatchEpoch() &&
         restingChanges == core::Transform::WatchedChanges(kRestingGroup) &&
         layerChanges == core::GameObject::LayerChanges() && !structureDirty && !entriesDirty && !jointsDirty;
}

bool WorldImpl::AwakeUnchanged() const {
  return awakeChanges == core::Transform::WatchedChanges(kAwakeGroup) && pendingChanges == Rigidbody::PendingChanges();
}

void WorldImpl::NoteWatched() {
  awakeEntries.clear();
  inertEntries.clear();
  dynamicEntries.clear();
  awakeBodies.clear();
  keyFirst.assign(1, kNoLink);  // key 0 means "no key"
  keyLinks.clear();
  watchEpoch = core::Transform::NewWatchEpoch();
  for (auto& e : entries) {
    if (e->dead || !e->body || !e->inWorld) continue;
    if (Inert(*e)) {
      inertEntries.push_back(e.get());
      continue;
    }
    if (Resting(*e)) {
      e->collider->transform().Watch(watchEpoch, kRestingGroup);
      continue;
    }
    const auto index = static_cast<uint32_t>(awakeEntries.size());
    awakeEntries.push_back(e.get());
    if (e->dynamic) dynamicEntries.push_back(e.get());
    if (e->kind == BodyKind::Rigid) {
      awakeBodies.push_back(index);
      WatchFor(e->rigidbody->transform(), index);
      for (ColliderSlot* s : e->children) WatchFor(s->collider->transform(), index);
    } else if (e->collider) {
      WatchFor(e->collider->transform(), index);
    }
  }
  restingChanges = core::Transform::WatchedChanges(kRestingGroup);
  layerChanges = core::GameObject::LayerChanges();
  NoteAwakeSeen();
}

// Ties a transform to an awake entry. keyFirst holds the newest link of a key and that link names
// the one before it, so a transform shared by entries 2 and 5 is keyed once and leads to 5, then
// 2.
void WorldImpl::WatchFor(core::Transform& t, uint32_t awakeIndex) {
  uint32_t key = t.WatchKey(watchEpoch);
  if (key == 0) {
    key = static_cast<uint32_t>(keyFirst.size());
    keyFirst.push_back(kNoLink);
  }
  t.Watch(watchEpoch, kAwakeGroup, key);
  keyLinks.push_back({awakeIndex, keyFirst[key]});
  keyFirst[key] = static_cast<uint32_t>(keyLinks.size() - 1);
}

void WorldImpl::PushMovedAwake(bool allBodies) {
  auto& keys = scratch.movedKeys;
  core::Transform::TakeWatchedMoves(keys);
  // One bit per awake entry, visited in the order of the list (as a walk of
  // the whole list would: the broadphase meets the moved objects in the
  // same order whichever of them moved).
  auto& marks = scratch.visit;
  marks.assign((awakeEntries.size() + 63) / 64, 0);
  // Entry 70 is bit 6 of word 1. Marking it twice changes nothing, so an entry reached through
  // several keys is pushed once.
  auto mark = [&](uint32_t i) { marks[i >> 6] |= uint64_t{1} << (i & 63); };
  for (uint32_t key : keys) {
    if (key >= keyFirst.size()) continue;
    for (uint32_t link = keyFirst[key]; link != kNoLink; link = keyLinks[link].next) mark(keyLinks[link].awakeIndex);
  }
  if (allBodies)
    for (uint32_t i : awakeBodies) mark(i);
  for (size_t word = 0; word < marks.size(); ++word)
    for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      BodyEntry& e = *awakeEntries[word * 64 + static_cast<size_t>(std::countr_zero(bits))];
      if (e.kind == BodyKind::Rigid)
        PushRigid(e);
      else
        PushSingle(e);
    }
}

// Runs after the pushes, because PushRigid itself can move a transform, which could otherwise look
// like a new change.
void WorldImpl::NoteAwakeSeen() {
  awakeChanges = core::Transform::WatchedChanges(kAwakeGroup);
  pendingChanges = Rigidbody::PendingChanges();
}

void WorldImpl::Sync() {
  // Calls made from inside a sync or a Bullet step do nothing, so a half-done pass is not entered
  // again.
  if (inSync || inStep || !world) return;
  inSync = true;
  if (RestingUnchanged()) {
    if (syncDt == 0.0f) {
      // A query between steps: nothing, or only what moved. Inert objects
      // wait for the step unless a body was handed a move or a force.
      if (!AwakeUnchanged()) {
        const bool pending = pendingChanges != Rigidbody::PendingChanges();
        PushMovedAwake(pending);
        if (pending)
          for (BodyEntry* e : inertEntries)
            if (e->kind == BodyKind::Rigid) PushRigid(*e);
        NoteAwakeSeen();
      }
    } else {
      // A step: what moved, every body (forces, damping and the velocity
      // before the step) and the inert objects, which follow their
      // transforms unwatched.
      PushMovedAwake(true);
      for (BodyEntry* e : inertEntries) {
        if (e->kind == BodyKind::Rigid)
          PushRigid(*e);
        else
          PushSingle(*e);
      }
      NoteAwakeSeen();
    }
    // A push may have found a new layer, scale or parent; then the full pass below follows.
    if (!structureDirty && !entriesDirty) {
      inSync = false;
      return;
    }
  }
  // PushPoses can raise structureDirty again. After three passes a flag still set is left for the
  // next Sync.
  for (int pass = 0; pass < 3; ++pass) {
    if (structureDirty) {
      // Cleared before the work, so that a mark made during it is kept.
      structureDirty = false;
      for (size_t i = 0; i < colliderSlots.size(); ++i)
        if (colliderSlots[i]->needsResolve) ResolveCollider(*colliderSlots[i]);
    }
    CompactEntries();
    for (auto& e : entries) {
      if (e->dead) continue;
      if (e->needsBuild) {
        BuildEntry(*e);
      } else if (e->needsReadd && e->body) {
        e->needsReadd = false;
        // Bullet takes the filter group and mask when a body is added, so changed attributes need
        // the body out and in again.
        RemoveFromWorld(*e);
        ConfigureBody(*e);
        AddToWorld(*e);
      }
    }
    PushPoses();
    if (!structureDirty) break;
  }
  // Joints need both bodies built and in the world, so they come after the passes.
  if (jointsDirty) BuildJoints();
  NoteWatched();
  inSync = false;
}

void WorldImpl::PushPoses() {
  for (auto& e : entries) {
    if (e->dead || !e->body || !e->inWorld) continue;
    if (e->kind == BodyKind::Rigid)
      PushRigid(*e);
    else
      PushSingle(*e);
  }
}

// Brings one rigid body up to date: requested moves first, then the pose, the children's poses and
// the gathered forces. Structural changes are just marked here and left to Sync's full pass.
void WorldImpl::PushRigid(BodyEntry& e) {
  Rigidbody& rb = *e.rigidbody;
  btRigidBody& b = *e.body;
  core::Transform& t = rb.transform();
  if (rb.gameObject().layer() != e.layer) {
    e.needsReadd = true;
    structureDirty = true;
  }
  // Goes through the transform, so the stamp test below sees the move. Whichever half was not
  // asked for keeps its present value.
  if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
    Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : t.position();
    Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : t.rotation();
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    t.SetPositionAndRotation(p, q);
  }
  if (t.changeStamp() != e.stamp) {
    btTransform pose = BodyPose(e);
    b.setWorldTransform(pose);
    if (e.dynamic) {
      b.setInterpolationWorldTransform(pose);
      b.activate(true);
    }
    b.updateInertiaTensor();
    UpdateBounds(b, e);
    e.stamp = t.changeStamp();
  }
  // Colliders on child objects may have moved within the body.
  bool compoundChanged = false;
  for (ColliderSlot* s : e.children) {
    const core::Transform& ct = s->collider->transform();
    if (&ct == &t || ct.changeStamp() == s->stamp) continue;
    s->stamp = ct.changeStamp();
    if (!ct.IsChildOf(t)) {
      s->needsResolve = true;
      structureDirty = true;
      continue;
    }
    // Body at (1,0,0) and collider at (1,2,0), both unrotated, give a local origin of (0,2,0).
    btTransform local = b.getWorldTransform().inverse() * ColliderPose(*s->collider, Vec3(0, 1, 0));
    if (!NearlySame(local, s->local) && s->child >= 0) {
      s->local = local;
      if (e.compound) {
        static_cast<btCompoundShape*>(e.shape)->updateChildTransform(s->child, local, true);
        compoundChanged = true;
      } else {
        e.needsBuild = true;  // no longer at the origin: becomes a compound
        structureDirty = true;
      }
    }
  }
  if (compoundChanged) UpdateBounds(b, e);

  if (e.dynamic) {
    bool wake = false;
    if (!IsZero(rb.pendingForce_)) b.applyCentralForce(ToBt(rb.pendingForce_)), wake = true;
    if (!IsZero(rb.pendingTorque_)) b.applyTorque(ToBt(rb.pendingTorque_)), wake = true;
    if (!IsZero(rb.pendingDeltaV_)) {
      b.setLinearVelocity(b.getLinearVelocity() + ToBt(rb.pendingDeltaV_) * b.getLinearFactor());
      wake = true;
    }
    if (!IsZero(rb.pendingAngularImpulse_)) {
      b.applyTorqueImpulse(ToBt(rb.pendingAngularImpulse_));
      wake = true;
    }
    if (!IsZero(rb.pendingDeltaW_)) {
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(rb.pendingDeltaW_) * b.getAngularFactor());
      wake = true;
    }
    if (wake) b.activate(true);
    // DampingFor depends on the step length, so damping is set during a step's sync, and again
    // only if dt or a drag changed.
    if (syncDt > 0.0f &&
        (e.dampingDt != syncDt || e.dampingDrag != rb.drag() || e.dampingAngular != rb.angularDrag())) {
      e.dampingDt = syncDt;
      e.dampingDrag = rb.drag();
      e.dampingAngular = rb.angularDrag();
      b.setDamping(DampingFor(rb.drag(), syncDt), DampingFor(rb.angularDrag(), syncDt));
    }
  }
  // Cleared for bodies that are not dynamic too, so forces given to them do not pile up.
  rb.pendingForce_ = rb.pendingTorque_ = rb.pendingDeltaV_ = rb.pendingDeltaW_ = rb.pendingAngularImpulse_ = Vec3(0.0f);
  e.preVelocity = FromBt(b.getLinearVelocity());
  e.wasActive = b.isActive();
}

void WorldImpl::PushSingle(BodyEntry& e) {
  Collider& c = *e.collider;
  const core::Transform& t = c.transform();
  if (c.gameObject().layer() != e.layer) {
    e.needsReadd = true;
    structureDirty = true;
  }
  if (t.changeStamp() == e.stamp) return;
  e.stamp = t.changeStamp();
  if (e.kind != BodyKind::Mover) {
    // Re-parented under or away from a body?
    ColliderSlot* slot = c.slot_;
    // The stored parents are the cheap test; FindBody runs when they differ. If it finds the same
    // body, the new parents are noted.
    if (!slot || !slot->SameAncestry()) {
      if (FindBody(c) != (slot ? slot->attached : nullptr)) {
        if (slot) slot->needsResolve = true;
        structureDirty = true;
        return;
      }
      if (slot) slot->NoteAncestry();
    }
    Vec3 scale = glm::abs(t.lossyScale());
    if (glm::any(glm::greaterThan(glm::abs(scale - e.builtScale), Vec3(1e-5f)))) {
      e.needsBuild = true;
      structureDirty = true;
      return;
    }
    if (!e.moving) {
      e.moving = true;  // a static volume that moves is kinematic from now on
      e.needsReadd = true;
      structureDirty = true;
    }
  }
  btTransform pose = ColliderPose(c, WorldUp());
  e.body->setWorldTransform(pose);
  UpdateBounds(*e.body, e);
}

void WorldImpl::UpdateBounds(btRigidBody& b, BodyEntry& e) {
  if (Inert(e)) return;
  if (b.isActive()) {
    // The step itself brings every awake object's bounds up to date.
    if (syncDt > 0.0f) return;
    // Between steps a trigger's bounds wait for RefreshTriggerBounds, tagged with the step number
    // so that a later step makes the tag out of date.
    if (e.trigger) {
      e.staleBoundsAt = stepNumber;
      staleTriggerBounds = true;
      return;
    }
  }
  world->updateSingleAabb(&b);
}

void WorldImpl::RefreshTriggerBounds() {
  if (!staleTriggerBounds || !world) return;
  staleTriggerBounds = false;
  for (BodyEntry* e : awakeEntries) {
    if (e->staleBoundsAt != stepNumber || !e->body || !e->inWorld) continue;
    e->staleBoundsAt = 0;
    world->updateSingleAabb(e->body.get());
  }
}

void WorldImpl::SaveInertMotion(float dt) {
  for (BodyEntry* e : inertEntries) {
    if (e->kind != BodyKind::Rigid) continue;
    btRigidBody& b = *e->body;
    // Velocity setters wake a body; an inert one sleeps again for the step.
    if (b.getActivationState() != ISLAND_SLEEPING) b.forceActivationState(ISLAND_SLEEPING);
    b.saveKinematicState(dt);
  }
}

void WorldImpl::Step(float dt) {
  if (!world) return;
  syncDt = dt;
  Sync();
  SaveInertMotion(dt);
  // Back to zero, so syncs after this one count as queries.
  syncDt = 0.0f;
  inStep = true;
  // Zero substeps make Bullet simulate dt in one go, with no fixed-step remainder.
  world->stepSimulation(dt, 0, dt);
  ++stepNumber;  // the step updated every awake trigger's bounds
  staleTriggerBounds = false;
  inStep = false;
  // Poses are written before the reports, so receivers see where the step left the bodies.
  WriteBack();
  Report();
}

void WorldImpl::WriteBack() {
  // Keyed by depth, then by place in `entries` (so the sort keeps that order).
  auto& moved = scratch.moved;
  moved.clear();
  // Every simulated body is awake (never resting nor inert), and the lists
  // are made again by every sync that changes the world's make-up.
  for (BodyEntry* e : dynamicEntries) {
    if (e->dead || !e->dynamic || !e->inWorld) continue;
    btRigidBody& b = *e->body;
    float maxW = e->rigidbody->maxAngularVelocity();
    btVector3 w = b.getAngularVelocity();
    // With a limit of 7, a spin of length 14 is halved. A negative limit means none.
    if (maxW >= 0.0f && w.length2() > maxW * maxW) b.setAngularVelocity(w * (maxW / w.length()));
    // wasActive lets a body that fell asleep in this step write its last pose.
    if (e->wasActive || b.isActive()) moved.push_back({{Depth(e->rigidbody->transform()), moved.size()}, e});
  }
  // Parents before children, so a child's world pose is set last.
  std::sort(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [key, e] : moved) {
    Rigidbody& rb = *e->rigidbody;
    btTransform com(btQuaternion::getIdentity(), ToBt(rb.centerOfMass()));
    // Bullet's pose sits at the centre of mass: with it at (0,1,0), an unrotated body at (0,5,0)
    // puts the object at (0,4,0).
    btTransform pose = e->body->getWorldTransform() * com.inverse();
    rb.transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  // Stamps are noted once all poses are written, so that no later write makes one out of date.
  for (auto& [key, e] : moved) {
    e->stamp = e->rigidbody->transform().changeStamp();
    for (ColliderSlot* s : e->children) s->stamp = s->collider->transform().changeStamp();
  }
}

}  // namespace platform::physics::internal
