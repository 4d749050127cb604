// CharacterMover: collide-and-slide on Bullet convex sweeps of the capsule.
// Phases of one Move: push out of anything it overlaps, step up by
// stepOffset (when walking), slide horizontally (walls are treated as
// vertical so they are never climbed), move up, then settle down by the
// downward part plus the step; a walkable surface below grounds it.
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

using internal::BodyEntry;
using internal::BodyKind;
using internal::FromBt;
using internal::ToBt;
using internal::WorldImpl;

namespace {

// Shared filter of the sweep and the overlap test, so both agree on what is solid. The mover's own
// entry is left out, or the capsule would collide with itself.
bool Blocks(const WorldImpl& w, const BodyEntry* self, int layer, const btBroadphaseProxy* proxy) {
  auto* e = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!e || e == self || e->dead || !e->collides || e->trigger) return false;
  if (e->kind == BodyKind::Rigid && e->children.empty()) return false;
  return w.LayersCollide(layer, e->layer);
}

class MoverSweep : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  MoverSweep(const WorldImpl& w, const BodyEntry* self, int layer, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world_(w), self_(self), layer_(layer) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(world_, self_, layer_, proxy); }
  // A hit counts only when the motion goes against its normal. Gliding level over a floor gives a
  // dot product of 0, so the floor does not stop it. Returning the fraction found so far lets
  // Bullet keep looking for a nearer obstacle.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we are leaving do not stop us.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }

 private:
  const WorldImpl& world_;
  const BodyEntry* self_;
  int layer_;
};

class MoverOverlap : public btCollisionWorld::ContactResultCallback {
 public:
  MoverOverlap(const WorldImpl& w, const BodyEntry* self, int layer) : world_(w), self_(self), layer_(layer) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(world_, self_, layer_, proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d >= 0.0f) return 0;
    btVector3 n = cp.m_normalWorldOnB;  // from the other towards us when we are A
    if (w0->getCollisionObject() != self_->body.get()) n = -n;
    // A negative distance is penetration depth: -0.05 with an upward normal gives a push of 0.05
    // up. The deepest push is kept rather than a sum, because one flat face can report several
    // contact points.
    Vec3 push = FromBt(n) * -d;
    if (glm::length(push) > glm::length(deepest)) deepest = push;
    return 0;
  }
  Vec3 deepest{0.0f};

 private:
  const WorldImpl& world_;
  const BodyEntry* self_;
  int layer_;
};

struct SweepHit {
  float fraction;
  Vec3 normal;
};

}  // namespace

void CharacterMover::SetRadius(float radius) {
  radius_ = std::max(radius, 0.01f);
  ShapeChanged();
}

void CharacterMover::SetHeight(float height) {
  // Zero and negative heights become 0.02, twice the smallest radius SetRadius accepts.
  height_ = std::max(height, 0.02f);
  ShapeChanged();
}

uint32_t CharacterMover::Move(const Vec3& displacement) {
  core::Transform& t = transform();
  // `pos` below tracks the capsule's centre, so this offset is added at the start and taken off
  // again before the transform is written. It turns with the object, although the capsule stays
  // upright.
  Vec3 centerOffset = t.rotation() * center();
  PhysicsWorld* pw = PhysicsWorld::Existing();
  BodyEntry* e = nullptr;
  if (pw && WorldImpl::SlotOf(*this)) {
    pw->impl().Sync();  // the mover ignores triggers: their bounds may wait for the step
    e = WorldImpl::SlotOf(*this)->entry;
  }
  // Without a body in the world the object moves freely, with no collision. A non-finite
  // displacement leaves it where it is.
  if (!e || !e->body || !e->inWorld || !internal::IsFinite(displacement)) {
    if (internal::IsFinite(displacement)) t.SetPosition(t.position() + displacement);
    isGrounded_ = false;
    collisionFlags_ = kCollidedNone;
    return collisionFlags_;
  }
  WorldImpl& w = pw->impl();
  const Vec3 up = w.WorldUp();
  const btQuaternion upright = ToBt(internal::RotationBetween(Vec3(0, 1, 0), up));
  auto* shape = static_cast<btConvexShape*>(e->shape);
  const int layer = gameObject().layer();
  const float cosSlope = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDegToRad);
  const float skin = std::max(skinWidth, 0.001f);
  uint32_t flags = kCollidedNone;
  bool grounded = false;

  // Sweeps carry their own transforms, so the body is placed only before each overlap test and at
  // the end. The bounds are refreshed with it so that broadphase queries find the capsule there.
  auto place = [&](const Vec3& p) {
    e->body->setWorldTransform(btTransform(upright, ToBt(p)));
    w.world->updateSingleAabb(e->body.get());
  };
  auto sweep = [&](const Vec3& from, const Vec3& to) -> std::optional<SweepHit> {
    if (glm::length(to - from) < 1e-6f) return std::nullopt;
    btTransform a(upright, ToBt(from)), b(upright, ToBt(to));
    MoverSweep cb(w, e, layer, a.getOrigin(), b.getOrigin());
    w.world->convexSweepTest(shape, a, b, cb, 0.0f);
    if (!cb.hasHit()) return std::nullopt;
    return SweepHit{cb.m_closestHitFraction, glm::normalize(FromBt(cb.m_hitNormalWorld))};
  };
  // With a 45 degree limit cosSlope is about 0.71: a 30 degree slope (0.87) is ground, an upright
  // wall (0) a side and a flat ceiling (-1) above. The ceiling threshold does not depend on
  // slopeLimit.
  auto classify = [&](const Vec3& n) {
    float c = glm::dot(n, up);
    if (c >= cosSlope) return kCollidedBelow;
    if (c < -0.7f) return kCollidedAbove;
    return kCollidedSides;
  };
  // Collide and slide along `move`; walls count as vertical when `level`.
  auto slide = [&](Vec3 pos, const Vec3& move, bool level) {
    Vec3 remaining = move;
    // Each pass can meet another surface, as in a corner; the limit of four bounds the work, and
    // motion left after that is dropped.
    for (int i = 0; i < 4; ++i) {
      float len = glm::length(remaining);
      if (len < 1e-6f) break;
      auto hit = sweep(pos, pos + remaining);
      if (!hit) {
        pos += remaining;
        break;
      }
      Vec3 dir = remaining / len;
      // Stops a skin short of the surface: a 1.0 move hit at fraction 0.5 with skin 0.02 travels
      // 0.48. The clamp prevents backing away when already closer than that.
      float travel = std::max(hit->fraction * len - skin, 0.0f);
      pos += dir * travel;
      Vec3 n = hit->normal;
      uint32_t side = classify(n);
      flags |= side;
      if (level && side == kCollidedSides) {
        // Dropping the upward part keeps a steep slope from turning level motion into a climb. The
        // length test avoids normalising a near-zero vector.
        Vec3 flat = n - up * glm::dot(n, up);
        if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
      }
      Vec3 rest = dir * (len - travel);
      // Removes the part going into the surface: (0.3, 0, 0.4) against normal (-1, 0, 0) leaves
      // (0, 0, 0.4). A remainder that no longer advances along the original move ends the slide,
      // which prevents bouncing back and forth in a corner.
      rest -= n * glm::dot(rest, n);
      if (glm::dot(rest, move) <= 0.0f) break;
      remaining = rest;
    }
    return pos;
  };

  const Vec3 start = t.position() + centerOffset;
  Vec3 pos = start;
  // Push out of anything we overlap (something moved into us).
  for (int i = 0; i < 3; ++i) {
    place(pos);
    MoverOverlap cb(w, e, layer);
    w.world->contactTest(e->body.get(), cb);
    if (glm::length(cb.deepest) < 1e-5f) break;
    // Half a skin extra leaves a small gap after the push. The test above also guarantees a
    // non-zero vector to normalise.
    pos += cb.deepest + glm::normalize(cb.deepest) * skin * 0.5f;
  }

  float vertical = glm::dot(displacement, up);
  Vec3 horizontal = displacement - up * vertical;
  float stepped = 0.0f;
  if (glm::length(horizontal) > 1e-6f && stepOffset > 0.0f && vertical <= 1e-6f) {
    auto hit = sweep(pos, pos + up * stepOffset);
    // A low ceiling shortens the step, and the height really gained is remembered so the settling
    // phase can take it back.
    stepped = hit ? std::max(hit->fraction * stepOffset - skin, 0.0f) : stepOffset;
    pos += up * stepped;
  }
  pos = slide(pos, horizontal, true);
  if (vertical > 0.0f) pos = slide(pos, up * vertical, false);
  // When this is 0, as for a zero displacement, no ground is probed and the mover ends up not
  // grounded.
  float down = std::max(-vertical, 0.0f) + stepped;
  if (down > 0.0f) {
    // Probe a little deeper so that standing a skin above the ground counts.
    float probe = down + 2.0f * skin;
    auto hit = sweep(pos, pos - up * probe);
    if (!hit) {
      pos -= up * down;
    } else {
      // Standing 0.02 above flat ground, a 0.3 step and a 0.05 fall give down 0.35 and probe 0.39.
      // Ground is met after 0.32, so travel is 0.30 and the skin gap is restored. Ground found
      // only in the extra depth still counts, but never moves the capsule beyond `down`.
      float travel = std::clamp(hit->fraction * probe - skin, 0.0f, down);
      pos -= up * travel;
      uint32_t side = classify(hit->normal);
      flags |= side;
      if (side == kCollidedBelow) {
        grounded = true;
      } else {
        // Too steep to stand on: slide down along it.
        pos = slide(pos, -up * (down - travel), false);
      }
    }
  }
  place(pos);
  t.SetPosition(pos - centerOffset);
  // Has to follow SetPosition, so that the entry holds the stamp left by this write; the body
  // already stands at the same place.
  e->stamp = t.changeStamp();
  float dt = core::Time::deltaTime();
  velocity_ = dt > 0.0f ? (pos - start) / dt : Vec3(0.0f);
  isGrounded_ = grounded;
  collisionFlags_ = flags;
  return flags;
}

void CharacterMover::Fall(float dt) {
  PhysicsWorld* pw = PhysicsWorld::Existing();
  if (!pw || !(dt > 0.0f)) return;
  Vec3 up = pw->worldUp();
  float g = glm::dot(pw->gravity(), up);  // negative
  // On ground the speed restarts at one step's gravity instead of 0. At -9.81 and 0.02 s that is
  // about -0.2 m/s, enough to make Move probe downward and keep reporting ground.
  fallSpeed_ = isGrounded_ ? g * dt : fallSpeed_ + g * dt;
}

bool CharacterMover::SimpleMove(const Vec3& speed) {
  PhysicsWorld* pw = PhysicsWorld::Existing();
  Vec3 up = pw ? pw->worldUp() : Vec3(0, 1, 0);
  float dt = core::Time::deltaTime();
  Fall(dt);
  // Any vertical part of `speed` is discarded; height changes come from fallSpeed_, which Fall
  // must update before the move.
  Vec3 flat = speed - up * glm::dot(speed, up);
  uint32_t f = Move((flat + up * fallSpeed_) * dt);
  // A ceiling cancels the speed only while rising, so touching something overhead during a fall
  // does not slow it.
  if (isGrounded_ || ((f & kCollidedAbove) && fallSpeed_ > 0.0f)) fallSpeed_ = 0.0f;
  return isGrounded_;
}

// Vertical counterpart of SimpleMove on the fixed time step. Both advance the same fallSpeed_.
void CharacterMover::OnPhysicsStep() {
  if (!useGravity) return;
  PhysicsWorld* pw = PhysicsWorld::Existing();
  if (!pw) return;
  float dt = core::Time::fixedDeltaTime();
  Fall(dt);
  uint32_t f = Move(pw->worldUp() * fallSpeed_ * dt);
  if (isGrounded_ || ((f & kCollidedAbove) && fallSpeed_ > 0.0f)) fallSpeed_ = 0.0f;
}

}  // namespace platform::physics
