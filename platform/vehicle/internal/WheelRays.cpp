#include "platform/vehicle/internal/WheelRays.h"

#include <algorithm>

#include "platform/physics/internal/BulletAccess.h"

namespace platform::vehicle::internal {

namespace ph = physics::internal;

namespace {

constexpr btScalar kBoxPad = 0.05f;  // metres round the rays: the box is built from the same poses

// The closest solid hit along one wheel ray, with the same filter as the
// gathered list (used when a ray is cast through the world).
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
  WheelRayCallback(const btVector3& from, const btVector3& to, const WheelRays& rays)
      : ClosestRayResultCallback(from, to), rays_(rays) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return rays_.Solid(proxy); }
  const WheelRays& rays_;
};

}  // namespace

struct WheelRays::Collector : btDbvt::ICollide {
  Collector(const WheelRays& rays, std::vector<const btDbvtNode*>& out) : rays_(rays), out_(out) {}
  void Process(const btDbvtNode* leaf) override {
    if (rays_.Solid(static_cast<const btDbvtProxy*>(leaf->data))) out_.push_back(leaf);
  }
  const WheelRays& rays_;
  std::vector<const btDbvtNode*>& out_;
};

WheelRays::WheelRays(btCollisionWorld& world, const btCollisionObject* self, uint32_t layerMask)
    : world_(world), self_(self), mask_(layerMask) {}

bool WheelRays::Solid(const btBroadphaseProxy* proxy) const {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!o || o == self_) return false;
  if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  if (const ph::BodyEntry* e = ph::WorldImpl::EntryOf(o)) {
    if (e->kind == ph::BodyKind::Trigger || e->kind == ph::BodyKind::Mover || !e->collides || e->trigger) return false;
    if (((mask_ >> (e->layer & 31)) & 1u) == 0) return false;
  }
  return true;
}

void WheelRays::Gather(btRaycastVehicle& vehicle) {
  gathered_ = false;
  candidates_.clear();
  auto* tree = dynamic_cast<btDbvtBroadphase*>(world_.getBroadphase());
  if (!tree || vehicle.getNumWheels() == 0) return;
  // The rays as the vehicle update makes them: from each wheel's hard point
  // along its spring for the rest length and the radius.
  const btTransform& chassis = vehicle.getChassisWorldTransform();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < vehicle.getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle.getWheelInfo(i);
    const btVector3 from = chassis(w.m_chassisConnectionPointCS);
    const btVector3 to =
        from + chassis.getBasis() * w.m_wheelDirectionCS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
    lo.setMin(from);
    lo.setMin(to);
    hi.setMax(from);
    hi.setMax(to);
  }
  const btVector3 pad(kBoxPad, kBoxPad, kBoxPad);
  boxMin_ = lo - pad;
  boxMax_ = hi + pad;
  const btDbvtVolume box = btDbvtVolume::FromMM(boxMin_, boxMax_);
  Collector collect(*this, candidates_);
  // The moving tree first, then the resting one: the order of a world ray cast.
  tree->m_sets[0].collideTVNoStackAlloc(tree->m_sets[0].m_root, box, stack_, collect);
  tree->m_sets[1].collideTVNoStackAlloc(tree->m_sets[1].m_root, box, stack_, collect);
  gathered_ = true;
}

bool WheelRays::Covers(const btVector3& from, const btVector3& to) const {
  for (int a = 0; a < 3; ++a) {
    if (std::min(from[a], to[a]) < boxMin_[a] || std::max(from[a], to[a]) > boxMax_[a]) return false;
  }
  return true;
}

void* WheelRays::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRayCallback cb(from, to, *this);
  if (gathered_ && Covers(from, to)) {
    // The leaf test and the exact test of a world ray cast, on the gathered leaves.
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int a = 0; a < 3; ++a) {
      inverse[a] = dir[a] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[a];
      signs[a] = inverse[a] < btScalar(0);
    }
    const btScalar lambdaMax = dir.dot(to - from);
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    for (const btDbvtNode* leaf : candidates_) {
      if (cb.m_closestHitFraction == btScalar(0)) break;
      const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
      btScalar tmin = 1;
      if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
      auto* object = static_cast<btCollisionObject*>(static_cast<btDbvtProxy*>(leaf->data)->m_clientObject);
      btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                      object->getWorldTransform(), cb);
    }
  } else {
    world_.rayTest(from, to, cb);
  }
  if (!cb.hasHit()) return nullptr;
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  btVector3 n = cb.m_hitNormalWorld;
  result.m_hitNormalInWorld = n.length2() > 1e-12f ? n.normalized() : btVector3(0, 1, 0);
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace platform::vehicle::internal
