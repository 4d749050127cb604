#pragma once
// Internal to platform/navigation: the queries NavMeshSystem answers on its
// mesh (see NavMeshSystem.h for each one's contract). Every query fails
// (false) while no mesh is installed.
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshStore.h"
#include "platform/navigation/NavMeshSystem.h"

namespace platform::core {
class RandomGenerator;
}

namespace platform::navigation {

class NavMeshQueries {
 public:
  static bool SamplePosition(const NavMeshStore& m, const Vec3& point, float maxDistance, int areaMask, NavHit* hit);
  static bool Raycast(const NavMeshStore& m, const Vec3& from, const Vec3& to, int areaMask, NavHit* hit);
  // The end point is searched for within `destinationSearchExtent` of `to`.
  static bool CalculatePath(const NavMeshStore& m, float destinationSearchExtent, const Vec3& from, const Vec3& to,
                            int areaMask, NavPath* path);
  static bool RandomPoint(const NavMeshStore& m, core::RandomGenerator& random, int areaMask, Vec3* point);
};

}  // namespace platform::navigation
