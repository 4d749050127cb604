#pragma once
// The wheel rays of one vehicle (package code only; includes Bullet): a
// btVehicleRaycaster that looks up the world's broadphase once per vehicle
// update instead of once per wheel. `Gather` walks both broadphase trees
// once with the box round all the vehicle's wheel rays and keeps, in the
// trees' own order, the solid volumes a wheel may stand on (never the
// chassis, trigger volumes, character movers, bodies that detect no
// collisions, or layers the vehicle does not collide with); each wheel's
// ray then tests only those, exactly as a world ray cast would (the same
// leaf test, the same order, the same closest hit). A ray outside the
// gathered box, or a world whose broadphase is not Bullet's tree, is cast
// through the world as a plain ray test. The gathered list is good for one
// `Gather` only: nothing may move in the world between it and the casts.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace platform::vehicle::internal {

class WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(btCollisionWorld& world, const btCollisionObject* self, uint32_t layerMask);

  // Looks up the candidates for every wheel ray of `vehicle` at its
  // current pose (the rays Bullet's vehicle update will cast).
  void Gather(btRaycastVehicle& vehicle);
  // Forgets the candidates: the next casts go through the world.
  void Clear() { gathered_ = false; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  // Whether the broadphase proxy's object is something a wheel stands on.
  bool Solid(const btBroadphaseProxy* proxy) const;
  size_t candidates() const { return candidates_.size(); }

 private:
  struct Collector;
  bool Covers(const btVector3& from, const btVector3& to) const;

  btCollisionWorld& world_;
  const btCollisionObject* self_;
  uint32_t mask_;
  bool gathered_ = false;
  btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};
  std::vector<const btDbvtNode*> candidates_;  // leaves, in the order a world ray cast meets them
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace platform::vehicle::internal
