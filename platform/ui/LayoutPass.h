#pragma once
// One pass over the active canvases: lays out every rectangle (syncing the
// Transforms), refreshes the looks of buttons, sliders and toggles, builds
// the draw list in painting order (canvases by sort order, then creation;
// parents before children; an object's graphics in component order) and
// records the pointer targets in the same order, so that the last one
// containing a point is the topmost. Used by the UiSystem.
#include "platform/core/Ref.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

#include <optional>
#include <vector>

namespace platform::core {
class Transform;
}

namespace platform::ui {

class Canvas;
class Graphic;

struct HitEntry {
  core::Ref<Graphic> graphic;
  Affine screenToLocal{1.0f};
  Rect rect;
  std::optional<Rect> clip;  // screen pixels
};

class LayoutPass {
 public:
  // `scratch` is reused between graphics (and passes) to spare allocations.
  LayoutPass(DrawList& drawList, std::vector<HitEntry>& hits, UiGeometry& scratch)
      : drawList_(drawList), hits_(hits), scratch_(scratch) {}
  void Run(const std::vector<Canvas*>& canvasesInOrder, int screenWidth, int screenHeight);

 private:
  struct State {
    const Canvas* canvas = nullptr;
    float scale = 1.0f;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    Affine canvasToScreen{1.0f};
  };
  void Visit(core::Transform& node, const LayoutFrame& frame, State state);
  void Emit(Graphic& g, const LayoutFrame& frame, const State& state);

  DrawList& drawList_;
  std::vector<HitEntry>& hits_;
  UiGeometry& scratch_;
};

}  // namespace platform::ui
