/*
 * Resolves layer names through the current engine's PhysicsWorld and combines them into bit masks.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::physics {

int LayerMask::NameToLayer(std::string_view name) {
  return PhysicsWorld::Current().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
  return PhysicsWorld::Current().LayerName(layer);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // An unknown name adds no bit, so a list of unknown names gives 0; layers 0 and 3 give 9.
    if (layer < 0)
      core::Log::Line("Unknown layer name: " + std::string(n));
    else
      mask |= Bit(layer);
  }
  return mask;
}

}  // namespace platform::physics
