/*
 * Creates the focus ring on a canvas of its own and a navigator on the host that is given the
 * ring, its canvas and a function returning the root object. Neither the canvas nor the ring takes
 * pointers, so the ring never blocks the widget it surrounds.
 */
#include "content/menu/PadFocus.h"

#include <algorithm>
#include <cmath>

#include "content/ui/UiKit.h"
#include "game/ui/PadNavigator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"

namespace content::menu {

namespace {

// A rounded outline, nine-sliced so any size keeps its line width.
platform::core::ImagePtr RingPicture() {
  constexpr int kSize = 64;
  constexpr float kRadius = 22.0f, kLine = 5.0f;
  return platform::ui::Shapes::FromDistance("PadFocusRing", kSize, kSize, [](platform::Vec2 p) {
    // Half the picture less a margin of 2 pixels, so the smoothed outer edge is not clipped.
    const platform::Vec2 half(kSize * 0.5f - 2.0f);
    const platform::Vec2 c = glm::abs(p - platform::Vec2(kSize * 0.5f)) - half + platform::Vec2(kRadius);
    const float box = glm::length(glm::max(c, platform::Vec2(0.0f))) + std::min(std::max(c.x, c.y), 0.0f) - kRadius;
    return std::fabs(box + kLine * 0.5f) - kLine * 0.5f;
  });
}

}  // namespace

game::ui::PadNavigator& BuildPadFocus(platform::core::GameObject& host,
                                      std::function<platform::core::GameObject*()> root) {
  auto& canvasObject = ui::Canvas("PadFocus", nullptr, kPadFocusSortOrder);
  auto& canvas = *canvasObject.GetComponent<platform::ui::Canvas>();
  canvas.receivesPointers = false;
  auto& ring = ui::Panel("PadFocusRing", &canvasObject.transform(), ui::kCenter, {0, 0}, {100, 100},
                         platform::ui::colors::kAccent);
  // The border of 30 exceeds margin plus radius, 2 + 22 = 24, so the corners are not stretched.
  ring.SetSliced(RingPicture(), 30.0f);
  ring.raycastTarget = false;
  ring.gameObject().SetActive(false);

  auto& navigator = host.AddComponent<game::ui::PadNavigator>();
  navigator.root = std::move(root);
  navigator.ring = platform::core::RefTo(ring.gameObject().GetComponent<platform::ui::RectTransform>());
  navigator.ringCanvas = platform::core::RefTo(&canvas);
  return navigator;
}

}  // namespace content::menu
