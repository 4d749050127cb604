#pragma once
// The rectangle of a widget inside its parent's rectangle. Anchors (0..1 of
// the parent's size) place the rectangle's anchor points; `sizeDelta` is the
// size beyond the anchors' span; `anchoredPosition` is the pivot's offset
// from the anchor reference point (the anchors blended by the pivot). The
// object's Transform local scale and rotation are applied about the pivot
// (rotation about x or y foreshortens, as an orthographic view of it would).
//
// The object's Transform local position mirrors the pivot's offset from the
// parent's pivot (in reference units), and it goes both ways: moving the
// Transform moves the rectangle (anchoredPosition follows at the next
// layout); writing `anchoredPosition` wins when both changed.
//
// Expects to sit below an object carrying a Canvas. Values are computed
// through the parent chain whenever asked, so they are right before the
// first layout too. Objects without a RectTransform inside a canvas take
// their parent's rectangle and their Transform's local pose.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <array>
#include <optional>

namespace platform::core {
class Transform;
}

namespace platform::ui {

class Canvas;

// 2D affine map (homogeneous 3x3, column-major).
using Affine = glm::mat3;
inline Vec2 Apply(const Affine& m, const Vec2& p) {
  return Vec2(m * Vec3(p, 1.0f));
}

// What layout knows of one object below a canvas.
struct LayoutFrame {
  Vec2 size{0.0f};     // rectangle size in local units
  Vec2 rectMin{0.0f};  // minimum corner, relative to the object's origin (its pivot)
  Affine toCanvas{1.0f};
};

class RectTransform : public core::Component {
 public:
  static void Describe(core::TypeBuilder<RectTransform>& t) { t.Name("RectTransform"); }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};

  // Brings the Transform in line with the rectangle at once, so its
  // position reads right before the first layout.
  void OnEnable() override;

  // Sets both anchors.
  void SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Local rectangle, relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Makes the size along axis 0 (x) or 1 (y) exactly `value`.
  void SetSizeWithCurrentAnchors(int axis, float value);

  Affine localToCanvas() const;
  // Corners in canvas space: bottom left, top left, top right, bottom right.
  std::array<Vec2, 4> GetCanvasCorners() const;
  // The same corners in screen pixels.
  std::array<Vec2, 4> GetScreenCorners() const;
  // Screen bounds of the corners (pixels, y down).
  Rect screenRect() const;
  bool ContainsScreenPoint(const Vec2& screen) const;
  // The local point (relative to the pivot, y up) under a screen point;
  // empty when the rectangle is degenerate or not under a canvas.
  std::optional<Vec2> ScreenToLocalPoint(const Vec2& screen) const;
  // The pivot in canvas space.
  Vec2 canvasPosition() const;
  void SetCanvasPosition(const Vec2& p);
  // The root canvas above (or on) this object; null when there is none.
  Canvas* canvas() const;

  // ---- layout ----
  // The frame of `node` (any object below a canvas, or the canvas itself).
  static std::optional<LayoutFrame> FrameOf(const core::Transform& node);
  // One step down the hierarchy. `commit` syncs the Transform with the
  // rectangle (the UiSystem's layout does this; queries do not).
  static LayoutFrame ChildFrame(core::Transform& node, const LayoutFrame& parent, bool commit);
  static LayoutFrame RootFrame(const Canvas& canvas);

 private:
  // The anchored position in effect, taking a moved Transform into account.
  Vec2 EffectiveAnchored(const Vec2& anchorReference) const;
  void Commit(const Vec2& anchorReference);

  Vec2 lastAnchored_{0.0f};
  Vec2 lastWritten_{0.0f};
};

// The root canvas above `node` (topmost enabled Canvas on it or a parent).
Canvas* RootCanvasOf(const core::Transform& node);

}  // namespace platform::ui
