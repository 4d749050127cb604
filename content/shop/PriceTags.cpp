/*
 * Projects each tag's world point through the main camera, then places, scales and switches its
 * panel to match. The cheap depth and distance tests come first, so only tags that pass them cost
 * a wall linecast. Without a camera or canvas, the tags are hidden.
 */
#include "content/shop/PriceTags.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace content::shop {

using platform::Vec2;
using platform::Vec3;

void PriceTags::OnAfterFrame() {
  const platform::render::Camera* cam = platform::render::Camera::main();
  const auto* canvas = GetComponent<platform::ui::Canvas>();
  for (Tag& tag : tags) {
    platform::core::GameObject* panel = tag.panel.get();
    if (!panel) continue;
    bool shown = false;
    if (cam && canvas) {
      const Vec3 eye = cam->transform().position();
      const Vec3 screen = cam->WorldToScreenPoint(tag.world);
      const float distance = glm::length(tag.world - eye);
      shown = screen.z > cam->nearClipPlane && distance <= maxDistance;
      if (shown && wallMask != 0) {
        auto hit = platform::physics::Physics::Linecast(eye, tag.world, wallMask);
        // The 5 cm slack stops a wall touching the point from hiding its tag: at 6 m, a hit at
        // 5.97 m still shows it, one at 5.9 m does not.
        shown = !hit || hit->distance >= distance - 0.05f;
      }
      if (shown) {
        // Screen pixels here have the origin bottom left; the canvas takes
        // them top left.
        const Vec2 topLeft(screen.x, canvas->screenSize().y - screen.y);
        if (auto* rt = panel->GetComponent<platform::ui::RectTransform>())
          rt->anchoredPosition = canvas->ScreenToCanvas(topLeft);
        // By default: full size up to 3 m, half at 6 m, 0.35 from about 8.6 m.
        const float s = std::clamp(scaleAtOneMetre / std::max(distance, 0.01f), minScale, 1.0f);
        panel->transform().SetLocalScale(Vec3(s, s, 1.0f));
      }
    }
    if (panel->activeSelf() != shown) panel->SetActive(shown);
  }
}

}  // namespace content::shop
