#pragma once
// Clips everything below this object (not the object's own graphics) to
// the screen bounds of its rectangle, for drawing and for pointers: map
// pictures, scrolling lists, the minimap window. Needs a RectTransform on
// its object. No hooks; the UiSystem reads it during layout.
#include "platform/core/Component.h"

namespace platform::ui {

class RectMask : public core::Component {
 public:
  static void Describe(core::TypeBuilder<RectMask>& t) { t.Name("RectMask"); }
};

}  // namespace platform::ui
