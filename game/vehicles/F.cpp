/*
 * Scans a list once for its strongest signed value: {0.3, -0.8, 0.8} gives -0.8.
 */
#include "game/vehicles/F.h"

#include <cmath>

namespace game::vehicles {

float F::MaxAbs(std::span<const float> nums) {
  float result = 0.0f;
  for (float n : nums)
    if (std::fabs(n) > std::fabs(result)) result = n;
  return result;
}

}  // namespace game::vehicles
