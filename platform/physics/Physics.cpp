// Scene queries on Bullet's ray test, convex sweep and contact test. Each
// callback maps a Bullet object (and compound child) back to its collider
// and applies the layer mask, the trigger choice and detectCollisions.
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

using internal::BodyEntry;
using internal::BodyKind;
using internal::FromBt;
using internal::ToBt;
using internal::WorldImpl;

namespace {

// Bullet needs finite rays; this is far beyond the city.
constexpr float kLongestRay = 100000.0f;

// A hit as the collectors record it. The fraction runs from 0 at the start of the cast to 1 at its
// end; MakeHit turns it into a distance.
struct RawHit {
  Collider* collider;
  float fraction;
  Vec3 normal;
  Vec3 point;
};

// Whether any collider of the Bullet object behind `proxy` can pass the
// query's mask and trigger choice. Bullet asks before its narrow phase, so
// an object none of whose colliders can be reported (the city's road mesh
// under a query for cars) costs no triangle tests at all.
bool EntryQueryable(const WorldImpl& w, const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
  auto* e = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  // Objects without an entry, entries marked dead and bodies that do not collide are turned away
  // before their colliders are looked at.
  if (!e || e->dead || !e->collides) return false;
  if (e->kind != BodyKind::Rigid) return e->collider && w.QueryAccepts(*e, *e->collider, mask, triggers);
  // One acceptable child lets the whole compound through. The collectors therefore ask
  // QueryAccepts again for the child that was really hit.
  for (const auto* slot : e->children)
    if (slot->collider && w.QueryAccepts(*e, *slot->collider, mask, triggers)) return true;
  return false;
}

// Finds the collider behind a ray or sweep hit; null when the Bullet object has no entry.
Collider* ColliderFor(const WorldImpl& w, const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  BodyEntry* e = WorldImpl::EntryOf(o);
  if (!e) return nullptr;
  // For a compound, Bullet puts the child's index in m_triangleIndex. For a mesh the same field is
  // a triangle number, so bodies that are not Rigid pass -1 instead.
  int child = e->kind == BodyKind::Rigid && info ? info->m_triangleIndex : -1;
  return w.ColliderOf(*e, child);
}

// Gathers ray hits in the order Bullet finds them, which is not by distance; CastRay sorts them
// afterwards.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const WorldImpl& w, uint32_t mask, bool triggers, bool all)
      : world_(w), mask_(mask), triggers_(triggers), all_(all) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return EntryQueryable(world_, proxy, mask_, triggers_);
  }
  // A refused hit returns the closest fraction unchanged, so a volume the query skips does not
  // hide what lies behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = ColliderFor(world_, r.m_collisionObject, r.m_localShapeInfo);
    BodyEntry* e = WorldImpl::EntryOf(r.m_collisionObject);
    // A ray that starts inside a volume does not see it.
    if (!c || !world_.QueryAccepts(*e, *c, mask_, triggers_) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    // Bullet may give the normal in the object's own axes; the basis turns it to world axes.
    btVector3 n =
        normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The point stays zero here because MakeHit works it out from the fraction.
    hits.push_back({c, r.m_hitFraction, FromBt(n.normalized()), Vec3(0.0f)});
    m_collisionObject = r.m_collisionObject;
    // Lowering the limit makes Bullet drop farther hits. When all hits are wanted the limit stays
    // at its starting value of 1, so hits beyond this one still arrive.
    if (!all_) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  std::vector<RawHit> hits;

 private:
  const WorldImpl& world_;
  uint32_t mask_;
  bool triggers_;
  bool all_;
};

// Keeps the nearest accepted hit of a swept shape, leaving out the colliders of the body `past`.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const WorldImpl& w, uint32_t mask, bool triggers, const Rigidbody* past)
      : world_(w), mask_(mask), triggers_(triggers), past_(past) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Refusing the body here, before the narrow phase, keeps a sweep that starts inside the
    // caster's own volumes from testing them at all.
    if (past_) {
      const BodyEntry* e = WorldImpl::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (e && e->rigidbody == past_) return false;
    }
    return EntryQueryable(world_, proxy, mask_, triggers_);
  }
  // Hits at fraction 0, where the shape already touches at the start, are passed over like refused
  // ones and leave the limit as it was.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = ColliderFor(world_, r.m_hitCollisionObject, r.m_localShapeInfo);
    BodyEntry* e = WorldImpl::EntryOf(r.m_hitCollisionObject);
    if (!c || !world_.QueryAccepts(*e, *c, mask_, triggers_) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The comparison keeps the result right even if a farther hit is reported later: 0.3 followed
    // by 0.6 leaves 0.3.
    if (!best || r.m_hitFraction < best->fraction)
      best = RawHit{c, r.m_hitFraction, FromBt(n.normalized()), FromBt(r.m_hitPointLocal)};
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  std::optional<RawHit> best;

 private:
  const WorldImpl& world_;
  uint32_t mask_;
  bool triggers_;
  const Rigidbody* past_;
};

// Collects the colliders that touch a probe object. Bullet calls it once for a contact point, so
// one collider can be added several times; OverlapSphere removes the repeats.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const WorldImpl& w, const btCollisionObject* probe, uint32_t mask, bool triggers,
                   std::vector<Collider*>& found)
      : found(found), world_(w), probe_(probe), mask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != probe_ && EntryQueryable(world_, proxy, mask_, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points where the shapes are close but still apart. A positive distance
    // is such a gap and does not count as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can be on either side of the pair, and the child index must come from the same
    // side as the other object.
    bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = probeFirst ? index1 : index0;
    BodyEntry* e = WorldImpl::EntryOf(other);
    if (!e) return 0;
    Collider* c = world_.ColliderOf(*e, e->kind == BodyKind::Rigid ? index : -1);
    if (c && world_.QueryAccepts(*e, *c, mask_, triggers_)) found.push_back(c);
    return 0;
  }
  std::vector<Collider*>& found;

 private:
  const WorldImpl& world_;
  const btCollisionObject* probe_;
  uint32_t mask_;
  bool triggers_;
};

// Trigger volumes' bounds are brought up to date only for a query that may
// find them.
WorldImpl& SyncedWorld(bool triggers) {
  WorldImpl& w = PhysicsWorld::Current().impl();
  // Sync comes before the caller's test, so that test sees the transforms as they are now.
  w.Sync();
  if (triggers) w.RefreshTriggerBounds();
  return w;
}

// Fills in the public hit from a raw one. `dir` must be unit length and `length` the length of the
// cast, or the distance is wrong: fraction 0.25 of a 40 unit cast is 10.
RaycastHit MakeHit(const RawHit& h, const Vec3& origin, const Vec3& dir, float length) {
  RaycastHit hit;
  hit.collider = h.collider;
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = h.normal;
  hit.rigidbody = h.collider->attachedRigidbody();
  hit.transform = &h.collider->transform();
  return hit;
}

// Normalizes a direction. Returns false and leaves `unit` alone when the length is close to zero,
// infinite or not a number.
bool Direction(const Vec3& direction, Vec3& unit) {
  float len = glm::length(direction);
  if (!(len > 1e-8f) || !std::isfinite(len)) return false;
  unit = direction / len;
  return true;
}

// Shared path of Raycast and RaycastAll: check the input, sync the world, run Bullet's ray test,
// then convert and sort the hits. Bad input gives an empty list without touching the world.
std::vector<RaycastHit> CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                                QueryTriggers triggers, bool all) {
  Vec3 dir;
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!Direction(direction, dir) || !(maxDistance > 0.0f)) return {};
  // The default infinite distance becomes kLongestRay here, so the end point and the distances
  // computed from fractions stay finite.
  float length = std::min(maxDistance, kLongestRay);
  WorldImpl& w = SyncedWorld(triggers == QueryTriggers::Collide);
  RayCollector cb(w, mask, triggers == QueryTriggers::Collide, all);
  w.world->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  std::vector<RaycastHit> out;
  for (auto& h : cb.hits) out.push_back(MakeHit(h, origin, dir, length));
  // Equal distances fall back to creation order, which keeps the result independent of the order
  // in which Bullet visits objects.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->creationSequence() < b.collider->creationSequence();
  });
  // Even a nearest-hit cast can collect several hits, since Bullet may find 0.6 first and then
  // 0.3. After the sort the nearest is in front.
  if (!all && out.size() > 1) out.resize(1);
  return out;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
  auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// Hits are not merged by collider, so a mesh crossed at several triangles can appear more than
// once.
std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  return CastRay(origin, direction, maxDistance, layerMask, triggers, true);
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask,
                                            QueryTriggers triggers) {
  // Raycast normalizes the direction, so the segment's length is passed separately as the
  // distance. Equal end points give no hit.
  return Raycast(from, to - from, glm::length(to - from), layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                                              const Rigidbody* past) {
  Vec3 dir;
  // A NaN radius fails this test too and is logged like zero or a negative one.
  if (!(radius > 0.0f)) {
    core::Log::Line("SphereCast: radius must be positive");
    return std::nullopt;
  }
  if (!Direction(direction, dir) || !(maxDistance > 0.0f)) return std::nullopt;
  float length = std::min(maxDistance, kLongestRay);
  WorldImpl& w = SyncedWorld(triggers == QueryTriggers::Collide);
  btSphereShape sphere(radius);
  SweepCollector cb(w, layerMask, triggers == QueryTriggers::Collide, past);
  // Both poses have the same rotation, so the sphere is moved along the line without turning.
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  w.world->convexSweepTest(&sphere, from, to, cb);
  if (!cb.best) return std::nullopt;
  RaycastHit hit = MakeHit(*cb.best, origin, dir, length);
  // MakeHit's point is where the sphere's centre stops; the contact on the surface replaces it. A
  // sphere of radius 0.5 cast straight at a wall 10 away has distance 9.5 but a point at 10.
  hit.point = cb.best->point;
  return hit;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  OverlapSphere(out, center, radius, layerMask, triggers);
  return out;
}

void Physics::OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, uint32_t layerMask,
                            QueryTriggers triggers) {
  // Emptied before the radius check, so a refused call does not leave old results in the caller's
  // list.
  out.clear();
  if (!(radius > 0.0f)) {
    core::Log::Line("OverlapSphere: radius must be positive");
    return;
  }
  WorldImpl& w = SyncedWorld(triggers == QueryTriggers::Collide);
  btSphereShape sphere(radius);
  // The probe lives on the stack and is not added to the world; contactTest takes it as an
  // argument.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(w, &probe, layerMask, triggers == QueryTriggers::Collide, out);
  w.world->contactTest(&probe, cb);
  // Sorting by creation order also brings repeats of a collider next to one another, which
  // std::unique needs in order to remove them.
  std::sort(out.begin(), out.end(),
            [](Collider* a, Collider* b) { return a->creationSequence() < b->creationSequence(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

Vec3 Physics::gravity() {
  return PhysicsWorld::Current().gravity();
}
void Physics::SetGravity(const Vec3& g) {
  PhysicsWorld::Current().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(a, b);
}
void Physics::SyncTransforms() {
  PhysicsWorld::Current().SyncTransforms();
}

}  // namespace platform::physics
