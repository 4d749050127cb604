// The game controller on the heads-up display: the on-screen controls hide
// while the pad is the device used last, and the open panel (pause, map,
// phone, tutorial) is worked by the pad's focus ring.
#include "content/hud/HudParts.h"
#include "content/menu/PadFocus.h"
#include "game/ui/PadNavigator.h"
#include "game/ui/TouchControlsHider.h"
#include "game/ui/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace content::hud {

using platform::core::GameObject;
using platform::core::RefTo;

void BuildHudPad(GameObject& managers, game::ui::UIManager& hud, GameObject& panels) {
  auto& hider = managers.AddComponent<game::ui::TouchControlsHider>();
  hider.controls = {hud.FPSControls, hud.CarControls};

  // While a panel is open the pad works the panels' canvas; the panels
  // cover the screen (the phone slides in over it), so the ring stays on
  // the one in front.
  menu::BuildPadFocus(managers, [hudRef = RefTo(&hud), panelsRef = RefTo(&panels)]() -> GameObject* {
    auto* h = hudRef.get();
    if (!h) return nullptr;
    auto* a = h->Anim();
    const bool open = (a && (a->GetBool("Pause") || a->GetBool("ShowMob"))) ||
                      (h->Map && h->Map->activeInHierarchy()) || (h->Tutorial && h->Tutorial->activeInHierarchy());
    return open ? panelsRef.get() : nullptr;
  });
}

}  // namespace content::hud
