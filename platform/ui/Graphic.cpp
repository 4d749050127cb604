/*
 * Finds the local rectangle a graphic fills: the layout frame first, then the object's own
 * RectTransform, and a default rectangle without either.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Rect Graphic::rect() const {
  if (auto f = RectTransform::FrameOf(transform())) return {f->rectMin.x, f->rectMin.y, f->size.x, f->size.y};
  if (auto* rt = rectTransform()) return rt->rect();
  return {};
}

}  // namespace platform::ui
