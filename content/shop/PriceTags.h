#pragma once
// The price tags of the gun displays: screen labels that stand over points
// of the world (one per display), seen from the main camera. A tag shows
// only while its point is in front of the camera, within `maxDistance` and
// not hidden behind a building wall; it shrinks with distance. The label's
// text and colour belong to the inventory (the price, then "SOLD").
// Hooks: OnAfterFrame (after the look has turned the camera). Expects to sit
// on a screen canvas; each tag is a panel of that canvas.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform::core {
class GameObject;
}

namespace content::shop {

class PriceTags : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<PriceTags>& t) { t.Name("PriceTags"); }

  struct Tag {
    platform::core::Ref<platform::core::GameObject> panel;
    platform::Vec3 world{0.0f};
  };
  std::vector<Tag> tags;
  float maxDistance = 16.0f;
  // Layers whose colliders hide a tag (the walls).
  uint32_t wallMask = 0;
  // Scale of a tag at one metre; clamped to [minScale, 1].
  float scaleAtOneMetre = 3.0f;
  float minScale = 0.35f;

  void OnAfterFrame() override;
};

}  // namespace content::shop
