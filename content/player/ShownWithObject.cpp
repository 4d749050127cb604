/*
 * Turns the watched object's active state into a CanvasGroup alpha of 1 or 0 after each frame.
 */
#include "content/player/ShownWithObject.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace content::player {

void ShownWithObject::OnCreate() {
  // An existing group is reused, so its other settings stay.
  auto* group = GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<platform::ui::CanvasGroup>();
  group_ = platform::core::RefTo(group);
}

void ShownWithObject::OnAfterFrame() {
  auto* group = group_.get();
  if (!group) return;
  const platform::core::GameObject* w = watched.get();
  group->alpha = w && w->activeInHierarchy() ? 1.0f : 0.0f;
}

}  // namespace content::player
