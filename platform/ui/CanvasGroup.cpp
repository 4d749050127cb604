/*
 * Combines the settings of the groups that apply to an object by walking from it up through its
 * parents.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace platform::ui {

GroupState GroupStateOf(const core::GameObject& node) {
  GroupState s;
  for (const core::Transform* t = &node.transform(); t; t = t->parent()) {
    bool stop = false;
    // Read in place: this runs for every widget's look each frame.
    for (const auto& c : t->gameObject().components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || g->IsDestroyed() || !g->enabled()) continue;
      s.alpha *= Clamp01(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the whole component loop, so other groups on this same object still count and
    // just the parents are cut off.
    if (stop) break;
  }
  return s;
}

}  // namespace platform::ui
