// WorldImpl: resolving which entry a collider belongs to, building shapes
// and Bullet bodies, and the pairing rules.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

namespace {

Vec3 AbsScale(const core::Transform& t) {
  // Drops the sign of a mirrored scale, because shape sizes must not be negative. ColliderPose
  // keeps the sign, so a mirrored centre still lands on the correct side.
  return glm::abs(t.lossyScale());
}

}  // namespace

// The nearest body at or above the collider wins. A body without an entry is passed over, so its
// colliders go to the next body further up or stand alone.
Rigidbody* WorldImpl::FindBody(const Collider& c) {
  for (const core::Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !rb->IsDestroyed() && rb->entry_) return rb;
  return nullptr;
}

// Compares the recorded chain of transforms with the present one by address. The final length test
// catches a chain cut short at the top: recorded A, B, C and now A, B gives 2 against 3. A
// recorded depth of 0 never matches, since every collider has at least its own transform.
bool ColliderSlot::SameAncestry() const {
  size_t i = 0;
  for (const core::Transform* t = &collider->transform(); t; t = t->parent(), ++i)
    if (i >= ancestryDepth || ancestry[i] != t) return false;
  return i == ancestryDepth;
}

void ColliderSlot::NoteAncestry() {
  ancestryDepth = 0;
  for (const core::Transform* t = &collider->transform(); t; t = t->parent()) {
    if (ancestryDepth == kAncestryDepth) {
      ancestryDepth = 0;  // too deep to hold: always looked up
      return;
    }
    ancestry[ancestryDepth++] = t;
  }
}

// World pose of a single collider's Bullet object: its transform moved to
// the scaled centre. A mover's capsule stands along world up.
btTransform ColliderPose(const Collider& c, const Vec3& worldUp) {
  const core::Transform& t = c.transform();
  Vec3 offset = c.center() * t.lossyScale();
  Quat r = t.rotation();
  if (c.shapeKind() == ShapeKind::Mover) {
    Quat up = RotationBetween(Vec3(0, 1, 0), worldUp);
    return btTransform(ToBt(up), ToBt(t.position() + r * c.center()));
  }
  // The centre is in local axes, so it is scaled before it is turned: centre (1, 0, 0) with x
  // scale 2 and a quarter turn about +y ends up at (0, 0, -2) from the origin.
  return btTransform(ToBt(r), ToBt(t.position() + r * offset));
}

namespace {

// A record as new, keeping its lists' storage (the Bullet body and shapes go).
void ResetKeepingStorage(BodyEntry& e) {
  e.body.reset();  // before the shapes it points at
  // The lists are moved out first because assigning a fresh record would free their buffers. They
  // are then emptied from user to used: shapes before the meshes they read, meshes before their
  // vertices and indices.
  auto children = std::move(e.children);
  auto shapes = std::move(e.shapes);
  auto meshes = std::move(e.meshes);
  auto vertices = std::move(e.meshVertices);
  auto indices = std::move(e.meshIndices);
  children.clear();
  shapes.clear();
  meshes.clear();
  vertices.clear();
  indices.clear();
  e = BodyEntry{};
  e.children = std::move(children);
  e.shapes = std::move(shapes);
  e.meshes = std::move(meshes);
  e.meshVertices = std::move(vertices);
  e.meshIndices = std::move(indices);
}

// Entries in order of (sequence, kind).
bool EntryBefore(const std::unique_ptr<BodyEntry>& a, const std::unique_ptr<BodyEntry>& b) {
  if (a->sequence != b->sequence) return a->sequence < b->sequence;
  return static_cast<int>(a->kind) < static_cast<int>(b->kind);
}

}  // namespace

BodyEntry* WorldImpl::NewEntry(BodyKind kind, uint64_t sequence) {
  std::unique_ptr<BodyEntry> e;
  if (!spareEntries.empty()) {
    e = std::move(spareEntries.back());
    spareEntries.pop_back();
  } else {
    e = std::make_unique<BodyEntry>();
  }
  e->world = this;
  e->kind = kind;
  e->sequence = sequence;
  // The list owns entries by pointer, so this address stays the same while CompactEntries sorts
  // and moves them. Slots, rigidbodies and Bullet's user pointer rely on that.
  BodyEntry* raw = e.get();
  entries.push_back(std::move(e));
  entriesDirty = true;
  return raw;
}

// Takes the entry out of use but does not free it: the record and its Bullet body stay until
// CompactEntries, and code that still meets the entry can test `dead`. Joints go first, while the
// body they hold is still in the world.
void WorldImpl::KillEntry(BodyEntry* e) {
  DestroyJointsOf(e);
  RemoveFromWorld(*e);
  e->dead = true;
  e->collider = nullptr;
  e->rigidbody = nullptr;
  e->children.clear();
  entriesDirty = true;
}

void WorldImpl::CompactEntries() {
  if (!entriesDirty) return;
  entriesDirty = false;
  // The dead are released (their Bullet objects freed, their records kept
  // for reuse), the living keep their order.
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i]->dead) {
      ResetKeepingStorage(*entries[i]);
      spareEntries.push_back(std::move(entries[i]));
    } else if (kept++ != i) {
      // Closes the gaps left by the dead. For living, dead, living, the third entry moves to index
      // 1; entries before the first gap are left alone, which avoids moving a pointer onto itself.
      entries[kept - 1] = std::move(entries[i]);
    }
  }
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
  // The list stays in order between changes and new entries come at its end,
  // so only the part from the first one out of order is sorted and merged in
  // (the same order a stable sort of the whole list gives). A few, as the
  // cullers switch objects, go in one by one in place; many, as a scene is
  // built, by a sort and a merge that take a buffer.
  auto unsorted = std::is_sorted_until(entries.begin(), entries.end(), EntryBefore);
  if (unsorted == entries.end()) return;
  constexpr std::ptrdiff_t kSortedInPlace = 64;
  if (entries.end() - unsorted > kSortedInPlace) {
    std::stable_sort(unsorted, entries.end(), EntryBefore);
    std::inplace_merge(entries.begin(), unsorted, entries.end(), EntryBefore);
    return;
  }
  for (auto it = unsorted; it != entries.end(); ++it) {
    // Everything before `it` is already in order. Going in after equal entries keeps the sort
    // stable: with 2, 5, 9 and then 4, the rotation gives 2, 4, 5, 9.
    auto at = std::upper_bound(entries.begin(), it, *it, EntryBefore);
    std::rotate(at, it, it + 1);
  }
}

void WorldImpl::Detach(ColliderSlot& s) {
  BodyEntry* e = s.entry;
  s.entry = nullptr;
  s.child = -1;
  if (!e) return;
  // A rigid entry is shared by all colliders of the body, so only this slot leaves and the shape
  // is rebuilt. Any other entry serves a single collider and goes with it.
  if (e->kind == BodyKind::Rigid) {
    e->children.erase(std::remove(e->children.begin(), e->children.end(), &s), e->children.end());
    e->needsBuild = true;
  } else {
    KillEntry(e);
  }
}

void WorldImpl::ResolveCollider(ColliderSlot& s) {
  s.needsResolve = false;
  s.NoteAncestry();
  Collider& c = *s.collider;
  ShapeKind shape = c.shapeKind();
  Rigidbody* rb = shape == ShapeKind::Mover ? nullptr : FindBody(c);
  BodyKind kind;
  // The order of the tests matters. A trigger gets its own entry even under a body or with a mesh
  // shape, and a mesh or plane stays out of a body's compound even when a body is attached. What
  // remains are solid convex shapes under a body.
  if (shape == ShapeKind::Mover)
    kind = BodyKind::Mover;
  else if (c.isTrigger())
    kind = BodyKind::Trigger;
  else if (shape == ShapeKind::Mesh || shape == ShapeKind::Plane || !rb)
    kind = BodyKind::Static;
  else
    kind = BodyKind::Rigid;

  // A rigid slot also compares the entry itself, since a body that left and came back may have a
  // different one.
  bool same =
      s.entry && s.entry->kind == kind && s.attached == rb && (kind != BodyKind::Rigid || s.entry == rb->entry_);
  if (same) return;
  Detach(s);
  s.attached = rb;
  if (kind == BodyKind::Rigid) {
    BodyEntry* e = rb->entry_;
    // Children stay in creation order, so their compound indices do not depend on the order in
    // which colliders were enabled.
    auto at = std::upper_bound(e->children.begin(), e->children.end(), &s, [](ColliderSlot* a, ColliderSlot* b) {
      return a->collider->creationSequence() < b->collider->creationSequence();
    });
    e->children.insert(at, &s);
    e->needsBuild = true;
    s.entry = e;
  } else {
    BodyEntry* e = NewEntry(kind, c.creationSequence());
    e->collider = &c;
    e->rigidbody = rb;
    s.entry = e;
  }
}

btTransform WorldImpl::BodyPose(const BodyEntry& e) const {
  const Rigidbody& rb = *e.rigidbody;
  btTransform com(btQuaternion::getIdentity(), ToBt(rb.centerOfMass()));
  // Bullet places a body by its centre of mass, not by the transform's origin. An upright object
  // at (0, 2, 0) with its centre at (0, -0.5, 0) gives a body at (0, 1.5, 0).
  return PoseOf(rb.transform()) * com;
}

// Replaces the shapes of an entry and puts it back into the world. An existing Bullet body is kept
// and pointed at the new shape, so its velocity survives the rebuild.
void WorldImpl::BuildEntry(BodyEntry& e) {
  e.needsBuild = false;
  e.needsReadd = false;
  RemoveFromWorld(e);
  // Keep the old shapes until the body points at the new ones (in kept
  // lists, whose storage the entry takes in turn).
  struct Old {
    BuildLists& lists;
    ~Old() {
      lists.meshIndices.clear();
      lists.meshVertices.clear();
      lists.meshes.clear();
      lists.shapes.clear();
    }
  } old{oldBuild};
  old.lists.shapes.swap(e.shapes);
  old.lists.meshes.swap(e.meshes);
  old.lists.meshVertices.swap(e.meshVertices);
  old.lists.meshIndices.swap(e.meshIndices);
  e.shape = nullptr;

  btTransform pose;
  if (e.kind == BodyKind::Rigid) {
    Rigidbody& rb = *e.rigidbody;
    pose = BodyPose(e);
    e.stamp = rb.transform().changeStamp();
    e.layer = rb.gameObject().layer();
    e.compound = false;
    // The up vector passed here has no effect, because ResolveCollider never makes a mover a child
    // of a body.
    btTransform only = e.children.size() == 1 ? pose.inverse() * ColliderPose(*e.children[0]->collider, Vec3(0, 1, 0))
                                              : btTransform::getIdentity();
    // Tests whether the child sits exactly on the body: an offset under 1e-6 and almost no turn.
    // The absolute value of w is used because a quaternion and its negative are the same rotation.
    bool plain = e.children.size() == 1 && only.getOrigin().length2() < 1e-12f &&
                 std::fabs(std::fabs(only.getRotation().w()) - 1.0f) < 1e-7f;
    if (e.children.empty()) {
      e.shapes.push_back(std::make_unique<btEmptyShape>());
    } else if (plain) {
      // One collider at the body's origin: its shape alone, no compound.
      ColliderSlot* s = e.children[0];
      s->child = 0;
      s->local = btTransform::getIdentity();
      s->stamp = s->collider->transform().changeStamp();
      e.shapes.push_back(ConvexShape(*s->collider, AbsScale(s->collider->transform())));
    } else {
      e.compound = true;
      // Bullet's bounds tree is used from five children on; with four or fewer they are simply
      // gone through.
      auto compound = std::make_unique<btCompoundShape>(e.children.size() > 4, static_cast<int>(e.children.size()));
      btTransform inv = pose.inverse();
      for (size_t i = 0; i < e.children.size(); ++i) {
        ColliderSlot* s = e.children[i];
        const Collider& c = *s->collider;
        auto child = ConvexShape(c, AbsScale(c.transform()));
        // Must equal the position in `children`, since ColliderOf turns Bullet's child index back
        // into a collider through that list.
        s->child = static_cast<int>(i);
        s->local = inv * ColliderPose(c, Vec3(0, 1, 0));
        s->stamp = c.transform().changeStamp();
        compound->addChildShape(s->local, child.get());
        e.shapes.push_back(std::move(child));
      }
      // Added last, because the entry's shape is taken from the back of the list.
      e.shapes.push_back(std::move(compound));
    }
  } else {
    Collider& c = *e.collider;
    Vec3 scale = AbsScale(c.transform());
    e.builtScale = scale;
    e.stamp = c.transform().changeStamp();
    e.layer = c.gameObject().layer();
    pose = ColliderPose(c, WorldUp());
    if (c.shapeKind() == ShapeKind::Mesh) {
      BuildMeshShape(e, static_cast<const MeshCollider&>(c));
    } else if (c.shapeKind() == ShapeKind::Plane) {
      e.shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f));
    } else {
      e.shapes.push_back(ConvexShape(c, scale));
    }
  }
  if (e.shapes.empty()) {
    // The body goes before this return empties the old lists, which may still hold the shape it
    // points at.
    e.body.reset();
    return;
  }
  e.shape = e.shapes.back().get();
  if (!e.body) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape, btVector3(0, 0, 0));
    e.body = std::make_unique<btRigidBody>(info);
    e.body->setUserPointer(&e);
    e.body->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the interpolation pose to the current one,
    // so a pose left behind would look like a sudden, fast move.
    e.body->setInterpolationWorldTransform(pose);
    if (e.kind == BodyKind::Rigid) {
      e.body->setLinearVelocity(ToBt(e.rigidbody->velocity_));
      e.body->setAngularVelocity(ToBt(e.rigidbody->angularVelocity_));
    }
  } else {
    e.body->setCollisionShape(e.shape);
    e.body->setWorldTransform(pose);
    e.body->setInterpolationWorldTransform(pose);
  }
  // Comes before AddToWorld, which reads the trigger, moving, collides and layer values set there
  // to choose the collision filter.
  ConfigureBody(e);
  AddToWorld(e);
}

void WorldImpl::ConfigureBody(BodyEntry& e) {
  btRigidBody& b = *e.body;
  // These three flags are worked out again on every call, so a body that was kinematic does not
  // stay so after turning dynamic.
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  e.trigger = e.kind == BodyKind::Trigger;
  e.dynamic = false;
  if (e.kind == BodyKind::Rigid) {
    Rigidbody& rb = *e.rigidbody;
    e.collides = rb.detectCollisions();
    e.layer = rb.gameObject().layer();
    e.moving = true;
    if (rb.isKinematic()) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.setMassProps(0.0f, btVector3(0, 0, 0));
      b.forceActivationState(Inert(e) ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
      float mass = rb.mass();
      // Written as a negated test so that NaN is caught along with zero and negative values.
      if (!(mass > 0.0f)) {
        core::Log::Line("Rigidbody on " + rb.gameObject().name() + " has mass " + std::to_string(mass) +
                        "; using 0.001");
        mass = 0.001f;
      }
      btVector3 inertia(0, 0, 0);
      // An empty shape has no inertia to offer, so a body without colliders turns like a sphere of
      // radius 0.5: mass 2 gives 0.4 * 2 * 0.25 = 0.2 about each axis.
      if (e.children.empty())
        btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
      else
        e.shape->calculateLocalInertia(mass, inertia);
      b.setMassProps(mass, inertia);
      e.dynamic = true;
      // Forced, because Bullet's ordinary state setter does not leave DISABLE_DEACTIVATION, which
      // the kinematic branch may have set.
      b.forceActivationState(rb.sleeping_ ? ISLAND_SLEEPING : ACTIVE_TAG);
      b.setDeactivationTime(0.0f);
      b.setSleepingThresholds(Rigidbody::kSleepSpeed, Rigidbody::kSleepAngularSpeed);
      uint32_t k = rb.constraints();
      b.setLinearFactor(
          btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
      b.setAngularFactor(
          btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
      // Continuous collision for fast small bodies.
      btVector3 lo, hi;
      e.shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = (hi - lo) * 0.5f;
      // The thinnest half extent decides. With half extents 0.5, 0.1 and 0.5, the sweep starts
      // once a step moves the body more than 0.05, using a sphere of radius 0.04.
      float r = std::min({ext.x(), ext.y(), ext.z()});
      if (!e.children.empty() && r > 0.0f) {
        b.setCcdMotionThreshold(r * 0.5f);
        b.setCcdSweptSphereRadius(r * 0.4f);
      }
    }
    // Without this flag Bullet would put the world's gravity back when the body is added, undoing
    // the zero set below.
    if (rb.useGravity())
      b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
      b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    // The world inertia depends on both the mass properties and the orientation, and both may just
    // have changed.
    b.updateInertiaTensor();
  } else {
    e.collides = e.rigidbody ? e.rigidbody->detectCollisions() : true;
    // Only ever raised here, so an entry already marked as moving stays so through a rebuild.
    if (e.kind == BodyKind::Mover || e.rigidbody) e.moving = true;
    if (e.collider) e.layer = e.collider->gameObject().layer();
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.moving) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.forceActivationState(Inert(e) ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    if (e.kind == BodyKind::Static && e.rigidbody && !e.rigidbody->isKinematic() && !e.meshWarned) {
      e.meshWarned = true;
      core::Log::Line("Mesh or plane collider on " + e.collider->gameObject().name() +
                      " cannot move with a dynamic body; it follows its transform");
    }
    b.setMassProps(0.0f, btVector3(0, 0, 0));
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  // Pair surfaces are combined per contact (CombineSurfaces); these are the
  // object's own values for Bullet's bookkeeping.
  Collider* first = e.kind == BodyKind::Rigid ? (e.children.empty() ? nullptr : e.children[0]->collider) : e.collider;
  if (first) {
    b.setFriction(first->friction());
    b.setRestitution(first->bounciness());
  }
  // Bullet calls its contact-added callback only for pairs in which at least one object carries
  // this flag.
  b.setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                     const btCollisionObjectWrapper* w1, int, int index1) {
  BodyEntry* a = WorldImpl::EntryOf(w0->getCollisionObject());
  BodyEntry* b = WorldImpl::EntryOf(w1->getCollisionObject());
  if (!a || !b || a->dead || b->dead) return false;
  // Only a rigid entry has children to pick from. For the other kinds the index may be a triangle
  // of a mesh, so it is not passed on.
  Collider* ca = a->world->ColliderOf(*a, a->kind == BodyKind::Rigid ? index0 : -1);
  Collider* cb = b->world->ColliderOf(*b, b->kind == BodyKind::Rigid ? index1 : -1);
  if (!ca || !cb) return false;
  // Friction is averaged and the higher bounce wins: 0.2 and 0.6 give 0.4, while bounces of 0 and
  // 0.8 give 0.8.
  cp.m_combinedFriction = 0.5f * (ca->friction() + cb->friction());
  cp.m_combinedRestitution = std::max(ca->bounciness(), cb->bounciness());
  return true;
}

void WorldImpl::FilterOf(const BodyEntry& e, int& group, int& mask) const {
  // With group and mask both 0 the broadphase pairs the object with nothing.
  group = 0;
  mask = 0;
  if (Inert(e)) return;
  const bool staticSolid = e.kind == BodyKind::Static && !e.moving;
  group = staticSolid ? kGroupStaticSolid : kGroupMoving;
  mask = kGroupMoving | kGroupStaticSolid;
  // Bullet wants both objects to accept each other, so dropping static solids from the trigger's
  // mask alone is enough to stop the pair.
  if (e.trigger && e.moving && ((ignoresStaticSolids >> (e.layer & 31)) & 1u)) mask = kGroupMoving;
}

void WorldImpl::AddToWorld(BodyEntry& e) {
  if (e.inWorld || !e.body || !world) return;
  int group = 0, mask = 0;
  FilterOf(e, group, mask);
  world->addRigidBody(e.body.get(), group, mask);
  // Bullet's own bounds of an object (with the contact margin), which the
  // step keeps up to date only for awake objects.
  world->updateSingleAabb(e.body.get());
  if (e.kind == BodyKind::Rigid && e.dynamic && e.rigidbody->sleeping_) e.body->forceActivationState(ISLAND_SLEEPING);
  e.inWorld = true;
}

void WorldImpl::RemoveFromWorld(BodyEntry& e) {
  if (!e.inWorld || !e.body) return;
  if (world) world->removeRigidBody(e.body.get());
  e.inWorld = false;
}

// ---------------------------------------------------------------- rules

bool WorldImpl::ShouldPair(const BodyEntry& a, const BodyEntry& b) const {
  if (&a == &b || a.dead || b.dead) return false;
  if (!a.collides || !b.collides) return false;
  if ((a.kind == BodyKind::Rigid && a.children.empty()) || (b.kind == BodyKind::Rigid && b.children.empty()))
    return false;
  // Parts of the same body never meet. The null test matters: without it, all colliders that have
  // no body would count as one.
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  // Triggers need one side that moves, and solids one that is dynamic. A kinematic body therefore
  // pairs with a static trigger but not with a static wall.
  if (a.trigger || b.trigger) return a.moving || b.moving;
  return a.dynamic || b.dynamic;
}

Collider* WorldImpl::ColliderOf(const BodyEntry& e, int childIndex) const {
  if (e.kind != BodyKind::Rigid) return e.collider;
  if (childIndex >= 0 && childIndex < static_cast<int>(e.children.size())) return e.children[childIndex]->collider;
  // A lone child may be the body's whole shape, without a compound to supply an index, so any
  // index means that child. With several children an index out of range gives null.
  if (e.children.size() == 1) return e.children[0]->collider;
  return nullptr;
}

bool WorldImpl::QueryAccepts(const BodyEntry& e, const Collider& c, uint32_t mask, bool triggers) const {
  if (e.dead || !e.collides) return false;
  // Queries go by the layer of the collider's own object, while ShouldPair uses the body's layer
  // for rigid entries. A child on layer 8 under a body on layer 3 is queried as 8 but collides as
  // 3.
  if (!(mask & LayerMask::Bit(c.gameObject().layer()))) return false;
  return triggers || !c.isTrigger();
}

}  // namespace platform::physics::internal
