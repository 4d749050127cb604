// WorldImpl: bringing Bullet in line with the transforms, the step itself
// and writing poses back.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

namespace {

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

bool Resting(const BodyEntry& e) {
  return (e.kind == BodyKind::Static || e.kind == BodyKind::Trigger) && !e.moving && e.collider;
}

}  // namespace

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
  unrestingEntries.clear();
  dynamicEntries.clear();
  watchEpoch = core::Transform::NewWatchEpoch();
  for (auto& e : entries) {
    if (e->dead || !e->body || !e->inWorld) continue;
    if (Inert(*e)) {
      inertEntries.push_back(e.get());
      unrestingEntries.push_back(e.get());
      continue;
    }
    if (Resting(*e)) {
      e->collider->transform().Watch(watchEpoch, kRestingGroup);
      continue;
    }
    awakeEntries.push_back(e.get());
    unrestingEntries.push_back(e.get());
    if (e->dynamic) dynamicEntries.push_back(e.get());
    if (e->kind == BodyKind::Rigid) {
      e->rigidbody->transform().Watch(watchEpoch, kAwakeGroup);
      for (ColliderSlot* s : e->children) s->collider->transform().Watch(watchEpoch, kAwakeGroup);
    } else if (e->collider) {
      e->collider->transform().Watch(watchEpoch, kAwakeGroup);
    }
  }
  restingChanges = core::Transform::WatchedChanges(kRestingGroup);
  layerChanges = core::GameObject::LayerChanges();
  NoteAwakeSeen();
}

void WorldImpl::NoteAwakeSeen() {
  awakeChanges = core::Transform::WatchedChanges(kAwakeGroup);
  pendingChanges = Rigidbody::PendingChanges();
}

void WorldImpl::Sync() {
  if (inSync || inStep || !world) return;
  inSync = true;
  if (syncDt > 0.0f && RestingUnchanged()) {
    // A step with the resting world as it was: every other entry, in the
    // order of `entries` (the order a full pass pushes them in).
    for (BodyEntry* e : unrestingEntries) {
      if (e->kind == BodyKind::Rigid)
        PushRigid(*e);
      else
        PushSingle(*e);
    }
    NoteAwakeSeen();
    if (!structureDirty && !entriesDirty) {
      inSync = false;
      return;
    }
  } else if (syncDt == 0.0f && RestingUnchanged()) {
    // A query between steps: nothing, or only what may have moved. Inert
    // objects wait for the step unless a body was handed a move or a force.
    if (!AwakeUnchanged()) {
      for (BodyEntry* e : awakeEntries) {
        if (e->kind == BodyKind::Rigid)
          PushRigid(*e);
        else
          PushSingle(*e);
      }
      if (pendingChanges != Rigidbody::PendingChanges())
        for (BodyEntry* e : inertEntries)
          if (e->kind == BodyKind::Rigid) PushRigid(*e);
      NoteAwakeSeen();
    }
    if (!structureDirty && !entriesDirty) {
      inSync = false;
      return;
    }
  }
  for (int pass = 0; pass < 3; ++pass) {
    if (structureDirty) {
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
        RemoveFromWorld(*e);
        ConfigureBody(*e);
        AddToWorld(*e);
      }
    }
    PushPoses();
    if (!structureDirty) break;
  }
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

void WorldImpl::PushRigid(BodyEntry& e) {
  Rigidbody& rb = *e.rigidbody;
  btRigidBody& b = *e.body;
  core::Transform& t = rb.transform();
  if (rb.gameObject().layer() != e.layer) {
    e.needsReadd = true;
    structureDirty = true;
  }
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
    if (syncDt > 0.0f &&
        (e.dampingDt != syncDt || e.dampingDrag != rb.drag() || e.dampingAngular != rb.angularDrag())) {
      e.dampingDt = syncDt;
      e.dampingDrag = rb.drag();
      e.dampingAngular = rb.angularDrag();
      b.setDamping(DampingFor(rb.drag(), syncDt), DampingFor(rb.angularDrag(), syncDt));
    }
  }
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
  syncDt = 0.0f;
  inStep = true;
  world->stepSimulation(dt, 0, dt);
  ++stepNumber;  // the step updated every awake trigger's bounds
  staleTriggerBounds = false;
  inStep = false;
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
    if (maxW >= 0.0f && w.length2() > maxW * maxW) b.setAngularVelocity(w * (maxW / w.length()));
    if (e->wasActive || b.isActive()) moved.push_back({{Depth(e->rigidbody->transform()), moved.size()}, e});
  }
  // Parents before children, so a child's world pose is set last.
  std::sort(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [key, e] : moved) {
    Rigidbody& rb = *e->rigidbody;
    btTransform com(btQuaternion::getIdentity(), ToBt(rb.centerOfMass()));
    btTransform pose = e->body->getWorldTransform() * com.inverse();
    rb.transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  for (auto& [key, e] : moved) {
    e->stamp = e->rigidbody->transform().changeStamp();
    for (ColliderSlot* s : e->children) s->stamp = s->collider->transform().changeStamp();
  }
}

}  // namespace platform::physics::internal
