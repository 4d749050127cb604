#pragma once
// One render layer's entry of the draw-distance table. Only `cullDistance`
// matters at run time; the rest labels the entry for whoever edits the table.
#include "platform/core/Math.h"

#include <string>

namespace game::world {

struct LayerCullInfo {
  std::string layerName;
  float cullDistance = 0.0f;
  bool showGizmo = false;
  platform::Vec4 gizmoColor{0.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game::world
