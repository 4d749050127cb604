#pragma once
// The 32 object layers by name. Layer names and the layer collision matrix
// belong to the current engine's PhysicsWorld; these helpers reach it.
// A layer mask is a 32-bit set with bit n standing for layer n.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::physics {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefaultLayer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  // Every layer but "Ignore Raycast": the default mask of every query.
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer or a number out of range.
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names are left out with a log line.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Bit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }
};

}  // namespace platform::physics
